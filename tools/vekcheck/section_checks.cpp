// The pages the shell asks for are in the section file, and fit their windows.

#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/record_fields.h"
#include "catalogue/section_text.h"
#include "screens/message_uses.h"
#include "tools/vekcheck/check_context.h"
#include "tools/vekcheck/finding_observer.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

constexpr int kStartFileDigit = ProgramFieldDigit(&ProgramEntry::StartFile);
constexpr int kSectionNameDigit = ProgramFieldDigit(&ProgramEntry::SectionName);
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

// What one pass through the section file finds of one section name.
struct SectionSeen {
  explicit SectionSeen(const Text& name) : follower(name) {}
  SectionFollower follower;
  std::int64_t first_header = 0;  // 0: no line is the name
  std::int64_t run_header = 0;    // the header the lines taken now follow
  bool run_warned = false;        // of a missing [ENDE] in this run
  std::int64_t lines = 0;         // taken, beyond the 200 kept too
};

class SectionChecker {
 public:
  SectionChecker(CheckContext& context, SetUnderCheck& set)
      : context_(context),
        set_(set),
        file_name_(set.names->SectionFile),
        file_(set.SectionFile()) {}

  // One pass through the file follows every section asked for at once.
  void Run() {
    const std::vector<PageRequest> requests = Requests();
    for (const PageRequest& request : requests) {
      if (Seen(request.name) == nullptr) seen_.emplace_back(request.name);
    }
    // Only the line rules apply to a section file; its failures lose pages, not the start.
    FindingObserver observer(context_.report, {"pages after this line cannot be shown", ""},
                             Severity::kWarning);
    const bool first = context_.FirstRead(file_name_);
    const CatalogueFileOutcome outcome =
        ReadCatalogueFile(context_.dos, file_name_, first ? &observer : nullptr,
                          [&](const CatalogueLine& line) { TakeLine(requests, line); });
    // A file that fails part way is unreadable to the shell: it shows none of its pages.
    const bool readable = outcome == CatalogueFileOutcome::kComplete;
    for (const PageRequest& request : requests) Check(request, readable);
  }

 private:
  SectionSeen* Seen(const Text& name) {
    for (SectionSeen& seen : seen_) {
      if (seen.follower.name() == name) return &seen;
    }
    return nullptr;
  }

  void TakeLine(const std::vector<PageRequest>& requests, const CatalogueLine& line) {
    SectionSeen* named = Seen(line.text());
    for (SectionSeen& seen : seen_) {
      if (!seen.follower.Take(line.text())) {
        if (seen.follower.began()) {
          seen.run_header = line.number();
          seen.run_warned = false;
        }
        continue;
      }
      ++seen.lines;
      if (seen.lines <= kSectionLines) {
        for (const PageRequest& request : requests) {
          if (request.name == seen.follower.name()) CheckWidth(request, line);
        }
      }
      if (named != nullptr && !seen.run_warned) RunsOn(seen, *named, line.number());
    }
    if (named != nullptr && named->first_header == 0) named->first_header = line.number();
  }

  // A header inside a section before its [ENDE]: the end was most likely forgotten.
  // Said once per run of lines: the headers after the first follow from the same end.
  void RunsOn(SectionSeen& outer, const SectionSeen& inner, std::int64_t line) {
    outer.run_warned = true;
    InLineOrder(line,
                "section " + Quoted(inner.follower.name()) + " begins inside section " +
                    Quoted(outer.follower.name()) + " (its header at line " +
                    std::to_string(outer.run_header) + "): missing [ENDE]?",
                "the shell reads this header and the lines after it as part of " +
                    Quoted(outer.follower.name()));
  }

  // Found as the file is read, in the order of its lines, as many as there are runs of
  // lines in the file: kept as the readers' findings are.
  void InLineOrder(std::int64_t line, std::string problem, std::string consequence) {
    context_.report.AddInReadingOrder(
        {file_, line, Severity::kWarning, std::move(problem), std::move(consequence)});
  }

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

  void Check(const PageRequest& request, bool readable) {
    const SectionSeen& seen = *Seen(request.name);
    if (!readable || seen.lines == 0) {
      context_.report.Warning(request.file, request.line,
                              "section " + Quoted(request.name) + " is missing from " + file_ +
                                  " or empty",
                              request.when_missing);
      return;
    }
    if (request.width == kIntroWidth && seen.lines > kIntroPageLines) CheckIntroPageHint();
    if (seen.lines > kSectionLines) {
      context_.report.Warning(file_, seen.first_header,
                              "section " + Quoted(request.name) + " holds " +
                                  std::to_string(seen.lines) + " lines, more than 200",
                              "the shell keeps only the first 200");
    }
  }

  // An introduction of more than one page shows the page-key hint in its narrower window.
  void CheckIntroPageHint() {
    if (!set_.messages_loaded) return;
    const std::size_t hint = PageHintLength(set_.messages);
    if (hint <= kIntroHintRoom) return;
    context_.report.Warning(set_.MessageFile(), set_.message_lines.KeyLine(kHintKeys),
                            "the page-key hint (messages 90 to 93 and 20) is " + std::to_string(hint) +
                                " characters, wider than the introduction page (70)",
                            "the shell cuts it at the window's edge");
  }

  void CheckWidth(const PageRequest& request, const CatalogueLine& line) {
    const std::size_t length = line.text().size();
    if (length <= request.width) return;
    InLineOrder(line.number(),
                "line of " + std::to_string(length) + " characters in section " + Quoted(request.name) +
                    " is wider than its page (" + std::to_string(request.width) + ")",
                "the shell shows its first " + std::to_string(request.width));
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  Text file_name_;
  std::string file_;
  std::vector<SectionSeen> seen_;
};

}  // namespace

void CheckSections(CheckContext& context, SetUnderCheck& set) { SectionChecker(context, set).Run(); }

}  // namespace vek
