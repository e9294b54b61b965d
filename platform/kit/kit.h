#pragma once
// The text-window kit: direct writes, the window stack with frames, shadows and the
// exploding effect, pick lists, the line editor, keys, pauses and the console output.
// It draws into the 80 x 25 grid; a Terminal shows the grid and delivers keys.
//
// Coordinates count from 1. Writes are relative to the top window's interior (the
// screen when no window is shown) and clip at the screen edge, never at the window.

#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "platform/base/own_lines.h"
#include "platform/kit/devices.h"
#include "platform/kit/grid.h"
#include "platform/kit/keys.h"
#include "platform/kit/types.h"

namespace vek {

class Window;  // owned by the kit; callers hold a pointer as a handle
class ShownWindow;

// Display kinds: 0 monochrome, 1 CGA, 2 MCGA, 3 EGA, 4 VGA, 5 PGA. A terminal is
// one of two, by whether it has colours.
inline constexpr int kDisplayMonochrome = 0;
inline constexpr int kDisplayVga = 4;

// How a pick ended.
inline constexpr int kPickNoWindow = 0;  // PickInWindow could not make its window
inline constexpr int kPickSelect = 9;    // Enter, a click on an item, or a letter in pick-at-once mode
inline constexpr int kPickEscape = 8;
inline constexpr int kPickHelp = 15;     // F1
inline constexpr int kPickOtherKey = 1;  // a key the list has no use for (OtherKeys::kEndPick)

struct PickEnd {
  int command = kPickNoWindow;
  Key key;  // the key that ended the pick (none when no key was read)
};

// Colours of a pick list: normal item, frame, header, highlight bar.
struct PickColours {
  Byte normal = 0x07;
  Byte frame = 0x07;
  Byte header = 0x07;
  Byte bar = 0x70;
};

enum class LetterSelection {
  kOff,        // typed characters do nothing (the kit's default)
  kPickAtOnce  // first item whose first non-blank character matches is picked at once
};

enum class OtherKeys {
  kIgnore,  // keys the list has no use for are passed over
  kEndPick  // they end the pick (kPickOtherKey), for the caller to bind
};

struct PickSettings {
  bool more_items_marker = false;
  LetterSelection letter_selection = LetterSelection::kOff;
  OtherKeys other_keys = OtherKeys::kIgnore;
};

struct EditOptions {
  bool window_relative = false;   // row/column inside the current window
  bool upper_case = false;        // typed letters become capitals (CP437 table)
  bool trim = false;              // leading and trailing blanks removed at the end
  bool cursor_beyond_end = false; // cursor may stand one column after the maximum
  bool first_key_clears = true;   // the first typed character replaces the text
};

// Item-text routine of a pick list: item number (1-based) -> text.
using ItemText = std::function<Text(int)>;

// All a window is, fixed when it is made.
struct WindowDescription {
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  bool frame = true;
  bool clear = true;    // blank the interior; false keeps what the screen showed there
  bool save = true;     // keep its contents when hidden
  bool shadow = true;   // cast a shadow where the kit's shadows are on
  bool explode = true;  // grow and shrink where the kit's explode is on
  Byte window_attr = 0x07, frame_attr = 0x07, header_attr = 0x07;
  Text header = {};
};

class Kit {
 public:
  Kit(Terminal& terminal, Clock& clock);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // --- direct writes, relative to the current window's interior -----------------
  void WriteAt(const Text& text, int row, int column, Byte attr);
  void FillAt(int count, Byte ch, int row, int column, Byte attr);
  void WriteDown(const Text& text, int row, int column, Byte attr);  // one char per row
  // As WriteAt, cut at the current window's interior: writes are not clipped at a
  // window, and a text run over its frame would stay on the screen after it closed.
  void WriteInside(const Text& text, int row, int column, Byte attr);
  // Clear the current window's interior in the current text attribute; cursor home.
  void ClearWindow();

  // --- console output (text at the cursor in the current text attribute) -------
  void SetTextColour(int colour);      // 0-15
  void SetTextBackground(int colour);  // 0-7
  Byte TextAttribute() const { return text_attr_; }
  void ConsoleWrite(const Text& text);      // at the cursor; CR and LF move it
  void ConsoleWriteLine(const Text& text);  // text, then a line end

  // --- cursor --------------------------------------------------------------------
  void NormalCursor();
  void HiddenCursor();
  // Puts the cursor, shown or hidden as it is, at (row, column) of the current
  // window's interior: where the focus is, which a screen reader follows.
  void FocusAt(int row, int column);
  const CursorState& Cursor() const { return cursor_; }

