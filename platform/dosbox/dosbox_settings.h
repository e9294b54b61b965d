#pragma once
// DOSBox configuration text as the files beside a catalogue give it: sections of
// key=value lines and an [autoexec] section of commands, merged over the shell's
// own configuration so that a later file's key holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

struct DosboxSetting {
  std::string key;  // as first written
  std::string value;
  std::int64_t line = 0;  // where it was given, 0 when made by the shell
};

struct DosboxSection {
  std::string name;  // without the brackets, as first written
  std::vector<DosboxSetting> settings;
  std::int64_t line = 0;  // of its first header
};

struct DosboxSettings {
  std::vector<DosboxSection> sections;  // in the order first given; never [autoexec]
  std::vector<std::string> autoexec;    // its commands, in order
};

struct DosboxSettingsFault {
  std::int64_t line = 0;
  std::string problem;  // "is no section, setting or comment"
};

// Reads CP437 or ASCII text with CR LF or LF line ends; Ctrl-Z ends it. Blank lines
// and lines beginning with "#" are comments. A section or key is the same whatever
// its case, and a section given twice is one. The first line that is neither a
// section header, a key=value inside a section, a comment nor a command of
// [autoexec], or that holds a control character, is the fault, and the settings
// are then of no use.
std::optional<DosboxSettingsFault> ReadDosboxSettings(std::string_view text, DosboxSettings& settings);

// `later` over `into`: a key it gives replaces the value in place, a new key or
// section follows those there; its [autoexec] commands follow the earlier ones.
void MergeDosboxSettings(DosboxSettings& into, const DosboxSettings& later);

// As DOSBox reads it, LF line ends, [autoexec] last.
std::string DosboxSettingsText(const DosboxSettings& settings);

// The same name for DOSBox: equal but for ASCII case.
bool SameDosboxName(std::string_view a, std::string_view b);

}  // namespace vek
