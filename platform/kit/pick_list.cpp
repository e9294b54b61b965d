// Pick lists: a highlight bar over item texts, moved by keys, with pick-at-once
// letter selection.
#include <algorithm>

#include "platform/kit/kit.h"
#include "platform/kit/upper_case.h"
#include "platform/kit/window.h"

namespace vek {

namespace {

constexpr Byte kMoreAbove = 0x18;  // ↑
constexpr Byte kMoreBelow = 0x19;  // ↓

// Cuts or pads to exactly width characters, so a drawn row covers whatever stood there. The early
// return keeps a negative width from turning into a huge size in the cast.
Text FitToWidth(Text text, int width) {
  if (width <= 0) return Text();
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Gives 0 for a blank item. Letter selection only looks for codes from the space upwards, so such
// an item is never matched.
Byte FirstNonBlank(const Text& text) {
  for (char c : text) {
    if (c != ' ') return static_cast<Byte>(c);
  }
  return 0;
}

// Keeps the highlighted item inside the rows the window shows.
void KeepVisible(int choice, int rows, int count, int& first_shown) {
  // Scrolls no further than needed: with 5 rows from item 1, a choice of 12 makes 8 the first
  // item, so 12 stands in the bottom row.
  if (rows < 1) rows = 1;
  if (first_shown < 1) first_shown = 1;
  if (choice < first_shown) first_shown = choice;
  if (choice >= first_shown + rows) first_shown = choice - rows + 1;
  // Avoids blank rows below the last item while earlier ones could fill them: 20 items in 5 rows
  // start at 16 at the latest. The choice stays visible, as it is at most count.
  int last_first = std::max(1, count - rows + 1);
  if (first_shown > last_first) first_shown = last_first;
}

}  // namespace

Kit::Interior Kit::AreaOf(const Window* window) const {
  if (window == nullptr) return current_;
  return Interior{window->InteriorLeft(), window->InteriorTop(), window->InteriorRight(), window->InteriorBottom()};
}

// Rows past the last item are drawn blank, and item_text is not called for them. The first item
// shown must be at least 1.
void Kit::DrawPickRows(const Interior& area, const ItemText& item_text, int count, const PickColours& colours,
                       const PickSettings& settings, int choice, int first_shown, bool bar) {
  int width = area.right - area.left + 1;
  int rows = area.bottom - area.top + 1;
  for (int r = 0; r < rows; ++r) {
    int item = first_shown + r;
    int row = area.top + r;
    Text text = item <= count ? item_text(item) : Text();
    Byte attr = (bar && item == choice && item <= count) ? colours.bar : colours.normal;
    Text line = FitToWidth(text, width);
    for (int i = 0; i < width; ++i) Put(row, area.left + i, static_cast<Byte>(line[static_cast<std::size_t>(i)]), attr);
  }
  // Drawn after the rows, since the markers replace their last column. With 5 rows from item 8 of
  // 12, the last one shown is 12, so no lower marker appears.
  if (settings.more_items_marker && width > 0) {
    if (first_shown > 1) Put(area.top, area.right, kMoreAbove, colours.normal);
    if (first_shown + rows - 1 < count) Put(area.bottom, area.right, kMoreBelow, colours.normal);
  }
}

// The highlighted item's first character; the top row of an empty list.
void Kit::FocusOnItem(const Interior& area, int choice, int first_shown) {
  cursor_.row = area.top + std::max(0, choice - first_shown);
  cursor_.column = area.left;
}

// Draws once and reads no key. Corrections to choice and first_shown stay local, as both are
// passed by value.
void Kit::FillPickList(Window* window, const ItemText& item_text, int count, const PickColours& colours,
                       const PickSettings& settings, int choice, int first_shown) {
  Interior area = AreaOf(window);
  if (count > 0) {
    if (choice < 1 || choice > count) choice = 1;
    KeepVisible(choice, area.bottom - area.top + 1, count, first_shown);
  }
  DrawPickRows(area, item_text, count, colours, settings, choice, std::max(1, first_shown), true);
}

// Here kPickNoWindow means that the pick goes on, and the loop runs until another command replaces
// it. The corrected choice and first_shown go back to the caller, so a later call can resume at
// the same place.
PickEnd Kit::PickFromList(Window* window, const ItemText& item_text, int count, const PickColours& colours,
                          const PickSettings& settings, bool remove_bar, int& choice, int& first_shown) {
  ResumeIfSuspended();
  Interior area = AreaOf(window);
  int rows = std::max(1, area.bottom - area.top + 1);
  if (count > 0) {
    if (choice < 1 || choice > count) choice = 1;
    KeepVisible(choice, rows, count, first_shown);
  } else {
    first_shown = 1;
  }
  const bool end_on_other = settings.other_keys == OtherKeys::kEndPick;
  int command = kPickNoWindow;
  Key key;
  while (command == kPickNoWindow) {
    DrawPickRows(area, item_text, count, colours, settings, choice, first_shown, true);
    FocusOnItem(area, count > 0 ? choice : first_shown, first_shown);
    Byte code = ReadKey();
    key = keys::Char(code);
    if (code == 0) {
      Byte scan = ReadKey();
      key = keys::Extended(scan);
      // Tested before the empty-list check, so help can be asked for even when there is nothing to
      // pick.
      if (scan == keys::kF1) {
        command = kPickHelp;
        continue;
      }
      if (count <= 0) {
        if (end_on_other) command = kPickOtherKey;
        continue;
      }
      if (scan == keys::kMouseClick) {
        // A click on an item picks it, as Enter would; a click anywhere else does nothing.
        const ScreenPoint at = LastClick();
        key = keys::Click(at.row, at.column);
        // With item 8 at the top in row 3, a click in row 5 gives item 10. The test against count
        // rules out the blank rows after the last item.
        const int item = first_shown + (at.row - area.top);
        if (at.row >= area.top && at.row < area.top + rows && at.column >= area.left && at.column <= area.right &&
            item <= count) {
          choice = item;
          command = kPickSelect;
        }
        continue;
      }
      switch (scan) {
        case keys::kUp: case keys::kWheelUp: choice = std::max(1, choice - 1); break;
        case keys::kDown: case keys::kWheelDown: choice = std::min(count, choice + 1); break;
        case keys::kHome: choice = 1; break;
        case keys::kEnd: choice = count; break;
        // Paging moves the bar by a full window height and stops at the ends of the list;
        // KeepVisible then scrolls to follow.
        case keys::kPgUp: choice = std::max(1, choice - rows); break;
        case keys::kPgDn: choice = std::min(count, choice + rows); break;
        default:
          if (end_on_other) command = kPickOtherKey;
          break;
      }
      KeepVisible(choice, rows, count, first_shown);
      continue;
    }
    if (code == keys::kEsc) {
      command = kPickEscape;
    } else if (code == keys::kEnter && count > 0) {
      command = kPickSelect;
    } else if (code >= ' ' && count > 0 && settings.letter_selection == LetterSelection::kPickAtOnce) {
      // The search starts at the highlighted item and wraps round: from choice 4 of 5 it tries 4,
      // 5, 1, 2, 3. Both sides are upper-cased, so case does not matter. The first match ends the
      // pick without Enter.
      Byte wanted = UpperCaseCp437(code);
      for (int step = 0; step < count; ++step) {
        int item = (choice - 1 + step) % count + 1;
        if (UpperCaseCp437(FirstNonBlank(item_text(item))) == wanted) {
          choice = item;
          KeepVisible(choice, rows, count, first_shown);
          command = kPickSelect;
          break;
        }
      }
      if (command == kPickNoWindow && end_on_other) command = kPickOtherKey;
    } else if (end_on_other) {
      command = kPickOtherKey;
    }
  }
  // Draws the final state, because the loop ends before it can show a choice made by a click or a
  // letter.
  DrawPickRows(area, item_text, count, colours, settings, choice, first_shown, !remove_bar);
  FocusOnItem(area, count > 0 ? choice : first_shown, first_shown);
  return PickEnd{command, key};
}

// The description is a copy, so the changes to its size, flags and colours do not reach the
// caller.
PickEnd Kit::PickInWindow(const ItemText& item_text, int count, WindowDescription window,
                          const PickColours& colours, const PickSettings& settings, int& choice) {
  if (count <= 0) return PickEnd{};
  // Shrinks a window that is taller than the list but never enlarges it. A framed window with top
  // 5 and 4 items needs bottom 10: the frame takes rows 5 and 10, the items 6 to 9.
  const int needed_bottom = window.top + count - 1 + (window.frame ? 2 : 0);
  window.bottom = std::min(window.bottom, needed_bottom);
  window.clear = true;
  window.save = true;
  window.window_attr = colours.normal;
  window.frame_attr = colours.frame;
  window.header_attr = colours.header;
  ShownWindow shown = OpenShown(window);
  if (!shown) return PickEnd{};
  if (choice < 1 || choice > count) choice = 1;
  int first_shown = 1;
  // The pick finishes before shown is destroyed, so the window stays up throughout and is closed
  // on the return.
  return PickFromList(shown.get(), item_text, count, colours, settings, true, choice, first_shown);
}

}  // namespace vek
