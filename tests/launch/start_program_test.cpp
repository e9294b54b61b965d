/*
 * Calls StartProgram with scripted keys and checks what it asked of DOS, what it handed to the
 * runner and what stood on the screen at each key. The fixture wires a scripted terminal, a screen
 * kit, a table-driven DOS and a recording runner together, so a test arranges the tables, queues
 * keys, calls Start and reads the recordings. The order under test is question, directory search,
 * free space, start file, change of directory, run screen, run, and then the way back. The last
 * tests swap the table for host folders on disk and keep the recording runner. Recordings pile up
 * over calls, so tests that loop clear or replace what they compare.
 */
#include "launch/start_program.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <functional>
#include <map>
#include <set>

#include "platform/kit/scripted_devices.h"
#include "tests/support/distinct_scheme.h"
#include "tests/support/screen_dump.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// DOS as the program start sees it: searches and free space by table, changes
// recorded, the current directory just the last text changed to.
class FakeDos : public Dos {
 public:
  // Drives count from 1 for A, so "C:\SHELL" gives 3. The directory text must therefore begin with
  // a capital drive letter.
  int CurrentDrive() const override { return current[0] - 'A' + 1; }
  Text CurrentDirectory() const override { return current; }
  // The path is recorded before the refusal is decided, so a refused change still appears in the
  // list and a test can see both the attempt and the return.
  int ChangeDirectory(const Text& path) override {
    changes.push_back(path);
    if (refused_changes.count(path)) return kDosPathNotFound;
    current = path;
    return kDosOk;
  }
  // A path missing from the table counts as not found, so a test has to list what should exist.
  // The attribute mask is checked here, which covers every search made through this fake.
  int FindFirst(const Text& path, Byte attributes) override {
    searches.push_back(path);
    EXPECT_EQ(attributes, 0x3F) << path;
    auto found = find_results.find(path);
    return found == find_results.end() ? kDosFileNotFound : found->second;
  }
  // A drive missing from the table reports -1, the value the tests use for a drive that has no
  // free-space figure.
  std::int64_t FreeSpace(int drive) override {
    free_space_asked.push_back(drive);
    auto found = free_space.find(drive);
    return found == free_space.end() ? -1 : found->second;
  }
  std::optional<std::string> HostPath(const Text&) override { return std::nullopt; }
  bool IsPlainFile(const Text& path) override { return !not_plain.count(path); }
  std::unique_ptr<ByteStream> OpenBytes(const Text&) override { return nullptr; }

  Text current = "C:\\SHELL";
  std::set<Text> not_plain;  // found by the search, but a FIFO or a device
  std::map<Text, int> find_results;
  std::map<int, std::int64_t> free_space;
  std::set<Text> refused_changes;
  std::vector<Text> changes, searches;
  std::vector<int> free_space_asked;
};

// Records each run with the directory current at the time and the screen behind it.
class FakeRunner : public ProgramRunner {
 public:
  // Both references are kept, so the DOS and the kit must outlive the runner. The fixture declares
  // them first for that reason.
  FakeRunner(Dos& dos, Kit& kit) : dos_(dos), kit_(kit) {}
  // The directory, screen and cursor are copied during the call because StartProgram puts them
  // back before it returns, and afterwards they could no longer be checked. The process's own
  // working directory is copied too, for the tests on disk.
  int Run(const RunRequest& request, RunScreen* run_screen) override {
    start_files.push_back(request.start_file);
    last = request;
    run_screen_given = run_screen != nullptr;
    directory_at_run = dos_.CurrentDirectory();
    host_directory_at_run = fs::current_path();
    screen_at_run = kit_.Screen();
    cursor_at_run = kit_.Cursor();
    return result;
  }
  std::vector<Text> start_files;
  RunRequest last;
  bool run_screen_given = false;
  Text directory_at_run;
  fs::path host_directory_at_run;
  Grid screen_at_run;
  CursorState cursor_at_run;
  // With 0 StartProgram returns true; the test that sets 2 gets the message pair 65 and 66 and a
  // return of false.
  int result = 0;

 private:
  Dos& dos_;
  Kit& kit_;
};

