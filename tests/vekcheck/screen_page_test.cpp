// The page of screens itself: each grid in the HTML as 25 rows of 80 cells with the
// grid's glyphs and colours, every text escaped, nothing fetched from elsewhere, and
// each finding beside the screens that show what it is about.

#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/term/colour_map.h"
#include "platform/term/cp437.h"
#include "screen_catalogue.h"
#include "tools/vekcheck/catalogue_check.h"
#include "tools/vekcheck/screen_findings.h"
#include "tools/vekcheck/screen_page.h"

namespace vek {
namespace {

// Undoes the escaping of HTML text. The ampersand has to come last: in "&amp;lt;" the text meant
// is "&lt;", and decoding "&amp;" first would let a later step turn it into "<".
std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (auto [reference, character] : references) {
    // The search goes on one character after the replacement, so a decoded "&" cannot start a new
    // reference: "&amp;amp;" gives "&amp;", not "&".
    for (std::size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + 1)) {
      text.replace(at, std::string(reference).size(), character);
    }
  }
  return text;
}

// One cell as the page shows it: the bytes of a single character, and the attribute number from
// the run's class.
struct HtmlCell {
  std::string glyph;  // UTF-8
  int attr;
};

// The text between `open` and `close` after `at`, moving `at` past it; nothing when
// the markers are not there. (No std::regex: GCC 12's <regex> breaks -Werror builds
// with the sanitizers on.)
std::optional<std::string> Between(const std::string& text, const std::string& open, const std::string& close,
                                   std::size_t& at) {
  // Both markers are found before `at` moves, so a failed call leaves it where it was. The first
  // closing marker after the opening one ends the text, which means elements of the same kind must
  // not nest inside it.
  const std::size_t begin = text.find(open, at);
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t end = text.find(close, begin + open.size());
  if (end == std::string::npos) return std::nullopt;
  at = end + close.size();
  return text.substr(begin + open.size(), end - begin - open.size());
}

