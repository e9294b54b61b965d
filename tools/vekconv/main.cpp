// vekconv: converts catalogue files between UTF-8 for editing and CP437 with CR LF
// for the shell.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/checked_output.h"
#include "platform/base/diagnostic.h"
#include "platform/dos/file_blocks.h"
#include "platform/dos/file_replacement.h"
#include "platform/text/dos_conversion.h"
#include "platform/text/reader_text.h"
#include "platform/text/text_shape.h"
#include "version.h"

namespace {

// Usage errors end the run before a file is opened. Of the others, lost output outranks a refusal:
// main tests it first, so a run with both returns 3.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutputLost = 3;

// "-o -": the conversion goes to standard output.
constexpr std::string_view kStandardOutput = "-";

// A name or an argument as given, its control bytes shown, never obeyed by the
// terminal the message lands on.
std::string Shown(std::string_view outside) { return vek::EscapeControls(outside); }

// Standard output, every write checked; the first failure is kept.
vek::CheckedOutput g_out(stdout);

const char kHelp[] =
    "Usage: vekconv --to-dos [--translit] [--check] [--force] [-o OUT] FILE...\n"
    "       vekconv --to-utf8 [--check] [--force] [-o OUT] FILE...\n"
    "\n"
    "Converts vekshell catalogue files in place.\n"
    "  --to-dos    UTF-8 text with any line ends to CP437 with CR LF, what the shell\n"
    "              reads; a UTF-8 byte-order mark is dropped\n"
    "  --to-utf8   CP437 with CR LF to UTF-8 with LF, for editing; control codes\n"
    "              become the glyphs the shell shows for them\n"
    "  --translit  write a character CP437 lacks in its nearest form (an em dash\n"
    "              as -, the euro sign as EUR) and report each one, instead of\n"
    "              refusing the file\n"
    "  --check     only say what would change; no file is written\n"
    "  --force     also replace a file with other names (hard links), which keep\n"
    "              the old text\n"
    "  -o OUT      write the one FILE's conversion to OUT (\"-o -\": to standard\n"
    "              output, only when the whole conversion succeeds)\n"
    "  --help, --version\n"
    "\n"
    "A file is replaced only whole, only when its conversion succeeded and only when\n"
    "it is a regular file you may write; its mode, owner and group are kept. A Ctrl-Z\n"
    "and everything after it are kept as they are. A file already in the wanted form\n"
    "is refused. A character CP437 lacks is reported as\n"
    "  FILE:LINE:COLUMN: character U+XXXX has no CP437 form\n"
    "and the file is left untouched.\n"
    "\n"
    "Exit status: 0 every file converted, 1 a file was refused or left untouched,\n"
    "2 bad usage, 3 standard output could not be written.\n";

// Filled by ParseArguments and read-only afterwards. The two directions are separate flags so that
// giving both, or neither, can still be told apart from giving one.
struct Options {
  bool to_dos = false;
  bool to_utf8 = false;
  bool translit = false;
  bool check = false;
  bool force = false;
  // Empty means each file is its own target and is replaced in place.
  std::string out;
  std::vector<std::string> files;
};

// The problem may quote an argument from the command line, so it goes through Shown before it
// reaches the terminal.
int Usage(const std::string& problem) {
  std::cerr << "vekconv: " << Shown(problem) << "\n"
            << "usage: vekconv --to-dos|--to-utf8 [--translit] [--check] [--force] [-o OUT] FILE...  "
               "(vekconv --help explains)\n";
  return kExitUsage;
}

// Empty when the arguments make sense, otherwise the problem.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty test must come before arg[0] is looked at. A lone "-" counts as a file name here,
    // and after "--" so does everything else, even "--check".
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
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "-o") {
      // The next argument is taken whatever it looks like, so "-o --check" names an output called
      // "--check". The ++i keeps the loop from reading it again as an option or a file.
      if (i + 1 == args.size()) return "-o needs a file name";
      options.out = args[++i];
    } else {
      return "unknown option " + arg;
    }
  }
  // Equal flags mean both directions or none were given. Direction relies on this check, since it
  // looks at to_dos alone.
  if (options.to_dos == options.to_utf8) return "give one of --to-dos and --to-utf8";
  if (options.translit && !options.to_dos) return "--translit goes with --to-dos";
  if (options.files.empty()) return "no file given";
  // Several files would all be written to the same target.
  if (!options.out.empty() && options.files.size() > 1) return "-o OUT takes one FILE";
  return "";
}