class StartProgramTest : public ::testing::Test {
 protected:
  StartProgramTest() {
    // Explode starts as true so that a call which leaves it switched off is noticed at the end.
    // The delay of 0 keeps the animation from asking for time.
    kit.shadow = false;
    kit.explode = true;
    kit.explode_delay_ms = 0;
    // Message n reads "MSGn", so the text found on the screen tells which number was drawn.
    for (int n = 1; n <= kMessageCount; ++n) messages.Set(n, "MSG" + std::to_string(n));
    program.Name = "CHESS MASTER";
    program.StartFile = "CHESS.BAT";
    // With the margin of 5000 that the space test pins down, 105000 bytes must be free. The table
    // offers 200000 on drive 4, which is D.
    program.SpaceNeeded = 100000;
    dos.find_results = {{"D:\\GAMES\\*.*", kDosOk}, {"CHESS.BAT", kDosOk}};
    dos.free_space = {{4, 200000}};
    // The actions menu stands beneath; it must still stand afterwards.
    kit.OpenWindow(backdrop, {.left = 20, .top = 3, .right = 60, .bottom = 8, .window_attr = 0x70, .frame_attr = 0x70,
                              .header_attr = 0x70, .header = "MENU"});
    kit.ShowWindow(backdrop);
    kit.WriteAt("BACKDROP", 2, 2, 0x70);
    // The reference picture is taken after the menu and its text are drawn, so a window closed
    // once too often changes the comparison as much as one left open.
    before = kit.Screen();
  }
  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  bool Start(const Text& directory = "\\GAMES", Byte drive = 4) {
    return StartProgram(ui, launcher, program, directory, drive);
  }
  // The shell's state is as before the call.
  void ExpectShellAsBefore() {
    // Four things have to return: the current directory, the number of shown windows (the menu
    // alone), the whole screen and the explode flag. A test that sets explode to false must check
    // the flag itself.
    EXPECT_EQ(dos.current, "C:\\SHELL");
    EXPECT_EQ(kit.ShownWindowCount(), 1);
    EXPECT_TRUE(kit.Screen() == before);
    EXPECT_TRUE(kit.explode);
  }

  // The order of these members matters: the kit refers to the terminal and clock, the ui to the
  // kit and messages, the runner to dos and kit, and the launcher to dos and runner. Members are
  // built from top to bottom, so moving one above what it refers to would bind it to an object not
  // yet built.
  RecordingTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  Ui ui{kit, kDistinctScheme, messages, "hint"};
  FakeDos dos;
  FakeRunner runner{dos, kit};
  // Not the shell's directory: the folder is handed on, not worked out.
  Launcher launcher{dos, runner, "C:\\VEK"};
  ProgramEntry program;
  Window* backdrop = nullptr;
  Grid before;
};

