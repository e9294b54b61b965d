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

Text FitToWidth(Text text, int width) {
  if (width <= 0) return Text();
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

Byte FirstNonBlank(const Text& text) {
  for (char c : text) {
    if (c != ' ') return static_cast<Byte>(c);
  }
  return 0;
}

// Keeps the highlighted item inside the rows the window shows.
void KeepVisible(int choice, int rows, int count, int& first_shown) {
  if (rows < 1) rows = 1;
  if (first_shown < 1) first_shown = 1;
  if (choice < first_shown) first_shown = choice;
  if (choice >= first_shown + rows) first_shown = choice - rows + 1;
  int last_first = std::max(1, count - rows + 1);
  if (first_shown > last_first) first_shown = last_first;
}

}  // namespace

Kit::Interior Kit::AreaOf(const Window* window) const {
  if (window == nullptr) return current_;
  return Interior{window->InteriorLeft(), window->InteriorTop(), window->InteriorRight(), window->InteriorBottom()};
}

void Kit::DrawPickRows(const Interior& area, const ItemText& item_text, int count, const PickColours& colours,
                       int choice, int first_shown, bool bar) {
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
  if (pick.more_items_marker && width > 0) {
    if (first_shown > 1) Put(area.top, area.right, kMoreAbove, colours.normal);
    if (first_shown + rows - 1 < count) Put(area.bottom, area.right, kMoreBelow, colours.normal);
  }
}

// The highlighted item's first character; the top row of an empty list.
void Kit::FocusOnItem(const Interior& area, int choice, int first_shown) {
  cursor_.row = area.top + std::max(0, choice - first_shown);
  cursor_.column = area.left;
}

void Kit::FillPickList(Window* window, const ItemText& item_text, int count, const PickColours& colours, int choice,
                       int first_shown) {
  Interior area = AreaOf(window);
  if (count > 0) {
    if (choice < 1 || choice > count) choice = 1;
    KeepVisible(choice, area.bottom - area.top + 1, count, first_shown);
  }
  DrawPickRows(area, item_text, count, colours, choice, std::max(1, first_shown), true);
}

int Kit::PickFromList(Window* window, const ItemText& item_text, int count, const PickColours& colours,
                      bool remove_bar, int& choice, int& first_shown) {
  ResumeIfSuspended();
  Interior area = AreaOf(window);
  int rows = std::max(1, area.bottom - area.top + 1);
  if (count > 0) {
    if (choice < 1 || choice > count) choice = 1;
    KeepVisible(choice, rows, count, first_shown);
  } else {
    first_shown = 1;
  }
  int command = 0;
  while (command == 0) {
    DrawPickRows(area, item_text, count, colours, choice, first_shown, true);
    FocusOnItem(area, count > 0 ? choice : first_shown, first_shown);
    Byte code = ReadKey();
    if (code == 0) {
      Byte scan = ReadKey();
      if (scan == keys::kF1) {
        command = kPickHelp;
        continue;
      }
      if (count <= 0) continue;
      if (scan == keys::kMouseClick) {
        // A click on an item picks it, as Enter would; a click anywhere else does nothing.
        const ScreenPoint at = LastClick();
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
        case keys::kPgUp: choice = std::max(1, choice - rows); break;
        case keys::kPgDn: choice = std::min(count, choice + rows); break;
        default: break;
      }
      KeepVisible(choice, rows, count, first_shown);
      continue;
    }
    if (code == keys::kEsc) {
      command = kPickEscape;
    } else if (code == keys::kEnter) {
      if (count > 0) command = kPickSelect;
    } else if (code >= ' ' && count > 0 && pick.letter_selection == LetterSelection::kPickAtOnce) {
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
    }
  }
  DrawPickRows(area, item_text, count, colours, choice, first_shown, !remove_bar);
  FocusOnItem(area, count > 0 ? choice : first_shown, first_shown);
  pick_command_ = command;
  return command;
}

bool Kit::PickInWindow(const ItemText& item_text, int count, int left, int top, int right, int bottom, bool frame,
                       const PickColours& colours, const Text& header, int& choice) {
  if (count <= 0) return false;
  int needed_bottom = top + count - 1 + (frame ? 2 : 0);
  if (bottom > needed_bottom) bottom = needed_bottom;
  Window* window = nullptr;
  if (!OpenWindow(window, left, top, right, bottom, frame, true, true, colours.normal, colours.frame, colours.header,
                  header)) {
    return false;
  }
  if (!ShowWindow(window)) {
    FreeWindow(window);
    return false;
  }
  if (choice < 1 || choice > count) choice = 1;
  int first_shown = 1;
  PickFromList(window, item_text, count, colours, true, choice, first_shown);
  Window* hidden = HideTopWindow();
  FreeWindow(hidden);
  return true;
}

}  // namespace vek
