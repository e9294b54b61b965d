// vekconv: converts catalogue files between UTF-8 for editing and CP437 with CR LF
// for the shell.

#include <iostream>
#include <string>
#include <vector>

#include "platform/dos/whole_file.h"
#include "tools/vekconv/dos_conversion.h"
#include "tools/vekconv/text_shape.h"
#include "version.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char kHelp[] =
    "Usage: vekconv --to-dos [--translit] [--check] [-o OUT] FILE...\n"
    "       vekconv --to-utf8 [--check] [-o OUT] FILE...\n"
    "\n"
    "Converts vekshell catalogue files in place.\n"
    "  --to-dos    UTF-8 text with any line ends to CP437 with CR LF, what the shell\n"
    "              reads; a UTF-8 byte-order mark is dropped\n"
    "  --to-utf8   CP437 with CR LF to UTF-8 with LF, for editing; control codes\n"
    "              become the glyphs the shell shows for them\n"
    "  --translit  write a character CP437 lacks in its nearest form (\u2014 as -,\n"
    "              \u20ac as EUR) and report each one, instead of refusing the file\n"
    "  --check     only say what would change; no file is written\n"
    "  -o OUT      write the one FILE's conversion to OUT\n"
    "  --help, --version\n"
    "\n"
    "A file is replaced only whole and only when its conversion succeeded; its\n"
    "permissions are kept. A Ctrl-Z and everything after it are kept as they are.\n"
    "A file already in the wanted form is refused, never converted twice.\n"
    "A character CP437 lacks is reported as\n"
    "  FILE:LINE:COLUMN: character U+XXXX has no CP437 form\n"
    "and the file is left untouched.\n"
    "\n"
    "Exit status: 0 every file converted, 1 a file was refused or left untouched,\n"
    "2 bad usage.\n";

struct Options {
  bool to_dos = false;
  bool to_utf8 = false;
  bool translit = false;
  bool check = false;
  std::string out;
  std::vector<std::string> files;
};

int Usage(const std::string& problem) {
  std::cerr << "vekconv: " << problem << "\n"
            << "usage: vekconv --to-dos|--to-utf8 [--translit] [--check] [-o OUT] FILE...  "
               "(vekconv --help explains)\n";
  return kExitUsage;
}

// Empty when the arguments make sense, otherwise the problem.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (only_files || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.push_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--to-dos") {
      options.to_dos = true;
    } else if (arg == "--to-utf8") {
      options.to_utf8 = true;
    } else if (arg == "--translit") {
      options.translit = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "-o") {
      if (i + 1 == args.size()) return "-o needs a file name";
      options.out = args[++i];
    } else {
      return "unknown option " + arg;
    }
  }
  if (options.to_dos == options.to_utf8) return "give one of --to-dos and --to-utf8";
  if (options.translit && !options.to_dos) return "--translit goes with --to-dos";
  if (options.files.empty()) return "no file given";
  if (!options.out.empty() && options.files.size() > 1) return "-o OUT takes one FILE";
  return "";
}

std::string Place(const std::string& file, const vek::TextPlace& place) {
  std::string text = file;
  for (const std::int64_t number : {place.line, place.column}) {
    if (number <= 0) break;
    text += ':';
    text += std::to_string(number);
  }
  return text;
}

// Converts one file; false when it was refused or left untouched.
bool ConvertFile(const Options& options, const std::string& file) {
  std::string bytes;
  std::string error;
  if (!vek::ReadWholeFile(file, bytes, error)) {
    std::cerr << file << ": " << error << "\n";
    return false;
  }
  const vek::DosConversion conversion = options.to_dos
                                            ? vek::ConvertToDos(bytes, options.translit)
                                            : vek::ConvertToUtf8(bytes);
  if (conversion.refusal) {
    std::cerr << Place(file, conversion.refusal_place) << ": " << *conversion.refusal << "\n";
    return false;
  }
  for (const vek::Transliteration& t : conversion.transliterated) {
    std::cerr << Place(file, t.place) << ": character " << vek::CodePointName(t.code_point)
              << (options.check ? " would be written as \"" : " written as \"") << t.written
              << "\"\n";
  }
  for (const vek::MissingCharacter& m : conversion.missing) {
    std::cerr << Place(file, m.place) << ": character " << vek::CodePointName(m.code_point)
              << " has no CP437 form\n";
  }
  if (!conversion.Converted()) {
    std::cerr << file << ": left unchanged"
              << (options.translit ? "" : "; --translit writes the nearest form where one exists")
              << "\n";
    return false;
  }
  if (options.check) {
    std::cout << file << ": would become "
              << (options.to_dos ? "CP437 with CR LF" : "UTF-8 with LF") << " ("
              << conversion.line_ends_changed << " line ends and "
              << conversion.characters_changed << " characters change)\n";
    return true;
  }
  const std::string target = options.out.empty() ? file : options.out;
  if (!vek::ReplaceWholeFile(target, conversion.bytes, file, error)) {
    std::cerr << target << ": cannot be written: " << error << " (nothing was changed)\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return kExitDone;
    }
    if (arg == "--version") {
      std::cout << "vekconv " << vek::kVersion << "\n";
      return kExitDone;
    }
  }
  Options options;
  const std::string problem = ParseArguments(args, options);
  if (!problem.empty()) return Usage(problem);

  bool all_done = true;
  for (const std::string& file : options.files) all_done = ConvertFile(options, file) && all_done;
  return all_done ? kExitDone : kExitRefused;
}
