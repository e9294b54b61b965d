// Start-up end to end: the fatal start text that names the failing catalogue file,
// and the quiet ends at the title prompt, each with exit status 0 and the terminal
// given back.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/terminal/catalogue_folder.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

// On terminals with an alternate screen and without one (the screen the shell
// leaves is then what the user sees), written directly and through curses.
class StartupEndToEnd : public ::testing::TestWithParam<const char*> {
 protected:
  // The file names are parameters so that a test can name a file it does not write. ONE.SEC is
  // named but no test here creates it.
  void WriteCatalogue(const std::string& message_file, const std::string& program_file) {
    WriteDosFile(folder_ / "GLOBAL.VEK", {"001 Fixture", "002 1", "010 One", "011 One", "014 ONE.SEC",
                                          "015 " + message_file, "016 " + program_file});
  }
  // In code page 437 the bytes 94 and E1 are ö and ß, so record 001 reads "Größe". The literal is
  // split before the "e" because a hex escape would otherwise take that letter as one more digit.
  void WriteMessages() {
    WriteDosFile(folder_ / "ONE.MSG", {"001 Gr\x94\xE1" "e", "003 Fixture title", "005 Press a key or Esc",
                                       "012 Select", "013 Open", "014 Quit"});
  }
  void WritePrograms() { WriteDosFile(folder_ / "ONE.PRG", {"001 1", "010 Alpha", "011 first"}); }

  SessionOptions Options() const {
    SessionOptions options = folder_.Options();
    options.environment.emplace_back("TERM", GetParam());
    return options;
  }

  CatalogueFolder folder_{"vek-startup-e2e"};
};

TEST_P(StartupEndToEnd, FatalStartTextNamesTheFileThatFailed) {
  // The three flags say which files are written, the two names go into GLOBAL.VEK, and the last
  // field is the file the text must blame.
  struct Case {
    const char* what;
    bool catalogue, messages, programs;
    std::string message_file, program_file;
    std::string named;
  };
  const Case cases[] = {
      {"no GLOBAL.VEK", false, false, false, "ONE.MSG", "ONE.PRG", "GLOBAL.VEK"},
      {"message file missing, named as spelled", true, false, true, "Missing.msg", "ONE.PRG", "Missing.msg"},
      {"program file missing", true, true, false, "ONE.MSG", "NOPROG.PRG", "NOPROG.PRG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's folder lasts for the whole test, so it is emptied to give each round only the
    // files it writes itself.
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
    if (c.catalogue) WriteCatalogue(c.message_file, c.program_file);
    if (c.messages) WriteMessages();
    if (c.programs) WritePrograms();

    TmuxSession session(Options());
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    const std::string second = "File " + c.named + " not found or file corrupted!";
    ASSERT_TRUE(session.WaitForText(second)) << session.Screen();
    EXPECT_EQ(session.Line(1), std::string(80, ' ')) << session.Screen();
    // A line of the pane comes padded to 80 columns. With GLOBAL.VEK the text has 44 characters,
    // so 36 spaces are added, and anything else left on the row fails the comparison.
    EXPECT_EQ(session.Line(2), second + std::string(80 - second.size(), ' ')) << session.Screen();
    EXPECT_EQ(session.TextAt(3, 1, 25), "Unable to start program. ") << session.Screen();
    EXPECT_EQ(session.Line(4), std::string(80, ' '));
    EXPECT_EQ(session.Line(5), std::string(80, ' '));
    EXPECT_TRUE(session.TerminalRestored());
    EXPECT_FALSE(session.AlternateScreen());
    EXPECT_TRUE(session.Cursor().visible);
    // Below the text the cause follows on standard error, then the cursor stands
    // where the prompt comes.
    const std::string cause = "vekshell: " + c.named;
    // Only the start of the cause is compared here; its full wording is checked by
    // FatalStartCauses.
    EXPECT_EQ(session.TextAt(6, 1, static_cast<int>(cause.size())), cause) << session.Screen();
    const std::vector<std::string> lines = session.Lines();
    // A long cause can wrap, so the last row with text is searched for, not assumed. If the cause
    // fills rows 6 and 7, this ends at 7 and the cursor must be on row 8.
    int last_written = 0;
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row)
      if (lines[row - 1] != std::string(80, ' ')) last_written = row;
    EXPECT_EQ(session.Cursor().row, last_written + 1) << session.Screen();
    EXPECT_EQ(session.Cursor().column, 1);
  }
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only lines ended by a newline count: "a\nb\n" gives "a" and "b", while "a\nb" gives just "a".
// Output cut off in its last line thus shows up as a missing line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// `program` run in `folder` inside tmux, its standard error (or output) in a file;
// what it wrote there once it has ended.
std::string RunForItsLines(const fs::path& folder, const char* program, const char* stream, int columns = 80) {
  SessionOptions options;
  options.folder = folder;
  options.columns = columns;
  options.program = "/bin/sh";
  const fs::path out = fs::path(::testing::TempDir()) / ("vek-startup-lines-" + std::to_string(getpid()));
  options.arguments = {"-c", "\"$0\" " + std::string(stream) + ">\"$1\"", program, out.string()};
  TmuxSession session(options);
  EXPECT_TRUE(session.WaitForExit(20s)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), std::string(stream) == "2" ? 0 : 2) << session.Screen();
  std::string text = Contents(out);
  fs::remove(out);
  return text;
}

