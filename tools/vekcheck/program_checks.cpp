// The program list: its count against the programs given, and the files and paths
// each listed program needs.

#include <algorithm>
#include <cctype>

#include "catalogue/record_fields.h"
#include "launch/path_shortening.h"
#include "screens/message_uses.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "tools/vekcheck/check_context.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

// These digits are what FieldLine takes to find a field's line. Working them out from the members
// at compile time keeps them in step with the record layout.
constexpr int kNameDigit = ProgramFieldDigit(&ProgramEntry::Name);
constexpr int kStartFileDigit = ProgramFieldDigit(&ProgramEntry::StartFile);
constexpr int kDocumentFileDigit = ProgramFieldDigit(&ProgramEntry::DocumentFile);
constexpr int kDefaultPathDigit = ProgramFieldDigit(&ProgramEntry::DefaultPath);

// The separator goes before each number but the first, so {3, 5} gives "3, 5" and an empty list
// gives an empty text.
std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

class ProgramChecker {
 public:
  ProgramChecker(CheckContext& context, SetUnderCheck& set)
      : context_(context), set_(set), file_(set.ProgramFile()) {}

  void Run() {
    CheckCount();
    for (int k = 1; k <= set_.programs.UsableProgramCount(); ++k) {
      // A record that is not given is already reported by CheckCount. Without this test its empty
      // fields would bring a second finding, that it names no DocumentFile.
      if (set_.program_lines.RecordGiven(k)) CheckProgram(k);
    }
  }

 private:
  // The line of the field, or of the program's name when the field is not given.
  std::int64_t Line(int k, int digit) const {
    // FieldLine gives 0 for a field without a line. If the name has none either, the finding stays
    // at 0 and is printed for the file as a whole.
    const std::int64_t line = set_.program_lines.FieldLine(k, digit);
    return line != 0 ? line : set_.program_lines.FieldLine(k, kNameDigit);
  }

  // All problems of this class go out as warnings, so none of them alone makes the exit status
  // kExitRefused.
  void Warn(std::int64_t line, std::string problem, std::string consequence) {
    context_.report.Warning(file_, line, std::move(problem), std::move(consequence));
  }

  void CheckCount() {
    const ProgramList& programs = set_.programs;
    const std::int64_t line = set_.program_lines.KeyLine(1);
    const std::string count = std::to_string(programs.ProgramCount);
    // Comparisons go by the usable count, while the texts quote ProgramCount, so the reader sees
    // the number that was read even when it is not the one used.
    const int usable = programs.UsableProgramCount();
    // A line of 0 means the count's key is absent, which is worded differently from a count that
    // is there but gives no usable program. There is no return here: with a usable count of 0,
    // records that are given are still reported below as extra.
    if (usable == 0) {
      Warn(line, line == 0 ? "no program count (key 001)" : "the program count is " + count,
           "the main menu lists no program");
    }
    std::vector<int> missing;
    std::vector<int> extra;
    // Goes on past the usable count to find records the menu leaves out. With a usable count of 3
    // and records 1, 2 and 5 given, `missing` becomes {3} and `extra` becomes {5}.
    for (int k = 1; k <= kMaxPrograms; ++k) {
      const bool given = set_.program_lines.RecordGiven(k);
      if (k <= usable && !given) missing.push_back(k);
      if (k > usable && given) extra.push_back(k);
    }
    if (!missing.empty()) {
      Warn(line, "the program count is " + count + " but program " + NumberList(missing) +
                     " is not given",
           "the main menu shows an empty line for it");
    }
    if (!extra.empty()) {
      Warn(line, "program " + NumberList(extra) + " is given but the program count is " + count,
           "the main menu does not list it");
    }
  }

  // This asks only whether an entry of that name is there, whatever its attributes. Whether it is
  // a regular file is the separate IsPlainFile question, which callers put second so that the two
  // cases get different texts.
  bool Present(const Text& name) { return context_.dos.FindFirst(name, kAttrAny) == kDosOk; }

