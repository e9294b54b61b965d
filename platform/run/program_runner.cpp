#include <unistd.h>

#include <cstdlib>

#include "platform/dosbox/dosbox_run.h"
#include "platform/dosbox/dosbox_startup.h"
#include "platform/host/spawn.h"
#include "platform/host/started_processes.h"
#include "platform/run/run.h"

namespace vek {
namespace {

class InterpreterRunner : public ProgramRunner {
 public:
  InterpreterRunner(Dos& dos, const DisplayProbe& display) : dos_(dos), display_(display) {}

  int Run(const RunRequest& request, RunScreen* run_screen) override {
    // Read at every run, as DOS does: the variable may change while the shell runs.
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != '\0') return SpawnAndWait({{comspec, "/C", CommandLine(request)}, true});
    if (IsDosStartFile(request.start_file)) return RunInDosbox(dos_, display_, request, run_screen);
    return SpawnAndWait(HostRequest(request.start_file));
  }

 private:
  // What the interpreter is told to run: the start file by its DOS path, the target
  // being current already.
  static Text CommandLine(const RunRequest& request) { return request.start_file; }

  SpawnRequest HostRequest(const Text& dos_start_file) {
    const auto start_file = dos_.HostPath(dos_start_file);
    if (!start_file) return SpawnRequest{};
    if (access(start_file->c_str(), X_OK) == 0) return SpawnRequest{{*start_file}, false, true};
    return SpawnRequest{{"/bin/sh", *start_file}, false, false};
  }

  Dos& dos_;
  const DisplayProbe& display_;
};

}  // namespace

std::unique_ptr<ProgramRunner> MakeProgramRunner(Dos& dos, const DisplayProbe& display) {
  started_processes::RegisterExitActions();
  return std::make_unique<InterpreterRunner>(dos, display);
}

}  // namespace vek
