// The catalogue files as vekcheck reads them after conversion: the converted text,
// and a read error of the file itself where the shell would meet it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/line_reader.h"
#include "tests/catalogue/fake_files.h"
#include "tools/vekcheck/encoding_checks.h"

namespace vek {
namespace {

// A folder of one section file whose bytes the test makes up.
class MadeUpFolder : public Dos {
 public:
  int CurrentDrive() const override { return 3; }
  Text CurrentDirectory() const override { return "C:\\"; }
  int ChangeDirectory(const Text&) override { return kDosOk; }
  int FindFirst(const Text&, Byte) override { return kDosOk; }
  std::int64_t FreeSpace(int) override { return 0; }
  std::optional<std::string> HostPath(const Text&) override { return std::nullopt; }
  bool IsPlainFile(const Text&) override { return true; }
  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    return dos_name == "SET.SEC" ? make() : nullptr;
  }

  std::function<std::unique_ptr<ByteStream>()> make;
};

struct ReadOutcome {
  std::vector<Text> lines;
  bool read_error = false;
};

ReadOutcome ReadConverted(MadeUpFolder& folder) {
  CheckReport report, as_is;
  ConvertedCatalogue converted(folder, report, as_is);
  converted.NameCatalogueFile("SET.SEC", "pages cannot be shown", Severity::kWarning);
  std::unique_ptr<ByteStream> bytes = converted.OpenBytes("SET.SEC");
  ReadOutcome outcome;
  if (bytes == nullptr) return outcome;
  LineReader reader(*bytes);
  while (reader.ReadLine()) outcome.lines.push_back(reader.Line());
  outcome.read_error = reader.ReadError();
  return outcome;
}

TEST(ConvertedCatalogue, AReadErrorOfTheFileIsOneOfTheConvertedFileToo) {
  MadeUpFolder folder;
  // The device fails inside a long third line, after the first block.
  folder.make = [] {
    return std::make_unique<fakes::MadeUpBytes>("[INTRO]\r\nA\r\n", 'x', 3 * kReadBlockSize, "\r\n",
                                                kReadBlockSize + 100);
  };
  const ReadOutcome failed = ReadConverted(folder);
  EXPECT_EQ(failed.lines, (std::vector<Text>{"[INTRO]", "A"}));
  EXPECT_TRUE(failed.read_error);

  folder.make = [] { return std::make_unique<fakes::MadeUpBytes>("[INTRO]\nA\n", 'x', 3 * kReadBlockSize, "\n"); };
  const ReadOutcome whole = ReadConverted(folder);
  EXPECT_EQ(whole.lines, (std::vector<Text>{"[INTRO]", "A", Text(kMaxLineLength, 'x')}))
      << "LF line ends read as CR LF";
  EXPECT_FALSE(whole.read_error);
}

}  // namespace
}  // namespace vek