  void CheckProgram(int k) {
    const ProgramEntry& entry = set_.programs.Program(k);
    const std::string program = "program " + std::to_string(k);
    // A program without a StartFile gets no finding for it, and its DefaultPath is not looked at
    // either. Its document is still checked.
    if (!entry.StartFile.empty()) {
      if (!Present(entry.StartFile)) {
        Warn(Line(k, kStartFileDigit),
             "start file " + Quoted(entry.StartFile) + " of " + program +
                 " is not in the catalogue folder",
             "its start is refused (messages 53 and 54)");
      } else if (!context_.dos.IsPlainFile(entry.StartFile)) {
        Warn(Line(k, kStartFileDigit),
             "start file " + Quoted(entry.StartFile) + " of " + program + " is not a regular file",
             "its start is refused (messages 53 and 54)");
      }
      // Runs whether or not the start file was found, so that one run reports a missing file and a
      // bad path together.
      CheckDefaultPath(k, entry, program);
    }
    // The empty name is ruled out before the folder is searched, and the tests form one chain, so
    // a document brings at most one finding. The last case has its own message numbers because the
    // shell answers it differently.
    if (entry.DocumentFile.empty()) {
      Warn(Line(k, kDocumentFileDigit), program + " names no DocumentFile",
           "printing shows messages 95 and 96");
    } else if (!Present(entry.DocumentFile)) {
      Warn(Line(k, kDocumentFileDigit),
           "document " + Quoted(entry.DocumentFile) + " of " + program +
               " is not in the catalogue folder",
           "printing shows messages 95 and 96");
    } else if (!context_.dos.IsPlainFile(entry.DocumentFile)) {
      Warn(Line(k, kDocumentFileDigit),
           "document " + Quoted(entry.DocumentFile) + " of " + program + " is not a regular file",
           "printing shows messages 97 and 96");
    }
  }

  void CheckDefaultPath(int k, const ProgramEntry& entry, const std::string& program) {
    const Text& path = entry.DefaultPath;
    const std::int64_t line = Line(k, kDefaultPathDigit);
    // The colon is tested first, so the letter test below reads path[0] only of a path that has
    // one. The cast there is needed because std::isalpha is undefined for negative values, which a
    // plain char above 127 can be.
    if (!HasDriveColon(path)) {
      Warn(line,
           "DefaultPath " + Quoted(path) + " of " + program +
               " does not begin with a drive letter and \":\"",
           "the target directory dialog refuses it unless the user corrects it (messages 70 "
           "and 71)");
    } else if (!std::isalpha(static_cast<unsigned char>(path[0]))) {
      // A small letter is a drive too: the shell reads it without regard to case.
      Warn(line,
           "DefaultPath " + Quoted(path) + " of " + program + " does not begin with a drive letter",
           "the shell takes it for no drive and refuses the start unless the user corrects it");
    }
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  std::string file_;
};

// The main menu's frame follows the widest program line and the widest of the hint
// line and messages 15 and 16; the actions window's heading puts message 22 and the
// program's name on one line.
class ScreenFitChecker {
 public:
  ScreenFitChecker(CheckContext& context, SetUnderCheck& set) : context_(context), set_(set) {}

  void Run() {
    CheckMainMenu();
    CheckActionsHeading();
    CheckWindowFits(context_, set_);
  }

 private:
  // Signed, because it goes into column sums with int constants and into std::max with other ints.
  int Length(int n) const { return static_cast<int>(set_.messages(n).size()); }

  // The right column the menu asks for with only one of its widths: the program
  // lines (name_width), the key hint, message 15 or message 16.
  int WantedRight(int name_width, const Text& hint, const Text& line15, const Text& line16) const {
    // A default-built ShellState supplies the menu's left and top, so the check starts from the
    // same position the state itself begins with.
    const ShellState layout;
    return ComputeMenuGeometry(layout.MenuLeft, layout.MenuTop, name_width, 0, hint, line15, line16)
        .WantedRight;
  }

