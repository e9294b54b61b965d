// The window stack: frames, headers, shadows, the exploding effect, and giving back
// exactly what lay beneath.
#include <algorithm>

#include "platform/kit/kit.h"
#include "platform/kit/window.h"

namespace vek {

namespace {
constexpr Byte kTopLeft = 0xD5;      // ╒
constexpr Byte kTopRight = 0xB8;     // ╕
constexpr Byte kBottomLeft = 0xD4;   // ╘
constexpr Byte kBottomRight = 0xBE;  // ╛
constexpr Byte kHorizontal = 0xCD;   // ═
constexpr Byte kVertical = 0xB3;     // │
constexpr Byte kShadowAttr = 0x07;
}  // namespace

// A negative count means no limit. A count of 2 lets two calls through, then stays at 0 and
// refuses the rest.
bool Kit::Allow(int& remaining) {
  if (remaining < 0) return true;
  if (remaining == 0) return false;
  --remaining;
  return true;
}

// Only makes and records the window; nothing is drawn until it is shown. A rectangle partly off
// the screen is accepted. Allow is asked last, so a bad rectangle does not use up the count, and
// on failure the caller's pointer is left as it was.
bool Kit::OpenWindow(Window*& window, const WindowDescription& d) {
  bool empty = d.right < d.left || d.bottom < d.top;
  bool off_screen = d.right < 1 || d.left > kScreenColumns || d.bottom < 1 || d.top > kScreenRows;
  if (empty || off_screen || !Allow(opens_before_failure_)) return false;
  auto made = std::make_unique<Window>();
  made->left = d.left;
  made->top = d.top;
  made->right = d.right;
  made->bottom = d.bottom;
  made->frame = d.frame;
  made->clear = d.clear;
  made->save = d.save;
  made->window_attr = d.window_attr;
  made->frame_attr = d.frame_attr;
  made->header_attr = d.header_attr;
  made->header = d.header;
  // A shadow is only drawn when all of it fits on the screen.
  made->has_shadow = shadow && d.shadow && d.left >= 1 && d.top >= 1 && d.right + 2 <= kScreenColumns &&
                     d.bottom + 1 <= kScreenRows;
  made->explode = explode && d.explode;
  made->explode_delay_ms = explode_delay_ms;
  // A freed window's address may be used again for a new one, so Close compares this number as
  // well as the pointer.
  made->serial = ++windows_made_;
  // Taken before the move, which leaves made empty. The list owns the window; the caller's pointer
  // only refers to it.
  window = made.get();
  windows_.push_back(std::move(made));
  return true;
}

ShownWindow Kit::OpenShown(const WindowDescription& description) {
  Window* window = nullptr;
  if (!OpenWindow(window, description)) return ShownWindow();
  if (!ShowWindow(window)) {
    // Without this, a window that could not be shown would stay in the kit's list with no handle
    // to close it.
    FreeWindow(window);
    return ShownWindow();
  }
  return ShownWindow(*this, window, window->serial);
}

// With an empty stack HideTopWindow gives null, which FreeWindow ignores.
void Kit::CloseTopWindow() {
  Window* window = HideTopWindow();
  FreeWindow(window);
}

// A window another call has freed meanwhile is not touched; one that is shown but
// no longer on top stays, as FreeWindow leaves it.
void Kit::Close(Window* window, long long serial) {
  // Looks the pointer up among the owned windows without following it, since it may refer to a
  // window that is already gone.
  const bool owned = std::any_of(windows_.begin(), windows_.end(), [window, serial](const std::unique_ptr<Window>& w) {
    return w.get() == window && w->serial == serial;
  });
  if (!owned) return;
  if (window->shown) {
    if (stack_.back() != window) return;
    window = HideTopWindow();
  }
  FreeWindow(window);
}

ShownWindow::~ShownWindow() {
  // While an exception unwinds the stack, the window is left standing and nothing is redrawn.
  if (std::uncaught_exceptions() > exceptions_) return;
  Close();
}

ShownWindow::ShownWindow(ShownWindow&& other) noexcept
    : kit_(other.kit_), window_(other.window_), serial_(other.serial_), exceptions_(other.exceptions_) {
  // The source gives up its window, so only one of the two handles closes it.
  other.window_ = nullptr;
}

ShownWindow& ShownWindow::operator=(ShownWindow&& other) noexcept {
  if (this != &other) {
    // The window held so far must be closed before its pointer is overwritten. The self-check
    // above keeps an assignment to itself from closing the window it should keep.
    Close();
    kit_ = other.kit_;
    window_ = other.window_;
    serial_ = other.serial_;
    exceptions_ = other.exceptions_;
    other.window_ = nullptr;
  }
  return *this;
}

void ShownWindow::Close() {
  if (window_ == nullptr) return;
  Window* window = window_;
  // Cleared before the kit is called, so a second Close, or the destructor after a Close, does
  // nothing.
  window_ = nullptr;
  kit_->Close(window, serial_);
}

// Sets the caller's pointer to null once the window is freed. If the window is shown under another
// one, nothing happens and the pointer keeps its value.
void Kit::FreeWindow(Window*& window) {
  if (window == nullptr) return;
  if (window->shown) {
    // A shown window can only leave from the top of the stack.
    if (stack_.empty() || stack_.back() != window) return;
    Hide(false, false);
  }
  Window* target = window;
  windows_.remove_if([target](const std::unique_ptr<Window>& w) { return w.get() == target; });
  window = nullptr;
}

void Kit::DrawBox(const Window& window, int left, int top, int right, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      bool edge = window.frame && (row == top || row == bottom || column == left || column == right);
      if (!edge) {
        Put(row, column, ' ', window.window_attr);
        continue;
      }
      // Later tests override earlier ones, so corners win over edges. In a box one row high the
      // bottom corners win.
      Byte ch = kVertical;
      if (row == top || row == bottom) ch = kHorizontal;
      if (row == top && column == left) ch = kTopLeft;
      if (row == top && column == right) ch = kTopRight;
      if (row == bottom && column == left) ch = kBottomLeft;
      if (row == bottom && column == right) ch = kBottomRight;
      Put(row, column, ch, window.frame_attr);
    }
  }
}