// Reads the grid back from its HTML: rows of runs, each run's class and width, in
// the form <span class="aXX" style="width:Nch">glyphs</span>.
std::vector<std::vector<HtmlCell>> ReadGridHtml(const std::string& html) {
  // Works in two levels: each <div> is a row, and the spans in it are runs of neighbouring cells
  // with one attribute. A run is split into as many cells as its width says, so the caller can
  // compare cell by cell however the page grouped them.
  std::vector<std::vector<HtmlCell>> rows;
  std::size_t at = 0;
  while (const std::optional<std::string> runs = Between(html, "<div>", "</div>", at)) {
    std::vector<HtmlCell> cells;
    std::size_t in_row = 0;
    while (const std::optional<std::string> run = Between(*runs, "<span class=\"a", "</span>", in_row)) {
      const std::size_t width_at = run->find("\" style=\"width:");
      const std::size_t text_at = run->find("ch\">");
      // The opening marker ends at the "a" of the class, so a run begins with its two hex digits
      // and the style must start at offset 2. For `1F" style="width:3ch">abc` width_at is 2, the
      // attribute 0x1F, the width 3 and the text "abc".
      if (width_at != 2 || text_at == std::string::npos) {
        ADD_FAILURE() << "a run not in its form: " << *run;
        break;
      }
      const int attr = std::stoi(run->substr(0, 2), nullptr, 16);
      // 15 is the length of the marker before the number, as 4 is that of the one after it.
      const int width = std::stoi(run->substr(width_at + 15, text_at - width_at - 15));
      const std::string glyphs = Unescaped(run->substr(text_at + 4));
      std::size_t glyph_at = 0;
      for (int k = 0; k < width; ++k) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the length grows over them. A
        // box-drawing line, E2 94 80, is one cell of three bytes.
        while (glyph_at + length < glyphs.size() &&
               (static_cast<unsigned char>(glyphs[glyph_at + length]) & 0xC0) == 0x80) {
          ++length;
        }
        cells.push_back({glyphs.substr(glyph_at, length), attr});
        glyph_at += length;
      }
      // The loop stops after `width` characters, so text left over would otherwise go unnoticed.
      EXPECT_EQ(glyph_at, glyphs.size()) << "a run holds more glyphs than its width";
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(ScreenPage, GridIs25RowsOf80CellsWithItsGlyphsAndAttributes) {
  Grid grid;
  // Bytes that must not reach the page as they are, and a blinking attribute.
  const Text row1 = "<b>&\"'\x1B\x00\xC4\x01\x7F\xFF";
  // Columns count from 1, string positions from 0. The attribute 0x9F has the blink bit set and
  // must show as 0x1F.
  for (std::size_t i = 0; i < row1.size(); ++i) grid.Set(1, static_cast<int>(i + 1), {Byte(row1[i]), 0x9F});
  // Columns 1 to 80 get the attributes 0x01 to 0x50, so no two neighbours may share a run,
  // although every character is the same.
  for (int column = 1; column <= kScreenColumns; ++column) grid.Set(25, column, {'x', Byte(column % 128)});
  const auto rows = ReadGridHtml(GridHtml(grid));
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 1; row <= kScreenRows; ++row) {
    // Stops the test on a row of the wrong length, since the inner loop indexes all 80 cells.
    ASSERT_EQ(rows[row - 1].size(), 80u) << "row " << row;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = grid.At(row, column);
      const HtmlCell& shown = rows[row - 1][column - 1];
      EXPECT_EQ(shown.glyph, EncodeUtf8(Cp437ToUnicode(cell.ch))) << row << "," << column;
      // The page has no blinking: bit 7 is dropped, and the other seven bits hold both colours.
      EXPECT_EQ(shown.attr, cell.attr & 0x7F) << row << "," << column;
    }
  }
  const std::string html = GridHtml(grid);
  // Row 1 begins with these very characters, so finding them here would mean that they went out
  // unescaped.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find('\x1B'), std::string::npos);
  EXPECT_EQ(html.find('\0'), std::string::npos);
}

// Runs the steps in the order the page needs them: the check fills the report, the walk collects
// the screens, and PlaceFindings joins the two before the page is written.
std::string DemoPage() {
  std::vector<std::string> warnings;
  std::unique_ptr<Dos> dos = MakeHostDos(nullptr, VEKCHECK_DEMO_FOLDER, warnings);
  CheckReport report;
  CheckCatalogue(*dos, report);
  const ScreenAtlas atlas = WalkScreens(*dos);
  return ScreensPage("demo", atlas, report, PlaceFindings(report, atlas, *dos));
}

// Every class="aXX" of the page has its rule, with the PC colours of attribute XX.
void ExpectEveryAttributeClassHasItsColours(const std::string& page, const std::set<int>& expected_among) {
  // Collects the attributes the page really uses, then looks for the exact style rule of each. A
  // rule written in another form, with lower-case hex digits for instance, counts as missing.
  std::set<int> used;
  std::size_t at = 0;
  while (const std::optional<std::string> name = Between(page, "class=\"", "\"", at)) {
    // Other classes, such as "screen" or "shows", are passed over: an attribute class is an "a"
    // and two hex digits.
    if (name->size() == 3 && (*name)[0] == 'a' && std::isxdigit(static_cast<unsigned char>((*name)[1])) &&
        std::isxdigit(static_cast<unsigned char>((*name)[2]))) {
      used.insert(std::stoi(name->substr(1), nullptr, 16));
    }
  }
  // Makes sure that the attributes a test is about are on the page at all; without this a page
  // with no grid would pass.
  for (int attr : expected_among) EXPECT_TRUE(used.count(attr)) << std::hex << attr << " is not used";
  for (int attr : used) {
    char rule[64];
    std::snprintf(rule, sizeof rule, ".a%02X{color:#%06X;background:#%06X}", attr,
                  kPcColourRgb[static_cast<std::size_t>(PcForeground(static_cast<Byte>(attr)))],
                  kPcColourRgb[static_cast<std::size_t>(PcBackground(static_cast<Byte>(attr)))]);
    EXPECT_NE(page.find(rule), std::string::npos) << rule;
  }
}

