#pragma once
// Standard output as the tools write it: every write checked, for a report or a
// conversion that did not arrive is a failure, not a silent success. The first
// failure is kept and nothing is written after it.

#include <cstdio>
#include <string>
#include <string_view>

namespace vek {

class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* out) : out_(out) {}

  // The text and a line end, its control characters shown as \xNN: a line may hold
  // names and text from outside, which the terminal must show, never obey.
  bool Line(std::string_view text);
  // Bytes of the program's own, as they are.
  bool Write(std::string_view bytes);
  // Flushes: the buffered rest may fail where the writes did not. False when this
  // or any write before failed.
  bool Finish();
  bool Failed() const { return !failure_.empty(); }
  // Why the first write failed.
  const std::string& Failure() const { return failure_; }

 private:
  void Fail();

  std::FILE* out_;
  std::string failure_;
};

}  // namespace vek
