/*
 * Opens a session on the terminal, then moves it into the direct or the curses back end, as the
 * environment variable and the terminal's description decide. A session that cannot be opened is
 * reported ahead of a bad variable.
 */
#include "platform/term/terminal_factory.h"

#include <cstdlib>
#include <cstring>

#include "platform/term/curses/curses_terminal.h"
#include "platform/term/direct/direct_terminal.h"
#include "platform/term/terminal_description.h"
#include "platform/term/terminal_session.h"

namespace vek {

namespace {

enum class BackEndChoice { kAutomatic, kDirect, kCurses, kUnknown };

// The match is exact: "Direct" counts as unknown, which StartTerminal refuses, while an empty
// value acts like an unset one.
BackEndChoice ChosenBackEnd() {
  const char* value = std::getenv("VEKSHELL_TERMINAL");
  if (value == nullptr || *value == '\0') return BackEndChoice::kAutomatic;
  if (std::strcmp(value, "direct") == 0) return BackEndChoice::kDirect;
  if (std::strcmp(value, "curses") == 0) return BackEndChoice::kCurses;
  return BackEndChoice::kUnknown;
}

}  // namespace

std::unique_ptr<RealTerminal> StartTerminal(std::string& error) {
  TerminalSession session;
  if (!session.Open(error)) return nullptr;
  const BackEndChoice choice = ChosenBackEnd();
  if (choice == BackEndChoice::kUnknown) {
    description::Release();
    error = "VEKSHELL_TERMINAL must be \"direct\" or \"curses\"";
    return nullptr;
  }
  // Automatic and direct both try this first. Without capabilities, as in a locale that is not
  // UTF-8, automatic falls through to curses and direct ends in the error below.
  if (choice != BackEndChoice::kCurses) {
    if (auto caps = description::DirectWriterCaps(description::ColoursWithoutCurses(), session.Utf8())) {
      return DirectTerminal::Start(std::move(session), *caps);
    }
  }
  if (choice == BackEndChoice::kDirect) {
    description::Release();
    error = "the terminal type \"" + session.Term() +
            "\" (TERM) cannot be written directly (VEKSHELL_TERMINAL=direct): it needs the common ANSI "
            "sequences and a UTF-8 locale";
    return nullptr;
  }
  return CursesTerminal::Start(std::move(session), error);
}

int TerminalWidth() {
  int height = 0;
  int width = 0;
  return TerminalSession::AskSize(height, width) ? width : 80;
}

}  // namespace vek
