/*
 * Runs the paged text viewer against a terminal that records the screen at each key read, then
 * checks what every read saw. All keys are queued before the call, so read 0 shows the first page
 * and read i shows the effect of key i - 1. A page holds the interior rows less three: a blank row
 * above the text, a blank row below it and the hint row. That makes 20 lines full screen and 15 in
 * the intro window.
 */
#include "screens/text_pages.h"

#include <vector>

#include "screens_fixture.h"

namespace vek {
namespace {

// It must differ from the attributes the viewer draws with, since Redrawn recognises the marker by
// its attribute alone.
constexpr Byte kMarkerAttr = 0x99;

// Before every key read it leaves a marker in the top window's interior and keeps
// the screen as presented, so a test can tell a redraw (marker wiped) from none.
class MarkingTerminal : public RecordingTerminal {
 public:
  // The marker is written after the current picture was presented, so it can first appear in the
  // picture of the next read, and only if no redraw wiped it in between. Read 0 therefore never
  // shows one.
  Key ReadKey() override {
    if (kit != nullptr) kit->WriteAt("#", 1, 1, kMarkerAttr);
    return RecordingTerminal::ReadKey();
  }
  // Not owned. The kit needs its terminal when it is built, so the link back is set afterwards;
  // while it is null no marker is written.
  Kit* kit = nullptr;
};

class TextPagesTest : public ScreensTest {
 protected:
  TextPagesTest() {
    marking.kit = &viewer_kit;
    messages.Set(18, "Press a key");
    messages.Set(20, "end");
    messages.Set(90, "Keys:");
    messages.Set(91, "PgUp back");
    messages.Set(92, "PgDn on");
    messages.Set(93, "Enter/Esc");
  }
  // Replaces the fixture's version, because the viewer draws on viewer_kit and the inherited kit
  // stays unused here.
  void TearDown() override {
    if (HasFailure()) std::cout << "Viewer screen at the end:\n" << PrintableDump(viewer_kit.Screen()) << "\n";
  }
  // Line k is stored at index k - 1. The count must not exceed the 200 entries of the table; tests
  // of a wrong count set SectionLineCount themselves.
  void Fill(int count) {
    text.SectionLineCount = static_cast<std::int16_t>(count);
    for (int k = 1; k <= count; ++k) text.SectionLines[static_cast<std::size_t>(k - 1)] = "Line " + std::to_string(k);
  }
  bool Show(int left, int top, int right, int bottom) {
    return ShowTextPages(viewer_ui, text, "Title", left, top, right, bottom);
  }
  bool ShowFullScreen() { return Show(1, 1, 80, 25); }
  bool ShowIntroWindow() { return Show(3, 3, 75, 22); }
  // Interior row r of the full-screen window as shown at key read i.
  Text FullRow(int read, int r) const { return marking.at_key[static_cast<std::size_t>(read)].RowText(r + 1, 2, 79); }
  // Works for the full-screen window only: its interior starts at row 2, column 2, where the
  // marker lands.
  bool Redrawn(int read) const {
    return marking.at_key[static_cast<std::size_t>(read)].At(2, 2).attr != kMarkerAttr;
  }
  static Text Padded(const Text& t, int width) { return t + Blanks(width - static_cast<int>(t.size())); }

  // Put together from messages 90 to 93 and 20 as set in the constructor; a change there has to be
  // repeated here.
  const Text kFirstHint = "Keys: PgDn on, Enter/Esc end";
  const Text kMiddleHint = "Keys: PgUp back, PgDn on, Enter/Esc end";
  const Text kLastHint = "Keys: PgUp back, Enter/Esc end";

