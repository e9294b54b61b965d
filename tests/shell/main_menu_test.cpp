// The main menu on the grid: geometry, frame texts, item lines, the menu loop and
// the actions it carries out.
#include "shell/main_menu.h"

#include "shell_fixture.h"

namespace vek::testing {
namespace {

constexpr Byte kRule = 0xC4;
constexpr Byte kBar = 0x1E;      // PickSelected, colour scheme
constexpr Byte kDialog = 0x3E;   // DialogText, colour scheme
constexpr Byte kShadow = 0x07;

class MainMenuTest : public ShellTest {
 protected:
  void SetUp() override { PrepareAsAfterStartup(); }
  void RunMenu() { RunMainMenu(context); }
};

TEST_F(MainMenuTest, WorkedExampleCellByCell) {
  // N = 4, W = 30, MenuHint 42 characters, messages 15 and 16 shorter than 40.
  RunUntilKeysRunOut([&] { RunMenu(); });

  // Frame: columns 3 to 53, rows 5 to 17, header MenuHint centred in the top line.
  EXPECT_EQ(Ch(5, 3), 0xD5);
  EXPECT_EQ(Ch(5, 53), 0xB8);
  EXPECT_EQ(Ch(17, 3), 0xD4);
  EXPECT_EQ(Ch(17, 53), 0xBE);
  EXPECT_EQ(Ch(11, 53), 0xB3);
  EXPECT_EQ(Row(5, 7, 48), context.state.MenuHint);  // 49 inner columns, 42 of text: 3 blanks left
  EXPECT_EQ(Attrs(5, 7, 48), Same(42, 0x5F));
  // Its shadow: two columns right and the row below.
  EXPECT_EQ(Attrs(6, 54, 55), Same(2, kShadow));
  EXPECT_EQ(Attrs(18, 5, 55), Same(51, kShadow));

  EXPECT_EQ(Row(7, 6, 32), context.messages(15));
  EXPECT_EQ(Row(8, 6, 26), context.messages(16));
  EXPECT_EQ(Row(10, 6, 12), "Program");
  EXPECT_EQ(Row(10, 37, 42), "Status");
  EXPECT_EQ(Row(11, 5, 35), " " + Same(29, kRule) + " ");
  EXPECT_EQ(Row(11, 36, 48), " " + Same(11, kRule) + " ");
  EXPECT_EQ(Attrs(11, 6, 47), Same(42, kDialog));

  // Pick window: columns 6 to 47, rows 12 to 16; items on rows 12 to 15, item 1 barred.
  EXPECT_EQ(Row(12, 6, 47), "Chess, Version 2" + std::string(15, ' ') + "    NEW    ");
  EXPECT_EQ(Attrs(12, 6, 47), Same(42, kBar));
  EXPECT_EQ(Attrs(12, 5, 5), Same(1, kDialog));
  EXPECT_EQ(Attrs(12, 48, 48), Same(1, kDialog));
  EXPECT_EQ(Row(13, 6, 47), "Draughts, the board game" + std::string(7, ' ') + std::string(11, ' '));
  EXPECT_EQ(Attrs(13, 6, 47), Same(42, kDialog));
  EXPECT_EQ(Row(14, 37, 47), "  UPDATE   ");
  EXPECT_EQ(Row(15, 37, 47), "10 letters ");
  EXPECT_EQ(Row(16, 4, 52), std::string(49, ' '));
  // The pick window has no shadow of its own.
  EXPECT_EQ(Attrs(13, 48, 49), Same(2, kDialog));
  EXPECT_EQ(context.state.MenuChoice, 1);
}

TEST(MenuGeometryTest, WideningAndLimits) {
  struct Case {
    int width, count, hint, line1, line2;
    int pick_right, menu_right, menu_bottom;
  };
  const Case cases[] = {
      {30, 4, 42, 20, 20, 47, 50, 16},  // the worked example: widened for the hint
      {30, 4, 10, 50, 10, 47, 58, 16},  // widened for message 15
      {30, 4, 10, 10, 55, 47, 63, 16},  // and for message 16
      {30, 4, 39, 10, 10, 47, 47, 16},  // 41 columns already fit a hint of 39
      {30, 1, 10, 10, 10, 47, 47, 13},  // one program: two rows
      {30, 0, 10, 10, 10, 47, 47, 12},
      {30, 20, 10, 10, 10, 47, 47, 24},   // bottom limited to row 24
      {63, 4, 10, 10, 10, 77, 77, 16},    // the widest name column: cut at column 77
      {60, 4, 10, 10, 10, 77, 77, 16},    // exactly fits
      {30, 4, 200, 10, 10, 47, 77, 16},   // a long hint widens to the limit only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "W=" << c.width << " N=" << c.count << " hint=" << c.hint);
    MenuGeometry g = ComputeMenuGeometry(6, 12, c.width, c.count, Text(static_cast<std::size_t>(c.hint), 'h'),
                                         Text(static_cast<std::size_t>(c.line1), 'a'),
                                         Text(static_cast<std::size_t>(c.line2), 'b'));
    EXPECT_EQ(g.PickRight, c.pick_right);
    EXPECT_EQ(g.MenuRight, c.menu_right);
    EXPECT_EQ(g.MenuBottom, c.menu_bottom);
  }
}

TEST(MenuItemTextTest, NameColumnPaddingAndCentredTag) {
  ProgramList programs = DemoPrograms(4, 30);
  struct Case {
    Text tag;
    Text expected_tag_column;
  };
  const Case cases[] = {
      {"", "     "},                 // 5 blanks, nothing after
      {"NEW", "    NEW"},
      {"UPDATE", "  UPDATE"},
      {"10 letters", "10 letters"},  // starts right at column W + 7
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    programs.ProgramEntries[0].Tag = c.tag;
    Text line = MenuItemText(programs, 1);
    EXPECT_EQ(line, "Chess, Version 2" + std::string(15, ' ') + c.expected_tag_column) << "tag '" << c.tag << "'";
  }
}

TEST(MenuItemTextTest, LineLongerThanNameColumnIsNotPadded) {
  ProgramList programs = DemoPrograms(4, 3);
  EXPECT_EQ(MenuItemText(programs, 1), "Chess, Version 2    NEW");
}

TEST_F(MainMenuTest, OneProgramGivesTwoRowsAndOverWideMenuStaysOnScreen) {
  context.programs = DemoPrograms(1, 63);
  context.programs.ProgramEntries[0].Name = Text(30, 'N');
  context.programs.ProgramEntries[0].Detail = Text(30, 'D');
  context.programs.ProgramEntries[0].Tag = "AB";
  RunUntilKeysRunOut([&] { RunMenu(); });

  // The frame's right border stands in column 80, its bottom on row 14.
  EXPECT_EQ(Ch(5, 80), 0xB8);
  EXPECT_EQ(Ch(14, 3), 0xD4);
  EXPECT_EQ(Ch(14, 80), 0xBE);
  // The pick window stops at column 77: the tag column is cut, the name intact.
  EXPECT_EQ(Row(12, 6, 67), Text(30, 'N') + ", " + Text(30, 'D'));
  EXPECT_EQ(Attrs(12, 6, 77), Same(72, kBar));
  EXPECT_EQ(Row(12, 70, 77), "    AB  ");
  EXPECT_EQ(Attrs(12, 78, 79), Same(2, kDialog));
  EXPECT_EQ(Row(13, 6, 77), std::string(72, ' '));
  // The tag rule stops with the pick window.
  EXPECT_EQ(Row(11, 70, 79), Same(8, kRule) + "  ");
}

// An empty program file: no first rule, and the tag heading stands after the name
// heading with its rule under it, not over it.
TEST_F(MainMenuTest, NameColumnWidthZeroKeepsTheTagHeadingAfterTheNameHeading) {
  context.programs = DemoPrograms(0, 0);
  RunUntilKeysRunOut([&] { RunMenu(); });
  EXPECT_EQ(Row(10, 6, 20), "Program Status ");
  EXPECT_EQ(Row(11, 5, 13), std::string(9, ' '));
  EXPECT_EQ(Row(11, 14, 25), Same(11, kRule) + " ");
}

TEST_F(MainMenuTest, MoreThanTenProgramsListsTen) {
  context.programs = DemoPrograms(12, 30);
  RunUntilKeysRunOut([&] { RunMenu(); });
  EXPECT_EQ(Row(21, 6, 13), "Prog10, ");
  EXPECT_EQ(Ch(23, 3), 0xD4);  // frame bottom at MenuBottom 22 + 1
}

TEST_F(MainMenuTest, F1ChangesNothingOnScreen) {
  RunUntilKeysRunOut([&] { RunMenu(); });
  Grid before = Screen();
  ScriptedTerminal terminal2;
  RecordingClock clock2;
  Kit kit2{terminal2, clock2};
  Shell shell2{kit2, services};
  ShellContext& context2 = shell2.Context();
  context2.colours = context.colours;
  context2.catalogue = context.catalogue;
  context2.messages = context.messages;
  context2.programs = context.programs;
  context2.state.MenuHint = context.state.MenuHint;
  kit2.explode = true;
  kit2.explode_delay_ms = 7;
  terminal2.PressExtended(keys::kF1);
  try {
    RunMainMenu(context2);
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(kit2.Screen(), before) << kit2.Screen().Dump();
  EXPECT_TRUE(services.log.empty());
}

// The menu answers only the keys it binds; any other the pick list hands back
// changes nothing, and the bar stays where it was.
TEST_F(MainMenuTest, KeysTheMenuDoesNotBindChangeNothing) {
  const Key kUnbound[] = {keys::Extended(keys::kF10), keys::Extended(keys::kF1),  keys::Char(keys::kTab),
                          keys::Extended(keys::kBackTab), keys::Char('x'), keys::Extended(keys::kIns),
                          keys::Char(keys::kBackspace)};
  for (const Key& key : kUnbound) {
    SCOPED_TRACE(std::to_string(key.code) + "/" + std::to_string(key.scan));
    PrepareAsAfterStartup();
    terminal.keys = {keys::Extended(keys::kDown), key};
    terminal.at_key.clear();
    RunUntilKeysRunOut([&] { RunMenu(); });
    ASSERT_EQ(terminal.at_key.size(), 3u) << "the key was read and the menu waits for the next";
    EXPECT_EQ(Screen(), terminal.at_key[1]);
    EXPECT_EQ(context.state.MenuChoice, 2);
    EXPECT_FALSE(context.state.QuitRequested);
    EXPECT_TRUE(services.log.empty());
    while (kit.ShownWindowCount() > 0) kit.CloseTopWindow();
  }
}

TEST_F(MainMenuTest, FirstLetterOpensActionsMenuAndEscReturnsWithSameProgram) {
  Press('L');         // Ledger, program 3
  Press(keys::kEsc);  // leave its actions menu
  Press('x');         // starts no item: nothing
  RunUntilKeysRunOut([&] { RunMenu(); });
  EXPECT_EQ(context.state.MenuChoice, 3);
  EXPECT_EQ(Attrs(14, 6, 47), Same(42, kBar));
  EXPECT_EQ(Attrs(12, 6, 47), Same(42, kDialog));
  EXPECT_EQ(kit.ShownWindowCount(), 2);  // frame and pick window, the actions menu gone
}

TEST_F(MainMenuTest, ActionsMenuComesBackAfterEachAction) {
  Press(keys::kEnter);  // Chess
  Press('N');           // notes
  Press('U');           // upgrade
  Press(keys::kEsc);
  RunUntilKeysRunOut([&] { RunMenu(); });
  std::vector<std::string> expected = {
      "LoadSection SET1.SEC [CHESS]", "ShowMessageBox No notes / for this program.",
      "LoadSection SET1.SEC [UPGRADE]", "ShowMessageBox No upgrade / page."};
  EXPECT_EQ(services.log, expected);
}

TEST_F(MainMenuTest, QuitWithFirstLetterOfMessage10ClosesMenuWindows) {
  Press(keys::kEsc);
  Press('y');
  RunMenu();
  EXPECT_TRUE(context.state.QuitRequested);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_TRUE(kit.shadow);
  EXPECT_EQ(Screen(), Grid());
}

TEST_F(MainMenuTest, NoAtQuitQuestionKeepsBarWhereItWas) {
  Extended(keys::kDown);
  Press(keys::kEsc);
  Press(keys::kEsc);  // Esc at the question
  Press(keys::kEsc);
  Press(keys::kEnter);  // Enter on "No"
  RunUntilKeysRunOut([&] { RunMenu(); });
  EXPECT_FALSE(context.state.QuitRequested);
  EXPECT_EQ(context.state.MenuChoice, 2);
  EXPECT_EQ(Attrs(13, 6, 47), Same(42, kBar));
  EXPECT_EQ(kit.ShownWindowCount(), 2);
}

// At every key the hidden cursor stands on the first character of the bar: in the
// menu as it moves, in the actions menu over it, and back in the menu after it.
TEST_F(MainMenuTest, TheHiddenCursorStandsOnTheHighlightedProgram) {
  Extended(keys::kDown);
  Extended(keys::kDown);
  Press(keys::kEnter);  // the actions menu of program 3
  Press(keys::kEsc);
  Extended(keys::kUp);
  RunUntilKeysRunOut([&] { RunMenu(); });
  ASSERT_EQ(terminal.cursor_at_key.size(), 6u);
  const int menu_rows[] = {12, 13, 14, 0, 14, 13};  // 0: the actions menu
  for (std::size_t k = 0; k < terminal.cursor_at_key.size(); ++k) {
    SCOPED_TRACE("key " + std::to_string(k + 1));
    const CursorState& cursor = terminal.cursor_at_key[k];
    const Grid& shown = terminal.at_key[k];
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(shown.At(cursor.row, cursor.column).attr, kBar) << "on the bar";
    EXPECT_NE(shown.At(cursor.row, cursor.column - 1).attr, kBar) << "at its first character";
    if (menu_rows[k] != 0) {
      EXPECT_EQ(cursor.row, menu_rows[k]);
      EXPECT_EQ(cursor.column, 6);
    } else {
      EXPECT_GT(cursor.column, 6) << "in the actions menu, right of the program names";
    }
  }
}

TEST_F(MainMenuTest, EmptyMenuStillReachesTheQuitQuestion) {
  context.programs = DemoPrograms(0, 0);
  Press(keys::kEnter);  // nothing to pick
  Press(keys::kEsc);
  Press('Y');
  RunMenu();
  EXPECT_TRUE(context.state.QuitRequested);
  EXPECT_TRUE(services.log.empty());
}

TEST_F(MainMenuTest, FailedMenuWindowsShowTheFatalScreen) {
  struct Case {
    const char* what;
    int successful_opens;
    int first_row, column;  // where the five lines start: the screen, or the frame's interior
  };
  const Case cases[] = {{"frame not made", 0, 1, 1}, {"pick window not made", 1, 6, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    Shell shell2{kit2, services};
    ShellContext& context2 = shell2.Context();
    context2.messages = context.messages;
    context2.programs = context.programs;
    kit2.FailWindowsAfter(c.successful_opens);
    terminal2.Press('x');
    RunMainMenu(context2);
    ASSERT_EQ(terminal2.at_key.size(), 1u);
    const Grid& shown = terminal2.at_key[0];
    const Text lines[] = {"", "Screen error.", "Not enough memory.", "", "Shell ends."};
    for (int i = 0; i < 5; ++i) {
      if (lines[i].empty()) continue;
      int last = c.column + static_cast<int>(lines[i].size()) - 1;
      EXPECT_EQ(shown.RowText(c.first_row + i, c.column, last), lines[i]) << shown.Dump();
    }
    EXPECT_TRUE(terminal2.keys.empty());
    EXPECT_EQ(kit2.ShownWindowCount(), 0);
    EXPECT_TRUE(kit2.shadow);
  }
}

class CarryOutActionTest : public ShellTest {
 protected:
  void SetUp() override { PrepareAsAfterStartup(); }
};

TEST_F(CarryOutActionTest, EachActionCallsWhatItShould) {
  struct Case {
    const char* what;
    int set_count;
    int program;
    int action;
    std::vector<std::pair<Text, std::vector<Text>>> sections;
    bool port_ok;
    bool target_ok;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"notes, one set: no general note", 1, 1, 1, {{"[ANOTE]", {"a"}}, {"[CHESS]", {"c", "d"}}}, true, true,
       {"LoadSection SET1.SEC [CHESS]", "ShowTextPages Notes - Chess 1,1,80,25 lines 2"}},
      {"notes, two sets: general note first", 2, 1, 1, {{"[ANOTE]", {"a"}}, {"[CHESS]", {"c"}}}, true, true,
       {"LoadSection SET1.SEC [ANOTE]", "ShowTextPages General notes 1,1,80,25 lines 1",
        "LoadSection SET1.SEC [CHESS]", "ShowTextPages Notes - Chess 1,1,80,25 lines 1"}},
      {"notes, two sets, no general note, no notes", 2, 1, 1, {}, true, true,
       {"LoadSection SET1.SEC [ANOTE]", "LoadSection SET1.SEC [CHESS]",
        "ShowMessageBox No notes / for this program."}},
      {"print, one set", 1, 1, 2, {{"[ANOTE]", {"a"}}}, true, true, {"ChoosePort 1", "PrintDocument 2 Ches.DOC"}},
      {"print, two sets, port cancelled", 2, 1, 2, {{"[ANOTE]", {"a"}}}, false, true,
       {"LoadSection SET1.SEC [ANOTE]", "ShowTextPages General notes 1,1,80,25 lines 1", "ChoosePort 1"}},
      {"start", 1, 1, 3, {}, true, true, {"AskTargetDirectory Chess", "StartProgram Chess C:\\CHESS 3"}},
      {"start, target cancelled", 1, 1, 3, {}, true, false, {"AskTargetDirectory Chess"}},
      {"start without start file: stop section", 1, 2, 3, {{"[STOP[DRAUGHTS]", {"s"}}}, true, true,
       {"LoadSection SET1.SEC [STOP[DRAUGHTS]", "ShowTextPages Cannot start 1,1,80,25 lines 1"}},
      {"start without start file or stop section", 1, 2, 3, {}, true, true,
       {"LoadSection SET1.SEC [STOP[DRAUGHTS]"}},
      {"upgrade", 1, 1, 4, {{"[UPGRADE]", {"u"}}}, true, true,
       {"LoadSection SET1.SEC [UPGRADE]", "ShowTextPages Upgrades 1,1,80,25 lines 1"}},
      {"upgrade missing", 1, 1, 4, {}, true, true,
       {"LoadSection SET1.SEC [UPGRADE]", "ShowMessageBox No upgrade / page."}},
      {"no such action", 2, 1, 0, {{"[ANOTE]", {"a"}}}, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.log.clear();
    services.sections.clear();
    for (const auto& [name, lines] : c.sections) services.sections[name] = lines;
    services.port_ok = c.port_ok;
    services.target_ok = c.target_ok;
    context.catalogue.SetCount = static_cast<std::int16_t>(c.set_count);
    context.state.PortChoice = 1;
    CarryOutAction(context, c.program, c.action);
    EXPECT_EQ(services.log, c.expected);
  }
}

TEST_F(CarryOutActionTest, TargetAndPortKeepTheirValuesBetweenActions) {
  CarryOutAction(context, 1, 3);
  CarryOutAction(context, 1, 2);
  EXPECT_EQ(context.state.TargetDirectory, "C:\\CHESS");
  EXPECT_EQ(context.state.TargetDrive, 3);
  EXPECT_EQ(context.state.PortChoice, 2);
  services.log.clear();
  CarryOutAction(context, 1, 2);
  EXPECT_EQ(services.log.front(), "ChoosePort 2");
}

}  // namespace
}  // namespace vek::testing