std::string Place(const std::string& file, const vek::TextPlace& place) {
  std::string text = Shown(file);
  for (const std::int64_t number : {place.line, place.column}) {
    if (number <= 0) break;
    text += ':';
    text += std::to_string(number);
  }
  return text;
}

// Says each character as the conversion meets it, and hands the bytes on to the
// replacement file (nowhere when only checking or on the way to standard output).
class ReportingSink : public vek::ConversionSink {
 public:
  ReportingSink(const Options& options, const std::string& file) : options_(options), file_(file) {}
  // The replacement stays owned by the caller. Until this is called the bytes are dropped, while
  // the characters are still reported.
  void WriteTo(vek::FileReplacement* out) { out_ = out; }
  void Write(std::string_view bytes) override {
    // After the first failure later blocks are skipped, but the conversion runs on and keeps
    // reporting characters. The second test of error_ covers a failed write that gave no reason,
    // so that an empty error() can be relied on to mean success.
    if (out_ != nullptr && error_.empty() && !out_->Write(bytes, error_) && error_.empty()) {
      error_ = "write failed";
    }
  }
  // Reports go to standard error, so they never mix with a conversion sent to standard output.
  void Transliterated(const vek::Transliteration& t) override {
    std::cerr << Place(file_, t.place) << ": character " << vek::CodePointName(t.code_point)
              << (options_.check ? " would be written as \"" : " written as \"") << t.written
              << "\"\n";
  }
  void Missing(const vek::MissingCharacter& m) override {
    std::cerr << Place(file_, m.place) << ": character " << vek::CodePointName(m.code_point)
              << " has no CP437 form\n";
  }
  // Why writing failed; empty when it did not.
  const std::string& error() const { return error_; }

 private:
  const Options& options_;
  // A reference, not a copy: the name must outlive the sink.
  const std::string& file_;
  vek::FileReplacement* out_ = nullptr;
  std::string error_;
};

// Returns false so that ConvertFile can report and fail in one statement.
bool CannotWrite(const std::string& target, const std::string& reason) {
  std::cerr << Shown(target) << ": cannot be written: " << reason << " (nothing was changed)\n";
  return false;
}

void SayOutputLost() {
  std::cerr << "vekconv: standard output cannot be written: " << g_out.Failure() << "\n";
}