  void CheckMainMenu() {
    const Text hint = BuildKeyHint(set_.messages);
    // Each width is measured with the others at zero or empty, so the four results can be compared
    // below to tell which one pushes the frame out.
    const int pick_right = WantedRight(set_.programs.NameColumnWidth, {}, {}, {});
    const int hint_right = WantedRight(0, hint, {}, {});
    const int line15_right = WantedRight(0, {}, set_.messages(kMenuTopLine), {});
    const int line16_right = WantedRight(0, {}, {}, set_.messages(kMenuSecondLine));
    const int right = std::max({pick_right, hint_right, line15_right, line16_right});
    if (right <= kMenuRightLimit) return;
    // The frame's border stands as far right of MenuRight as the limit is left of the edge.
    const int frame_right = right + kScreenColumns - kMenuRightLimit;

    const std::string problem =
        "the main menu would reach column " + std::to_string(frame_right) + ", past column 80";
    const std::string consequence = "the shell cuts it at the screen's edge";
    // Only the widest cause is reported, even if others pass the limit too; another may appear
    // once this one is shortened. On a tie the program lines come first, then the hint, message 15
    // and message 16.
    if (right == pick_right) {
      context_.report.Warning(set_.ProgramFile(), WidestProgramLine(),
                              problem + " (the widest Name and Detail)", consequence);
    } else {
      const int n = right == hint_right ? kHintMove : (right == line15_right ? kMenuTopLine : kMenuSecondLine);
      context_.report.Warning(set_.MessageFile(), set_.message_lines.KeyLine(n),
                              problem + " (message " + std::to_string(n) + ")", consequence);
    }
  }

  std::int64_t WidestProgramLine() const {
    std::size_t widest = 0;
    std::int64_t line = 0;
    for (int k = 1; k <= kMaxPrograms; ++k) {
      const ProgramEntry& entry = set_.programs.Program(k);
      const std::size_t width = entry.Name.size() + entry.Detail.size();
      // While no line has been found the next record replaces the last even if it is no wider.
      // After that only a strictly wider one does, so the first of several equally wide programs
      // is named.
      if (width > widest || line == 0) {
        widest = width;
        line = set_.program_lines.FieldLine(k, kNameDigit);
      }
    }
    return line;
  }

  // The heading is message 22, two blanks and the name, inside the window's inner
  // width of the longer of messages 84 and 85 plus 5.
  void CheckActionsHeading() {
    // A heading as long as the room still fits. If the longer instruction has 30 characters the
    // room is 35, and a message 22 of 20 characters with a Name of 12 gives 20 + 3 + 12 = 35,
    // which passes; a Name of 13 is reported.
    const int room = std::max(Length(kFirstInstruction), Length(kSecondInstruction)) + 5;
    for (int k = 1; k <= set_.programs.UsableProgramCount(); ++k) {
      const ProgramEntry& entry = set_.programs.Program(k);
      const int heading = Length(kProgramLabel) + 3 + static_cast<int>(entry.Name.size());
      if (heading <= room) continue;
      context_.report.Warning(
          set_.ProgramFile(), set_.program_lines.FieldLine(k, kNameDigit),
          "Name " + Quoted(entry.Name) + " with message 22 is " + std::to_string(heading) +
              " characters, wider than the actions window (" + std::to_string(room) + ")",
          "the shell cuts it at the window's edge");
    }
  }

  CheckContext& context_;
  SetUnderCheck& set_;
};

}  // namespace

void CheckPrograms(CheckContext& context, SetUnderCheck& set) { ProgramChecker(context, set).Run(); }

// Kept apart from CheckPrograms because these widths depend on the program list and the messages
// together, and findings may go to either file.
void CheckScreenFits(CheckContext& context, SetUnderCheck& set) {
  ScreenFitChecker(context, set).Run();
}

}  // namespace vek
