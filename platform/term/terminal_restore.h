#pragma once
// Gives the terminal back when the shell ends abnormally: an exit action of the
// process-wide signals (platform/host), run after whatever the shell started has
// ended. Also the terminal's own signals: a stop at the shell's screens and the
// keyboard's signals during a run. Everything a signal handler touches is set up
// beforehand, so the handlers only take the foreground, write bytes and set the tty
// modes.

#include <cstddef>
#include <string>

#include <termios.h>

namespace vek::terminal_restore {

// Records the signal dispositions as they are before curses installs its own.
void Prepare();
// From now on an abnormal end, also while a program holds the terminal, takes the
// terminal's foreground back for the shell's group (when it had it now), writes
// sequence (alternate screen left, reports off, attributes off, cursor on, keypad
// off) and sets the tty back to modes.
void Arm(const termios& modes, const std::string& sequence);
// While the terminal is handed over a stop is the program's: the shell's own stop
// handling leaves the terminal alone.
void SetSuspended(bool suspended);
// True once after the shell was stopped (Ctrl-Z) at its own screens and has been
// continued: the terminal was given back meanwhile and must be taken and redrawn.
bool TakeContinued();
// SIGINT and SIGQUIT from the keyboard belong to the child program while it runs:
// the shell catches them and does nothing, and a caught signal is reset to its
// default in the child by exec, unlike an ignored one. Sent by a process, they end
// the shell as they would without a child.
void SwallowKeyboardSignals();
void RestoreKeyboardSignals();
// Clears O_NONBLOCK on standard input and output: a program may leave it set, and
// the shell's reads and writes count on blocking (safe inside a signal handler).
void MakeBlocking() noexcept;
// Puts back the file status flags standard input and output had when armed.
void RestoreFileFlags() noexcept;
// Takes the foreground, writes the sequence and sets the modes now (safe inside a
// signal handler).
void RestoreNow() noexcept;
// The normal end has restored the terminal: the dispositions of Prepare return.
void Disarm();

}  // namespace vek::terminal_restore