// The conversion written to standard output, its reports said already.
class QuietOutputSink : public vek::ConversionSink {
 public:
  void Write(std::string_view bytes) override {
    if (error_.empty() && !g_out.Write(bytes)) error_ = g_out.Failure();
  }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

vek::ConversionDirection Direction(const Options& options) {
  return options.to_dos ? vek::ConversionDirection::kToDos : vek::ConversionDirection::kToUtf8;
}

// Converts one file; false when it was refused or left untouched. The file is read
// twice, block by block: once to know its form, once to convert it. For standard
// output, where nothing written can be taken back, it is converted once into
// nothing first, so that only a conversion that succeeds is written.
bool ConvertFile(const Options& options, const std::string& file) {
  std::string error;
  const std::unique_ptr<vek::FileBlocks> source = vek::FileBlocks::Open(file, error);
  vek::TextShapeScanner scanner;
  if (source == nullptr ||
      !source->ReadEach([&](std::string_view block) { scanner.Add(block); }, error)) {
    std::cerr << Shown(file) << ": " << error << "\n";
    return false;
  }
  const vek::TextShape shape = scanner.Finish();
  // With --check even "-o -" gets only the summary line, not the conversion.
  const bool to_standard_output = options.out == kStandardOutput && !options.check;
  ReportingSink sink(options, file);
  // The constructor may refuse from the shape alone, for example UTF-8 input to --to-utf8. Then no
  // replacement is begun and the second reading is skipped, but Finish still hands over the
  // reason.
  vek::BlockConversion conversion(Direction(options), options.translit, shape, sink);
  std::unique_ptr<vek::FileReplacement> out;
  const std::string target = options.out.empty() ? file : options.out;
  if (!conversion.refusal() && !options.check && !to_standard_output) {
    vek::ReplaceRefusal refusal;
    out = vek::FileReplacement::Begin(target, {file, options.force}, refusal);
    if (out == nullptr) {
      return CannotWrite(target, refusal.other_names
                                     ? refusal.reason + "; --force replaces it all the same"
                                     : refusal.reason);
    }
    sink.WriteTo(out.get());
  }
  if (!conversion.refusal() &&
      !source->ReadEach([&](std::string_view block) { conversion.Add(block); }, error)) {
    std::cerr << Shown(file) << ": " << error << "\n";
    return false;
  }
  // Must come before the sink's error is looked at and before Commit, because Finish still writes
  // bytes held back, such as a line end after a last CR. It also refuses a file that has become
  // shorter than the first reading found it.
  const vek::DosConversion result = conversion.Finish();
  if (result.refusal) {
    std::cerr << Place(file, result.refusal_place) << ": " << *result.refusal << "\n";
    return false;
  }
  // The sink has already named each missing character with its place, so one closing line is
  // enough. This can happen with --translit too, when a character has no nearest form.
  if (!result.Converted()) {
    std::cerr << Shown(file) << ": left unchanged"
              << (options.translit ? "" : "; --translit writes the nearest form where one exists")
              << "\n";
    return false;
  }
  if (options.check) {
    // For --to-dos, a file of one line "é" ending in LF counts 1 line end and 1 character.
    g_out.Write(Shown(file) + ": would become " +
                (options.to_dos ? "CP437 with CR LF" : "UTF-8 with LF") + " (" +
                std::to_string(result.line_ends_changed) + " line ends and " +
                std::to_string(result.characters_changed) + " characters change)\n");
    return true;
  }
  if (to_standard_output) {
    QuietOutputSink written;
    // A new conversion is needed because the first has used up its state: its body has ended and
    // its counts are made. The shape is still that of the first reading.
    vek::BlockConversion again(Direction(options), options.translit, shape, written);
    if (!source->ReadEach([&](std::string_view block) { again.Add(block); }, error)) {
      std::cerr << Shown(file) << ": " << error << "\n";
      return false;
    }
    // The file changed between the two readings: what went out is not its conversion.
    const vek::DosConversion second = again.Finish();
    if (second.refusal) {
      std::cerr << Place(file, second.refusal_place) << ": " << *second.refusal << "\n";
      return false;
    }
    // Finishing here cuts off no later output, as -o allows only one file.
    return written.error().empty() && g_out.Finish();
  }
  // Write errors surface only here, after the whole conversion, so a replacement that lost a block
  // is never committed.
  if (!sink.error().empty()) return CannotWrite(target, sink.error());
  if (!out->Commit(error)) return CannotWrite(target, error);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before the arguments are parsed, so help works beside options that would be
  // refused. The search stops at "--", after which "--help" is a file name.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      g_out.Write(arg == "--version" ? std::string("vekconv ") + vek::kVersion + "\n" : vek::ForTheReader(kHelp));
      if (g_out.Finish()) return kExitDone;
      SayOutputLost();
      return kExitOutputLost;
    }
  }
  Options options;
  const std::string problem = ParseArguments(args, options);
  if (!problem.empty()) return Usage(problem);

  bool all_done = true;
  // ConvertFile stands left of && so that it runs for every file. The other way round, the first
  // refusal would skip all files after it.
  for (const std::string& file : options.files) all_done = ConvertFile(options, file) && all_done;
  // A summary or conversion that did not get out is only certain to show once the output is
  // finished, so this comes before the exit status is chosen.
  if (!g_out.Finish()) {
    SayOutputLost();
    return kExitOutputLost;
  }
  return all_done ? kExitDone : kExitRefused;
}
