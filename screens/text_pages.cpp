#include "screens/text_pages.h"

#include <algorithm>

#include "screens/message_box.h"
#include "screens/text_fit.h"

namespace vek {

namespace {


// Which lines a page holds and which keys move from it.
struct Page {
  int first = 1;
  int last = 1;
  PageState state = PageState::kFirst;
};

struct Layout {
  int page_size;      // P: text lines per page
  int text_width;     // T: characters shown of each line
  int interior_rows;
  int interior_columns;
};

void DrawPage(Kit& kit, const ColourScheme& colours, const MessageTable& messages, const SectionText& text,
              const Layout& layout, const Page& page) {
  for (int row = 1; row <= layout.interior_rows; ++row) {
    kit.FillAt(layout.interior_columns, ' ', row, 1, colours.DialogText);
  }
  for (int k = page.first; k <= page.last; ++k) {
    kit.WriteAt(text.Line(k).substr(0, static_cast<std::size_t>(layout.text_width)), k - page.first + 2, 2,
                colours.DialogText);
  }
  // The hint stops at the frame; the interior's last column is as far as it may go.
  Text hint = PageHint(messages, page.state).substr(0, static_cast<std::size_t>(layout.interior_columns - 1));
  kit.WriteAt(hint, layout.page_size + 3, 2, colours.DialogHighlight);
}

bool PageUp(Page& page, int page_size) {
  if (page.first <= 1) return false;
  page.last = page.first - 1;
  page.first -= page_size;
  page.state = PageState::kMiddle;
  if (page.first <= 1) {
    page.first = 1;
    page.state = PageState::kFirst;
  }
  return true;
}

bool PageDown(Page& page, int page_size, int line_count) {
  if (page.last >= line_count) return false;
  page.first = page.last + 1;
  page.last += page_size;
  page.state = PageState::kMiddle;
  if (page.last >= line_count) {
    page.last = line_count;
    page.state = PageState::kLast;
  }
  return true;
}

// Reads keys until the viewer ends; the result is false for Esc.
bool Browse(Ui& ui, const SectionText& text, const Layout& layout, int line_count) {
  Page page{1, layout.page_size, PageState::kFirst};
  if (page.last >= line_count) {
    page.last = line_count;
    page.state = PageState::kSingle;
  }
  bool redraw = true;
  for (;;) {
    if (redraw) {
      redraw = false;
      DrawPage(ui.kit, ui.colours, ui.messages, text, layout, page);
      ui.kit.FocusAt(2, 2);  // the page's first line
    }
    // On a single page every key ends it, so the wheel is no key there.
    Byte key = page.state == PageState::kSingle ? WaitForKey(ui.kit) : WaitForPageKey(ui.kit);
    if (page.state == PageState::kSingle) return key != keys::kEsc;
    switch (key) {
      case keys::kEnter:
        return true;
      case keys::kEsc:
        return false;
      case keys::kPgUp:
        redraw = PageUp(page, layout.page_size);
        break;
      case keys::kPgDn:
        redraw = PageDown(page, layout.page_size, line_count);
        break;
      default:
        break;
    }
  }
}

}  // namespace

Text PageHint(const MessageTable& m, PageState state) {
  Text hint;
  switch (state) {
    case PageState::kSingle:
      hint = m(kKeyPrompt);
      break;
    case PageState::kFirst:
      hint = m(kHintKeys) + " " + m(kHintNext) + ", " + m(kHintEnd) + " " + m(kHintTail);
      break;
    case PageState::kMiddle:
      hint = m(kHintKeys) + " " + m(kHintPrevious) + ", " + m(kHintNext) + ", " + m(kHintEnd) + " " + m(kHintTail);
      break;
    case PageState::kLast:
      hint = m(kHintKeys) + " " + m(kHintPrevious) + ", " + m(kHintEnd) + " " + m(kHintTail);
      break;
  }
  return CutToTextLimit(hint);
}

bool ShowTextPages(Ui& ui, const SectionText& text, const Text& title, int left, int top, int right, int bottom) {
  Layout layout{bottom - top - 4, right - left - 3, bottom - top - 1, right - left - 1};
  // Below one line of one character there is no page to show.
  if (layout.page_size < 1 || layout.text_width < 1) return false;
  const ColourScheme& c = ui.colours;
  const ShownWindow window = ui.kit.OpenShown(c.DialogWindow(left, top, right, bottom, title));
  if (!window) return false;
  int line_count = std::clamp<int>(text.SectionLineCount, 0, kSectionLines);
  return Browse(ui, text, layout, line_count);
}

}  // namespace vek