// The causes do not depend on the terminal type.
class FatalStartCauses : public ::testing::Test {
 protected:
  CatalogueFolder folder_{"vek-startup-causes"};
};

// After the fatal start text, standard error names each cause as vekcheck does,
// and where to run vekcheck for the rest.
TEST_F(FatalStartCauses, NamedInTheCheckersWords) {
  struct Case {
    const char* what;
    std::vector<std::string> global, messages, programs;
    std::vector<std::string> causes;
    // Defaults to false, so only the FIFO case has to spell it out. That case leaves the global
    // lines empty, since a regular file of that name would make mkfifo fail.
    bool global_a_fifo = false;
  };
  const std::vector<std::string> global = {"001 Fixture", "002 1", "010 One", "011 One", "014 ONE.SEC",
                                           "015 ONE.MSG", "016 ONE.PRG"};
  const std::vector<std::string> messages = {"001 One", "012 Select", "013 Open", "014 Quit"};
  const std::vector<std::string> programs = {"001 1", "010 Alpha", "011 first"};
  // Line numbers in the causes count from 1 and the text is UTF-8: "002 zw\x94lf" is the second
  // line of GLOBAL.VEK, so the cause begins "GLOBAL.VEK:2" and quotes "zwölf".
  const Case cases[] = {
      {"no GLOBAL.VEK", {}, messages, programs, {"GLOBAL.VEK: the file cannot be opened"}},
      {"GLOBAL.VEK a FIFO", {}, messages, programs, {"GLOBAL.VEK: the file is not a regular file"}, true},
      {"a set count that is no number, in code page 437",
       {"001 Fixture", "002 zw\x94lf", "010 One", "015 ONE.MSG", "016 ONE.PRG"}, messages, programs,
       {"GLOBAL.VEK:2: set count \"zwölf\" is not a number"}},
      {"one message line", global, {"001 Gr\x94\xE1" "e"}, programs,
       {"ONE.MSG: only 1 line(s) of 5 or more characters; a message file needs two"}},
      {"two program lines the shell rejects", global, messages,
       {"001 1", "010 Gr\x94\xE1" "e", " $A first", "019 10 KB"},
       {"ONE.PRG:3: record number \" $\" (columns 1-2) is not a number",
        "ONE.PRG:4: SpaceNeeded \"10 KB\" is not a number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
    // No lines means no file at all, not an empty one; the two would be different failures.
    if (!c.global.empty()) WriteDosFile(folder_ / "GLOBAL.VEK", c.global);
    if (c.global_a_fifo) {
      // Opening a FIFO for reading normally waits for a writer, and none comes here. A program
      // that opened it without checking the file type would hang until the wait for its end fails.
      ASSERT_EQ(::mkfifo((folder_ / "GLOBAL.VEK").c_str(), 0600), 0);
    }
    WriteDosFile(folder_ / "ONE.MSG", c.messages);
    WriteDosFile(folder_ / "ONE.PRG", c.programs);

    const std::string errors = RunForItsLines(folder_.Path(), VEKSHELL_BINARY, "2");
    // The message gives the folder with symbolic links resolved, so the expected path has to be
    // resolved too, or the test would fail where the temporary folder is reached through a link.
    const std::string where = "; run vekcheck in " + fs::canonical(folder_.Path()).string() + " for the whole list";
    std::vector<std::string> expected;
    for (const std::string& cause : c.causes) expected.push_back("vekshell: " + cause + where);
    // Comparing the whole list also checks the order of the causes and that standard error holds
    // nothing more.
    EXPECT_EQ(LinesOf(errors), expected) << errors;

    // Each is how vekcheck's own line for it begins.
    const std::vector<std::string> report = LinesOf(RunForItsLines(folder_.Path(), VEKCHECK_BINARY, "1"));
    for (const std::string& cause : c.causes) {
      // rfind with position 0 tests whether the line begins with the text. The dash after the
      // cause makes sure that the cause ends there and is not just the start of a longer one.
      EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                              [&](const std::string& line) { return line.rfind(cause + " \u2014 ", 0) == 0; }))
          << cause << " is not in vekcheck's report:\n" << ::testing::PrintToString(report);
    }
  }
}

