/*
 * Runs a command line by the first way that fits: the interpreter named by COMSPEC, DOSBox for a
 * DOS start file, or the host itself. Only the host way translates the line to a host path first.
 */
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/dosbox/dosbox_run.h"
#include "platform/dosbox/dosbox_startup.h"
#include "platform/run/run.h"
#include "platform/host/spawn.h"
#include "platform/host/started_processes.h"

namespace vek {
namespace {

class InterpreterRunner : public CommandRunner {
 public:
  InterpreterRunner(Dos& dos, const DisplayProbe& display, Text catalogue_folder)
      : dos_(dos), display_(display), catalogue_folder_(std::move(catalogue_folder)) {}

  int Run(const Text& command_line) override {
    // Read at every run, as DOS does: the variable may change while the shell runs.
    const char* comspec = std::getenv("COMSPEC");
    // The command line stays one argument after "/C"; true lets a COMSPEC without a slash be found
    // through PATH.
    if (comspec != nullptr && *comspec != '\0') return SpawnAndWait({{comspec, "/C", command_line}, true});
    if (IsDosStartFile(command_line)) return RunInDosbox(dos_, display_, catalogue_folder_, command_line, RunScreenGiven());
    return SpawnAndWait(HostRequest(command_line));
  }

 private:
  SpawnRequest HostRequest(const Text& command_line) {
    const auto start_file = dos_.HostPath(command_line);
    // Without a host path argv stays empty, which SpawnAndWait answers with ENOENT before any
    // fork.
    if (!start_file) return SpawnRequest{};
    if (access(start_file->c_str(), X_OK) == 0) return SpawnRequest{{*start_file}, false, true};
    // Not executable, so sh reads it; as an argument of its own, a path with spaces is never
    // split.
    return SpawnRequest{{"/bin/sh", *start_file}, false, false};
  }

  Dos& dos_;
  const DisplayProbe& display_;
  const Text catalogue_folder_;
};

}  // namespace

std::unique_ptr<CommandRunner> MakeCommandRunner(Dos& dos, const DisplayProbe& display, const Text& catalogue_folder) {
  // Done before a runner exists, so it precedes the first child.
  started_processes::RegisterExitActions();
  return std::make_unique<InterpreterRunner>(dos, display, catalogue_folder);
}

}  // namespace vek