// Kept contents take precedence over the clear flag, frame and header, as they already include
// what was drawn in the window. The shadow comes last and changes only attributes, so the
// characters under it still show.
void Kit::DrawWindow(const Window& window) {
  if (window.has_contents) {
    for (int row = window.top; row <= window.bottom; ++row) {
      for (int column = window.left; column <= window.right; ++column) grid_.Set(row, column, window.contents.At(row, column));
    }
  } else {
    if (window.clear) {
      DrawBox(window, window.left, window.top, window.right, window.bottom);
    } else if (window.frame) {
      // Without the clear flag the interior keeps what the screen showed there.
      Grid keep = grid_;
      DrawBox(window, window.left, window.top, window.right, window.bottom);
      for (int row = window.InteriorTop(); row <= window.InteriorBottom(); ++row) {
        for (int column = window.InteriorLeft(); column <= window.InteriorRight(); ++column) {
          grid_.Set(row, column, keep.At(row, column));
        }
      }
    }
    if (window.frame && !window.header.empty()) {
      // For left 10, right 20 and a header of 5 characters there is room for 9, so it starts in
      // column 13.
      const HeaderSpan span = PlaceHeader(window.left, window.right, static_cast<int>(window.header.size()));
      for (int i = 0; i < span.length; ++i) {
        Put(window.top, span.start + i, static_cast<Byte>(window.header[static_cast<std::size_t>(i)]),
            window.header_attr);
      }
    }
  }
  if (window.has_shadow) {
    for (int row = window.top + 1; row <= window.bottom + 1; ++row) {
      for (int column = window.left + 2; column <= window.right + 2; ++column) {
        if (window.InShadow(row, column)) grid_.SetAttr(row, column, kShadowAttr);
      }
    }
  }
}

// Row by row, the cells the window and its shadow cover (see Window::Covers).
void Kit::RestoreBeneath(const Window& window) {
  for (int row = window.top; row <= window.bottom; ++row) grid_.CopySpan(window.beneath, row, window.left, window.right);
  if (!window.has_shadow) return;
  const int band = std::max(window.left, window.right + 1);
  for (int row = window.top + 1; row <= window.bottom + 1; ++row) {
    grid_.CopySpan(window.beneath, row, band, window.right + 2);
  }
  grid_.CopySpan(window.beneath, window.bottom + 1, window.left + 2, window.right + 2);
}

// Copies the whole grid, though only the cells inside the window are read back later.
void Kit::CaptureContents(Window& window) {
  window.contents = grid_;
  window.has_contents = true;
}

// Boxes growing from the window's centre to its full size, a pause after each.
void Kit::ExplodeSteps(const Window& window, bool growing) {
  // About half the height in steps: rows 5 to 12 give 4.
  int steps = std::max(1, (window.bottom - window.top + 2) / 2);
  int centre_left = (window.left + window.right) / 2;
  int centre_right = (window.left + window.right + 1) / 2;
  int centre_top = (window.top + window.bottom) / 2;
  int centre_bottom = (window.top + window.bottom + 1) / 2;
  // Each edge covers i / steps of its way from the centre, and at i == steps the box is exactly
  // the window. For columns 10 to 30 and 4 steps, the first box spans 18 to 22. The screen beneath
  // is restored first, or a shrinking box would leave the larger one's edges behind.
  auto box = [&](int i) {
    int left = centre_left - (centre_left - window.left) * i / steps;
    int right = centre_right + (window.right - centre_right) * i / steps;
    int top = centre_top - (centre_top - window.top) * i / steps;
    int bottom = centre_bottom + (window.bottom - centre_bottom) * i / steps;
    RestoreBeneath(window);
    DrawBox(window, left, top, right, bottom);
    Pause(window.explode_delay_ms);
  };
  PacedSteps paced(*this);
  if (growing) {
    for (int i = 1; i <= steps; ++i) box(i);
  } else {
    // Starts one step below full size, as the whole window is already on the screen. Hide removes
    // the last small box.
    for (int i = steps - 1; i >= 1; --i) box(i);
  }
}

