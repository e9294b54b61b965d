/*
 * Parses, merges and writes out DOSBox configuration text. ReadDosboxSettings cuts the text into
 * lines and feeds them to a SettingsReader, which remembers the current section between lines and
 * fills the caller's settings; the first bad line empties them again, so a file counts whole or
 * not at all. MergeDosboxSettings lays one result over another, and DosboxSettingsText turns the
 * outcome back into text. Section and key names are compared without regard to ASCII case
 * throughout.
 */
#include "platform/dosbox/dosbox_settings.h"

#include <algorithm>

namespace vek {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kAutoexec = "autoexec";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A tab is a blank; any other C0 byte or DEL means the file is no text to pass on.
bool HoldsControl(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this conversion.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The pointer leads into the sections vector and holds only until a section is added.
DosboxSection* FindSection(DosboxSettings& settings, std::string_view name) {
  for (DosboxSection& section : settings.sections) {
    if (SameDosboxName(section.name, name)) return &section;
  }
  return nullptr;
}

// A key as DOSBox names them: one word.
bool IsKey(std::string_view key) { return !key.empty() && std::none_of(key.begin(), key.end(), IsBlank); }

// A key given again keeps its place and first spelling; only its value and line number change.
void SetValue(DosboxSection& section, const DosboxSetting& setting) {
  for (DosboxSetting& given : section.settings) {
    if (SameDosboxName(given.key, setting.key)) {
      given.value = setting.value;
      given.line = setting.line;
      return;
    }
  }
  section.settings.push_back(setting);
}

// The state of reading: which section the lines belong to.
class SettingsReader {
 public:
  explicit SettingsReader(DosboxSettings& settings) : settings_(settings) {}

  // The fault's problem, or nothing when the line is good.
  std::optional<std::string> Take(std::string_view raw, std::int64_t number) {
    // Comes before the comment test, so a control character in a comment or an autoexec command is
    // a fault too.
    if (HoldsControl(raw)) return "holds a control character";
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#') return std::nullopt;
    // Tested before autoexec, since a header is what ends that section; a command starting with
    // '[' is therefore read as a header.
    if (line.front() == '[') return OpenSection(line, number);
    if (in_autoexec_) {
      settings_.autoexec.emplace_back(line);
      return std::nullopt;
    }
    // Only the first '=' divides: "a = b=c" gives key "a" and value "b=c". An empty value is
    // accepted, an empty key or one with a blank inside is not.
    const std::size_t equals = line.find('=');
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (equals == std::string_view::npos || !IsKey(key)) return "is no section, setting or comment";
    if (section_ == nullptr) return "is a setting outside any section";
    SetValue(*section_, {std::string(key), std::string(Trimmed(line.substr(equals + 1))), number});
    return std::nullopt;
  }

 private:
  std::optional<std::string> OpenSection(std::string_view line, std::int64_t number) {
    // "[ cpu ]" gives "cpu". A line without the closing bracket gives an empty name, which IsKey
    // then refuses.
    const std::string_view name = line.back() == ']' ? Trimmed(line.substr(1, line.size() - 2)) : "";
    if (!IsKey(name) || name.find_first_of("[]") != std::string_view::npos) return "is no section header";
    in_autoexec_ = SameDosboxName(name, kAutoexec);
    if (in_autoexec_) return std::nullopt;
    // A section opened a second time is continued, so its settings gather under one header.
    section_ = FindSection(settings_, name);
    if (section_ == nullptr) {
      settings_.sections.push_back({std::string(name), {}, number});
      section_ = &settings_.sections.back();  // only a new header moves the sections
    }
    return std::nullopt;
  }

  DosboxSettings& settings_;
  DosboxSection* section_ = nullptr;
  bool in_autoexec_ = false;
};

}  // namespace

bool SameDosboxName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<DosboxSettingsFault> ReadDosboxSettings(std::string_view text, DosboxSettings& settings) {
  settings = {};
  // Ctrl-Z ends a DOS text: what follows is neither parsed nor checked. Without one, find gives
  // npos and the whole text stays.
  text = text.substr(0, text.find(kCtrlZ));
  SettingsReader reader(settings);
  std::int64_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline needs its own case: npos + 1 wraps to 0, nothing would be
    // removed and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    if (auto problem = reader.Take(line, number)) {
      settings = {};
      return DosboxSettingsFault{number, std::move(*problem)};
    }
  }
  return std::nullopt;
}

// Values of `later` win key by key, while its autoexec commands run after those already there. The
// two must be different objects, as a vector cannot insert a range of its own.
void MergeDosboxSettings(DosboxSettings& into, const DosboxSettings& later) {
  for (const DosboxSection& section : later.sections) {
    DosboxSection* target = FindSection(into, section.name);
    if (target == nullptr) {
      into.sections.push_back(section);
      continue;
    }
    for (const DosboxSetting& setting : section.settings) SetValue(*target, setting);
  }
  into.autoexec.insert(into.autoexec.end(), later.autoexec.begin(), later.autoexec.end());
}

std::string DosboxSettingsText(const DosboxSettings& settings) {
  std::string text;
  for (const DosboxSection& section : settings.sections) {
    text += "[" + section.name + "]\n";
    for (const DosboxSetting& setting : section.settings) text += setting.key + "=" + setting.value + "\n";
  }
  // Written last, because every line after this header up to another one is a command.
  if (!settings.autoexec.empty()) text += "[autoexec]\n";
  for (const std::string& command : settings.autoexec) text += command + "\n";
  return text;
}

}  // namespace vek
