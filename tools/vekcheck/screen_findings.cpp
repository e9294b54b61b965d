/*
 * Works out on which screens of an atlas the findings of a report belong. PlaceFindings reads each
 * set's files again to learn which key, record or section line stands at a finding's line, and
 * Placer compares that with the sources each screen names. Findings that match no screen are
 * listed apart. The result points at the report's findings and is keyed by the addresses of the
 * atlas's screens, so both must stay in place as long as it is used. Only findings the report
 * keeps in memory are seen.
 */
#include "tools/vekcheck/screen_findings.h"

#include <algorithm>
#include <map>
#include <utility>

#include "catalogue/global_catalogue.h"
#include "catalogue/line_reader.h"
#include "catalogue/section_text.h"
#include "tools/vekcheck/check_context.h"
#include "tools/vekcheck/key_lines.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

// The fields of a program that the main menu lists: Name, Detail, Tag.
constexpr int kLastMenuField = 2;

// Which line of each section shown the section file's lines with findings become,
// by the section reader's rules: 0 for the section's header line, -1 for a line the
// section does not hold. Found in one pass through the file, for every section at once.
class SectionPositions {
 public:
  SectionPositions() = default;
  SectionPositions(FileSource& files, const Text& file_name, const std::vector<Text>& sections,
                   std::vector<std::int64_t> lines) {
    // Sorted because binary_search below needs it.
    std::sort(lines.begin(), lines.end());
    std::unique_ptr<ByteStream> stream = file_name.empty() ? nullptr : files.OpenBytes(file_name);
    // Without a stream or lines to look for the map stays empty, and Of answers -1 for everything.
    if (stream == nullptr || lines.empty()) return;
    struct Followed {
      SectionFollower follower;
      int count = 0;
    };
    std::vector<Followed> followed;
    for (const Text& section : sections) followed.push_back({SectionFollower(section), 0});
    LineReader reader(*stream);
    while (reader.ReadLine()) {
      const std::int64_t number = reader.LineNumber();
      const bool wanted = std::binary_search(lines.begin(), lines.end(), number);
      for (Followed& f : followed) {
        // Every follower has to see each line, wanted or not, since its state and count depend on
        // the lines before. That is why the test for wanted lines comes after this call.
        const bool taken = f.follower.Take(reader.Line());
        if (taken) ++f.count;
        if (!wanted) continue;
        // The count has just been raised, so positions start at 1: the third line taken for a
        // section is stored as 3.
        if (taken) positions_[{f.follower.name(), number}] = f.count;
        else if (f.follower.began()) positions_[{f.follower.name(), number}] = 0;
      }
    }
  }

  int Of(const Text& section, std::int64_t line) const {
    const auto found = positions_.find({section, line});
    return found == positions_.end() ? -1 : found->second;
  }

 private:
  std::map<std::pair<Text, std::int64_t>, int> positions_;
};

// The files of one set, as the findings name them.
struct SetFiles {
  std::string message_file;
  std::string program_file;
  std::string section_file;
  KeyLines messages;
  KeyLines programs;
  SectionPositions sections;
};

SetFiles ReadSetFiles(FileSource& files, const CatalogueSet& names, const SetScreens& screens,
                      const CheckReport& report) {
  SetFiles set;
  // Findings carry file names in their shown form, so the names to compare them with are turned
  // into that form too.
  set.message_file = Shown(names.MessageFile);
  set.program_file = Shown(names.ProgramFile);
  set.section_file = Shown(names.SectionFile);
  set.messages = KeyLines::Read(files, names.MessageFile, 5);
  set.programs = KeyLines::Read(files, names.ProgramFile);
  std::vector<Text> sections;
  for (const ScreenShot& screen : screens.screens) {
    const Text& section = screen.sources.section;
    // Several screens can show parts of one section; each section is followed once, or its lines
    // would be counted again for nothing.
    if (!section.empty() && std::find(sections.begin(), sections.end(), section) == sections.end()) {
      sections.push_back(section);
    }
  }
  std::vector<std::int64_t> lines;
  for (const Finding& finding : report.Findings()) {
    // A finding for the file as a whole has no line to turn into a section position.
    if (finding.file == set.section_file && finding.line > 0) lines.push_back(finding.line);
  }
  set.sections = SectionPositions(files, names.SectionFile, sections, std::move(lines));
  return set;
}

