// One input as each kind of catalogue file: the global catalogue, a message file,
// a program file and a section file. The reader chosen by FUZZ_READER.
#include "catalogue/catalogue_observer.h"
#include "catalogue/global_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/program_list.h"
#include "catalogue/section_text.h"
#include "fuzz/memory_files.h"

using namespace vek;

namespace {

// Both file names of the set are the same, so the message reader and the program reader can share
// this helper. ChosenSet counts from 1, so 1 means CatalogueSets[0].
[[maybe_unused]] GlobalCatalogue CatalogueNaming(const char* name) {
  GlobalCatalogue catalogue;
  catalogue.SetCount = 1;
  catalogue.ChosenSet = 1;
  catalogue.CatalogueSets[0].MessageFile = name;
  catalogue.CatalogueSets[0].ProgramFile = name;
  return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // MemoryFiles answers to this exact name only; a reader given another would get no stream and
  // the input would go unread.
  MemoryFiles files("F.VEK", data, size);
  CountingObserver observer;
#if FUZZ_READER == 1
  MemoryFiles global("GLOBAL.VEK", data, size);
  GlobalCatalogue catalogue;
  LoadGlobalCatalogue(global, catalogue, &observer);
  // Goes through the whole array, not just the sets in use, so a slot the file left unfilled must
  // keep the limits too.
  for (const CatalogueSet& set : catalogue.CatalogueSets) {
    if (set.Label.size() > 30 || set.Description.size() > 80 || set.MessageFile.size() > 12) __builtin_trap();
  }
  if (catalogue.CatalogueTitle.size() > 255 || catalogue.UsableSetCount() > 10) __builtin_trap();
#elif FUZZ_READER == 2
  MessageTable messages;
  LoadMessages(files, CatalogueNaming("F.VEK"), messages, &observer);
  for (int n = 0; n <= 141; ++n) {
    if (messages(n).size() > 80) __builtin_trap();
  }
#elif FUZZ_READER == 3
  ProgramList programs;
  LoadProgramList(files, CatalogueNaming("F.VEK"), programs, &observer);
  if (programs.NameColumnWidth > 63 || programs.UsableProgramCount() > 10) __builtin_trap();
  for (const ProgramEntry& entry : programs.ProgramEntries) {
    if (entry.Name.size() > 30 || entry.DefaultPath.size() > 15) __builtin_trap();
  }
#else
  // The first line of the input names the section; the rest is the section file.
  Text bytes(reinterpret_cast<const char*>(data), size);
  // Without a CR the whole input is the name. The source still holds the input from its first
  // byte, so the name line is also the first line of the file searched.
  std::size_t end = bytes.find('\r');
  Text name = end == Text::npos ? bytes : bytes.substr(0, end);
  SectionText section;
  bool found = LoadSection(files, "F.VEK", name, section, nullptr);
  // The result must agree with the count both ways: a section whose header is found but which has
  // no lines counts as not found.
  if (section.SectionLineCount < 0 || section.SectionLineCount > 200 || found != (section.SectionLineCount > 0)) {
    __builtin_trap();
  }
  for (const Text& line : section.SectionLines) {
    if (line.size() > 80) __builtin_trap();
  }
#endif
  return 0;
}
