// The writer's bytes, played on a model of an ANSI terminal, must leave exactly the
// kit's grid on it, frame after frame, whatever the terminal can do.
#include "platform/term/direct/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace vek {
namespace {

struct ModelStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ModelStyle&) const = default;
};

struct ModelCell {
  char32_t ch = U' ';
  ModelStyle style;
};

// Understands what an xterm-like terminal with automatic margins and the delayed
// wrap does with cursor addressing, SGR, EL, ECH and UTF-8 text, at any size. REP is
// ignored, as mosh does although the TERM it sets names it: a writer that sends it
// leaves cells unwritten.
class ModelTerminal {
 public:
  explicit ModelTerminal(bool erase_fills_background, int columns = kScreenColumns, int rows = kScreenRows)
      : columns_(columns), rows_(rows), bce_(erase_fills_background) {
    Clear();
  }

  void Clear() {
    cells.assign(static_cast<std::size_t>(rows_), std::vector<ModelCell>(static_cast<std::size_t>(columns_)));
    row = 0;
    column = 0;
    pending_wrap = false;
    style = ModelStyle{};
  }

  void Play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i + 1);
        continue;
      }
      ASSERT_GE(b, 0x20) << "control byte " << int(b) << " at " << i;
      std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      char32_t code = length == 1 ? b : b & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      Print(code);
      i += length;
    }
  }

  const ModelCell& At(int r, int c) const { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }

  std::vector<std::vector<ModelCell>> cells;  // rows, then columns, from 0
  int row = 0;  // 0-based
  int column = 0;
  bool pending_wrap = false;
  bool scrolled = false;
  ModelStyle style;

 private:
  ModelCell& Cell(int r, int c) { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }

  ModelCell Erased() const {
    ModelCell blank;
    if (bce_) blank.style.background = style.background;
    return blank;
  }

  void Print(char32_t code) {
    if (pending_wrap) {
      pending_wrap = false;
      column = 0;
      if (++row == rows_) {
        scrolled = true;
        row = rows_ - 1;
      }
    }
    Cell(row, column) = ModelCell{code, style};
    if (column == columns_ - 1) {
      pending_wrap = true;
    } else {
      ++column;
    }
  }

  std::size_t Escape(const std::string& bytes, std::size_t i) {
    if (bytes[i] == '(') return i + 2;  // character set choice: ASCII stays
    EXPECT_EQ(bytes[i], '[');
    ++i;
    std::vector<int> params;
    std::string number;
    while (i < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += bytes[i];
      }
      ++i;
    }
    params.push_back(number.empty() ? 0 : std::stoi(number));
    char final = bytes[i];
    auto param = [&](std::size_t k, int fallback) { return k < params.size() && params[k] != 0 ? params[k] : fallback; };
    switch (final) {
      case 'H':
        row = std::min(param(0, 1), rows_) - 1;
        column = std::min(param(1, 1), columns_) - 1;
        pending_wrap = false;
        break;
      case 'C':
        column = std::min(column + param(0, 1), columns_ - 1);
        pending_wrap = false;
        break;
      case 'K':  // to the terminal's right edge, however wide
        for (int c = column; c < columns_; ++c) Cell(row, c) = Erased();
        pending_wrap = false;
        break;
      case 'X':  // the cells named; the cursor stays
        for (int c = column; c < std::min(column + param(0, 1), columns_); ++c) Cell(row, c) = Erased();
        pending_wrap = false;
        break;
      case 'b':  // REP: ignored
        break;
      case 'm':
        for (int p : params) {
          if (p == 0) style = ModelStyle{};
          else if (p == 1) style.bold = true;
          else if (p == 7) style.reverse = true;
          else if (p >= 30 && p <= 37) style.foreground = p - 30;
          else if (p >= 40 && p <= 47) style.background = p - 40;
          else if (p >= 90 && p <= 97) style.foreground = p - 90 + 8;
          else if (p >= 100 && p <= 107) style.background = p - 100 + 8;
          else ADD_FAILURE() << "SGR " << p;
        }
        break;
      default:
        ADD_FAILURE() << "sequence ending in " << final;
    }
    return i + 1;
  }

  int columns_;
  int rows_;
  bool bce_;
};

