// vekcheck names a missing message in the words of vekshell(1)'s table of messages,
// and that table lists every message vekcheck knows the shell to show.

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue_folder.h"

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

// Message number to its "What it is" text, from the table's rows, each a number
// cell and a text block: "7, 8|T{", "the box ...", "T}|...".
std::map<int, std::string> ManPageLabels() {
  std::ifstream in(VEKCHECK_MAN_PAGE);
  std::map<int, std::string> labels;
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
    std::string label;
    std::string text;
    while (std::getline(in, text) && text.rfind("T}", 0) != 0) {
      label += (label.empty() ? "" : " ") + text;
    }
    const auto [first, last] = MessageRange(line.substr(0, cell_end));
    for (int n = first; n <= last; ++n) labels[n] = label;
  }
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
  EXPECT_EQ(reported, labels);
}

}  // namespace
}  // namespace vek
