/*
 * Checks the catalogue folder in two passes, the first over the files as they are and the second
 * over the same folder seen through a ConvertedCatalogue. Each pass loads the global catalogue and
 * its key lines, checks the set count and the widths of the set choice, then takes the usable sets
 * in turn. A set's files are loaded first, and which of them loaded decides which checks run on
 * it. CheckContext lasts for a whole pass and remembers the files already read, while
 * SetUnderCheck is built anew for each set.
 */
#include "tools/vekcheck/catalogue_check.h"

#include <cctype>

#include "catalogue/global_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/program_list.h"
#include "catalogue/record_fields.h"
#include "tools/vekcheck/check_context.h"
#include "tools/vekcheck/dosbox_checks.h"
#include "tools/vekcheck/encoding_checks.h"
#include "tools/vekcheck/finding_observer.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

// These digits find the line of a field within a set's record, and CheckSetFile also prints them
// when a name is absent.
constexpr int kSectionFileDigit = SetFieldDigit(&CatalogueSet::SectionFile);
constexpr int kMessageFileDigit = SetFieldDigit(&CatalogueSet::MessageFile);
constexpr int kProgramFileDigit = SetFieldDigit(&CatalogueSet::ProgramFile);
constexpr int kDescriptionDigit = SetFieldDigit(&CatalogueSet::Description);
// The set window's interior from column 3 to 79, and its header between the corners.
constexpr std::size_t kDescriptionRoom = 77;
// The warnings in CheckSetChoiceFits spell out 77 and 78 in their text, so a change to either
// limit must be made there too.
constexpr std::size_t kTitleRoom = 78;

// The separator goes in front of every number but the first, so 2 and 5 give "2, 5" and an empty
// list gives an empty text.
std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

// Compares the usable count with the records really given. With a usable count of 2 and records 1
// and 3 given, set 2 is missing, an error, and set 3 is extra, a warning.
void CheckSetCount(CheckContext& context) {
  const GlobalCatalogue& catalogue = context.catalogue;
  const std::int64_t line = context.global_lines.KeyLine(2);
  // The usable count decides what is checked; the messages quote SetCount as loaded, which may
  // differ from it.
  const int usable = catalogue.UsableSetCount();
  const std::string count = std::to_string(catalogue.SetCount);
  if (usable == 0) {
    context.report.Error(kGlobalShown, line,
                         line == 0 ? "no set count (key 002)" : "the set count is " + count,
                         "the shell offers no set and ends at the set choice without a word");
    // Going on would list every given set as extra on top of this error.
    return;
  }
  std::vector<int> missing;
  std::vector<int> extra;
  for (int set = 1; set <= kMaxSets; ++set) {
    const bool given = context.global_lines.RecordGiven(set);
    if (set <= usable && !given) missing.push_back(set);
    if (set > usable && given) extra.push_back(set);
  }
  if (!missing.empty()) {
    context.report.Error(kGlobalShown, line,
                         "the set count is " + count + " but set " + NumberList(missing) +
                             " is not given",
                         "the shell stops if such a set is chosen");
  }
  if (!extra.empty()) {
    context.report.Warning(kGlobalShown, line,
                           "set " + NumberList(extra) + " is given but the set count is " + count,
                           "the shell does not offer it");
  }
}

void CheckSetChoiceFits(CheckContext& context) {
  const GlobalCatalogue& catalogue = context.catalogue;
  if (catalogue.CatalogueTitle.size() > kTitleRoom) {
    context.report.Warning(kGlobalShown, context.global_lines.KeyLine(1),
                           "the title is " + std::to_string(catalogue.CatalogueTitle.size()) +
                               " characters, more than the set choice's top line holds (78)",
                           "the shell cuts it");
  }
  for (int set = 1; set <= catalogue.UsableSetCount(); ++set) {
    const Text& description = catalogue.Set(set).Description;
    // A description of exactly 77 characters passes; one of 78 is reported.
    if (description.size() <= kDescriptionRoom) continue;
    context.report.Warning(kGlobalShown, context.global_lines.FieldLine(set, kDescriptionDigit),
                           "the Description of set " + std::to_string(set) + " is " +
                               std::to_string(description.size()) +
                               " characters, wider than the set choice window (77)",
                           "the shell cuts it at the window's edge");
  }
}

// The shell opens only regular files; a FIFO or a device under a catalogue name is
// refused like a missing file, and said so here.
std::string WhyNotOpened(Dos& dos, const Text& name) {
  // Only a name that has a host path and is not a plain file gets the first wording; a name
  // without a host path falls to the second.
  return dos.HostPath(name) && !dos.IsPlainFile(name) ? "is not a regular file" : "cannot be opened";
}

// True when the set names the file and it opens.
bool CheckSetFile(CheckContext& context, int set, int digit, const Text& name,
                  const std::string& what, bool needed) {
  const std::string set_text = "set " + std::to_string(set);
  const std::string consequence =
      needed ? "the shell will not start with this set" : "no page of this set can be shown";
  const std::int64_t line = context.global_lines.FieldLine(set, digit);
  std::string problem;
  // The empty name is tested first, so OpenBytes is never asked for it. The stream it returns for
  // other names only proves that the file opens and is dropped at once.
  if (name.empty()) {
    problem = set_text + " names no " + what + " (field digit " + std::to_string(digit) + ")";
  } else if (context.dos.OpenBytes(name) == nullptr) {
    problem = what + " " + Quoted(name) + " of " + set_text + " " + WhyNotOpened(context.dos, name);
  } else {
    return true;
  }
  if (needed) {
    context.report.Error(kGlobalShown, line, problem, consequence);
  } else {
    context.report.Warning(kGlobalShown, line, problem, consequence);
  }
  return false;
}

