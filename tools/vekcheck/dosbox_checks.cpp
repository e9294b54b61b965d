/*
 * Reads a DOSBox settings file and holds its sections and keys against a fixed table, adding a
 * warning for each name the table lacks. The two public functions differ only in where the file
 * name comes from: one takes the collection's file, the other derives a name from each DOS start
 * file of a set. Both end in CheckDosboxFile, which asks the context whether the name is still to
 * be read. Whatever it finds is a warning, never an error.
 */
#include "tools/vekcheck/dosbox_checks.h"

#include <algorithm>
#include <string_view>

#include "platform/dosbox/dosbox_files.h"
#include "platform/dosbox/dosbox_startup.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {
namespace {

// The views point at string literals, so they stay good for the whole run.
struct KnownSection {
  std::string_view name;
  std::vector<std::string_view> keys;
};

// Every section and key of DOSBox 0.74's configuration; [autoexec] holds commands.
const std::vector<KnownSection>& KnownSections() {
  // Built at the first call and kept until the program ends, so the pointers FindKnown gives out
  // stay valid.
  static const std::vector<KnownSection> sections = {
      {"sdl",
       {"fullscreen", "fulldouble", "fullresolution", "windowresolution", "output", "autolock", "sensitivity",
        "waitonerror", "priority", "mapperfile", "usescancodes"}},
      {"dosbox", {"language", "machine", "captures", "memsize"}},
      {"render", {"frameskip", "aspect", "scaler"}},
      {"cpu", {"core", "cputype", "cycles", "cycleup", "cycledown"}},
      {"mixer", {"nosound", "rate", "blocksize", "prebuffer"}},
      {"midi", {"mpu401", "mididevice", "midiconfig"}},
      {"sblaster", {"sbtype", "sbbase", "irq", "dma", "hdma", "sbmixer", "oplmode", "oplemu", "oplrate"}},
      {"gus", {"gus", "gusrate", "gusbase", "gusirq", "gusdma", "ultradir"}},
      {"speaker", {"pcspeaker", "pcrate", "tandy", "tandyrate", "disney"}},
      {"joystick", {"joysticktype", "timed", "autofire", "swap34", "buttonwrap"}},
      {"serial", {"serial1", "serial2", "serial3", "serial4"}},
      {"dos", {"xms", "ems", "umb", "keyboardlayout"}},
      {"ipx", {"ipx"}},
  };
  return sections;
}

// nullptr for a name not in the table, which the caller turns into a finding.
const KnownSection* FindKnown(std::string_view name) {
  for (const KnownSection& section : KnownSections()) {
    if (SameDosboxName(section.name, name)) return &section;
  }
  return nullptr;
}

bool KnowsKey(const KnownSection& section, std::string_view key) {
  return std::any_of(section.keys.begin(), section.keys.end(),
                     [&](std::string_view known) { return SameDosboxName(known, key); });
}

void CheckDosboxFile(CheckContext& context, const Text& dos_name, const std::string& users) {
  // Several start files can lead to one settings file; its findings then come once, worded for the
  // users of the first call.
  if (!context.FirstRead(dos_name)) return;
  const DosboxFile file = ReadDosboxFile(context.dos, dos_name);
  const std::string shown = Shown(dos_name);
  // The settings file is optional, so its absence gives no finding.
  if (file.state == DosboxFileState::kMissing) return;
  if (file.state == DosboxFileState::kLeftOut) {
    const std::string subject = file.fault.line == 0 ? "the file " : "the line ";
    context.report.Warning(shown, file.fault.line, subject + Shown(file.fault.problem),
                           "the shell leaves the file out and starts " + users + " without it");
    // A file the shell leaves out has no effect, so its sections are not looked at.
    return;
  }
  for (const DosboxSection& section : file.settings.sections) {
    const KnownSection* known = FindKnown(section.name);
    if (known == nullptr) {
      context.report.Warning(shown, section.line, "DOSBox 0.74 has no section [" + Shown(section.name) + "]",
                             "DOSBox does not use its settings");
      // One finding covers an unknown section: five settings under it add none of their own.
      continue;
    }
    for (const DosboxSetting& setting : section.settings) {
      // A key counts only in its own section: "cycles" under [sdl] is reported although [cpu] has
      // it.
      if (KnowsKey(*known, setting.key)) continue;
      context.report.Warning(shown, setting.line,
                             "DOSBox 0.74 has no key " + Quoted(setting.key) + " in [" + Shown(section.name) + "]",
                             "DOSBox does not use it");
    }
  }
}

}  // namespace

void CheckCollectionDosboxFile(CheckContext& context) {
  CheckDosboxFile(context, kCollectionDosboxFile, "every DOS program");
}

void CheckProgramDosboxFiles(CheckContext& context, SetUnderCheck& set) {
  // Programs are numbered from 1, so the count itself is the last valid index.
  for (int k = 1; k <= set.programs.UsableProgramCount(); ++k) {
    const Text& start_file = set.programs.Program(k).StartFile;
    if (!IsDosStartFile(start_file)) continue;
    CheckDosboxFile(context, ProgramDosboxFile(start_file), "the program");
  }
}

}  // namespace vek
