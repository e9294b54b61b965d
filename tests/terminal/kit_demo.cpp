// A small program over the kit and the curses back end, for the end-to-end tests of
// the back end itself. Modes (first argument):
//   frame  a framed window with a header; ends on the first key
//   bottom as frame, with a line of text on row 25 as well
//   keys   shows the PC codes of every key pressed until Esc
//   run    hands the terminal over as for a child program, reads a key from the
//          bare tty, takes the screen back, and ends on the next key
//   child  as run, but a real child program (/bin/sh) waits for a line of input
//   fail   throws out of main, as a fault would
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/host/steady_clock.h"
#include "platform/kit/kit.h"
#include "platform/term/terminal_factory.h"

namespace {

std::string Hex(vek::Byte value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// Stands in for the command interpreter: prints a line as a child would.
class EchoRunner : public vek::ProgramRunner {
 public:
  int Run(const vek::RunRequest& request, vek::RunScreen*) override {
    std::string line = "child ran: " + request.start_file + "\n";
    return write(1, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
  }
};

// Starts /bin/sh as a child that reads a line from the terminal, and waits for it.
class ShellRunner : public vek::ProgramRunner {
 public:
  int Run(const vek::RunRequest&, vek::RunScreen*) override {
    const char* argv[] = {"/bin/sh", "-c", "echo child waits; read line; echo \"child got $line\"", nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
  }
};

vek::Window* OpenDemoWindow(vek::Kit& kit) {
  vek::Window* window = nullptr;
  kit.OpenWindow(window, {.left = 10, .top = 5, .right = 50, .bottom = 12, .window_attr = 0x1F, .frame_attr = 0x1E,
                          .header_attr = 0x4F, .header = "Kit Demo"});
  kit.ShowWindow(window);
  return window;
}

void ShowKeys(vek::Kit& kit) {
  int line = 2;
  for (;;) {
    vek::Byte code = kit.ReadKey();
    vek::Byte scan = code == 0 ? kit.ReadKey() : 0;
    kit.WriteAt("Key " + Hex(code) + " " + Hex(scan) + "  ", line, 3, 0x1F);
    line = line >= 6 ? 2 : line + 1;
    kit.WriteAt("Last " + Hex(code) + " " + Hex(scan), 1, 25, 0x1E);
    if (code == 0x1B) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "frame";
  std::string error;
  auto terminal = vek::StartTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  vek::SteadyClock clock(terminal->PauseTime());
  vek::Kit kit(*terminal, clock);
  EchoRunner echo_runner;
  ShellRunner shell_runner;
  vek::ProgramRunner& runner = mode == "child" ? static_cast<vek::ProgramRunner&>(shell_runner) : echo_runner;

  vek::Window* window = OpenDemoWindow(kit);
  kit.WriteAt("Press a key", 2, 3, 0x1F);
  kit.WriteAt("\x84\x94\x81 \x18\x19\x1B\x7F \x01", 3, 3, 0x1A);
  // Writes clip at the screen, not the window: row 20 of the interior is row 25.
  if (mode == "bottom") kit.WriteAt("Text on row 25", 20, 2, 0x1F);
  if (mode == "keys") {
    ShowKeys(kit);
  } else if (mode == "fail") {
    vek::WaitForKey(kit);
    throw std::runtime_error("demo fault");
  } else {
    vek::WaitForKey(kit);
  }
  if (mode == "run" || mode == "child") {
    kit.ConsoleWriteLine("before the run \x84");
    runner.Run({"demo.bat", "", ""}, &kit.HandOverTerminal());
    kit.ConsoleWrite("press a key\n");
    vek::Byte code = kit.ReadKey();
    vek::Byte scan = code == 0 ? kit.ReadKey() : 0;
    kit.RaiseWindow(window);
    kit.WriteAt("Back, key " + Hex(code) + " " + Hex(scan), 4, 3, 0x1F);
    vek::WaitForKey(kit);
  }
  kit.HideTopWindow();
  kit.FreeWindow(window);
  terminal->Stop({"kit demo ended", "second line \x84"});
  return 0;
}