// Whether the model shows the grid: the same glyphs; the same colours and video
// attributes, of which a blank only shows its background and reverse video.
void ExpectShows(const ModelTerminal& model, const Grid& grid, const WriterCaps& caps, const std::string& what) {
  ASSERT_FALSE(model.scrolled) << what;
  int wrong = 0;
  for (int row = 1; row <= kScreenRows && wrong < 5; ++row) {
    for (int column = 1; column <= kScreenColumns && wrong < 5; ++column) {
      Cell cell = grid.At(row, column);
      const ModelCell& shown = model.At(row - 1, column - 1);
      CellStyle want = StyleForAttribute(cell.attr, caps.colours);
      int foreground = caps.colours.colours ? want.foreground : -1;
      int background = caps.colours.colours ? want.background : -1;
      bool blank = Cp437ToUnicode(cell.ch) == U' ';
      bool same = shown.ch == Cp437ToUnicode(cell.ch) && shown.style.background == background &&
                  shown.style.reverse == want.reverse &&
                  (blank || (shown.style.foreground == foreground && shown.style.bold == want.bold));
      if (!same) {
        ++wrong;
        ADD_FAILURE() << what << ": cell " << row << "," << column << " shows U+" << std::hex << int(shown.ch)
                      << " instead of CP437 " << int(cell.ch) << " attr " << int(cell.attr);
      }
    }
  }
}

struct CapsCase {
  const char* name;
  WriterCaps caps;
};

std::vector<CapsCase> Terminals() {
  WriterCaps xterm;
  xterm.erase_fills_background = true;
  WriterCaps screen;
  WriterCaps sixteen = xterm;
  sixteen.colours.colour_count = 16;
  sixteen.colours.pair_count = 256;
  WriterCaps mono;
  mono.colours.colours = false;
  WriterCaps no_moves = screen;
  no_moves.move_right = false;
  return {{"xterm", xterm}, {"screen", screen}, {"16 colours", sixteen}, {"monochrome", mono}, {"cup only", no_moves}};
}

// Frames as the kit makes them: filled boxes, text, blank runs, frame lines, a
// shadow, in a few attributes, each one changing part of the last.
Grid NextFrame(Grid grid, std::mt19937& random) {
  static const Byte kAttrs[] = {0x07, 0x1F, 0x1E, 0x70, 0x4F, 0x8E, 0x0F, 0x30, 0x17};
  static const Byte kChars[] = {' ', ' ', 'A', 'x', 0xCD, 0xB3, 0xB1, 0x84, 0x00, 0xDB};
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int edits = 1 + pick(6);
  for (int e = 0; e < edits; ++e) {
    int top = 1 + pick(kScreenRows), left = 1 + pick(kScreenColumns);
    int bottom = std::min(kScreenRows, top + pick(8)), right = std::min(kScreenColumns, left + pick(60));
    Byte attr = kAttrs[pick(9)];
    bool text = pick(2) == 0;
    Byte fill = kChars[pick(10)];
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        Byte ch = text ? static_cast<Byte>('a' + pick(26)) : fill;
        if (text && pick(5) == 0) ch = ' ';
        grid.Set(row, column, Cell{ch, attr});
      }
    }
  }
  return grid;
}

TEST(ScreenWriter, EveryFrameLeavesTheGridOnTheTerminal) {
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    std::mt19937 random(7);
    ScreenWriter writer(terminal.caps);
    ModelTerminal model(terminal.caps.erase_fills_background);
    Grid grid;
    for (int frame = 0; frame < 300 && !::testing::Test::HasFailure(); ++frame) {
      grid = NextFrame(grid, random);
      std::string bytes;
      CursorState cursor{1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80), frame % 3 == 0};
      writer.Frame(grid, cursor, bytes);
      model.Play(bytes);
      ExpectShows(model, grid, terminal.caps, "frame " + std::to_string(frame));
      if (cursor.visible) {
        EXPECT_EQ(model.row, cursor.row - 1);
        EXPECT_EQ(model.column, cursor.column - 1);
        EXPECT_FALSE(model.pending_wrap);
      }
    }
  }
}

