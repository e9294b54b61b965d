// The pages the shell asks for are in the section file, and fit their windows.

#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/line_reader.h"
#include "catalogue/section_text.h"
#include "tools/vekcheck/check_context.h"
#include "tools/vekcheck/finding_observer.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

constexpr int kStartFileDigit = 3;
constexpr int kSectionNameDigit = 4;
// Text columns of the introduction window and of the full-screen pages.
constexpr std::size_t kIntroWidth = 69;
constexpr std::size_t kPageWidth = 76;
// Lines per page of the introduction window, and room for its page-key hint.
constexpr int kIntroPageLines = 15;
constexpr std::size_t kIntroHintRoom = 70;

// One section some shell action will ask for. The file and line say where a missing section is
// reported: for a program's pages that is the program file, not the section file. The width also
// marks the introduction, since Check recognises it by kIntroWidth.
struct PageRequest {
  Text name;
  std::size_t width;
  std::string file;  // where the request comes from, as shown
  std::int64_t line;
  std::string when_missing;
};

// Element i holds file line i + 1, uncut. A file that cannot be opened gives no lines, so the
// lookups below then answer 0.
std::vector<Text> ReadLines(FileSource& files, const Text& file_name) {
  std::vector<Text> lines;
  std::unique_ptr<ByteStream> stream = files.OpenBytes(file_name);
  if (stream == nullptr) return lines;
  LineReader reader(*stream);
  while (reader.ReadLine()) lines.push_back(reader.Line());
  return lines;
}

// The first header line of the section; 0 when there is none.
std::int64_t HeaderLine(const std::vector<Text>& lines, const Text& header) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == header) return static_cast<std::int64_t>(i + 1);
  }
  return 0;
}

// The file line a collected section line came from: the first line after the
// section's first header whose first 80 characters are that line; 0 when none is.
std::int64_t SourceLine(const std::vector<Text>& lines, const Text& header, const Text& text) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != header) ++i;
  // The increment steps past the header itself. With no header found, i is already lines.size(),
  // so the loop does not run and the answer is 0.
  for (++i; i < lines.size(); ++i) {
    if (lines[i].substr(0, kSectionLineWidth) == text) return static_cast<std::int64_t>(i + 1);
  }
  return 0;
}

// Gathers the requests of one set, then tests each against the section file. The context and the
// set are held by reference and must outlive the checker.
class SectionChecker {
 public:
  SectionChecker(CheckContext& context, SetUnderCheck& set)
      : context_(context),
        set_(set),
        file_name_(set.names->SectionFile),
        file_(set.SectionFile()) {}

  void Run() {
    if (context_.FirstRead(file_name_)) {
      // Only the line rules apply to a section file; its failures lose pages, not the start.
      FindingObserver observer(context_.report, {"pages after this line cannot be shown", ""},
                               Severity::kWarning);
      // The callback is empty because this pass is made only for what the observer reports.
      ReadCatalogueFile(context_.dos, file_name_, &observer, [](const CatalogueLine&) {});
    }
    // Filled before any Check, which looks up line numbers and full lengths here. It stands
    // outside the FirstRead test, so the pages are checked even when the line rules are skipped.
    lines_ = ReadLines(context_.dos, file_name_);
    for (const PageRequest& request : Requests()) Check(request);
  }

 private:
  std::vector<PageRequest> Requests() const {
    std::vector<PageRequest> requests = {
        {"[INTRO]", kIntroWidth, file_, 0,
         "the shell shows messages 7 and 8 instead of the introduction"},
        {"[UPGRADE]", kPageWidth, file_, 0, "the upgrade action shows messages 98 and 99"},
    };
    if (context_.catalogue.UsableSetCount() > 1) {
      requests.push_back({"[ANOTE]", kPageWidth, file_, 0,
                          "the notes and print actions show no general notes page"});
    }
    // Without programs the fixed pages are still checked.
    if (!set_.programs_loaded) return requests;
    const std::string program_file = set_.ProgramFile();
    for (int k = 1; k <= set_.programs.UsableProgramCount(); ++k) {
      if (!set_.program_lines.RecordGiven(k)) continue;
      const ProgramEntry& entry = set_.programs.Program(k);
      const std::string name = Quoted(entry.Name);
      requests.push_back({entry.SectionName, kPageWidth, program_file,
                          set_.program_lines.FieldLine(k, kSectionNameDigit),
                          "the notes action for " + name + " shows messages 95 and 96"});
      // A program without a start file needs a second page. Its name is "[STOP" put before
      // SectionName as it stands, with no bracket added or removed.
      if (entry.StartFile.empty()) {
        std::int64_t line = set_.program_lines.FieldLine(k, kSectionNameDigit);
        // With no line for the section name, the finding points at the start file field, whose
        // emptiness led to this request.
        if (line == 0) line = set_.program_lines.FieldLine(k, kStartFileDigit);
        requests.push_back({"[STOP" + entry.SectionName, kPageWidth, program_file, line,
                            "the start action for " + name + " shows nothing"});
      }
    }
    return requests;
  }

  void Check(const PageRequest& request) {
    SectionText text;
    if (!LoadSection(context_.dos, file_name_, request.name, text, nullptr)) {
      context_.report.Warning(request.file, request.line,
                              "section " + Quoted(request.name) + " is missing from " + file_ +
                                  " or empty",
                              request.when_missing);
      return;
    }
    for (int i = 1; i <= text.SectionLineCount; ++i) CheckWidth(request, text.Line(i));
    // Fifteen lines still fit one page; the sixteenth brings a second page and with it the hint.
    if (request.width == kIntroWidth && text.SectionLineCount > kIntroPageLines) {
      CheckIntroPageHint();
    }
    // A full SectionText looks the same whether the section has exactly 200 lines or more, hence
    // the wording "200 lines or more".
    if (text.SectionLineCount == kSectionLines) {
      context_.report.Warning(file_, HeaderLine(lines_, request.name),
                              "section " + Quoted(request.name) + " holds 200 lines or more",
                              "the shell keeps only the first 200");
    }
  }

  // An introduction of more than one page shows the page-key hint in its narrower window.
  void CheckIntroPageHint() {
    if (!set_.messages_loaded) return;
    const std::size_t hint = PageHintLength(set_.messages);
    if (hint <= kIntroHintRoom) return;
    // The hint is built from several messages, but the finding is placed at message 90 alone.
    context_.report.Warning(set_.MessageFile(), set_.message_lines.KeyLine(90),
                            "the page-key hint (messages 90 to 93 and 20) is " +
                                std::to_string(hint) +
                                " characters, wider than the introduction page (70)",
                            "the shell cuts it at the window's edge");
  }

  void CheckWidth(const PageRequest& request, const Text& shown) {
    const std::int64_t line = SourceLine(lines_, request.name, shown);
    const std::size_t length = line > 0 ? lines_[line - 1].size() : shown.size();
    // A line exactly as wide as the page passes: 76 is fine, 77 is reported.
    if (length <= request.width) return;
    context_.report.Warning(file_, line,
                            "line of " + std::to_string(length) + " characters in section " +
                                Quoted(request.name) + " is wider than its page (" +
                                std::to_string(request.width) + ")",
                            "the shell shows its first " + std::to_string(request.width));
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  Text file_name_;
  std::string file_;
  std::vector<Text> lines_;
};

}  // namespace

void CheckSections(CheckContext& context, SetUnderCheck& set) { SectionChecker(context, set).Run(); }

}  // namespace vek
