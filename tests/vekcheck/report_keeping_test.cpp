// The report gives the same lines whether it keeps the findings of the readers in
// memory or on its spool, and a large file with a finding on every line is checked
// in little memory.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/sanitizers.h"
#include "tools/vekcheck/report.h"

namespace vek {
namespace {

Finding At(const std::string& file, std::int64_t line, const std::string& problem,
           Severity severity = Severity::kWarning, bool leads = false) {
  Finding finding{file, line, severity, problem, "what the shell does"};
  finding.leads = leads;
  return finding;
}

// Readers' findings in several readings of a file, some read twice, among the
// others: leads, the file as a whole, repeats, files met in turn.
void Fill(CheckReport& report) {
  report.Add(At("B.MSG", 0, "whole file"));
  for (int line = 1; line <= 500; line += 3) report.AddInReadingOrder(At("A.SEC", line, "read once"));
  report.Add(At("A.SEC", 4, "a cross reference", Severity::kError));
  report.Add(At("A.SEC", 1, "the file is UTF-8", Severity::kWarning, true));
  report.AddInReadingOrder(At("B.MSG", 9, "late line"));
  report.AddInReadingOrder(At("B.MSG", 2, "read again from the start"));
  report.AddInReadingOrder(At("B.MSG", 9, "late line"));
  report.Add(At("A.SEC", 7, "read once"));  // the same as a reader's: printed once
  report.AddInReadingOrder(At("A.SEC", 250, "second reading", Severity::kError));
  report.AddInReadingOrder(At("A.SEC", 251, "second reading"));
  report.AddInReadingOrder(At("B.MSG", 0, "whole file"));
}

TEST(ReportKeeping, SpooledGivesTheLinesKeptInMemoryGive) {
  CheckReport all(CheckReport::Keeping::kAll);
  CheckReport spooled(CheckReport::Keeping::kSpooled);
  Fill(all);
  Fill(spooled);
  const std::vector<std::string> lines = all.Lines();
  EXPECT_EQ(spooled.Lines(), lines);
  EXPECT_EQ(spooled.Summary(), all.Summary());
  EXPECT_EQ(spooled.Summary(), "vekcheck: 2 errors, 172 warnings \u2014 the shell will refuse to start");
  const std::vector<std::string> first = {
      "B.MSG: whole file \u2014 what the shell does",
      "B.MSG:2: read again from the start \u2014 what the shell does",
      "B.MSG:9: late line \u2014 what the shell does",
      "A.SEC:1: the file is UTF-8 \u2014 what the shell does",
      "A.SEC:1: read once \u2014 what the shell does",
      "A.SEC:4: read once \u2014 what the shell does",
      "A.SEC:4: a cross reference \u2014 what the shell does",
      "A.SEC:7: read once \u2014 what the shell does",
  };
  ASSERT_GE(lines.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), first);
  EXPECT_EQ(lines.back(), "A.SEC:499: read once \u2014 what the shell does");
  // What the readers found stays out of memory.
  EXPECT_LT(spooled.Findings().size(), 10u);
  EXPECT_TRUE(spooled.HasError("A.SEC"));
  EXPECT_FALSE(spooled.HasError("B.MSG"));
}

// A section file of 48 MiB with a line too long on each of its lines: every finding
// is printed, in order, by a vekcheck allowed 24 MiB of address space. (The
// sanitizers reserve terabytes of address space: not there.)
TEST(ReportKeeping, AFileLargerThanTheMemoryAllowedIsCheckedWhole) {
#ifdef VEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
#else
  CatalogueFolder folder;
  const std::string line(300, 'x');
  constexpr int kLongLines = 160000;
  {
    std::ofstream out(folder.path() / "TEST.SEC", std::ios::binary);
    out << "[FILLER]\r\n";
    for (int i = 0; i < kLongLines; ++i) out << line << "\r\n";
    out << "[ENDE]\r\n[INTRO]\r\nHello\r\n[ENDE]\r\n[UPGRADE]\r\nNew\r\n[ENDE]\r\n[CHESS]\r\nNotes\r\n[ENDE]\r\n";
  }
  RunSetup limited = InDirectory(folder.path().string());
  limited.address_space = 24u << 20;
  const ProgramRun run = RunProgram(VEKCHECK_BINARY, {"."}, limited);
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string summary = "vekcheck: 0 errors, " + std::to_string(kLongLines) +
                              " warnings \u2014 the shell will start\n";
  ASSERT_GE(run.out.size(), summary.size());
  EXPECT_EQ(run.out.substr(run.out.size() - summary.size()), summary);
  EXPECT_EQ(run.out.rfind("TEST.SEC:2: line of 300 characters is longer than 255", 0), 0u);
  const std::string last = "TEST.SEC:" + std::to_string(kLongLines + 1) + ": line of 300";
  EXPECT_NE(run.out.find(last), std::string::npos);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), kLongLines + 1);
#endif
}

}  // namespace
}  // namespace vek
