// DOSBox settings text as a catalogue gives it: read, written and read again.
#include <cstdint>
#include <string>

#include "platform/dosbox/dosbox_settings.h"

using namespace vek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DosboxSettings settings;
  if (const auto fault = ReadDosboxSettings(text, settings)) {
    if (fault->line < 1 || !settings.sections.empty() || !settings.autoexec.empty()) __builtin_trap();
    return 0;
  }
  // What DOSBox is given reads back as the same settings.
  const std::string written = DosboxSettingsText(settings);
  DosboxSettings again;
  if (ReadDosboxSettings(written, again) || DosboxSettingsText(again) != written) __builtin_trap();
  // Merged over itself, every key holds as it was; only the commands run twice.
  DosboxSettings twice = settings;
  MergeDosboxSettings(twice, settings);
  if (twice.autoexec.size() != 2 * settings.autoexec.size()) __builtin_trap();
  twice.autoexec = settings.autoexec;
  if (DosboxSettingsText(twice) != written) __builtin_trap();
  return 0;
}
