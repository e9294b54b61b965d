#pragma once
// A program reached over mosh on the loopback address: mosh-server started for it
// alone, and the options that run mosh-client in a tmux pane against that server.
// A script around the program records its exit status and its tty modes before and
// after, as the tmux session does for a program in its pane.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/terminal/tmux_session.h"

namespace vek::testing {

class MoshLink {
 public:
  // Whether mosh-server and mosh-client are installed.
  static bool Available();

  // Starts the server for the program the options name (program, arguments, folder,
  // environment), its files kept in `work`; the options of the client, or nothing
  // with Error() saying why.
  std::optional<SessionOptions> Start(const SessionOptions& program, const std::filesystem::path& work);
  const std::string& Error() const { return error_; }

  MoshLink() = default;
  // Ends the server, should it outlive the session.
  ~MoshLink();
  MoshLink(const MoshLink&) = delete;
  MoshLink& operator=(const MoshLink&) = delete;

  // The program's exit status once it has ended.
  std::optional<int> ExitStatus() const;
  bool TerminalRestored() const;

 private:
  std::string Read(const char* name) const;

  std::filesystem::path work_;
  pid_t server_ = 0;
  std::string error_;
};

}  // namespace vek::testing