// Columns of a line of UTF-8 on the terminal: one per character.
std::size_t ColumnsOf(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// A program file saved by a Linux editor (LF line ends, as ASCII or as UTF-8) is
// named as the cause in vekcheck's words, with the vekconv command that mends it,
// on one line no wider than the terminal: not the whole file quoted as one value.
TEST_F(FatalStartCauses, AFileSavedWithLfEndsIsNamedWithTheCommandThatMendsIt) {
  const std::vector<std::string> global = {"001 Fixture", "002 1", "010 One", "011 One", "014 ONE.SEC",
                                           "015 ONE.MSG", "016 ONE.PRG"};
  WriteDosFile(folder_ / "GLOBAL.VEK", global);
  WriteDosFile(folder_ / "ONE.MSG", {"001 One", "012 Select", "013 Open", "014 Quit"});
  for (const std::string programs : {"001 2\n010 Host Tool\n011 first\n020 Second\n",
                                     "001 2\n010 Gr\u00f6\u00dfe\n011 first\n020 Second\n"}) {
    SCOPED_TRACE(programs);
    std::ofstream(folder_ / "ONE.PRG", std::ios::binary | std::ios::trunc) << programs;
    for (const int columns : {80, 132}) {
      const std::vector<std::string> lines = LinesOf(RunForItsLines(folder_.Path(), VEKSHELL_BINARY, "2", columns));
      ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
      const std::string& line = lines[0];
      EXPECT_LE(ColumnsOf(line), static_cast<std::size_t>(columns)) << line;
      EXPECT_EQ(line.rfind("vekshell: ONE.PRG:1: ", 0), 0u) << line;
      EXPECT_NE(line.find("lines end in LF alone"), std::string::npos) << line;
      EXPECT_NE(line.find("vekconv --to-dos ONE.PRG"), std::string::npos) << line;
      EXPECT_EQ(line.find("is not a number"), std::string::npos) << line;
      if (columns > 80) {
        EXPECT_NE(line.find("the lines end in LF alone, not CR LF"), std::string::npos) << line;
      }
    }
    // The words are vekcheck's, and so is the command.
    const std::vector<std::string> report = LinesOf(RunForItsLines(folder_.Path(), VEKCHECK_BINARY, "1"));
    EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& line) {
      return line.rfind("ONE.PRG:1: the lines end in LF alone, not CR LF \u2014 ", 0) == 0 &&
             line.find("vekconv --to-dos ONE.PRG converts it") != std::string::npos;
    })) << ::testing::PrintToString(report);
  }
}

// Started in a folder that holds no catalogue at all, the shell says where one is
// found; a folder with some of a catalogue's files gets vekcheck, as above.
TEST_F(FatalStartCauses, AFolderWithoutACatalogueIsToldTheWayToOne) {
  std::ofstream(folder_ / "notes.txt") << "not a catalogue\n";
  fs::create_directories(folder_ / "SUB.MSG");  // a folder is no catalogue file
  const std::string errors = RunForItsLines(folder_.Path(), VEKSHELL_BINARY, "2");
  EXPECT_EQ(LinesOf(errors), std::vector<std::string>{"vekshell: GLOBAL.VEK: the file cannot be opened; start vekshell "
                                                      "in a catalogue folder, or give one with -C DIR (the demo: "
                                                      "/usr/share/vekshell/demo)"})
      << errors;
}

TEST_P(StartupEndToEnd, EscAtTheTitlePromptEndsWithoutAWord) {
  WriteCatalogue("ONE.MSG", "ONE.PRG");
  WriteMessages();
  WritePrograms();
  TmuxSession session(Options());
  // No set choice for a single set: the title comes at once, CP437 text shown as such.
  ASSERT_TRUE(session.WaitForText("Press a key or Esc")) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Größe")) << session.Screen();
  EXPECT_NE(session.Line(2).find("Fixture title"), std::string::npos) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  // On a terminal without an alternate screen nothing brings back the earlier contents, so the
  // rows are blank only if the shell clears them itself.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_FALSE(session.AlternateScreen());
}

TEST_P(StartupEndToEnd, MissingIntroductionShowsTheMessageBoxThenTheMenu) {
  WriteCatalogue("ONE.MSG", "ONE.PRG");
  WriteDosFile(folder_ / "ONE.MSG", {"005 Press a key", "007 No intro here", "008 sorry", "009 Notice",
                                     "015 The menu", "018 Any key", "033 Leave?", "010 Yes", "011 No"});
  WritePrograms();
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("Press a key")) << session.Screen();
  session.SendKey("Enter");
  // The section file does not exist: the box with messages 7 and 8.
  ASSERT_TRUE(session.WaitForText("No intro here")) << session.Screen();
  EXPECT_EQ(session.TextAt(7, 10, 5), "sorry") << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("The menu")) << session.Screen();
  // The menu line joins records 010 and 011 of ONE.PRG with a comma: "Alpha" and "first" become
  // "Alpha, first", 12 characters.
  EXPECT_EQ(session.TextAt(12, 6, 12), "Alpha, first") << session.Screen();
  // Unlike at the title prompt, Esc at the main menu does not end the shell at once but asks
  // first.
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Leave?")) << session.Screen();
  session.Type("Y");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

// Each TEST_P above runs once per name. The terminfo entry of tmux-256color has an alternate
// screen, those of linux and vt100 have none.
INSTANTIATE_TEST_SUITE_P(Terminals, StartupEndToEnd, ::testing::Values("tmux-256color", "linux", "vt100"));

}  // namespace
}  // namespace vek::testing
