#pragma once
// The signals that end the whole process: on SIGINT, SIGTERM, SIGHUP and SIGQUIT
// (then exit status 0), on std::terminate, and before a crash signal is passed on,
// the exit actions run (exit_actions.h). Only while armed: before that, and after,
// a signal does what it did when the shell was started.

#include <cstddef>

namespace vek::process_signals {

// Records the signal dispositions as they are before anything (curses) installs
// its own.
void Prepare();
// Installs the handlers. A signal ignored by whoever started the shell stays ignored.
void Arm();
// The dispositions of Prepare return.
void Disarm();

// Writes all of data to fd, going on after interruptions (safe inside a signal
// handler).
void WriteAll(int fd, const char* data, std::size_t length) noexcept;

}  // namespace vek::process_signals
