#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit/diagnostic.h"
#include "version.h"

namespace vek {

namespace {

const char kHelp[] =
    "Usage: vekshell [--help | --version]\n"
    "\n"
    "A text-mode menu shell for a collection of programs. It shows an 80 x 25 screen\n"
    "(80 x 24 works too) built from the catalogue in the current directory:\n"
    "GLOBAL.VEK and the message, program and section files it names. Other\n"
    "arguments are ignored.\n"
    "\n"
    "Environment:\n"
    "  VEKSHELL_DRIVES  DOS drives as folders, e.g. C=/home/ann/dos;D=/media/cdrom\n"
    "  VEKSHELL_PORTS   printer and serial ports, e.g. LPT1=/dev/usb/lp0;LPT2=|lp\n"
    "  VEKSHELL_MOUSE   0 leaves the mouse to the terminal (text selection)\n"
    "  COMSPEC          the command interpreter that starts programs\n"
    "  VEKSHELL_DOSBOX  DOSBox for .COM, .EXE and .BAT without COMSPEC (dosbox)\n"
    "  NO_COLOR         set and not empty: the monochrome screen, no colours\n"
    "  ESCDELAY         milliseconds to wait for the rest of a key after Esc\n"
    "\n"
    "The keys and the catalogue formats: man vekshell (vekshell(1)).\n";

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (Is(argv[i], "--help") || Is(argv[i], "-h")) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (Is(argv[i], "--version")) {
      std::printf("vekshell %s\n", kVersion);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string line = DiagnosticLine(std::string("ignoring the argument \"") + argv[i] +
                                            "\": the shell reads no command line (see --help)");
    std::fputs(line.c_str(), stderr);
  }
  return std::nullopt;
}

}  // namespace vek
