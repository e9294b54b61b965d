/*
 * Builds a small catalogue in a temporary folder of its own, lets a test change it file by file,
 * and runs the check over what is then on disk. The disk holds the only copy: edits read a file
 * back, and WriteBytes replaces it whole. The folder goes when the object does.
 */
#include "catalogue_folder.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/dos/dos.h"
#include "tools/vekcheck/catalogue_check.h"

namespace vek {

namespace {

// Every message the shell shows. Short texts keep the clean catalogue clear of every
// width rule; 84 and 85 give the actions window room for the program's name and
// the actions and port windows room for the key hint in their headers.
const std::vector<int> kShownMessages = [] {
  std::vector<int> numbers;
  // Both ends are included, so {18, 18} gives just 18. The ranges ascend, and MessageLines keeps
  // that order.
  const std::pair<int, int> ranges[] = {
      {1, 16},  {18, 18}, {20, 20}, {22, 22}, {26, 26},  {32, 33},   {37, 38},
      {40, 43}, {45, 46}, {48, 57}, {60, 68}, {70, 73},  {75, 77},   {80, 85},
      {87, 87}, {90, 93}, {95, 99}, {101, 105}, {110, 110}, {113, 124}};
  for (auto [first, last] : ranges) {
    for (int n = first; n <= last; ++n) numbers.push_back(n);
  }
  return numbers;
}();

// A file that cannot be opened reads as empty, so Append can start a new file and LineCount gives
// 0 for a missing one.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

CatalogueFolder::CatalogueFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("vekcheck-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);

  // The names must agree across files: GLOBAL.VEK names the three TEST files, and TEST.PRG names
  // CHESS.SH, CHESS.DOC and the [CHESS] section of TEST.SEC.
  Write("GLOBAL.VEK", {"001 Test catalogue", "002 1", "010 English", "011 English",
                       "012 Every text in English.", "014 TEST.SEC", "015 TEST.MSG",
                       "016 TEST.PRG"});
  Write("TEST.MSG", MessageLines());
  Write("TEST.PRG", {"001 1", "010 Chess", "011 Version 2", "012 NEW", "013 CHESS.SH",
                     "014 [CHESS]", "015 CHESS.DOC", "018 C:\\GAMES", "019 1000"});
  Write("TEST.SEC", {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New", "[ENDE]", "[CHESS]",
                     "Notes", "[ENDE]"});
  WriteBytes("CHESS.SH", "#!/bin/sh\necho chess\n");
  WriteBytes("CHESS.DOC", "Chess\r\n");
}

CatalogueFolder::~CatalogueFolder() {
  // With an error code remove_all reports a failed deletion instead of throwing, which in a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> CatalogueFolder::MessageLines(const std::vector<int>& left_out) {
  std::vector<std::string> lines;
  for (int n : kShownMessages) {
    if (std::find(left_out.begin(), left_out.end(), n) != left_out.end()) continue;
    char line[48];
    if (n == 84 || n == 85) {
      std::snprintf(line, sizeof line, "%03d Choose with the arrow keys.......", n);
    } else {
      // Message 7 becomes "007 M7".
      std::snprintf(line, sizeof line, "%03d M%d", n, n);
    }
    lines.push_back(line);
  }
  return lines;
}

void CatalogueFolder::Write(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteBytes(name, bytes);
}

void CatalogueFolder::WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int CatalogueFolder::Append(const std::string& name, const std::string& line) {
  // The old bytes are read before WriteBytes truncates the file. If they lack a final CR LF, the
  // new text joins the last line. On the nine lines of TEST.SEC the result is 10.
  WriteBytes(name, ReadAll(path_ / name) + line + "\r\n");
  return LineCount(name);
}

void CatalogueFolder::Remove(const std::string& name) { std::filesystem::remove(path_ / name); }

int CatalogueFolder::LineCount(const std::string& name) const {
  const std::string bytes = ReadAll(path_ / name);
  // Counts CR, so a file with bare LF ends, such as CHESS.SH, has 0 lines here.
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
}

CheckReport CatalogueFolder::Check() const {
  std::vector<std::string> warnings;
  // Made afresh for each call; its warnings stay out of the report.
  std::unique_ptr<Dos> dos = MakeHostDos(nullptr, path_.string(), warnings);
  // As vekcheck keeps it without --screens.
  CheckReport report(CheckReport::Keeping::kSpooled);
  CheckCatalogue(*dos, report);
  return report;
}

}  // namespace vek