class Placer {
 public:
  Placer(PlacedFindings& placed) : placed_(placed) {}

  bool Place(const ScreenShot& screen, const Finding& finding) {
    std::vector<const Finding*>& list = placed_.on_screen[&screen];
    // One finding can match a screen in more than one way, as when a screen lists all programs and
    // also shows this one. The address is compared, so it is listed there once.
    if (std::find(list.begin(), list.end(), &finding) == list.end()) list.push_back(&finding);
    return true;
  }

  bool InSet(const SetScreens& set, const SetFiles& files, const Finding& finding) {
    bool placed = false;
    // The tests for the three files are separate and not a chain, so a name that serves as more
    // than one of them is tried in each role.
    if (finding.file == files.message_file) {
      // The finding's own number goes first, because a message that is not given has no line from
      // which to read a key.
      const int message = finding.message > 0 ? finding.message : files.messages.KeyAt(finding.line);
      for (const ScreenShot& screen : set.screens) {
        const std::vector<int>& shown = screen.sources.messages;
        if (message > 0 && std::find(shown.begin(), shown.end(), message) != shown.end()) {
          placed = Place(screen, finding);
        }
      }
    }
    if (finding.file == files.program_file) {
      const int program = files.programs.RecordAt(finding.line);
      const int field = files.programs.FieldAt(finding.line);
      bool first = true;
      for (const ScreenShot& screen : set.screens) {
        if (screen.sources.every_program && program > 0 && field <= kLastMenuField) placed = Place(screen, finding);
        // A program's finding goes only to the first screen, in the set's order, that is about
        // that program. The menu test above is not limited in this way.
        if (first && program > 0 && screen.sources.program == program) {
          placed = Place(screen, finding);
          first = false;
        }
      }
    }
    if (finding.file == files.section_file && finding.line > 0) {
      for (const ScreenShot& screen : set.screens) {
        const ScreenSources& sources = screen.sources;
        if (sources.section.empty()) continue;
        const int line = files.sections.Of(sources.section, finding.line);
        if ((line == 0 && sources.first_line == 1) || (line >= sources.first_line && line <= sources.last_line &&
                                                       line > 0)) {
          placed = Place(screen, finding);
        }
      }
    }
    return placed;
  }

 private:
  PlacedFindings& placed_;
};

}  // namespace

const std::vector<const Finding*>& PlacedFindings::For(const ScreenShot& screen) const {
  // The function returns a reference, so a screen without findings needs an empty list that
  // outlives the call.
  static const std::vector<const Finding*> kNone;
  const auto found = on_screen.find(&screen);
  return found == on_screen.end() ? kNone : found->second;
}

PlacedFindings PlaceFindings(const CheckReport& report, const ScreenAtlas& atlas, FileSource& catalogue_folder) {
  PlacedFindings placed;
  GlobalCatalogue catalogue;
  LoadGlobalCatalogue(catalogue_folder, catalogue);
  std::vector<SetFiles> files;
  for (const SetScreens& set : atlas.sets) {
    // Filled in the order of atlas.sets, so that files[i] below belongs to atlas.sets[i].
    files.push_back(ReadSetFiles(catalogue_folder, catalogue.Set(set.set), set, report));
  }

  Placer placer(placed);
  for (const Finding& finding : report.Findings()) {
    bool on_a_screen = false;
    if (finding.file == kGlobalShown) {
      for (const ScreenShot& screen : atlas.before_sets) {
        if (screen.sources.global_catalogue) on_a_screen = placer.Place(screen, finding);
      }
    }
    for (std::size_t i = 0; i < atlas.sets.size(); ++i) {
      // Each set is asked even after a match, since sets may share a file. The flag is only ever
      // raised here, so a later set without a match does not undo an earlier one.
      if (placer.InSet(atlas.sets[i], files[i], finding)) on_a_screen = true;
    }
    if (!on_a_screen) placed.not_on_a_screen.push_back(&finding);
  }
  return placed;
}

}  // namespace vek
