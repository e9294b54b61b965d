#pragma once
// The shell's own state, one instance, carried from start-up through the menu to
// shutdown. DialogHint lives in Ui (screens/ui.h), where every dialog reads it.

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace vek {

// One cause of a failed start, for standard error: UTF-8 (catalogue text converted,
// host names as they are), longest form first. A cause of one form is said whole,
// with where to run vekcheck; one with shorter forms is said in the longest that
// fits the terminal's width.
struct EndCause {
  std::vector<std::string> forms;
  bool operator==(const EndCause&) const = default;
};

struct ShellState {
  bool StartupOk = true;
  Text MenuHint;  // header of the menu frame; one of the widths that size it
  bool TitleWindowOpen = false;

  // Anchor of the main menu: the top-left corner of the menu pick window.
  int MenuLeft = 6;
  int MenuTop = 12;
  bool QuitRequested = false;
  // Kept between picks so the bar stays on the program last used.
  int MenuChoice = 1;
  int MenuFirst = 1;

  // Kept between actions and programs.
  Byte TargetDrive = 0;
  Text TargetDirectory;
  Byte PortChoice = 1;

  // Why a catalogue file ended the start ("FILE:LINE: what is wrong"), one line
  // each, for standard error once the terminal is given back; empty otherwise.
  std::vector<EndCause> EndCauses;
};

}  // namespace vek
