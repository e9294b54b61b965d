// A report that cannot be written is not a report: vekcheck says so on standard
// error and exits with its failure status, whatever the findings.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "shell_quoted.h"

namespace vek {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs vekcheck with standard output sent as `redirection` says.
Outcome RunWithOutput(const CatalogueFolder& folder, const std::string& arguments,
                      const std::string& redirection) {
  const std::string err_file = (folder.path() / "stderr.txt").string();
  std::string command = "cd " + InQuotes(folder.path().string()) + " && timeout 20 " +
                        InQuotes(VEKCHECK_BINARY) + " " + arguments + " " + redirection +
                        " 2>" + InQuotes(err_file);
  Outcome outcome;
  const int status = std::system(command.c_str());
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file, std::ios::binary);
  outcome.err.assign(std::istreambuf_iterator<char>(in), {});
  return outcome;
}

struct OutputCase {
  const char* name;
  const char* arguments;
  const char* redirection;
  const char* said;  // the start of the one line on standard error
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

const OutputCase kCases[] = {
    {"FullDevice", ".", ">/dev/full", "vekcheck: cannot write the report on standard output: "},
    {"Closed", ".", ">&-", "vekcheck: standard output is closed"},
    {"HelpOnAFullDevice", "--help", ">/dev/full",
     "vekcheck: cannot write the report on standard output: "},
    {"VersionOnAFullDevice", "--version", ">/dev/full",
     "vekcheck: cannot write the report on standard output: "},
};

class ReportOutputTest : public testing::TestWithParam<OutputCase> {};

// A catalogue the shell refuses (exit 2 when the report is written) and a clean one.
TEST_P(ReportOutputTest, FailureIsSaidOnceAndExitsWithThree) {
  for (const bool refused : {true, false}) {
    CatalogueFolder folder;
    if (refused) folder.Remove("TEST.MSG");
    const Outcome outcome = RunWithOutput(folder, GetParam().arguments, GetParam().redirection);
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_EQ(outcome.err.rfind(GetParam().said, 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Output, ReportOutputTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vek
