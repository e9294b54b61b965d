// The file converted as it is read gives the very bytes of the file converted whole,
// wherever a block ends.

#include "tools/vekcheck/converted_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/dos_conversion.h"

namespace vek {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

std::string ReadThrough(const std::string& bytes, std::size_t read_size) {
  MemoryBytes scan(bytes);
  TextShape shape;
  EXPECT_TRUE(ScanShape(scan, shape));
  std::unique_ptr<ByteStream> stream = ConvertedStream(std::make_unique<MemoryBytes>(bytes), shape);
  std::string out;
  std::vector<char> buffer(read_size);
  for (;;) {
    const long count = stream->Read(buffer.data(), buffer.size());
    EXPECT_GE(count, 0);
    if (count <= 0) break;
    out.append(buffer.data(), static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < buffer.size()) break;
  }
  return out;
}

// A text of `size` bytes whose byte `at` (counted from the end of the filler) is the
// start of `tail`.
std::string At(std::size_t at, const std::string& filler_line, const std::string& tail) {
  std::string text;
  while (text.size() + filler_line.size() <= at) text += filler_line;
  text.append(at - text.size(), 'x');
  return text + tail;
}

TEST(ConvertedStream, GivesTheBytesOfTheWholeConversion) {
  const std::string kCases[] = {
      "",
      "plain\r\nCR LF\r\n",
      "LF only\nlines\n",
      "CR only\rlines\r",
      "\xEF\xBB\xBFmark\r\nthen\r\n",
      "Gr\xC3\xBC\xC3\x9F" "e\nM\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x98\x80\n",
      "Gr\x81\x9F" "e\nCP437 with LF\n",
      "ends with CR\r",
      "text\n\x1A after\nCtrl-Z\r",
      "\xEF\xBB\xBF\x81 CP437 behind a mark\n",
      // Across the ends of blocks: a CR LF, a CR alone, a character of several bytes.
      At(kBlock - 1, "line of CP437\n", "\r\nnext\r"),
      At(kBlock - 1, "line\n", "\rnext\n"),
      // The same in CP437 behind a mark, which only the line ends and the mark change.
      "\xEF\xBB\xBF\x81 a\r\nb\rc\nd\r\n",
      "\xEF\xBB\xBF" + At(kBlock - 4, "CP437 \x81\n", "\r\nnext\r"),
      "\xEF\xBB\xBF" + At(kBlock - 4, "CP437 \x81\r\n", "\rnext\r\x1A\n"),
      At(kBlock - 1, "\xC3\xBC line\n", "\xE2\x82\xAC cut\n"),
      At(3 * kBlock + 7, "lf line\n", "\x1Atail\r\n\n"),
  };
  for (const std::string& text : kCases) {
    const std::string whole = DosTextForChecking(text);
    EXPECT_EQ(ReadThrough(text, kBlock), whole) << text.substr(0, 40);
    EXPECT_EQ(ReadThrough(text, 1000), whole) << text.substr(0, 40);
  }
}

// Reads what it holds in blocks, then fails.
class FailingAfter : public ByteStream {
 public:
  explicit FailingAfter(std::string bytes) : bytes_(std::move(bytes)) {}
  long Read(char* buffer, std::size_t size) override {
    if (next_ >= bytes_.size()) return -1;
    const std::size_t count = bytes_.copy(buffer, size, next_);
    next_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

TEST(ConvertedStream, AReadErrorComesAfterTheTextBeforeIt) {
  const std::string text(2 * kBlock, 'a');
  std::string lf_text = text;
  lf_text.back() = '\n';
  for (const std::string& bytes : {text, lf_text}) {
    FailingAfter scan(bytes);
    TextShape shape;
    EXPECT_FALSE(ScanShape(scan, shape));
    std::unique_ptr<ByteStream> stream = ConvertedStream(std::make_unique<FailingAfter>(bytes), shape);
    std::vector<char> buffer(kBlock);
    EXPECT_EQ(stream->Read(buffer.data(), buffer.size()), static_cast<long>(kBlock));
    EXPECT_EQ(stream->Read(buffer.data(), buffer.size()), static_cast<long>(kBlock));
    EXPECT_EQ(stream->Read(buffer.data(), buffer.size()), -1);
  }
}

}  // namespace
}  // namespace vek
