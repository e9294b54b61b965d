#pragma once
// Starting a program and waiting for it, telling "could not start" apart from
// whatever the program itself did.

#include <string>
#include <vector>

namespace vek {

struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is the program
  bool search_path = false;       // look argv[0] up in PATH when it holds no "/"
  bool shell_on_noexec = false;   // an executable that is no binary and has no "#!" goes to /bin/sh
  bool discard_output = false;    // standard output and error go to /dev/null
  bool default_pipe_signal = false;  // SIGPIPE ends the program even if the shell was started ignoring it
};

// 0 when the program was started, whatever its exit status or the signal that
// ended it; otherwise the errno value of the failed start (never 0).
//
// The program runs in a process group of its own, which is the terminal's
// foreground group for the run when the shell's group had the terminal: keys such
// as Ctrl-C, Ctrl-\ and Ctrl-Z reach the program alone. When Ctrl-Z stops it, the
// shell stops too (so the user's login shell sees the job stopped) and on `fg`
// gives the program back its terminal modes and the foreground before it goes on.
// Until it has been waited for, a signal that ends the shell ends the group too.
// Once it has ended, its group and whatever else it left below the shell in the
// shell's session are ended (EndStarted). SIGINT and SIGQUIT are ignored by the
// caller while it waits, as system() does, unless the caller catches them itself.
int SpawnAndWait(const SpawnRequest& request);

// Starts the program in a process group of its own that never has the terminal
// (keys typed at the shell never reach it), with input_fd as its standard input,
// and goes on without waiting; pid is the started program's. Until EndStarted, a
// signal that ends the shell ends the group too. The result is as SpawnAndWait's;
// a program that could not be started is already waited for.
int StartInBackground(const SpawnRequest& request, int input_fd, int& pid);

// Ends the group of a started program, everything it left running with it, and
// waits for the program; then whatever it left elsewhere below the shell in the
// shell's session (started_processes::EndLeftovers). The caller may have waited
// for the program already.
void EndStarted(int pid);

}  // namespace vek