  MarkingTerminal marking;
  RecordingClock viewer_clock;
  Kit viewer_kit{marking, viewer_clock};
  Ui viewer_ui{viewer_kit, kDistinctScheme, messages, ""};
  SectionText text;
};

// Checks a full-screen page: lines first..last on rows 2.., blanks elsewhere, the hint.
void ExpectFullScreenPage(const Grid& g, int first, int last, const Text& hint) {
  for (int r = 1; r <= 23; ++r) {
    Text expected = Text(78, ' ');
    int k = first + r - 2;
    // The parts add up to the 78 interior columns: one blank, 5 for "Line ", the digits, and the
    // rest as padding.
    if (r >= 2 && r <= 21 && k <= last) expected = " " + ("Line " + std::to_string(k)) + Text(77 - 5 - std::to_string(k).size(), ' ');
    if (r == 23) expected = " " + hint + Text(77 - hint.size(), ' ');
    EXPECT_EQ(g.RowText(r + 1, 2, 79), expected) << "interior row " << r << " of page " << first;
  }
}

// With a single page there is nothing to turn to, so even PgDn ends the viewer. Only Esc makes the
// result false.
TEST_F(TextPagesTest, TextOfExactlyOnePageEndsOnAnyKey) {
  struct Case {
    Key key;
    bool result;
  };
  const Case cases[] = {{keys::Char('x'), true}, {keys::Char(13), true}, {keys::Extended(keys::kPgDn), true},
                        {keys::Char(27), false}};
  for (const Case& c : cases) {
    Fill(15);
    marking.keys = {c.key};
    marking.at_key.clear();
    EXPECT_EQ(ShowIntroWindow(), c.result);
    const Grid& g = marking.at_key.at(0);
    // Intro window: interior columns 4..74, rows 4..21; text rows 5..19, hint row 21.
    EXPECT_EQ(g.RowText(5, 4, 74), Padded(" Line 1", 71));
    EXPECT_EQ(g.RowText(19, 4, 74), Padded(" Line 15", 71));
    EXPECT_EQ(g.RowText(20, 4, 74), Blanks(71));
    EXPECT_EQ(g.RowText(21, 4, 74), Padded(" Press a key", 71));
    // Only the 11 characters of the prompt are highlighted, not the blank before them.
    EXPECT_EQ(g.RowAttrs(21, 5, 15), Repeat(kDistinctScheme.DialogHighlight, 11));
    EXPECT_EQ(g.RowAttrs(5, 4, 74), Repeat(kDistinctScheme.DialogText, 71));
    EXPECT_EQ(viewer_kit.ShownWindowCount(), 0);
    EXPECT_TRUE(marking.keys.empty());
  }
}

TEST_F(TextPagesTest, OneLineMoreThanAPageMakesTwoPages) {
  Fill(21);
  marking.PressExtended(keys::kPgDn);
  marking.PressExtended(keys::kPgUp);
  marking.Press(13);
  EXPECT_TRUE(ShowFullScreen());
  ASSERT_EQ(marking.at_key.size(), 3u);
  ExpectFullScreenPage(marking.at_key[0], 1, 20, kFirstHint);
  ExpectFullScreenPage(marking.at_key[1], 21, 21, kLastHint);
  ExpectFullScreenPage(marking.at_key[2], 1, 20, kFirstHint);
}

TEST_F(TextPagesTest, TwoHundredLinesFullScreenPageByPage) {
  Fill(200);
  // Ten pages need nine presses. The tenth adds a read without a new page, so with nine PgUp and
  // Esc there are 20 reads.
  for (int i = 0; i < 10; ++i) marking.PressExtended(keys::kPgDn);  // the tenth press is on the last page
  for (int i = 0; i < 9; ++i) marking.PressExtended(keys::kPgUp);
  marking.Press(27);
  EXPECT_FALSE(ShowFullScreen());
  ASSERT_EQ(marking.at_key.size(), 20u);
  for (int page = 0; page < 10; ++page) {
    int first = 1 + 20 * page;
    const Text& hint = page == 0 ? kFirstHint : page == 9 ? kLastHint : kMiddleHint;
    ExpectFullScreenPage(marking.at_key[static_cast<std::size_t>(page)], first, first + 19, hint);
  }
  EXPECT_FALSE(Redrawn(10)) << "PgDn on the last page draws nothing";
  // Read 10 still shows the last page, so the way back starts at read 11: back = 1 gives first =
  // 161, back = 9 gives 1 and the first page's hint.
  for (int back = 1; back <= 9; ++back) {
    int first = 1 + 20 * (9 - back);
    const Text& hint = back == 9 ? kFirstHint : kMiddleHint;
    ExpectFullScreenPage(marking.at_key[static_cast<std::size_t>(10 + back)], first, first + 19, hint);
  }
}

// With several pages other keys are ignored instead of ending the viewer. The 45 lines make pages
// 1 to 20, 21 to 40 and 41 to 45; reads 1 to 4 follow ignored keys, 5 and 6 follow page turns, 7
// and 8 ignored keys again.
TEST_F(TextPagesTest, KeysThatDoNothingDrawNothing) {
  Fill(45);
  marking.PressExtended(keys::kPgUp);  // first page: nothing
  marking.Type("xy");
  marking.PressExtended(keys::kF1);
  marking.PressExtended(keys::kPgDn);
  marking.PressExtended(keys::kPgDn);
  marking.PressExtended(keys::kPgDn);  // last page: nothing
  marking.PressExtended(keys::kDown);
  marking.Press(13);
  EXPECT_TRUE(ShowFullScreen());
  ASSERT_EQ(marking.at_key.size(), 9u);
  EXPECT_TRUE(Redrawn(0));
  for (int i : {1, 2, 3, 4}) EXPECT_FALSE(Redrawn(i)) << "read " << i;
  ExpectFullScreenPage(marking.at_key[5], 21, 40, kMiddleHint);
  ExpectFullScreenPage(marking.at_key[6], 41, 45, kLastHint);
  for (int i : {7, 8}) EXPECT_FALSE(Redrawn(i)) << "read " << i;
}

TEST_F(TextPagesTest, LinesAreCutToTheTextWidthAndControlBytesStayBytes) {
  text.SectionLineCount = 2;
  text.SectionLines[0] = Text(80, 'a');
  // Five control bytes and "end" make the 8 bytes. The literal is split because the e would
  // otherwise be read as part of \x7F.
  text.SectionLines[1] = Text("\t\x1B\x01\x07\x7F" "end", 8);
  marking.Press(13);
  EXPECT_TRUE(ShowIntroWindow());
  const Grid& g = marking.at_key.at(0);
  // 69 characters from screen column 5, one blank before the frame at 75.
  EXPECT_EQ(g.RowText(5, 3, 75), "\xB3 " + Text(69, 'a') + " \xB3");
  EXPECT_EQ(g.RowText(6, 5, 12), Text("\t\x1B\x01\x07\x7F" "end", 8));
}

TEST_F(TextPagesTest, RedrawBlanksWhatThePageBeforeLeft) {
  // 16 lines are one more than the 15 of a page, so the second page has a single short line where
  // 15 long ones stood.
  text.SectionLineCount = 16;
  for (auto& line : text.SectionLines) line = Text(76, 'z');
  text.SectionLines[15] = "short";
  messages.Set(91, "b");
  messages.Set(92, Text(80, 'n'));  // the first page's hint runs to the frame
  messages.Set(93, "");
  messages.Set(90, "");
  messages.Set(20, "");
  marking.PressExtended(keys::kPgDn);
  marking.Press(13);
  EXPECT_TRUE(Show(3, 3, 75, 22));
  const Grid& last = marking.at_key.at(1);
  EXPECT_EQ(last.RowText(5, 4, 74), Padded(" short", 71));
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(last.RowText(row, 4, 74), Blanks(71)) << "row " << row;
  // Row 21 starts with a blank, then the empty message 90 and its separator, "b", a comma and a
  // blank, the empty 93 and one more blank. The rest of the long hint must be gone.
  EXPECT_EQ(last.RowText(21, 4, 74), Padded("  b,  ", 71));
}

TEST_F(TextPagesTest, HintIsClippedAtTheFrame) {
  Fill(30);
  messages.Set(90, Text(80, 'k'));
  marking.Press(27);
  EXPECT_FALSE(ShowIntroWindow());
  const Grid& g = marking.at_key.at(0);
  // The hint may use 70 characters, up to the frame, while text lines stop at 69 and keep a blank
  // before it.
  EXPECT_EQ(g.RowText(21, 3, 76), "\xB3 " + Text(70, 'k') + "\xB3 ");
  EXPECT_EQ(g.RowText(22, 3, 3), "\xD4");
}

TEST_F(TextPagesTest, HintLinesJoinTheirPartsAndStopAt255) {
  EXPECT_EQ(PageHint(messages, PageState::kSingle), "Press a key");
  EXPECT_EQ(PageHint(messages, PageState::kFirst), kFirstHint);
  EXPECT_EQ(PageHint(messages, PageState::kMiddle), kMiddleHint);
  EXPECT_EQ(PageHint(messages, PageState::kLast), kLastHint);
  for (int n : {90, 91, 92, 93, 20}) messages.Set(n, Text(80, 'x'));
  // Five parts of 80 and 6 characters of separators would make 406.
  EXPECT_EQ(PageHint(messages, PageState::kMiddle).size(), 255u);
  messages.Clear();
  // The separators stay even when all the parts are empty.
  EXPECT_EQ(PageHint(messages, PageState::kMiddle), " , ,  ");
}

TEST_F(TextPagesTest, WindowTitleFrameAndRestoredScreen) {
  Fill(3);
  // Lies underneath the window, so the final comparison fails if the covered cells are not put
  // back.
  viewer_kit.WriteAt("under", 10, 10, 0x5A);
  Grid before = viewer_kit.Screen();
  marking.Press(13);
  EXPECT_TRUE(ShowIntroWindow());
  const Grid& g = marking.at_key.at(0);
  EXPECT_EQ(g.RowText(3, 3, 3), "\xD5");
  EXPECT_EQ(g.RowText(3, 75, 75), "\xB8");
  EXPECT_EQ(g.RowText(22, 75, 75), "\xBE");
  int start = 4 + (71 - 5) / 2;
  EXPECT_EQ(g.RowText(3, start, start + 4), "Title");
  EXPECT_EQ(g.RowAttrs(3, start, start + 4), Repeat(kDistinctScheme.DialogHeader, 5));
  EXPECT_EQ(g.At(10, 3).attr, kDistinctScheme.DialogFrame);
  EXPECT_EQ(viewer_kit.Screen(), before);
}

TEST_F(TextPagesTest, EmptyTextIsOnePageWithTheKeyPrompt) {
  marking.Press(' ');
  EXPECT_TRUE(ShowFullScreen());
  // A last line of 0, below the first, makes the helper expect blanks in every text row.
  ExpectFullScreenPage(marking.at_key.at(0), 1, 0, "Press a key");
}

TEST_F(TextPagesTest, LineCountOutsideTheTableIsHeldToIt) {
  Fill(200);
  text.SectionLineCount = 900;
  // A count of 900 would allow 45 pages. Held to 200 lines, nine presses reach the last page and
  // the other three draw nothing.
  for (int i = 0; i < 12; ++i) marking.PressExtended(keys::kPgDn);
  marking.Press(13);
  EXPECT_TRUE(ShowFullScreen());
  ExpectFullScreenPage(marking.at_key.at(9), 181, 200, kLastHint);
  EXPECT_FALSE(Redrawn(12)) << "no page past line 200";
  // A negative count is treated like an empty text: one page with the key prompt.
  text.SectionLineCount = -5;
  marking.at_key.clear();
  marking.Press(13);
  EXPECT_TRUE(ShowFullScreen());
  ExpectFullScreenPage(marking.at_key.at(0), 1, 0, "Press a key");
}

TEST_F(TextPagesTest, WindowThatCannotBeMadeShownOrFitOneLineShowsNothing) {
  Fill(30);
  marking.Press(13);
  viewer_kit.FailWindowsAfter(0);
  EXPECT_FALSE(ShowFullScreen());
  viewer_kit.FailWindowsAfter(-1);
  viewer_kit.FailShowsAfter(0);
  EXPECT_FALSE(ShowFullScreen());
  // Failures are switched off again, so the two calls below are refused for their size alone. The
  // first has 3 interior rows, all taken by the blank rows and the hint; the second has 2 interior
  // columns, both taken by the margins.
  viewer_kit.FailShowsAfter(-1);
  EXPECT_FALSE(Show(10, 10, 40, 14)) << "four rows leave no room for a text line";
  EXPECT_FALSE(Show(10, 10, 13, 20)) << "three columns leave no room for a character";
  // None of the refused calls may have read the queued key.
  EXPECT_EQ(marking.keys.size(), 1u);
  EXPECT_EQ(viewer_kit.ShownWindowCount(), 0);
  EXPECT_EQ(viewer_kit.Screen(), Grid{});
}

TEST_F(TextPagesTest, SmallestWindowShowsOneCharacterPerPage) {
  Fill(2);
  marking.PressExtended(keys::kPgDn);
  marking.Press(13);
  // The interior is 3 columns by 4 rows, so after margins and hint a single cell is left, at row
  // 12, column 12.
  EXPECT_TRUE(Show(10, 10, 14, 15));  // P 1, T 1
  EXPECT_EQ(marking.at_key.at(0).RowText(12, 12, 12), "L");
  EXPECT_EQ(marking.at_key.at(1).RowText(12, 12, 12), "L");
  EXPECT_EQ(marking.at_key.at(1).RowText(14, 11, 13), " Ke") << "the hint is cut at the frame";
}

// At every key, on every page, the hidden cursor stands on the first character of
// the page's first line.
TEST_F(TextPagesTest, TheHiddenCursorStandsOnThePagesFirstLine) {
  struct Recorder : MarkingTerminal {
    Key ReadKey() override {
      cursors.push_back(cursor_shown);
      return MarkingTerminal::ReadKey();
    }
    std::vector<CursorState> cursors;
  };
  Fill(40);
  // At 15 lines a page the 40 lines make three pages, and the four reads see pages 1, 2, 3 and 2.
  marking.keys = {keys::Extended(keys::kPgDn), keys::Extended(keys::kPgDn), keys::Extended(keys::kPgUp),
                  keys::Char(13)};
  EXPECT_TRUE(ShowIntroWindow());
  ASSERT_EQ(marking.cursor_at_key.size(), 4u);
  for (std::size_t k = 0; k < marking.cursor_at_key.size(); ++k) {
    SCOPED_TRACE("key " + std::to_string(k + 1));
    // Intro window: interior from row 4, column 4; the first line at its row 2, column 2.
    EXPECT_EQ(marking.cursor_at_key[k], (CursorState{5, 5, false}));
    // Each line starts with "Line", so the cell under the cursor must hold its first letter.
    EXPECT_EQ(marking.at_key[k].At(5, 5).ch, 'L');
  }
}

}  // namespace
}  // namespace vek
