// The one-line editor: insert and overwrite, cursor keys, a maximum length, and
// optional upper-casing and trimming.
#include <algorithm>

#include "platform/kit/kit.h"
#include "platform/kit/upper_case.h"

namespace vek {

namespace {

// Only the space character counts as blank, and spaces between words stay. Text of nothing but
// spaces comes back empty before npos can reach substr. For "  ab " first is 2 and last is 3, so
// two characters are kept.
Text Trimmed(const Text& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == Text::npos) return Text();
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// All editing happens in working, a copy cut to max_length. The caller's text is written only when
// the loop ends on Enter, so Esc leaves it untouched.
void Kit::EditLine(const EditOptions& edit, const Text& prompt, int row, int column, int max_length,
                   Byte prompt_attr, Byte text_attr, Byte control_attr, bool& escaped, Text& text) {
  ResumeIfSuspended();
  if (max_length < 0) max_length = 0;
  // The editor addresses the screen unless told to count inside the window.
  int screen_row = edit.window_relative ? current_.top + row - 1 : row;
  int prompt_column = edit.window_relative ? current_.left + column - 1 : column;
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    Put(screen_row, prompt_column + static_cast<int>(i), static_cast<Byte>(prompt[i]), prompt_attr);
  }
  int field = prompt_column + static_cast<int>(prompt.size());
  // With max_length 10 the cursor stops at 10 if it may stand beyond the end, which makes 11
  // cells, or else at 9, which makes 10. A max_length of 0 still leaves one cell for the cursor.
  int last_position = edit.cursor_beyond_end ? max_length : std::max(0, max_length - 1);
  int width = last_position + 1;

  Text working = text.substr(0, static_cast<std::size_t>(max_length));
  int position = std::min(static_cast<int>(working.size()), last_position);
  bool insert = true;
  bool first_key = true;
  CursorState saved_cursor = cursor_;
  escaped = false;

  // Paints the full width each time, so cells freed by a deletion turn blank.
  auto draw = [&] {
    for (int i = 0; i < width; ++i) {
      Byte ch = i < static_cast<int>(working.size()) ? static_cast<Byte>(working[static_cast<std::size_t>(i)]) : ' ';
      Put(screen_row, field + i, ch, ch < ' ' ? control_attr : text_attr);
    }
    cursor_.row = screen_row;
    cursor_.column = field + position;
    cursor_.visible = true;
  };

  // The clearing happens at most once, on the first key, so a paste replaces the old text as a
  // whole and its later characters add to it. A full line refuses inserts, but overwriting still
  // works.
  auto type = [&](Byte code) {
    if (first_key && edit.first_key_clears) {
      working.clear();
      position = 0;
    }
    first_key = false;
    char ch = static_cast<char>(edit.upper_case ? UpperCaseCp437(code) : code);
    int length = static_cast<int>(working.size());
    if (insert || position >= length) {
      if (length >= max_length) return;
      working.insert(static_cast<std::size_t>(position), 1, ch);
    } else {
      working[static_cast<std::size_t>(position)] = ch;
    }
    position = std::min(position + 1, last_position);
  };

  pastes_wanted_ = true;
  // The destructor ends the request and drops the pasted text on every way out, including an
  // exception thrown by ReadKey.
  struct PastesEnd {
    Kit& kit;
    ~PastesEnd() {
      kit.pastes_wanted_ = false;
      kit.paste_.clear();
    }
  } pastes_end{*this};
  for (;;) {
    draw();
    // An extended key takes two reads: a 0, then its scan code.
    Byte code = ReadKey();
    if (code == 0) {
      Byte scan = ReadKey();
      if (scan == keys::kPaste) {
        // Pasted text is typed; its line ends and other controls are left out.
        for (char ch : paste_) {
          const auto byte = static_cast<Byte>(ch);
          if (byte >= ' ' && byte != 0x7F) type(byte);
        }
        continue;
      }
      // Any extended key other than a paste keeps the old text from being cleared, even a key that
      // does nothing here.
      first_key = false;
      int length = static_cast<int>(working.size());
      switch (scan) {
        case keys::kLeft: position = std::max(0, position - 1); break;
        case keys::kRight: position = std::min({position + 1, length, last_position}); break;
        case keys::kHome: position = 0; break;
        case keys::kEnd: position = std::min(length, last_position); break;
        case keys::kDel:
          if (position < length) working.erase(static_cast<std::size_t>(position), 1);
          break;
        case keys::kIns: insert = !insert; break;
        default: break;
      }
      continue;
    }
    if (code == keys::kEnter) break;
    if (code == keys::kEsc) {
      escaped = true;
      break;
    }
    if (code == keys::kBackspace) {
      first_key = false;
      if (position > 0) {
        working.erase(static_cast<std::size_t>(position - 1), 1);
        --position;
      }
      continue;
    }
    type(code);
  }

  cursor_ = saved_cursor;
  if (!escaped) text = edit.trim ? Trimmed(working) : working;
}

}  // namespace vek