TEST_F(StartProgramTest, RunsTheStartFileInTheTargetBehindTheRunScreen) {
  // Enter answers the question in the start window; the 'x' is for the wait after the program has
  // ended.
  terminal.Press(keys::kEnter);
  terminal.Press('x');
  EXPECT_TRUE(Start());

  // The start window asks for the key.
  const Grid& asking = terminal.at_key.at(0);
  // The frame runs from row 10, column 8 to row 17, column 74. Rows and columns count from 1, and
  // RowText includes both end columns, so 10 to 14 holds the five characters of "MSG22".
  EXPECT_EQ(asking.At(10, 8).ch, 0xD5);
  EXPECT_EQ(asking.At(17, 74).ch, 0xBE);
  EXPECT_NE(asking.RowText(10).find("MSG121"), Text::npos);
  EXPECT_EQ(asking.RowText(12, 10, 14), "MSG22");
  EXPECT_EQ(asking.RowText(13, 10, 15), "MSG120");
  EXPECT_EQ(asking.RowText(12, 43, 54), "CHESS MASTER");
  EXPECT_EQ(asking.At(12, 43).attr, kDistinctScheme.DialogHighlight);
  EXPECT_EQ(asking.RowText(13, 43, 50), "D:\\GAMES");
  EXPECT_EQ(asking.RowText(15, 10, 14), "MSG32");
  EXPECT_EQ(asking.At(15, 10).attr, kDistinctScheme.DialogHighlight);

  // The start file is looked up by its bare name while the shell's directory is still current. A
  // change of directory before this search would look for it in the target instead.
  EXPECT_EQ(dos.searches, (std::vector<Text>{"D:\\GAMES\\*.*", "CHESS.BAT"}));
  EXPECT_EQ(dos.free_space_asked, std::vector<int>{4});
  // By the time of the run the current directory is the target, so the start file is passed with
  // the shell's directory in front; the bare name would no longer lead to it.
  ASSERT_EQ(runner.start_files, std::vector<Text>{"C:\\SHELL\\CHESS.BAT"});
  EXPECT_EQ(runner.directory_at_run, "D:\\GAMES");
  EXPECT_EQ(runner.last.target, "D:\\GAMES");
  EXPECT_EQ(runner.last.catalogue_folder, "C:\\VEK");
  EXPECT_TRUE(runner.run_screen_given) << "the runner writes its own lines there";
  EXPECT_EQ(dos.changes, (std::vector<Text>{"D:\\GAMES", "C:\\SHELL"}));

  // The run screen: the console lines from the top-left corner, white on black.
  const Grid& run = runner.screen_at_run;
  const Text lines[] = {"MSG60", "", "MSG61", "MSG62", "MSG63", "MSG64", ""};
  // The rows are compared over all 80 columns, so remains of the start window or the menu to the
  // right of a short line would fail here.
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(run.RowText(row), lines[row - 1] + Text(80 - lines[row - 1].size(), ' ')) << row;
  }
  EXPECT_EQ(run.RowText(25), Text(80, ' '));
  EXPECT_EQ(run.At(1, 1).attr, 0x0F);
  EXPECT_EQ(run.At(25, 80).attr, 0x0F);
  EXPECT_TRUE(runner.cursor_at_run.visible);
  // Seven lines have been written, two of them empty, so the program's own output begins on row 8.
  EXPECT_EQ(runner.cursor_at_run.row, 8);
  // On the real terminal: the heading, the program's output, then message 18.
  EXPECT_EQ(terminal.console_output, "MSG60\n\nMSG61\nMSG62\nMSG63\nMSG64\n\nMSG18");
  EXPECT_TRUE(terminal.keys.empty());
  ExpectShellAsBefore();
}

TEST_F(StartProgramTest, EachRefusalShowsItsPairOverTheStartWindowAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(FakeDos&)> arrange;
    int first, second;
  };
  // The space case is one byte short: 100000 needed plus 5000 makes 105000, and 104999 is free.
  // Erasing drive 4 makes the fake answer -1, which leads to the same pair. A start file that is
  // found but is no plain file is refused just like a missing one.
  const Case cases[] = {
      {"path not found", [](FakeDos& d) { d.find_results["D:\\GAMES\\*.*"] = kDosPathNotFound; }, 67, 68},
      {"access denied", [](FakeDos& d) { d.find_results["D:\\GAMES\\*.*"] = kDosAccessDenied; }, 67, 68},
      {"file not found", [](FakeDos& d) { d.find_results["D:\\GAMES\\*.*"] = kDosFileNotFound; }, 67, 68},
      {"too little space", [](FakeDos& d) { d.free_space[4] = 104999; }, 51, 52},
      {"invalid drive", [](FakeDos& d) { d.free_space.erase(4); }, 51, 52},
      {"no start file", [](FakeDos& d) { d.find_results.erase("CHESS.BAT"); }, 53, 54},
      {"start file no plain file", [](FakeDos& d) { d.not_plain.insert("CHESS.BAT"); }, 53, 54},
      {"change refused", [](FakeDos& d) { d.refused_changes.insert("D:\\GAMES"); }, 56, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new value is assigned to the same object, so the references held by the runner and the
    // launcher stay good while the tables and recordings of the previous case go.
    dos = FakeDos{};
    dos.find_results = {{"D:\\GAMES\\*.*", kDosOk}, {"CHESS.BAT", kDosOk}};
    dos.free_space = {{4, 200000}};
    c.arrange(dos);
    // Without this, index 1 below would still be the box of the first case.
    terminal.at_key.clear();
    terminal.Press(keys::kEnter);
    terminal.Press('k');
    EXPECT_FALSE(Start());
    // Two keys mean one for the question and one for the box. A third would mean that a run or a
    // second box had come in between.
    ASSERT_EQ(terminal.at_key.size(), 2u);
    const Grid& box = terminal.at_key[1];
    EXPECT_EQ(box.RowText(6, 10, 14), "MSG" + std::to_string(c.first));
    EXPECT_EQ(box.RowText(7, 10, 14), "MSG" + std::to_string(c.second));
    EXPECT_EQ(box.RowText(12, 43, 54), "CHESS MASTER");  // the start window beneath
    // The runner's list is not cleared between the cases, so it being empty here also covers the
    // refusals before this one.
    EXPECT_TRUE(runner.start_files.empty());
    EXPECT_TRUE(terminal.keys.empty());
    ExpectShellAsBefore();
  }
}

