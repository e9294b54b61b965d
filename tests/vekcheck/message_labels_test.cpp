// vekcheck names a missing message in the words of vekshell(1)'s table of messages,
// and that table lists every message vekcheck knows the shell to show.

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue_folder.h"

namespace vek {
namespace {

// Message number to its "What it is" text, from the table's rows: "7, 8|T{\nthe box
// ...\nT}|...", "2\(en4|T{..." for a range.
std::map<int, std::string> ManPageLabels() {
  std::ifstream in(VEKCHECK_MAN_PAGE);
  std::stringstream page;
  page << in.rdbuf();
  const std::string text = page.str();
  const std::size_t start = text.find("\n.TS\n");
  const std::size_t end = text.find("\n.TE\n", start);
  const std::string table = text.substr(start, end - start);

  std::map<int, std::string> labels;
  const std::regex row(R"(\n(\d+)(?:(?:, |\\\(en)(\d+))?\|T\{\n([^]*?)\nT\})");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it) {
    const int first = std::stoi((*it)[1]);
    const int last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
    std::string label = (*it)[3];
    std::replace(label.begin(), label.end(), '\n', ' ');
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
  const std::regex missing(R"(^TEST\.MSG: message (\d+) \((.*)\) is not given )");
  std::map<int, std::string> reported;
  for (const std::string& line : folder.Check().Lines()) {
    std::smatch match;
    if (std::regex_search(line, match, missing)) reported[std::stoi(match[1])] = match[2];
  }
  EXPECT_EQ(reported, labels);
}

}  // namespace
}  // namespace vek