// A screen in one attribute throughout, so its colours can reach the page only through this
// screen.
Grid GridIn(Byte attr) {
  Grid grid;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) grid.Set(row, column, {'x', attr});
  }
  return grid;
}

TEST(ScreenPage, EveryAttributeHasItsPcColours) {
  ExpectEveryAttributeClassHasItsColours(DemoPage(), {0x1F, 0x3E, 0x4F});  // the demo's colour scheme
  // Colours that only one screen has, wherever it stands, blinking or not.
  ScreenAtlas atlas;
  // The four screens stand before the sets, first and last in a set, and alone in a set. Rules
  // gathered from only some of these places would leave one of the attributes without colours.
  atlas.before_sets.push_back({"Set choice", GridIn(0x5A), {}});
  atlas.sets.push_back({1, "Set 1", {{"First", GridIn(0x2C), {}}, {"Last", GridIn(0xF1), {}}}});
  atlas.sets.push_back({2, "Set 2", {{"Only", GridIn(0x06), {}}}});
  const CheckReport report;
  const PlacedFindings none;
  // 0xF1 blinks, so its class on the page is a71.
  ExpectEveryAttributeClassHasItsColours(ScreensPage("f", atlas, report, none), {0x5A, 0x2C, 0x71, 0x06});
}

// Readable in any browser without a network: nothing to load, nothing to run.
TEST(ScreenPage, IsSelfContained) {
  const std::string page = DemoPage();
  // rfind with position 0 looks only at the start of the page, and so tests how it begins.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "href=", "url(", "@import", "http:",
                              "https:", "@font-face"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

// Every element is closed where it was opened, so no screen runs into the next.
TEST(ScreenPage, ElementsNestProperly) {
  const std::string page = DemoPage();
  std::vector<std::string> open;
  // Treats each "<" as the start of a tag, which holds only as long as "<" in the catalogue's own
  // text is escaped. Open elements go on a stack, and a closing tag must match the one on top.
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const bool closing = page.compare(at + 1, 1, "/") == 0;
    std::size_t name_end = at + (closing ? 2 : 1);
    while (name_end < page.size() && std::isalnum(static_cast<unsigned char>(page[name_end]))) ++name_end;
    // For "</h3>" the name starts two characters after the "<", for "<h3>" one, and both give
    // "h3".
    const std::string name = page.substr(at + (closing ? 2 : 1), name_end - at - (closing ? 2 : 1));
    // The "!" of the doctype is no letter or digit, so its name comes out empty. A meta element
    // has no closing tag and would stay on the stack for good.
    if (name.empty() || name == "meta") continue;  // <!DOCTYPE>, a void element
    if (!closing) {
      open.push_back(name);
      continue;
    }
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(open.empty()) << "</" << name << "> closes nothing";
    ASSERT_EQ(open.back(), name) << "at offset " << at;
    open.pop_back();
  }
  EXPECT_TRUE(open.empty());
}

// The demo is clean: no finding anywhere, every screen says so.
TEST(ScreenPage, DemoPageHasNoFindings) {
  const std::string page = DemoPage();
  EXPECT_EQ(page.find("class=\"warning\""), std::string::npos);
  EXPECT_EQ(page.find("class=\"error\""), std::string::npos);
  EXPECT_EQ(page.find("Findings not tied to one screen"), std::string::npos);
  // Counts the screens and the notes that say a screen is clean. The two must be equal, so one
  // screen without its note is enough to fail.
  std::size_t screens = 0;
  std::size_t clean = 0;
  for (std::size_t at = page.find("class=\"screen\""); at != std::string::npos;
       at = page.find("class=\"screen\"", at + 1)) {
    ++screens;
  }
  for (std::size_t at = page.find("No findings for this screen."); at != std::string::npos;
       at = page.find("No findings for this screen.", at + 1)) {
    ++clean;
  }
  // Guards the comparison below: on a page without screens both counts would be 0 and agree.
  EXPECT_GT(screens, 50u);
  EXPECT_EQ(clean, screens);
}