TEST_F(StartProgramTest, TheRightStatusLineStandsAtEachRefusal) {
  // The directory and space tests pass, so the refusal comes while message 50 stands in the status
  // line.
  dos.find_results["CHESS.BAT"] = kDosFileNotFound;
  terminal.Press(keys::kEnter);
  terminal.Press('k');
  EXPECT_FALSE(Start());
  const Grid& box = terminal.at_key.at(1);
  // "MSG50" and 53 blanks fill the 58 columns from 10 to 67, so nothing of the earlier message 32
  // may remain. The highlight belongs to the text alone; the blanks have the ordinary dialog
  // colour.
  EXPECT_EQ(box.RowText(15, 10, 67), "MSG50" + Text(53, ' '));
  EXPECT_EQ(box.At(15, 10).attr, kDistinctScheme.DialogHighlight);
  EXPECT_EQ(box.At(15, 67).attr, kDistinctScheme.DialogText);

  // Now the start file is found and only the change fails, which moves the status line on to
  // message 55.
  dos.find_results["CHESS.BAT"] = kDosOk;
  dos.refused_changes.insert("D:\\GAMES");
  terminal.at_key.clear();
  terminal.Press(keys::kEnter);
  terminal.Press('k');
  EXPECT_FALSE(Start());
  EXPECT_EQ(terminal.at_key.at(1).RowText(15, 10, 68), "MSG55" + Text(54, ' '));
  // The failed change is undone by going back to the saved directory.
  EXPECT_EQ(dos.changes, (std::vector<Text>{"D:\\GAMES", "C:\\SHELL"}));
}

TEST_F(StartProgramTest, AnInterpreterThatCouldNotStartIsReportedAfterTheRunScreen) {
  // The run itself takes place and its result is judged afterwards, so three keys are needed: 'y'
  // for the question, 'x' for the wait after the run and 'k' for the box.
  runner.result = 2;
  terminal.Press('y');
  terminal.Press('x');
  terminal.Press('k');
  EXPECT_FALSE(Start());
  ASSERT_EQ(terminal.at_key.size(), 3u);
  const Grid& box = terminal.at_key[2];
  EXPECT_EQ(box.RowText(6, 10, 14), "MSG65");
  EXPECT_EQ(box.RowText(7, 10, 14), "MSG66");
  EXPECT_EQ(box.RowText(12, 43, 54), "CHESS MASTER");  // the run screen is gone
  EXPECT_EQ(dos.changes, (std::vector<Text>{"D:\\GAMES", "C:\\SHELL"}));
  ExpectShellAsBefore();
}

// Texts of full message length and the longest target the dialog lets through would
// run over the frame and past it, where closing the window gives nothing back.
TEST_F(StartProgramTest, TextsLongerThanTheWindowStopAtItsFrame) {
  // The letter tells the message: 22 % 26 is 22, a 'W'; 32 gives 6, a 'G'; 50 gives 24, a 'Y'. At
  // 80 characters each would cross the whole screen if nothing cut it.
  for (int n : {22, 120, 32, 50, 55}) messages.Set(n, Text(80, static_cast<char>('A' + n % 26)));
  program.Name = Text(30, 'N');
  const Text target_directory = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFG";  // 38 characters
  dos.find_results = {{"D:" + target_directory + "\\*.*", kDosOk}};        // no start file
  terminal.keys = {keys::Char(keys::kEnter), keys::Char('k')};
  EXPECT_FALSE(Start(target_directory, 4));

  const Grid& asking = terminal.at_key.at(0);
  for (int row = 10; row <= 17; ++row) {
    // Column 74 is the right border with its two corners, so 73 is the last column text may use.
    EXPECT_EQ(asking.At(row, 74).ch, row == 10 ? 0xB8 : (row == 17 ? 0xBE : 0xB3)) << row;
    EXPECT_EQ(asking.At(row, 74).attr, kDistinctScheme.DialogFrame) << row;
  }
  EXPECT_EQ(asking.RowText(12, 10, 42), Text(33, 'W'));  // message 22, up to the name
  // The name takes columns 43 to 72 and column 73 still shows message 22, so the name is written
  // over the message and not after a cut at column 42.
  EXPECT_EQ(asking.RowText(12, 43, 73), Text(30, 'N') + "W");
  // The field has 31 columns, 43 to 73: "D:" and the first 29 characters of the directory.
  EXPECT_EQ(asking.RowText(13, 43, 73), "D:" + target_directory.substr(0, 29));
  EXPECT_EQ(asking.RowText(15, 10, 73), Text(64, 'G'));  // message 32
  EXPECT_EQ(terminal.at_key.at(1).RowText(15, 10, 73), Text(64, 'Y'));  // message 50
  ExpectShellAsBefore();
}