bool Kit::Show(Window& window, bool animate) {
  // The state to give back must be saved before anything changes it, and the grid before the
  // animation or the window paints over it. ExplodeSteps also restores from beneath, so it needs
  // that copy first.
  window.prev_left = current_.left;
  window.prev_top = current_.top;
  window.prev_right = current_.right;
  window.prev_bottom = current_.bottom;
  window.prev_attr = text_attr_;
  window.prev_cursor = cursor_;
  window.beneath = grid_;
  if (animate && window.explode && motion) ExplodeSteps(window, true);
  DrawWindow(window);
  window.shown = true;
  stack_.push_back(&window);
  current_ = Interior{window.InteriorLeft(), window.InteriorTop(), window.InteriorRight(), window.InteriorBottom()};
  text_attr_ = window.window_attr;
  cursor_.visible = false;
  cursor_.row = current_.top;
  cursor_.column = current_.left;
  return true;
}

bool Kit::ShowWindow(Window* window) {
  if (window == nullptr) return false;
  ResumeIfSuspended();
  // Raising a window that is already shown does not count against shows_before_failure_.
  if (window->shown) return RaiseWindow(window);
  if (!Allow(shows_before_failure_)) return false;
  return Show(*window, true);
}

Window* Kit::Hide(bool animate, bool keep_contents) {
  if (stack_.empty()) return nullptr;
  Window* window = stack_.back();
  // Captured before the closing animation, which paints over the window's cells.
  if (window->save || keep_contents) CaptureContents(*window);
  if (animate && window->explode && motion) ExplodeSteps(*window, false);
  RestoreBeneath(*window);
  stack_.pop_back();
  window->shown = false;
  current_ = Interior{window->prev_left, window->prev_top, window->prev_right, window->prev_bottom};
  text_attr_ = window->prev_attr;
  cursor_ = window->prev_cursor;
  // What the console wrote belonged to the screen just given back.
  console_lines_.clear();
  console_line_open_ = false;
  // The window is still owned by the kit, so it can be shown again or freed.
  return window;
}

Window* Kit::HideTopWindow() {
  ResumeIfSuspended();
  return Hide(true, false);
}

// With A, B, C from bottom to top, raising A hides C, B and A, then shows B, C and A. Each Show
// saves the screen beneath anew, so later hides give back the right cells for the new order. There
// is no animation.
bool Kit::RaiseWindow(Window* window) {
  if (window == nullptr) return false;
  ResumeIfSuspended();
  if (!window->shown) return ShowWindow(window);
  if (stack_.back() == window) return true;
  // Take down the windows above it and the window itself, then put them back with
  // it last, so it ends on top and the others keep their contents.
  std::vector<Window*> above;
  while (stack_.back() != window) above.push_back(Hide(false, true));
  Hide(false, true);
  for (auto it = above.rbegin(); it != above.rend(); ++it) Show(**it, false);
  Show(*window, false);
  return true;
}

bool Kit::MoveTopWindow(int columns, int rows) {
  ResumeIfSuspended();
  if (stack_.empty()) return false;
  Window& window = *stack_.back();
  int left = window.left + columns, right = window.right + columns;
  int top = window.top + rows, bottom = window.bottom + rows;
  int last_row = bottom + (window.has_shadow ? 1 : 0);
  int last_column = right + (window.has_shadow ? 2 : 0);
  // Checked with the shadow included and before any change, so a refused move leaves everything as
  // it was.
  if (left < 1 || top < 1 || last_column > kScreenColumns || last_row > kScreenRows) return false;

  CaptureContents(window);
  // A separate grid keeps the copy right when the old and new places overlap.
  Grid moved;
  for (int row = window.top; row <= window.bottom; ++row) {
    for (int column = window.left; column <= window.right; ++column) {
      moved.Set(row + rows, column + columns, window.contents.At(row, column));
    }
  }
  // Must run while the window still has its old position, which tells it what to restore. The grid
  // is then free of the window and can serve as the new beneath.
  RestoreBeneath(window);
  window.left = left;
  window.right = right;
  window.top = top;
  window.bottom = bottom;
  window.contents = moved;
  window.beneath = grid_;
  DrawWindow(window);
  // Set only so that DrawWindow copied the moved cells. From here on the grid holds the window's
  // current contents.
  window.has_contents = false;
  // The interior and the cursor shift with the window, so output goes on at the same place inside
  // it. The prev_ values stay, as they describe the state before this window was shown.
  current_.left += columns;
  current_.right += columns;
  current_.top += rows;
  current_.bottom += rows;
  cursor_.row += rows;
  cursor_.column += columns;
  return true;
}

}  // namespace vek