// Catalogue text reaches the page in text and in attributes: a program's name and
// the folder's hold every character HTML gives a meaning.
TEST(ScreenPage, TitlesAreEscaped) {
  ScreenCatalogue catalogue;
  CheckReport report;
  const ScreenAtlas atlas = catalogue.Walk();
  const std::string page =
      ScreensPage("F&<>\"'", atlas, report, PlaceFindings(report, atlas, catalogue.dos()));
  // The name comes from field 020 of the second program in ScreenCatalogue, and the folder's name
  // from the first argument of ScreensPage.
  EXPECT_NE(page.find("<h3>Go &lt;&amp;&gt;&quot;&#39;: actions menu</h3>"), std::string::npos);
  EXPECT_NE(page.find("<title>Screens of the catalogue in F&amp;&lt;&gt;&quot;&#39;</title>"), std::string::npos);
  // The start of each raw name is enough to show that it slipped through somewhere, in an
  // attribute as well as in text.
  EXPECT_EQ(page.find("Go <"), std::string::npos);
  EXPECT_EQ(page.find("F&<"), std::string::npos);

  // Each grid's label reads back as exactly its screen's title.
  std::vector<std::string> titles;
  // Gathers the titles in the order the page must show them: the screens before the sets, then set
  // by set. The comparison covers order and number too, so a screen left out or shown twice fails.
  for (const ScreenShot& screen : atlas.before_sets) titles.push_back(screen.title);
  for (const SetScreens& set : atlas.sets) {
    for (const ScreenShot& screen : set.screens) titles.push_back(screen.title);
  }
  std::vector<std::string> labels;
  std::size_t at = 0;
  while (const std::optional<std::string> label = Between(page, "aria-label=\"", "\"", at)) {
    labels.push_back(Unescaped(*label));
  }
  EXPECT_EQ(labels, titles);
}

// A catalogue the shell stops on before its first screen: the page says so, and
// lists the finding that explains it.
TEST(ScreenPage, NoScreenWhenTheShellStopsAtOnce) {
  ScreenCatalogue catalogue;
  // Comes before the first call of dos(), so the folder is opened with the file already gone.
  catalogue.Remove("GLOBAL.VEK");
  CheckReport report;
  CheckCatalogue(catalogue.dos(), report);
  const ScreenAtlas atlas = catalogue.Walk();
  EXPECT_TRUE(atlas.before_sets.empty());
  EXPECT_TRUE(atlas.sets.empty());
  const std::string page = ScreensPage("f", atlas, report, PlaceFindings(report, atlas, catalogue.dos()));
  EXPECT_NE(page.find("The shell shows no screen of this catalogue"), std::string::npos);
  // The finding is looked for only after this heading, since without a screen it has nowhere else
  // to stand.
  const std::size_t general = page.find("Findings not tied to one screen");
  ASSERT_NE(general, std::string::npos);
  EXPECT_NE(page.find("GLOBAL.VEK: ", general), std::string::npos);
}