TEST_F(StartProgramTest, EscAtTheQuestionEndsWithoutAWord) {
  terminal.Press(keys::kEsc);
  EXPECT_FALSE(Start());
  // No search has been made, so the question comes before the tests and a user who leaves causes
  // no disk access.
  EXPECT_TRUE(dos.searches.empty());
  EXPECT_TRUE(dos.changes.empty());
  EXPECT_EQ(terminal.at_key.size(), 1u);
  ExpectShellAsBefore();
}

TEST_F(StartProgramTest, AnyOtherKeyConfirms) {
  // Both plain characters and extended keys are tried, since a check for a character alone would
  // miss F1 and the arrows.
  for (Key key : {keys::Char(keys::kEnter), keys::Char(' '), keys::Extended(keys::kF1), keys::Extended(keys::kUp)}) {
    runner.start_files.clear();
    terminal.keys = {key, keys::Char('x')};
    EXPECT_TRUE(Start());
    EXPECT_EQ(runner.start_files.size(), 1u);
    EXPECT_TRUE(terminal.keys.empty());
  }
}

TEST_F(StartProgramTest, TheSpaceTestCountsIn64Bits) {
  struct Case {
    std::int32_t needed;
    std::int64_t free;
    bool runs;
  };
  // The program runs when the need plus 5000 is no more than the free space: 2147483647 + 5000 is
  // 2147488647, so that figure passes and one less fails. In the last case the sum is -5000, which
  // is below -1, so the comparison alone would let the drive through; a negative figure has to be
  // refused by itself.
  const Case cases[] = {
      {0, 4999, false},
      {0, 5000, true},
      {1000, 4294967396LL, true},        // 4 GiB + 100: 100 in 32 bits
      {2147483647, 3221225472LL, true},  // needed + 5000 passes 2^31
      {2147483647, 2147488646LL, false},
      {2147483647, 2147488647LL, true},
      {1000, 9000000000000LL, true},
      {-10000, -1, false},  // a drive without a free-space figure never has room
  };
  for (const Case& c : cases) {
    program.SpaceNeeded = c.needed;
    dos.free_space[4] = c.free;
    runner.start_files.clear();
    terminal.keys.clear();
    terminal.Press(keys::kEnter);
    // One key serves both outcomes: it closes the box after a refusal, or ends the wait after a
    // run.
    terminal.Press('k');
    EXPECT_EQ(Start(), c.runs) << c.needed << " " << c.free;
    EXPECT_EQ(runner.start_files.size(), c.runs ? 1u : 0u) << c.needed << " " << c.free;
  }
}

TEST_F(StartProgramTest, TargetPathsAndCommandLines) {
  struct Case {
    Text shell;
    Text directory;
    Byte drive;
    Text search, change, start_file;
  };
  // Without a leading backslash the target stays relative to the drive's own directory, so "GAMES"
  // on drive 4 becomes "D:GAMES". A shell in "A:\" already ends in a backslash and gets no second
  // one before the start file's name.
  const Case cases[] = {
      {"C:\\SHELL", "", 4, "D:\\*.*", "D:", "C:\\SHELL\\CHESS.BAT"},  // the root is searched
      {"C:\\SHELL", "GAMES", 4, "D:GAMES\\*.*", "D:GAMES", "C:\\SHELL\\CHESS.BAT"},
      {"A:\\", "\\GAMES", 4, "D:\\GAMES\\*.*", "D:\\GAMES", "A:\\CHESS.BAT"},
      {"C:\\SHELL", "\\GAMES", 3, "C:\\GAMES\\*.*", "C:\\GAMES", "C:\\SHELL\\CHESS.BAT"},
  };
  for (const Case& c : cases) {
    dos = FakeDos{};
    dos.current = c.shell;
    // The code that passes here is kDosNoMoreFiles; kDosFileNotFound for the same search is a
    // refusal.
    dos.find_results = {{c.search, kDosNoMoreFiles}, {"CHESS.BAT", kDosOk}};  // an empty directory passes
    dos.free_space = {{c.drive, 1 << 20}};
    runner.start_files.clear();
    terminal.keys = {keys::Char(keys::kEnter), keys::Char('x')};
    EXPECT_TRUE(Start(c.directory, c.drive)) << c.directory;
    EXPECT_EQ(dos.searches.at(0), c.search);
    EXPECT_EQ(dos.changes, (std::vector<Text>{c.change, c.shell}));
    EXPECT_EQ(runner.start_files, std::vector<Text>{c.start_file});
  }
}

