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
};

// 0 when the program was started, whatever its exit status or the signal that
// ended it; otherwise the errno value of the failed start (never 0). SIGINT and
// SIGQUIT are ignored by the caller while it waits, as system() does, unless the
// caller catches them itself.
int SpawnAndWait(const SpawnRequest& request);

}  // namespace vek
