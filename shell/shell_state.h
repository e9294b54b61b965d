#pragma once
// The shell's own state, one instance, carried from start-up through the menu to
// shutdown. DialogHint lives in Ui (screens/ui.h), where every dialog reads it.

#include <vector>

#include "platform/kit/types.h"

namespace vek {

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
  std::vector<Text> EndCauses;
};

}  // namespace vek