TEST_F(StartProgramTest, ADriveOutsideTheTableFailsTheDirectoryTestFirst) {
  // Only the start file is left in the table, and drive 17 has no free-space entry either. Both
  // tests would fail, so message 67 shows which one comes first.
  dos.find_results.clear();
  dos.find_results["CHESS.BAT"] = kDosOk;
  terminal.keys = {keys::Char(keys::kEnter), keys::Char('k')};
  EXPECT_FALSE(Start("\\GAMES", 17));
  EXPECT_EQ(terminal.at_key.at(1).RowText(6, 10, 14), "MSG67");
  EXPECT_TRUE(dos.free_space_asked.empty());
}

TEST_F(StartProgramTest, WindowsThatCannotBeMade) {
  // The start window itself: nothing happens at all.
  for (int kind = 0; kind < 2; ++kind) {
    // The number is how many windows still succeed before the failure, and -1 lifts it. The two
    // rounds cover a window that cannot be opened and one that opens but cannot be shown.
    if (kind == 0) kit.FailWindowsAfter(0);
    else kit.FailShowsAfter(0);
    terminal.keys = {keys::Char(keys::kEnter)};
    EXPECT_FALSE(Start());
    EXPECT_EQ(terminal.keys.size(), 1u);
    EXPECT_TRUE(dos.searches.empty());
    kit.FailWindowsAfter(-1);
    kit.FailShowsAfter(-1);
    ExpectShellAsBefore();
  }
  // The run screen: the program is not run, the directory is restored, the start
  // window closes once and the actions menu beneath stays.
  for (int kind = 0; kind < 2; ++kind) {
    dos.changes.clear();
    // One window is let through, the start window, so the failure hits the run screen.
    if (kind == 0) kit.FailWindowsAfter(1);
    else kit.FailShowsAfter(1);
    terminal.keys = {keys::Char(keys::kEnter), keys::Char('k')};
    EXPECT_FALSE(Start());
    EXPECT_TRUE(runner.start_files.empty());
    // The directory is changed before the run screen is made, so this failure has a change to
    // undo.
    EXPECT_EQ(dos.changes, (std::vector<Text>{"D:\\GAMES", "C:\\SHELL"}));
    kit.FailWindowsAfter(-1);
    kit.FailShowsAfter(-1);
    ExpectShellAsBefore();
  }
}

TEST_F(StartProgramTest, TheExplodeSettingComesBackAsItWas) {
  // The fixture starts with true, so this is the case that catches a return to a fixed value in
  // place of the saved one.
  kit.explode = false;
  terminal.keys = {keys::Char(keys::kEnter), keys::Char('x')};
  EXPECT_TRUE(Start());
  EXPECT_FALSE(kit.explode);
}

