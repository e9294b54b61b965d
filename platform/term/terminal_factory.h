#pragma once
// Takes over the user's terminal with the back end its description calls for: the
// direct one (the screen writer and the tty key reader) where the terminal speaks
// the common ANSI sequences in UTF-8, curses on all others. VEKSHELL_TERMINAL=direct
// or curses forces one. Only this folder includes curses; callers see RealTerminal.

#include <memory>
#include <string>

#include "platform/term/real_terminal.h"

namespace vek {

// On failure (no terminal, TERM unset or unknown, a back end that cannot be had)
// returns nullptr with the reason in error (a phrase for after the program's name)
// and leaves the terminal untouched.
std::unique_ptr<RealTerminal> StartTerminal(std::string& error);

// The columns of the terminal on standard output, for lines said after it was given
// back; 80 when it cannot tell.
int TerminalWidth();

}  // namespace vek
