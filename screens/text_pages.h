#pragma once
// The text page viewer: the last loaded section, page by page, in a framed window,
// paged with PgUp and PgDn until Enter or Esc.

#include "catalogue/tables.h"
#include "screens/ui.h"

namespace vek {

enum class PageState { kSingle, kFirst, kMiddle, kLast };

// The hint line of a page state, cut to 255 characters.
Text PageHint(const MessageTable& messages, PageState state);

// Shows lines 1 to SectionLineCount of the text in the window left, top, right,
// bottom with the title as header. False on Esc, or when the window cannot be made
// or shown, or is too small for one line of one character (then nothing is shown).
bool ShowTextPages(Ui& ui, const SectionText& text, const Text& title, int left, int top, int right, int bottom);

}  // namespace vek
