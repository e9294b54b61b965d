// vekcheck names a missing message in the words of vekshell(1)'s table of messages,
// and that table lists every message vekcheck knows the shell to show.

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "platform/base/own_lines.h"

namespace vek {
namespace {

// The first and last message of a row's number cell: "33", "7, 8", "2\\(en4".
std::pair<int, int> MessageRange(const std::string& cell) {
  const std::size_t separator = cell.find_first_not_of("0123456789");
  const int first = std::stoi(cell);
  if (separator == std::string::npos) return {first, first};
  const std::size_t last = cell.find_first_of("0123456789", separator);
  return {first, std::stoi(cell.substr(last))};
}

struct ManRow {
  std::string label;  // "What it is"
  std::string where;  // "Room, and where it stands"
};

// The lines of a text block up to its end "T}...", joined with blanks; the end line
// is left in `end`.
std::string TextBlock(std::istream& in, std::string& end) {
  std::string block;
  std::string text;
  while (std::getline(in, text) && text.rfind("T}", 0) != 0) block += (block.empty() ? "" : " ") + text;
  end = text;
  return block;
}

// Message number to its row, from the table's rows, each a number cell and text
// blocks: "7, 8|T{", "the box ...", "T}|T{", "68; ...", "T}".
std::map<int, ManRow> ManPageRows() {
  std::ifstream in(VEKCHECK_MAN_PAGE);
  std::map<int, ManRow> rows;
  std::string line;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (line == ".TS") in_table = true;
    if (line == ".TE") break;
    const std::size_t cell_end = line.find("|T{");
    if (!in_table || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) ||
        cell_end == std::string::npos) {
      continue;
    }
    ManRow row;
    std::string end;
    row.label = TextBlock(in, end);
    if (end == "T}|T{") row.where = TextBlock(in, end);
    const auto [first, last] = MessageRange(line.substr(0, cell_end));
    for (int n = first; n <= last; ++n) rows[n] = row;
  }
  return rows;
}

std::map<int, std::string> ManPageLabels() {
  std::map<int, std::string> labels;
  for (const auto& [n, row] : ManPageRows()) labels[n] = row.label;
  return labels;
}

TEST(MessageLabelsTest, EveryMissingMessageIsNamedAsTheManPageNamesIt) {
  const std::map<int, std::string> labels = ManPageLabels();
  ASSERT_FALSE(labels.empty()) << "no table of messages in " << VEKCHECK_MAN_PAGE;

  CatalogueFolder folder;
  // Two lines the shell never shows: every shown message is missing.
  folder.Write("TEST.MSG", {"017 not shown", "019 not shown"});
  const std::string prefix = "TEST.MSG: message ";
  const std::string suffix = ") is not given ";
  std::map<int, std::string> reported;
  for (const std::string& line : folder.Check().Lines()) {
    const std::size_t open = line.find(" (");
    const std::size_t close = line.find(suffix);
    if (line.rfind(prefix, 0) != 0 || open == std::string::npos || close == std::string::npos) {
      continue;
    }
    reported[std::stoi(line.substr(prefix.size()))] = line.substr(open + 2, close - open - 2);
  }
  // The shell's own lines may be left out, the English standing for them: none is
  // reported missing, and the page lists each.
  for (const OwnLine& own : kOwnLines) {
    EXPECT_EQ(reported.count(own.number), 0u) << own.number;
    reported[own.number] = own.role;
  }
  EXPECT_EQ(reported, labels);
}

// The page gives each of the shell's own lines the room vekcheck checks it against,
// and the English text the shell writes where the set gives none.
TEST(MessageLabelsTest, TheShellsOwnLinesStandOnThePageWithTheirRoom) {
  const std::map<int, ManRow> rows = ManPageRows();
  for (const OwnLine& own : kOwnLines) {
    SCOPED_TRACE(own.number);
    const auto row = rows.find(own.number);
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->second.where.rfind(std::to_string(own.room), 0), 0u) << row->second.where;
    const std::string english = row->second.where.substr(row->second.where.find("in English: ") + 12);
    if (own.number != kSizeNoticeLine) {
      EXPECT_EQ(english, own.english);
    }
  }
}

}  // namespace
}  // namespace vek
