// Start-up: screen set-up, the order of the steps, the fatal start text, the hint
// lines and shutdown.
#include "shell/startup.h"

#include "shell/fatal_causes.h"

#include "shell_fixture.h"

namespace vek::testing {
namespace {

// The causes as said on a terminal wide enough for all of them.
std::vector<std::string> Said(const std::vector<EndCause>& causes) {
  std::vector<std::string> said;
  // An empty hint and a width of 1000 let FitEndCause give the longest form of each cause.
  for (const EndCause& cause : causes) said.push_back(FitEndCause(cause, "", 1000));
  return said;
}

// Fills the fake services and not the context, because Run loads its tables through them. With a
// single set no set choice appears; tests that want one put in another catalogue.
class StartupTest : public ShellTest {
 protected:
  void SetUp() override {
    services.catalogue = DemoCatalogue(1);
    services.messages = DemoMessages();
    services.programs = DemoPrograms();
  }
  // Goes through the whole life of the shell, from start-up to shutdown. The tests below expect 0
  // even when the start fails.
  int Run() { return shell.Run(); }
};

TEST_F(StartupTest, FatalStartTextNamesTheFileThatFailed) {
  // In each case one loader fails. The calls list ends with that loader, which shows that the
  // start stops there and neither a later file nor the title screen is reached.
  struct Case {
    const char* what;
    bool catalogue_ok, messages_ok, programs_ok;
    Text message_file, program_file;
    Text named;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"GLOBAL.VEK", false, true, true, "SET1.MSG", "SET1.PRG", "GLOBAL.VEK", {"LoadGlobalCatalogue"}},
      {"message file", true, false, true, "english.msg", "SET1.PRG", "english.msg",
       {"LoadGlobalCatalogue", "LoadMessages english.msg"}},
      {"program file", true, true, false, "SET1.MSG", "Prog\x8E.PRG", "Prog\x8E.PRG",
       {"LoadGlobalCatalogue", "LoadMessages SET1.MSG", "LoadProgramList Prog\x8E.PRG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh terminal, clock, kit and services for each case, so that no console lines, log
    // entries or windows carry over.
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    FakeServices parts2;
    // A rejected GLOBAL.VEK keeps its valid lines: a set count of 2 must not
    // bring up the set choice afterwards.
    parts2.catalogue = DemoCatalogue(c.catalogue_ok ? 1 : 2);
    parts2.catalogue.CatalogueSets[0].MessageFile = c.message_file;
    parts2.catalogue.CatalogueSets[0].ProgramFile = c.program_file;
    parts2.catalogue_ok = c.catalogue_ok;
    parts2.messages_ok = c.messages_ok;
    parts2.programs_ok = c.programs_ok;
    parts2.messages = DemoMessages();
    Shell shell2{kit2, parts2};
    EXPECT_EQ(shell2.Run(), 0);

    // The name is expected as the catalogue gives it: lower case and the byte 0x8E stay unchanged.
    const Text second = "File " + c.named + " not found or file corrupted!";
    std::vector<Text> expected = {"", second, "Unable to start program.", "", ""};
    EXPECT_EQ(kit2.ConsoleLines(), expected);
    const Grid& screen = kit2.Screen();
    // The text starts with an empty line, so the file is named on row 2 and the second sentence is
    // on row 3.
    EXPECT_EQ(screen.RowText(1), Text(80, ' '));
    EXPECT_EQ(screen.RowText(2, 1, static_cast<int>(second.size())), second);
    EXPECT_EQ(screen.RowText(3, 1, 24), "Unable to start program.");
    // The attribute is checked over all 80 columns, beyond the end of the text.
    EXPECT_EQ(screen.RowAttrs(2), Same(80, 0x0F));
    EXPECT_EQ(parts2.log, c.calls);
    EXPECT_TRUE(kit2.Cursor().visible);
    EXPECT_EQ(kit2.ShownWindowCount(), 0);
  }
}

// After the fatal start text, the causes of the file that failed, in the order the
// reader noticed them; what made no reader fail (warnings, the files read before)
// is left to the checker.
TEST_F(StartupTest, FatalStartKeepsTheCausesOfTheFileThatFailed) {
  using Kind = CatalogueEventKind;
  using Report = FakeServices::Report;
  // These two reports are warnings. The cases mix them in to show that they don't become causes,
  // whether they come from the file that failed or from one read before it.
  const Report global_warning = {Kind::kUnusedKey, "GLOBAL.VEK", 3, "003 x", "", 3};
  const Report message_warning = {Kind::kShortMessageLine, "SET1.MSG", 4, "04", "", 0};
  struct Case {
    const char* what;
    bool catalogue_ok, messages_ok, programs_ok;
    Text message_file;
    std::vector<Report> reports;
    std::vector<std::string> causes;
  };
  const Case cases[] = {
      {"GLOBAL.VEK", false, true, true, "SET1.MSG",
       {{Kind::kBadCount, "GLOBAL.VEK", 2, "002 two", "set count"}, global_warning},
       {"GLOBAL.VEK:2: set count \"two\" is not a number"}},
      {"GLOBAL.VEK missing", false, true, true, "SET1.MSG",
       {{Kind::kFileNotOpened, "GLOBAL.VEK", 0, ""}},
       {"GLOBAL.VEK: the file cannot be opened"}},
      {"GLOBAL.VEK a FIFO", false, true, true, "SET1.MSG",
       {{Kind::kFileNotOpened, "GLOBAL.VEK", 0, "", "", kNotARegularFile}},
       {"GLOBAL.VEK: the file is not a regular file"}},
      {"message file", true, false, true, "SET1.MSG",
       {global_warning, message_warning, {Kind::kTooFewMessageLines, "SET1.MSG", 0, "", "", 1}},
       {"SET1.MSG: only 1 line(s) of 5 or more characters; a message file needs two"}},
      {"a set that names no message file", true, false, true, "",
       {{Kind::kFileNotOpened, "", 0, ""}},
       {"GLOBAL.VEK: set 1 names no message file (field digit 5)"}},
      {"program file, two causes", true, true, false, "SET1.MSG",
       {message_warning,
        {Kind::kBadRecordIndex, "SET1.PRG", 5, "1x0 Alpha"},
        {Kind::kUnusedFieldDigit, "SET1.PRG", 6, "017 spare", "", 7},
        {Kind::kBadSpaceNeeded, "SET1.PRG", 9, "019 10 KB"}},
       {"SET1.PRG:5: record number \"1x\" (columns 1-2) is not a number",
        "SET1.PRG:9: SpaceNeeded \"10 KB\" is not a number"}},
      {"a start that goes on", true, true, true, "SET1.MSG", {global_warning, message_warning}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    FakeServices parts2;
    parts2.catalogue = DemoCatalogue(1);
    parts2.catalogue.CatalogueSets[0].MessageFile = c.message_file;
    parts2.catalogue_ok = c.catalogue_ok;
    parts2.messages_ok = c.messages_ok;
    parts2.programs_ok = c.programs_ok;
    // Ends the last case, whose files all load, at the title; without this the menu would ask for
    // keys the script doesn't have.
    parts2.title_ok = false;
    parts2.messages = DemoMessages();
    parts2.reports = c.reports;
    Shell shell2{kit2, parts2};
    EXPECT_EQ(shell2.Run(), 0);
    EXPECT_EQ(Said(shell2.Context().state.EndCauses), c.causes);
    // The fatal text appears exactly where causes are expected; a start that goes on prints
    // nothing.
    EXPECT_EQ(kit2.ConsoleLines().empty(), c.causes.empty());
    EXPECT_EQ(parts2.observer, nullptr);  // the readers report nowhere after the start
  }
}

// A file saved as an editor saves it is named as the cause of its own failure, as
// vekcheck words it, with the command that mends it: with LF line ends alone, instead
// of what the readers made of the one line they saw; a UTF-8 file before the
// readers' causes. Lines that end in CR alone the shell reads: no cause of their own.
TEST_F(StartupTest, AFileSavedAsAnEditorSavesItIsNamedAsTheCause) {
  using Kind = CatalogueEventKind;
  const FakeServices::Report one_line = {Kind::kBadCount, "SET1.PRG", 1, "001 2\n010 Host Tool\n", "program count"};
  // The shapes come from the real ExamineText, so these cases test its verdict on the bytes
  // together with the wording of the cause.
  const auto shape_of = [](const std::string& bytes) { return ExamineText(bytes); };
  struct Case {
    const char* what;
    TextShape shape;
    std::vector<std::string> causes;
  };
  const Case cases[] = {
      {"LF line ends", shape_of("001 2\n010 Host Tool\n"),
       {"SET1.PRG:1: the lines end in LF alone, not CR LF; the shell reads the whole file as one line; "
        "vekconv --to-dos set1.prg converts it"}},
      {"UTF-8 with LF line ends", shape_of("001 2\n010 Gr\u00fc\u00dfe\n"),
       {"SET1.PRG:1: the lines end in LF alone, not CR LF; the shell reads the whole file as one line; "
        "vekconv --to-dos set1.prg converts it"}},
      {"CP437 with LF line ends", shape_of("001 2\n010 Gr\x81\xE1" "e\n"),
       {"SET1.PRG:1: the lines end in LF alone, not CR LF; the shell reads the whole file as one line; "
        "vekconv --to-utf8 set1.prg, then vekconv --to-dos set1.prg, converts it"}},
      {"UTF-8 with CR LF", shape_of("001 2\r\n010 x\r\n011 Gr\u00fc\u00dfe\r\n"),
       {"SET1.PRG:3: the file is UTF-8 (this is its first line with a character of several bytes), not code "
        "page 437; the shell shows each byte of such a character as a character of its own; "
        "vekconv --to-dos set1.prg converts it",
        "SET1.PRG:1: program count \"2\u25d9010 Host Tool\u25d9\" is not a number"}},
      {"CR line ends", shape_of("001 2\r010 x\r"), {"SET1.PRG:1: program count \"2\u25d9010 Host Tool\u25d9\" is not a number"}},
      {"CP437 with CR LF", shape_of("001 2\r\n010 Gr\x81\xE1" "e\r\n"),
       {"SET1.PRG:1: program count \"2\u25d9010 Host Tool\u25d9\" is not a number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    FakeServices parts2;
    parts2.catalogue = DemoCatalogue(1);
    // The program file has to fail for its shape to be named; the catalogue and messages load
    // normally.
    parts2.programs_ok = false;
    parts2.messages = DemoMessages();
    parts2.reports = {one_line};
    // The key is the DOS name the shell asks for; the second value is the name as it stands on the
    // disk, which the expected commands use.
    parts2.shapes["SET1.PRG"] = {c.shape, "set1.prg"};
    Shell shell2{kit2, parts2};
    EXPECT_EQ(shell2.Run(), 0);
    EXPECT_EQ(Said(shell2.Context().state.EndCauses), c.causes);
  }
}

// A cause of one form is said whole, with where to run vekcheck; one with shorter
// forms in the longest that fits the terminal's line after "vekshell: ", the
// hint only where all of it fits, the shortest where none does.
TEST_F(StartupTest, ACauseWithShorterFormsFitsTheTerminalsWidth) {
  const std::string hint = "; run vekcheck in /home/ann/tools for the whole list";
  const EndCause plain{{"SET1.PRG:9: SpaceNeeded \"10 KB\" is not a number"}};
  // The cause and hint are far longer than 40 characters, yet with a single form nothing is cut.
  EXPECT_EQ(FitEndCause(plain, hint, 40), plain.forms[0] + hint);
  std::vector<EndCause> causes;
  // Adds one cause to the list, with several forms from long to short.
  NameShapeCause(causes, "ABCDEFGH.PRG", ExamineText("001 2\n010 x\n"), "abcdefgh.prg");
  ASSERT_EQ(causes.size(), 1u);
  // Refers into causes, so it may be used only until the list is cleared further down.
  const EndCause& shaped = causes[0];
  struct Case {
    int width;
    std::string said;
  };
  const std::string full =
      "ABCDEFGH.PRG:1: the lines end in LF alone, not CR LF; the shell reads the whole file as one line; "
      "vekconv --to-dos abcdefgh.prg converts it";
  // The full form has 139 characters, 149 with "vekshell: ", so it fits 160 but leaves no room for
  // the 52 of the hint. Without the middle part it needs 105, without "converts it" 93, and the
  // shortest form needs 78. A width of 40 gets that same form, since there is none shorter.
  for (const Case& c : {Case{300, full + hint}, Case{160, full},
                        Case{110, "ABCDEFGH.PRG:1: the lines end in LF alone, not CR LF; vekconv --to-dos abcdefgh.prg "
                                  "converts it"},
                        Case{100, "ABCDEFGH.PRG:1: the lines end in LF alone, not CR LF; vekconv --to-dos abcdefgh.prg"},
                        Case{80, "ABCDEFGH.PRG:1: lines end in LF alone; vekconv --to-dos abcdefgh.prg"},
                        Case{40, "ABCDEFGH.PRG:1: lines end in LF alone; vekconv --to-dos abcdefgh.prg"}}) {
    const std::string said = FitEndCause(shaped, hint, c.width);
    EXPECT_EQ(said, c.said) << c.width;
    // Below 80 the shortest form may run over the line, so the length is checked from 80 upwards.
    if (c.width >= 80) {
      EXPECT_LE(std::string("vekshell: ").size() + said.size(), static_cast<std::size_t>(c.width));
    }
  }
  // The longest 8.3 name and a UTF-8 file of many lines fit a line of 80 as well.
  causes.clear();
  std::string utf8 = "001 2\r\n";
  for (int line = 0; line < 998; ++line) utf8 += "010 x\r\n";
  utf8 += "011 Gr\u00fc\u00dfe\r\n";
  NameShapeCause(causes, "ABCDEFGH.PRG", ExamineText(utf8), "abcdefgh.prg");
  ASSERT_EQ(causes.size(), 1u);
  // The text has 67 characters; with "vekshell: " in front it takes 77 of the 80 columns.
  EXPECT_EQ(FitEndCause(causes[0], hint, 80), "ABCDEFGH.PRG:1000: the file is UTF-8; vekconv --to-dos abcdefgh.prg");
}

TEST_F(StartupTest, OneSetGoesStraightToItsFiles) {
  services.title_ok = false;  // stop after the title
  // No keys are scripted, so a set choice appearing here would throw KeysExhausted instead of
  // returning 0.
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> expected = {"LoadGlobalCatalogue", "LoadMessages SET1.MSG", "LoadProgramList SET1.PRG",
                                       "ShowTitleScreen"};
  EXPECT_EQ(services.log, expected);
  // The loader hands out a ChosenSet of 0; with a single set the start-up makes it 1 without
  // asking.
  EXPECT_EQ(context.catalogue.ChosenSet, 1);
  EXPECT_EQ(terminal.presents > 0, true);
}

TEST_F(StartupTest, SetChoiceChoosesTheSetWhoseFilesAreLoaded) {
  services.catalogue = DemoCatalogue(3);
  services.title_ok = false;
  // The bar starts on set 1, so two steps down and Enter choose set 3.
  Extended(keys::kDown);
  Extended(keys::kDown);
  Press(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> expected = {"LoadGlobalCatalogue", "LoadMessages SET3.MSG", "LoadProgramList SET3.PRG",
                                       "ShowTitleScreen"};
  EXPECT_EQ(services.log, expected);
}

// Without a word on the screen; when the catalogue offers no set, the cause for
// standard error says so, with the line of the count where there is one.
TEST_F(StartupTest, EscAtSetChoiceOrTitleEndsWithoutAWord) {
  // The calls field is the length of the log: 1 when the start ends after the catalogue, 4 when it
  // also loads messages and programs and shows the title. A count_line of 0 means that the
  // catalogue had no line with a set count.
  struct Case {
    const char* what;
    int set_count;
    std::int64_t count_line;
    bool title_ok;
    std::vector<Key> keys;
    std::size_t calls;
    const char* cause;
  };
  const Case cases[] = {
      {"Esc at the set choice", 2, 2, true, {keys::Char(keys::kEsc)}, 1, ""},
      {"no sets", 0, 2, true, {}, 1, "GLOBAL.VEK:2: the set count is 0"},
      {"a negative set count", -3, 7, true, {}, 1, "GLOBAL.VEK:7: the set count is -3"},
      {"no set count at all", 0, 0, true, {}, 1, "GLOBAL.VEK: no set count (key 002)"},
      {"Esc at the title", 1, 2, false, {}, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    FakeServices parts2;
    parts2.catalogue = DemoCatalogue(c.set_count);
    // Tells a count that was read as 0 from one that was absent: both have a SetCount of 0, but
    // the first names its line and the second says that key 002 isn't there.
    parts2.catalogue.SetCountLine = c.count_line;
    parts2.messages = DemoMessages();
    parts2.title_ok = c.title_ok;
    terminal2.keys.assign(c.keys.begin(), c.keys.end());
    Shell shell2{kit2, parts2};
    EXPECT_EQ(shell2.Run(), 0);
    EXPECT_EQ(parts2.log.size(), c.calls);
    // The reason stays in EndCauses and isn't printed on the console, unlike after a fatal start.
    EXPECT_TRUE(kit2.ConsoleLines().empty());
    EXPECT_EQ(kit2.ShownWindowCount(), 0);  // the title window is closed at shutdown
    // Shutdown leaves blanks with attribute 0x0F, so the grid has to be filled that way before the
    // comparison.
    Grid cleared;
    cleared.Fill(Cell{' ', 0x0F});
    EXPECT_EQ(kit2.Screen(), cleared) << kit2.Screen().Dump();
    EXPECT_TRUE(kit2.Cursor().visible);
    // An empty string in the table stands for no cause at all, not for one cause with an empty
    // text.
    const std::vector<std::string> causes =
        *c.cause == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.cause};
    EXPECT_EQ(Said(shell2.Context().state.EndCauses), causes);
  }
}

TEST_F(StartupTest, IntroductionShownOrMessageBoxThenMenu) {
  for (bool intro : {true, false}) {
    SCOPED_TRACE(intro ? "with [INTRO]" : "without [INTRO]");
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    FakeServices parts2;
    parts2.catalogue = DemoCatalogue(1);
    parts2.messages = DemoMessages();
    parts2.programs = DemoPrograms();
    // Without this entry LoadSection answers false, and the shell shows a message box with
    // messages 7 and 8 instead of the text pages.
    if (intro) parts2.sections["[INTRO]"] = {"Welcome", "to the demo"};
    terminal2.Type("\x1By");  // Esc in the menu, then yes at the question
    Shell shell2{kit2, parts2};
    EXPECT_EQ(shell2.Run(), 0);
    std::vector<std::string> expected = {"LoadGlobalCatalogue", "LoadMessages SET1.MSG", "LoadProgramList SET1.PRG",
                                         "ShowTitleScreen", "LoadSection SET1.SEC [INTRO]"};
    expected.push_back(intro ? "ShowTextPages Introduction 3,3,75,22 lines 2"
                             : "ShowMessageBox No introduction / found.");
    EXPECT_EQ(parts2.log, expected);
    EXPECT_TRUE(shell2.Context().state.QuitRequested);
    // The title window opened by the fake has to be gone again after quitting from the menu.
    EXPECT_EQ(kit2.ShownWindowCount(), 0);
    EXPECT_TRUE(kit2.Cursor().visible);
    // Both keys were used: Esc reached the menu and the y its question.
    EXPECT_TRUE(terminal2.keys.empty());
  }
}

TEST_F(StartupTest, ScreenSetUpAndWindowSettings) {
  // The run ends at the first file, so the values checked below must have been set before the
  // catalogue is read or on the way out.
  services.catalogue_ok = false;
  Run();
  EXPECT_TRUE(kit.shadow);
  EXPECT_TRUE(kit.explode);
  EXPECT_EQ(kit.explode_delay_ms, 7);
  EXPECT_EQ(kit.TextAttribute(), 0x0F);
  EXPECT_EQ(context.state.MenuLeft, 6);
  EXPECT_EQ(context.state.MenuTop, 12);
  EXPECT_EQ(context.state.PortChoice, 1);
  // Stays false because the catalogue failed, although the screen had been set up.
  EXPECT_FALSE(context.state.StartupOk);
}

TEST_F(StartupTest, CursorHiddenWhileTheShellRuns) {
  services.title_ok = false;
  Run();
  // The fake notes the cursor's state when the title is called for; the second check shows that
  // shutdown brings the cursor back.
  EXPECT_FALSE(services.cursor_visible_at_title);
  EXPECT_TRUE(kit.Cursor().visible);
}

// Builds its own shell instead of using the fixture, because the kind of terminal has to be set
// before the kit is made.
TEST(ColourSchemeChoiceTest, ByDisplayKind) {
  for (bool colours : {true, false}) {
    SCOPED_TRACE(colours ? "VGA" : "monochrome");
    ScriptedTerminal terminal(colours);
    RecordingClock clock;
    Kit kit{terminal, clock};
    FakeServices services;
    // A failed catalogue is enough here and needs no tables or keys, as the colours are expected
    // even after such a start.
    services.catalogue_ok = false;
    Shell shell{kit, services};
    shell.Run();
    const ColourScheme& expected = colours ? kColourScheme : kMonochromeScheme;
    EXPECT_EQ(shell.Context().colours.DialogText, expected.DialogText);
    EXPECT_EQ(shell.Context().colours.TitleHeader, expected.TitleHeader);
    // Checked through ui as well, because the dialogs take their colours from there and not from
    // the context.
    EXPECT_EQ(shell.Context().ui.colours.PickSelected, expected.PickSelected);
  }
}

TEST(KeyHintTest, BuiltFromMessages12To14) {
  MessageTable messages;
  // Missing words leave their blanks and commas in place: 11 + 10 + 6 = 27 characters.
  EXPECT_EQ(BuildKeyHint(messages), Text(" <\x18>, <\x19>, ") + " <ENTER>, " + " <ESC>");
  EXPECT_EQ(BuildKeyHint(messages).size(), 27u);
  messages.Set(12, "Select");
  messages.Set(13, "Open");
  messages.Set(14, "Quit");
  EXPECT_EQ(BuildKeyHint(messages), "Select <\x18>, <\x19>, Open <ENTER>, Quit <ESC>");
  messages.Set(12, Text(80, 'a'));
  messages.Set(13, Text(80, 'b'));
  messages.Set(14, Text(70, 'c'));  // 257 characters in all
  Text hint = BuildKeyHint(messages);
  // 80 + 11 + 80 + 10 + 70 + 6 = 257 characters are cut to 255, which takes the last two, "C>",
  // off the end. ASSERT stops the test on a wrong size, so that substr isn't called past the end.
  ASSERT_EQ(hint.size(), 255u);
  EXPECT_EQ(hint.substr(250), "c <ES");
}

TEST_F(StartupTest, HintLinesBecomeMenuAndDialogHeaders) {
  // The start ends at the title, and both hints are expected to be set by then.
  services.title_ok = false;
  Run();
  EXPECT_EQ(context.state.MenuHint, "Select <\x18>, <\x19>, Open <ENTER>, Quit <ESC>");
  EXPECT_EQ(context.ui.dialog_hint, context.state.MenuHint);
}

// Once the set's messages are loaded, its words for the shell's own lines are the
// kit's: what it gives, and the English for what it leaves out.
TEST_F(StartupTest, TheSetsMessagesGiveTheShellsOwnLines) {
  services.messages.Set(kNoDisplayLine, "Ohne Anzeige kein DOSBox");
  // A number that isn't one of the shell's own lines must not be taken over, so Given(129) stays
  // empty below although the message table has a text for it.
  services.messages.Set(129, "not one of the shell's lines");
  services.title_ok = false;
  Run();
  EXPECT_EQ(kit.Words().Line(kNoDisplayLine), "Ohne Anzeige kein DOSBox");
  // The set gives no text for this line, so the built-in English one has to come back.
  EXPECT_EQ(kit.Words().Line(kSizeNoticeLine), OwnLineEnglish(kSizeNoticeLine));
  EXPECT_EQ(kit.Words().Given(129), "");
}

}  // namespace
}  // namespace vek::testing
