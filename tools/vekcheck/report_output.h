#pragma once
// What vekcheck writes on standard output. A line may hold names and text from a
// downloaded catalogue, so every control character in it is shown, never obeyed;
// and a report that could not be written is a failure, not a report.

#include <cstdio>
#include <string>
#include <string_view>

namespace vek {

class ReportOutput {
 public:
  explicit ReportOutput(std::FILE* out) : out_(out) {}

  // The text and a line end, its control characters shown as \xNN. False once a
  // write has failed; nothing more is written then.
  bool Line(std::string_view text);
  // Bytes of the program's own, as they are.
  bool Write(std::string_view bytes);
  // Flushes; false when this or any write before failed.
  bool Finish();
  bool Failed() const { return !failure_.empty(); }
  // Why the first write failed.
  const std::string& Failure() const { return failure_; }

 private:
  void Fail();

  std::FILE* out_;
  std::string failure_;
};

// "vekcheck: ", the text with its control characters shown, and a line end, on
// standard error.
void Complain(std::string_view text);

}  // namespace vek