// Beside each screen: which messages, fields and lines of the catalogue it shows.
TEST(ScreenPage, EachScreenSaysWhatItShows) {
  ScreenCatalogue catalogue;
  // Points program 1 at a new section whose name needs escaping. Fields of the first program start
  // with 01, and this later 014 line takes effect over the earlier one, as the expected page
  // shows.
  catalogue.Append("TEST.PRG", "014 [CH<ESS]");
  catalogue.Append("TEST.SEC", "[CH<ESS]");
  // The section gets 45 lines and no [ENDE]; the end of the file closes it.
  for (int line = 1; line <= ScreenCatalogue::kNotesLines; ++line) catalogue.Append("TEST.SEC", "L");
  // The check is not run, so the report stays empty and the page carries no findings.
  CheckReport report;
  const ScreenAtlas atlas = catalogue.Walk();
  const std::string page = ScreensPage("f", atlas, report, PlaceFindings(report, atlas, catalogue.dos()));
  // Returns the whole paragraph under the screen's heading. A title that is not there comes back
  // as a message, so the comparison fails with a readable text instead of searching from a bad
  // position.
  auto shows = [&](const std::string& title) {
    const std::size_t at = page.find("<h3>" + HtmlEscaped(title) + "</h3>");
    if (at == std::string::npos) return std::string("no screen ") + title;
    const std::size_t begin = page.find("<p class=\"shows\">", at);
    return page.substr(begin, page.find("</p>", begin) - begin + 4);
  };
  EXPECT_EQ(shows("Chess: actions menu"), "<p class=\"shows\">Shows messages 12 to 14, 22, 80 to 85.</p>");
  EXPECT_EQ(shows("Chess: notes, page 2 of 3"),
            "<p class=\"shows\">Shows messages 18, 20, 87, 90 to 93; section [CH&lt;ESS], lines 21 to 40.</p>");
  EXPECT_EQ(shows("Main menu"),
            "<p class=\"shows\">Shows messages 12 to 16, 72, 73; Name, Detail and Tag of every program.</p>");
  EXPECT_EQ(shows("Set choice"), "<p class=\"shows\">Shows the title and sets of GLOBAL.VEK.</p>");
}

// One change to the catalogue, the finding it must cause, and where on the page that finding
// belongs.
struct PlacedCase {
  const char* name;
  std::function<void(ScreenCatalogue&)> breakage;
  const char* finding;  // a piece of the finding's line
  // Set 0 means the screens before a set is chosen, as in ScreenTitled. An empty list says that
  // the finding belongs to no screen and must be listed apart.
  std::vector<std::pair<int, std::string>> beside;      // set and title of the screens that list it
  std::vector<std::pair<int, std::string>> not_beside;  // and of some that do not
};

// Lets gtest print the case by name; the instantiation below gives no names, so the tests
// themselves are only numbered.
void PrintTo(const PlacedCase& placed, std::ostream* out) { *out << placed.name; }

class FindingsBeside : public ::testing::TestWithParam<PlacedCase> {};

// Formats the findings placed beside one screen, so they can be searched for the same piece of
// text as the report's lines.
std::vector<std::string> FindingLines(const PlacedFindings& placed, const ScreenShot& screen) {
  std::vector<std::string> lines;
  for (const Finding* finding : placed.For(screen)) lines.push_back(FormatFinding(*finding));
  return lines;
}

bool Lists(const std::vector<std::string>& lines, const std::string& piece) {
  for (const std::string& line : lines) {
    if (line.find(piece) != std::string::npos) return true;
  }
  return false;
}

TEST_P(FindingsBeside, TheScreensThatShowWhatItIsAbout) {
  const PlacedCase& placed_case = GetParam();
  ScreenCatalogue catalogue;
  placed_case.breakage(catalogue);
  CheckReport report;
  CheckCatalogue(catalogue.dos(), report);
  const ScreenAtlas atlas = catalogue.Walk();
  const PlacedFindings placed = PlaceFindings(report, atlas, catalogue.dos());
  // Without this the not_beside checks would pass for a finding that no longer exists.
  ASSERT_TRUE(Lists(report.Lines(), placed_case.finding)) << "the check no longer finds it";
  for (const auto& [set, title] : placed_case.beside) {
    EXPECT_TRUE(Lists(FindingLines(placed, ScreenTitled(atlas, set, title)), placed_case.finding)) << title;
  }
  for (const auto& [set, title] : placed_case.not_beside) {
    EXPECT_FALSE(Lists(FindingLines(placed, ScreenTitled(atlas, set, title)), placed_case.finding)) << title;
  }
  std::vector<std::string> elsewhere;
  for (const Finding* finding : placed.not_on_a_screen) elsewhere.push_back(FormatFinding(*finding));
  // Holds both ways: a finding with a screen must not be repeated in the general list, and one
  // without a screen must not get lost.
  EXPECT_EQ(Lists(elsewhere, placed_case.finding), placed_case.beside.empty());
}