// On a terminal larger than the screen (the window of a desktop terminal) the cells
// beyond the 80 columns and the 25 rows keep the terminal's own blank, frame after
// frame: an erase to the end of the line, on a terminal that erases in the
// background colour, would paint them.
TEST(ScreenWriter, NothingIsDrawnOutsideTheScreenOnALargerTerminal) {
  constexpr int kColumns = 100;
  constexpr int kRows = 30;
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    std::mt19937 random(5);
    ScreenWriter writer(terminal.caps);
    ModelTerminal model(terminal.caps.erase_fills_background, kColumns, kRows);
    Grid grid;
    for (int frame = 0; frame < 200 && !::testing::Test::HasFailure(); ++frame) {
      grid = NextFrame(grid, random);
      std::string bytes;
      writer.Frame(grid, CursorState{1 + frame % 25, 1 + frame % 80, frame % 2 == 0}, bytes);
      model.Play(bytes);
      const std::string what = "frame " + std::to_string(frame);
      ExpectShows(model, grid, terminal.caps, what);
      for (int row = 0; row < kRows; ++row) {
        for (int column = row < kScreenRows ? kScreenColumns : 0; column < kColumns; ++column) {
          const ModelCell& cell = model.At(row, column);
          ASSERT_TRUE(cell.ch == U' ' && cell.style == ModelStyle{})
              << what << ": row " << row + 1 << " column " << column + 1 << " was drawn, background "
              << cell.style.background;
        }
      }
    }
  }
}

// Once the terminal has been cleared behind its back the writer sends every cell,
// over whatever attributes it had set.
TEST(ScreenWriter, AfterForgetTheWholeGridIsSent) {
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    ScreenWriter writer(terminal.caps);
    ModelTerminal model(terminal.caps.erase_fills_background);
    std::mt19937 random(11);
    Grid grid = NextFrame(Grid{}, random);
    std::string bytes;
    writer.Frame(grid, CursorState{5, 5, false}, bytes);
    model.Play(bytes);
    model.Clear();
    model.style.background = 3;  // a colour the writer cannot know about
    model.style.bold = true;
    writer.Forget();
    bytes.clear();
    writer.Frame(grid, CursorState{5, 5, false}, bytes);
    model.Play(bytes);
    ExpectShows(model, grid, terminal.caps, "after forget");
  }
}

// Nothing changed, nothing sent: no cursor moves back, no attribute resets.
TEST(ScreenWriter, AFrameWithoutChangesSendsNothing) {
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    ScreenWriter writer(terminal.caps);
    std::mt19937 random(3);
    Grid grid = NextFrame(Grid{}, random);
    std::string bytes;
    writer.Frame(grid, CursorState{7, 9, true}, bytes);
    bytes.clear();
    writer.Frame(grid, CursorState{7, 9, true}, bytes);
    EXPECT_EQ(bytes, "");
    writer.Frame(grid, CursorState{7, 9, false}, bytes);
    EXPECT_EQ(bytes, "") << "hiding the cursor is the back end's, not a cell's";
  }
}

// A hidden cursor is moved as a shown one is, so a screen reader finds the focus;
// nothing but the move is sent.
TEST(ScreenWriter, AHiddenCursorStandsWhereTheFocusIs) {
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    ScreenWriter writer(terminal.caps);
    ModelTerminal model(terminal.caps.erase_fills_background);
    std::mt19937 random(5);
    Grid grid = NextFrame(Grid{}, random);
    std::string bytes;
    writer.Frame(grid, CursorState{7, 9, false}, bytes);
    model.Play(bytes);
    EXPECT_EQ(model.row, 6) << "after the cells, the cursor goes to the focus";
    EXPECT_EQ(model.column, 8);
    bytes.clear();
    writer.Frame(grid, CursorState{12, 5, false}, bytes);
    EXPECT_EQ(bytes, "\033[12;5H");
  }
}

// On a terminal of 24 rows row 25 is never written (it would land on row 24) and
// the cursor stays on the terminal.
TEST(ScreenWriter, OnTwentyFourRowsNothingGoesToRowTwentyFive) {
  for (const CapsCase& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    ScreenWriter writer(terminal.caps);
    ModelTerminal model(terminal.caps.erase_fills_background);
    Grid grid;
    for (int column = 1; column <= kScreenColumns; ++column) {
      grid.Set(24, column, Cell{'a', 0x1F});
      grid.Set(25, column, Cell{'z', 0x4E});
    }
    std::string bytes;
    writer.Frame(grid, CursorState{25, 10, true}, bytes, 24);
    model.Play(bytes);
    EXPECT_EQ(bytes.find('z'), std::string::npos);
    EXPECT_EQ(model.At(23, 79).ch, U'a');
    EXPECT_EQ(model.At(24, 0).ch, U' ');
    EXPECT_FALSE(model.scrolled);
    EXPECT_EQ(model.row, 23);
    EXPECT_EQ(model.column, 9);
  }
}

}  // namespace
}  // namespace vek