// The real drives: the start file runs in the target's host folder and the shell's
// own folder is the working directory again afterwards.
class StartProgramOnDisk : public StartProgramTest {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    tmp_ = fs::temp_directory_path() / ("vek-start-" + std::to_string(getpid()));
    fs::remove_all(tmp_);
    fs::create_directories(tmp_ / "c/shell");
    fs::create_directories(tmp_ / "d/Games/Sub");
    // The name is in small letters while the entry asks for "CHESS.BAT", so the lookup has to
    // ignore case. An empty file is enough because the fake runner executes nothing.
    std::ofstream(tmp_ / "c/shell/chess.bat") << "";
    std::vector<std::string> warnings;
    // Only C and D are given a host folder, which makes drive 5 a drive that does not exist.
    host = MakeHostDos(("C=" + (tmp_ / "c").string() + ";D=" + (tmp_ / "d").string()).c_str(),
                       (tmp_ / "c/shell").string(), warnings);
  }
  void TearDown() override {
    // The shell's folder inside the tree is the working directory by now, so the process leaves it
    // before the tree is removed.
    fs::current_path(saved_cwd_);
    fs::remove_all(tmp_);
    StartProgramTest::TearDown();
  }
  bool StartOnDisk(const Text& directory, Byte drive) {
    // The runner is made for each call because a test may replace the host. What it recorded is
    // copied to the fixture before it goes out of scope.
    FakeRunner disk_runner{*host, kit};
    terminal.keys = {keys::Char(keys::kEnter), keys::Char('x')};
    const bool result = StartProgram(ui, {*host, disk_runner, "C:\\shell"}, program, directory, drive);
    run_in = disk_runner.host_directory_at_run;
    start_files = disk_runner.start_files;
    target = disk_runner.last.target;
    return result;
  }
  fs::path saved_cwd_, tmp_, run_in;
  std::vector<Text> start_files;
  Text target;
  std::unique_ptr<Dos> host;
};

TEST_F(StartProgramOnDisk, RelativeAndEmptyTargetsUseTheDrivesOwnDirectory) {
  // The folder on disk is "Games", so this also shows that the case of the typed name does not
  // matter.
  ASSERT_TRUE(StartOnDisk("\\games", 4));
  EXPECT_EQ(run_in, tmp_ / "d/Games");
  EXPECT_EQ(start_files, std::vector<Text>{"C:\\shell\\CHESS.BAT"});
  EXPECT_EQ(host->CurrentDirectory(), "C:\\shell");
  EXPECT_EQ(fs::current_path(), tmp_ / "c/shell");

  // D: keeps \Games as its own directory, so "D:" and "D:SUB" work from there.
  ASSERT_TRUE(StartOnDisk("", 4));
  EXPECT_EQ(run_in, tmp_ / "d/Games");
  ASSERT_TRUE(StartOnDisk("SUB", 4));
  EXPECT_EQ(run_in, tmp_ / "d/Games/Sub");
  EXPECT_EQ(target, "D:\\Games\\Sub") << "the runner is told the whole path";
  EXPECT_EQ(fs::current_path(), tmp_ / "c/shell");

  // The first target is missing on D and the second lies on a drive that was not set up. Neither
  // may move the shell's DOS directory or the process's working directory.
  EXPECT_FALSE(StartOnDisk("\\NOPE", 4));
  EXPECT_FALSE(StartOnDisk("\\GAMES", 5));
  EXPECT_EQ(host->CurrentDirectory(), "C:\\shell");
  EXPECT_EQ(fs::current_path(), tmp_ / "c/shell");
}

// The shell's folder holds "\" in its name, which a DOS path cannot spell: after the
// run the shell is back in it all the same, so its own files are found again.
TEST_F(StartProgramOnDisk, TheShellComesBackToAFolderWhoseNameHoldsABackslash) {
  // On the host this is one folder named my\shell below c. As a DOS path the same text reads as
  // two levels, so going back by that text alone would look for a folder "my" that is not there.
  const fs::path odd = tmp_ / "c/my\\shell";
  fs::create_directories(odd);
  std::ofstream(odd / "chess.bat") << "";
  std::vector<std::string> warnings;
  host = MakeHostDos(("C=" + (tmp_ / "c").string() + ";D=" + (tmp_ / "d").string()).c_str(), odd.string(),
                     warnings);
  StartOnDisk("\\games", 4);
  EXPECT_EQ(run_in, tmp_ / "d/Games");
  // This must stop the test on failure, since the next check reads element 0.
  ASSERT_EQ(start_files, std::vector<Text>{"C:\\my\\shell\\CHESS.BAT"});
  EXPECT_EQ(host->HostPath(start_files[0]), (odd / "chess.bat").string()) << "the start file is found to run";
  EXPECT_EQ(fs::current_path(), odd);
  EXPECT_EQ(host->CurrentDirectory(), "C:\\my\\shell");
  EXPECT_TRUE(host->OpenBytes("CHESS.BAT")) << "the shell's own files are found";
}

}  // namespace
}  // namespace vek