  // --- keys, pauses, display ---------------------------------------------------
  // A key's character code; an extended key gives 0, then its scan code next call.
  // A mouse click is the extended key kMouseClick; LastClick says where it was.
  // A paste gives no key, but in the line editor, which types its text.
  Byte ReadKey();
  struct ScreenPoint {
    int row = 0;
    int column = 0;
  };
  // The screen cell (1-based) of the latest click ReadKey has given, meant to be
  // read right after ReadKey gave 0 and then kMouseClick: the next click replaces
  // it, other keys leave it as it is. Row and column are 0 before the first click.
  ScreenPoint LastClick() const { return last_click_; }
  void Pause(int milliseconds);  // flushes the screen first
  // Paces the pauses of an animation against one start (see Clock::BeginSteps).
  // Nested animations join the outermost one.
  void BeginSteps();
  void EndSteps();
  int DisplayKind() const;
  // Send the grid to the terminal now.
  void Flush();

  // --- the look of every window, set once for the whole program ------------------
  // A window's description says whether it takes part; each is fixed when the
  // window is made.
  bool shadow = true;
  bool explode = false;
  int explode_delay_ms = 15;
  // Off, every animation (an explode, the steps between BeginSteps and EndSteps)
  // shows its last frame at once: the pauses that pace it are skipped. For a
  // screen reader, which speaks each frame, and for a slow line.
  bool motion = true;

  // --- the window stack --------------------------------------------------------
  // Makes a window and shows it; the result hides and frees it when it goes out of
  // scope. Empty (false) when the window cannot be made or shown: nothing is left
  // behind then.
  [[nodiscard]] ShownWindow OpenShown(const WindowDescription& description);
  // Hides the top window and frees it: for a window kept past its ShownWindow.
  void CloseTopWindow();
  // Creates a window, does not show it. False when it cannot be made (no memory,
  // or a rectangle that is empty or lies wholly off the screen).
  bool OpenWindow(Window*& window, const WindowDescription& description);
  bool ShowWindow(Window* window);
  bool RaiseWindow(Window* window);  // shows it, or brings it to the top
  // Restores the screen beneath the top window, the current window, attribute and
  // cursor; returns the hidden window (nullptr when no window is shown).
  Window* HideTopWindow();
  void FreeWindow(Window*& window);
  bool MoveTopWindow(int columns, int rows);
  int ShownWindowCount() const { return static_cast<int>(stack_.size()); }
  // Test hooks: after n more successful window creations (OpenWindow, also inside
  // OpenShown and PickInWindow) or shows, every further one fails, as when memory
  // runs out.
  // A negative n switches the failure off.
  void FailWindowsAfter(int successful_opens) { opens_before_failure_ = successful_opens; }
  void FailShowsAfter(int successful_shows) { shows_before_failure_ = successful_shows; }

  // --- pick lists -----------------------------------------------------------------
  // Draws the items without interaction.
  void FillPickList(Window* window, const ItemText& item_text, int count, const PickColours& colours,
                    const PickSettings& settings, int choice, int first_shown);
  // Lets the user move the bar; ends on Enter (9), Esc (8) or F1 (15), and on any
  // other key it has no use for when the settings say so.
  PickEnd PickFromList(Window* window, const ItemText& item_text, int count, const PickColours& colours,
                       const PickSettings& settings, bool remove_bar, int& choice, int& first_shown);
  // Opens a window of its own (bottom pulled up to the item count), picks, closes it.
  // The window's attributes are the list's normal, frame and header colours.
  // kPickNoWindow when its window cannot be made (zero items included).
  PickEnd PickInWindow(const ItemText& item_text, int count, WindowDescription window, const PickColours& colours,
                       const PickSettings& settings, int& choice);

  // --- line editor ---------------------------------------------------------------
  // Edit text after the prompt at (row, column). Esc sets escaped and keeps text as it was.
  void EditLine(const EditOptions& options, const Text& prompt, int row, int column, int max_length,
                Byte prompt_attr, Byte text_attr, Byte control_attr, bool& escaped, Text& text);

  // --- the shell's own lines ----------------------------------------------------------
  // The chosen set's words for the lines no screen's message gives: the runner's
  // lines on the run screen, the terminal's notice of a size too small.
  void SetOwnWords(const OwnWords& words);
  const OwnWords& Words() const { return own_words_; }

  // --- handing the terminal over for a run -----------------------------------------
  // Sends the grid and hands the terminal over; it stays with the console until the
  // next window operation takes the screen back. A runner writes its own lines to
  // the run screen returned, where the console lines stand.
  RunScreen& HandOverTerminal();