// Fills the loaded flags that RunChecks goes by. The set is chosen in a copy of the global
// catalogue, so the one shared by all sets stays as it was loaded.
void LoadSetFiles(CheckContext& context, SetUnderCheck& set, ConvertedCatalogue* converted) {
  GlobalCatalogue chosen = context.catalogue;
  chosen.ChosenSet = static_cast<std::int16_t>(set.set);
  const CatalogueSet& names = *set.names;
  // The files are named before CheckSetFile first opens them below, each with the consequence a
  // failure has for this set. The section file is a warning here as it is there.
  if (converted != nullptr) {
    converted->NameCatalogueFile(names.MessageFile, set.Refusal());
    converted->NameCatalogueFile(names.ProgramFile, set.Refusal());
    converted->NameCatalogueFile(names.SectionFile, "pages cannot be shown", Severity::kWarning);
  }

  if (CheckSetFile(context, set.set, kMessageFileDigit, names.MessageFile, "message file", true)) {
    FindingObserver observer(context.report, {set.Refusal(), ""});
    // A file shared with an earlier set is still loaded, since this set needs its contents, but
    // without an observer, so its line findings are not repeated.
    const bool first = context.FirstRead(names.MessageFile);
    // A message file the shell refuses shows no screen, so nothing is checked in it.
    set.messages_loaded = LoadMessages(context.dos, chosen, set.messages, first ? &observer : nullptr);
    set.message_lines = KeyLines::Read(context.dos, names.MessageFile, 5);
  }
  if (CheckSetFile(context, set.set, kProgramFileDigit, names.ProgramFile, "program file", true)) {
    FindingObserver observer(context.report, {set.Refusal(), "program count"});
    const bool first = context.FirstRead(names.ProgramFile);
    LoadProgramList(context.dos, chosen, set.programs, first ? &observer : nullptr);
    set.program_lines = KeyLines::Read(context.dos, names.ProgramFile);
    // Set once the file has opened, whatever LoadProgramList found in it; messages_loaded instead
    // takes the reader's own result.
    set.programs_loaded = true;
  }
  set.sections_open = CheckSetFile(context, set.set, kSectionFileDigit, names.SectionFile,
                                   "section file", false);
}

}  // namespace

// Asking also records the name, so a second call for the same file returns false. Case is folded
// first: "a.vek" and "A.VEK" are one file. The cast to unsigned char is needed because toupper is
// undefined for negative values, which bytes above 127 can be where char is signed.
bool CheckContext::FirstRead(const Text& file_name) {
  Text key = file_name;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return files_read.insert(key).second;
}

// The three file names are read through names, which must be set before these are called.
std::string SetUnderCheck::MessageFile() const { return Shown(names->MessageFile); }
std::string SetUnderCheck::ProgramFile() const { return Shown(names->ProgramFile); }
std::string SetUnderCheck::SectionFile() const { return Shown(names->SectionFile); }
// CheckSetFile spells out the same sentence for a needed file; keep the two alike.
std::string SetUnderCheck::Refusal() const { return "the shell will not start with this set"; }

namespace {

// `converted` is the folder itself when the files are checked as they will be after
// conversion, and nullptr when they are checked as they are.
void RunChecks(Dos& dos, CheckReport& report, ConvertedCatalogue* converted) {
  if (converted != nullptr) {
    converted->NameCatalogueFile(kGlobalCatalogueFile, "the shell will not start");
  }
  CheckContext context{dos, report, {}, {}, {}};
  // Without the global catalogue there are no sets to go through, so this one error ends the pass.
  if (dos.OpenBytes(kGlobalCatalogueFile) == nullptr) {
    report.Error(kGlobalShown, 0, "the file " + WhyNotOpened(dos, kGlobalCatalogueFile), "the shell will not start");
    return;
  }
  FindingObserver observer(report, {"the shell will not start", "set count"});
  LoadGlobalCatalogue(dos, context.catalogue, &observer);
  // Must come before the checks below, which take their line numbers and the given records from
  // it.
  context.global_lines = KeyLines::Read(dos, kGlobalCatalogueFile);
  // The result is not needed; the call marks the file as read, so a set that names it as one of
  // its own files does not report its lines again.
  context.FirstRead(kGlobalCatalogueFile);

  CheckSetCount(context);
  CheckSetChoiceFits(context);
  CheckCollectionDosboxFile(context);
  for (int number = 1; number <= context.catalogue.UsableSetCount(); ++number) {
    if (!context.global_lines.RecordGiven(number)) continue;  // reported with the count
    SetUnderCheck set;
    set.set = number;
    // Points into the context's catalogue, which must stay in place and unchanged while the set is
    // checked.
    set.names = &context.catalogue.Set(number);
    LoadSetFiles(context, set, converted);
    if (set.messages_loaded) CheckMessages(context, set);
    if (set.programs_loaded) CheckPrograms(context, set);
    if (set.programs_loaded) CheckProgramDosboxFiles(context, set);
    // Needs both the messages and the programs, so one unreadable file is not followed by findings
    // about empty tables.
    if (set.messages_loaded && set.programs_loaded) CheckScreenFits(context, set);
    if (set.sections_open) CheckSections(context, set);
  }
}

}  // namespace

void CheckCatalogue(Dos& dos, CheckReport& report) {
  // Of the files as they are, only which have errors matters.
  CheckReport as_is(CheckReport::Keeping::kErrorsOnly);
  // Must finish before the ConvertedCatalogue is built, which is handed these results. Its
  // findings go to as_is and not to the caller's report.
  RunChecks(dos, as_is, nullptr);
  ConvertedCatalogue converted(dos, report, as_is);
  // The same object is passed twice: as the folder all files are read from, and as the one told
  // which files the catalogue names.
  RunChecks(converted, report, &converted);
}

}  // namespace vek
