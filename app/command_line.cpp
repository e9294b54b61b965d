/*
 * Turns the program's arguments into a CommandLine and acts on it before the terminal is taken.
 * Parsing only records what it finds and touches nothing outside the struct; HandleCommandLine
 * then prints an answer or changes folders, in the order given. A returned status means the
 * program ends with it, while an empty result means the shell goes on. Whether animations run is
 * decided separately, from the parsed line and an environment value the caller passes in.
 */
#include "app/command_line.h"

#include <cstdio>

#include "platform/base/diagnostic.h"
#include "platform/dos/host_paths.h"
#include "version.h"

namespace vek {

namespace {

// Also printed alone after a refusal, where the full help would push the reason out of sight.
const char kUsage[] = "Usage: vekshell [-C DIR] [--no-motion] [--help | --version]\n";

const char kHelp[] =
    "A menu shell for a collection of programs on an 80 x 25 screen (80 x 24 works\n"
    "too), built from GLOBAL.VEK and the files it names in the current directory.\n"
    "\n"
    "  -C DIR, --directory DIR  start in DIR instead of the current directory\n"
    "  --no-motion              no animations: each screen is drawn at once\n"
    "  -h, --help               this text\n"
    "  --version                the version\n"
    "\n"
    "Environment:\n"
    "  VEKSHELL_DRIVES    DOS drives as folders, e.g. C=/home/ann/dos;D=/media/cdrom\n"
    "  VEKSHELL_PORTS     printer and serial ports, e.g. LPT1=/dev/usb/lp0;LPT2=|lp\n"
    "  VEKSHELL_MOUSE     0 leaves the mouse to the terminal (text selection)\n"
    "  VEKSHELL_TERMINAL  direct or curses: the back end (else chosen by TERM)\n"
    "  VEKSHELL_MOTION    off: as --no-motion\n"
    "  COMSPEC            the command interpreter that starts programs\n"
    "  VEKSHELL_DOSBOX    DOSBox for .COM, .EXE and .BAT without COMSPEC (dosbox)\n"
    "  TMPDIR             where the private folder of a DOSBox run is made (/tmp)\n"
    "  NO_COLOR           set and not empty: the monochrome screen, no colours\n"
    "  ESCDELAY           milliseconds to wait for the rest of a key after Esc\n"
    "  LANG, LC_ALL       a UTF-8 locale shows line drawing and accented letters\n"
    "\n"
    "The keys, the catalogue formats and every message: vekshell(1), read with\n"
    "man vekshell where installed, or man ./man/vekshell.1 in the source tree.\n";

// Must stay an array: the parser takes the prefix length from its sizeof.
constexpr char kDirectoryEquals[] = "--directory=";

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Keeps the first refusal and drops later ones. An empty string means nothing was refused, so the
// text passed in must not be empty.
void Refuse(CommandLine& line, std::string refusal) {
  if (line.refusal.empty()) line.refusal = std::move(refusal);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" even "-C" lands here and is refused, since the shell takes no plain arguments. A
    // lone "-" does not: it ends up as an unknown option.
    if (options_ended || argument.empty() || argument[0] != '-') {
      Refuse(line, "unexpected argument " + Quote(argument) + " (a folder to start in is given with -C)");
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      // The first of --help and --version wins, because the answer is set only while it is still
      // kRun.
      if (line.answer == CommandLine::Answer::kRun) line.answer = CommandLine::Answer::kHelp;
    } else if (argument == "--version") {
      if (line.answer == CommandLine::Answer::kRun) line.answer = CommandLine::Answer::kVersion;
    } else if (argument == "--no-motion") {
      line.no_motion = true;
    } else if (argument == "-C" || argument == "--directory") {
      if (i + 1 == arguments.size()) {
        Refuse(line, "the option " + argument + " needs a folder");
      } else {
        // Takes the next argument whatever it looks like and steps over it: "-C --help" names a
        // folder called "--help" and prints no help.
        line.folders.push_back(arguments[++i]);
      }
    } else if (argument.rfind(kDirectoryEquals, 0) == 0) {
      // sizeof counts the closing null, so 13 - 1 = 12 characters are cut: "--directory=/dos"
      // gives "/dos".
      line.folders.push_back(argument.substr(sizeof kDirectoryEquals - 1));
    } else {
      Refuse(line, "unknown option " + Quote(argument));
    }
  }
  // Decided only after the loop, so "foo --help" still answers with the help although "foo" was
  // recorded as a refusal.
  if (line.answer == CommandLine::Answer::kRun && !line.refusal.empty()) line.answer = CommandLine::Answer::kRefused;
  return line;
}

bool MotionWanted(const CommandLine& line, const char* motion_variable) {
  if (line.no_motion) return false;
  if (motion_variable == nullptr) return true;
  const std::string value = motion_variable;
  // The match is exact: "OFF" or an empty value leaves motion on.
  return value != "off" && value != "0";
}

std::optional<int> HandleCommandLine(int argc, char** argv, CommandLine& line) {
  line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.answer) {
    case CommandLine::Answer::kHelp:
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    case CommandLine::Answer::kVersion:
      std::printf("vekshell %s\n", kVersion);
      return 0;
    case CommandLine::Answer::kRefused:
      std::fputs(DiagnosticLine(line.refusal).c_str(), stderr);
      std::fputs(kUsage, stderr);
      return kExitUsage;
    case CommandLine::Answer::kRun:
      break;
  }
  // Reached only for kRun, so --help works even beside a folder that does not exist. The first
  // failure ends the loop, with the earlier changes left in place.
  for (const std::string& folder : line.folders) {
    if (const std::optional<std::string> reason = ChangeFolder(folder)) {
      std::fputs(DiagnosticLine("cannot change to the folder " + Quote(folder) + ": " + *reason).c_str(), stderr);
      return kExitUsage;
    }
  }
  return std::nullopt;
}

}  // namespace vek