// Finding texts with line numbers depend on ScreenCatalogue's files: TEST.PRG has 16 lines and
// GLOBAL.VEK 14, so an appended line is 17 or 15. In ProgramNameCut the second 020 line replaces
// the program's name, and its 35 letters are cut to 30, so the actions menu is looked up under the
// cut name.
INSTANTIATE_TEST_SUITE_P(
    Findings, FindingsBeside,
    ::testing::Values(
        PlacedCase{"MessageTooWide",
                   [](ScreenCatalogue& c) { c.Append("TEST.MSG", "080 " + std::string(40, 'n')); },
                   "message 80",
                   {{1, "Chess: actions menu"}, {1, "Go <&>\"': actions menu"}},
                   {{1, "Main menu"}, {2, "Chess: actions menu"}, {1, "Title screen"}}},
        PlacedCase{"MessageMissing",
                   [](ScreenCatalogue& c) {
                     // Leaves message 33 out of SECOND.MSG alone. Set 1 reads TEST.MSG, so its
                     // quit question must stay without the finding.
                     std::vector<std::string> lines = CatalogueFolder::MessageLines({33});
                     lines.push_back("001 Second set");
                     c.Write("SECOND.MSG", lines);
                   },
                   "message 33",
                   {{2, "Quit question"}},
                   {{1, "Quit question"}, {2, "Main menu"}}},
        PlacedCase{"SectionLineTooWide",
                   [](ScreenCatalogue& c) {
                     std::string sections;
                     std::vector<std::string> lines = {"[INTRO]", "Hello", "[ENDE]", "[CHESS]"};
                     for (int k = 1; k <= ScreenCatalogue::kNotesLines; ++k) {
                       lines.push_back(k == 25 ? std::string(90, 'w') : "Line " + std::to_string(k));
                     }
                     lines.push_back("[ENDE]");
                     c.Write("TEST.SEC", lines);
                   },
                   "TEST.SEC:29:",
                   {{1, "Chess: notes, page 2 of 3"}, {2, "Chess: notes, page 2 of 3"}},
                   {{1, "Chess: notes, page 1 of 3"}, {1, "Chess: notes, page 3 of 3"}, {1, "Main menu"}}},
        PlacedCase{"ProgramNameCut",
                   [](ScreenCatalogue& c) { c.Append("TEST.PRG", "020 " + std::string(35, 'g')); },
                   "TEST.PRG:17:",
                   {{1, "Main menu"}, {1, std::string(30, 'g') + ": actions menu"}},
                   {{1, "Chess: actions menu"}, {1, "Quit question"}}},
        PlacedCase{"CatalogueTitleTooLong",
                   [](ScreenCatalogue& c) { c.Append("GLOBAL.VEK", "001 " + std::string(90, 't')); },
                   "GLOBAL.VEK:15:",
                   {{0, "Set choice"}},
                   {{1, "Title screen"}}},
        PlacedCase{"MessageNumberOutsideTheTable",
                   [](ScreenCatalogue& c) { c.Append("TEST.MSG", "141 x"); },
                   "TEST.MSG:",
                   {},
                   {{1, "Main menu"}, {1, "Title screen"}}}));

}  // namespace
}  // namespace vek
