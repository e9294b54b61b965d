// The console output: text at the cursor in the current text attribute, inside the
// current window, scrolling it when the text reaches its bottom.
#include "platform/kit/kit.h"

namespace vek {

void Kit::SetTextColour(int colour) { text_attr_ = static_cast<Byte>((text_attr_ & 0xF0) | (colour & 0x0F)); }

void Kit::SetTextBackground(int colour) {
  text_attr_ = static_cast<Byte>((text_attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Kit::ClearWindow() {
  for (int row = current_.top; row <= current_.bottom; ++row) {
    for (int column = current_.left; column <= current_.right; ++column) Put(row, column, ' ', text_attr_);
  }
  cursor_.row = current_.top;
  cursor_.column = current_.left;
  console_lines_.clear();
  console_line_open_ = false;
}

// Moves the cursor to the start of the next row, scrolling at the bottom.
void Kit::ConsoleNewLine() {
  cursor_.column = current_.left;
  if (cursor_.row < current_.bottom) {
    ++cursor_.row;
    return;
  }
  // At the bottom the window's text moves up one row.
  for (int row = current_.top; row < current_.bottom; ++row) {
    for (int column = current_.left; column <= current_.right; ++column) grid_.Set(row, column, grid_.At(row + 1, column));
  }
  for (int column = current_.left; column <= current_.right; ++column) Put(current_.bottom, column, ' ', text_attr_);
}

void Kit::ConsolePut(Byte ch) {
  if (!console_line_open_) {
    console_lines_.emplace_back();
    console_line_open_ = true;
  }
  console_lines_.back().push_back(static_cast<char>(ch));
  // A long line wraps on the screen but stays one line for the terminal.
  if (cursor_.column > current_.right) ConsoleNewLine();
  Put(cursor_.row, cursor_.column, ch, text_attr_);
  ++cursor_.column;
}

void Kit::ConsoleWrite(const Text& text) {
  if (suspended_) terminal_.ConsoleWrite(text);
  for (char c : text) {
    Byte ch = static_cast<Byte>(c);
    if (ch == '\n') {
      if (!console_line_open_) console_lines_.emplace_back();
      console_line_open_ = false;
      ConsoleNewLine();
    } else if (ch == '\r') {
      cursor_.column = current_.left;
    } else {
      ConsolePut(ch);
    }
  }
}

void Kit::ConsoleWriteLine(const Text& text) { ConsoleWrite(text + "\n"); }

}  // namespace vek