  // --- for the shell's end and for tests -------------------------------------------
  const Grid& Screen() const { return grid_; }
  // Console lines written since the screen or window was last cleared: what is
  // left standing on the terminal when the shell ends.
  const std::vector<Text>& ConsoleLines() const { return console_lines_; }

 private:
  struct Interior {
    int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  };
  friend class Window;
  friend class ShownWindow;
  // The runner's lines go where the run screen's console lines stand.
  class ConsoleRunScreen : public RunScreen {
   public:
    explicit ConsoleRunScreen(Kit& kit) : kit_(kit) {}
    void WriteLine(int own_line) override { kit_.ConsoleWriteLine(kit_.own_words_.Line(own_line)); }

   private:
    Kit& kit_;
  };

  void Put(int row, int column, Byte ch, Byte attr);  // screen coordinates, clipped
  void DrawWindow(const Window& window);
  void DrawBox(const Window& window, int left, int top, int right, int bottom);
  void RestoreBeneath(const Window& window);
  void CaptureContents(Window& window);
  void ExplodeSteps(const Window& window, bool growing);
  bool Show(Window& window, bool animate);
  void Close(Window* window, long long serial);  // for ShownWindow
  Window* Hide(bool animate, bool keep_contents);
  void ResumeIfSuspended();
  static bool Allow(int& remaining);
  Interior AreaOf(const Window* window) const;
  void DrawPickRows(const Interior& area, const ItemText& item_text, int count, const PickColours& colours,
                    const PickSettings& settings, int choice, int first_shown, bool bar);
  void FocusOnItem(const Interior& area, int choice, int first_shown);
  void ConsolePut(Byte ch);
  void ConsoleNewLine();

  Terminal& terminal_;
  Clock& clock_;
  OwnWords own_words_;
  ConsoleRunScreen run_screen_{*this};
  Grid grid_;
  CursorState cursor_;
  Byte text_attr_ = 0x07;
  Interior current_;
  std::list<std::unique_ptr<Window>> windows_;  // every window made and not freed
  std::vector<Window*> stack_;                  // shown windows, bottom first
  long long windows_made_ = 0;
  int opens_before_failure_ = -1;
  int shows_before_failure_ = -1;
  bool suspended_ = false;
  Byte pending_scan_ = 0;
  bool pastes_wanted_ = false;  // a paste is a key (kPaste) only for the line editor
  Text paste_;                  // the text of the last paste given as a key
  ScreenPoint last_click_;
  bool has_pending_scan_ = false;
  int steps_depth_ = 0;
  std::vector<Text> console_lines_;
  bool console_line_open_ = false;
};

// A shown window that hides and frees itself when it goes out of scope; made by
// Kit::OpenShown. Windows so held close in stack order, the last made first.
// An exception passing by leaves the window standing: the screen stays as it was
// when the exception came (a scripted terminal stops a run so, then reads it).
class ShownWindow {
 public:
  ShownWindow() = default;
  ~ShownWindow();
  ShownWindow(ShownWindow&& other) noexcept;
  ShownWindow& operator=(ShownWindow&& other) noexcept;
  ShownWindow(const ShownWindow&) = delete;
  ShownWindow& operator=(const ShownWindow&) = delete;

  explicit operator bool() const { return window_ != nullptr; }
  Window* get() const { return window_; }
  // Leaves the window shown after this object has gone, for a later
  // Kit::CloseTopWindow.
  void Keep() { window_ = nullptr; }
  // Hides and frees the window now.
  void Close();

 private:
  friend class Kit;
  ShownWindow(Kit& kit, Window* window, long long serial)
      : kit_(&kit), window_(window), serial_(serial), exceptions_(std::uncaught_exceptions()) {}
  Kit* kit_ = nullptr;
  Window* window_ = nullptr;
  long long serial_ = 0;  // tells the window from a later one made in its freed place
  int exceptions_ = 0;    // in flight when it was made
};

// Keeps an animation's pauses paced for as long as it lives.
class PacedSteps {
 public:
  explicit PacedSteps(Kit& kit) : kit_(kit) { kit_.BeginSteps(); }
  ~PacedSteps() { kit_.EndSteps(); }
  PacedSteps(const PacedSteps&) = delete;
  PacedSteps& operator=(const PacedSteps&) = delete;

 private:
  Kit& kit_;
};

// Waits for a key and returns its code; an extended key returns its second code
// (F1 3Bh, Up 48h), so both codes are consumed. A mouse click is a key like any
// other (kMouseClick); the wheel is not a key here and is passed over.
Byte WaitForKey(Kit& kit);
// As WaitForKey, where PgUp and PgDn turn pages: the wheel turns them too (up is
// PgUp 49h, down PgDn 51h).
Byte WaitForPageKey(Kit& kit);

}  // namespace vek
