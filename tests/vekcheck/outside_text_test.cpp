// Every message of vekcheck that names something from outside (a file name from the
// catalogue or the folder, a value of a catalogue line, a name on the command line)
// given a hostile one: what reaches the terminal holds no byte it would obey.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "tests/support/program_run.h"

namespace vek {
namespace {

// Erases the scrollback and resets the terminal; 10 bytes, so it fits a file name field.
const std::string kResetName = "\x1b[3J\x1b" "c.MSG";
// A clipboard write, a bell, DEL, CSI as a C1 code point and as a lone byte, and a
// byte that is no UTF-8.
const std::string kHostile = "\x1b]52;c;QUFB\x07\x7f\xc2\x9b" "2J\x9b" "2J\xff";

struct HostileCase {
  const char* name;
  // Plants the name; returns vekcheck's arguments after the folder's own.
  std::function<std::vector<std::string>(CatalogueFolder&)> plant;
  std::string shown;  // part of the message, as it must be printed
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::string Folder(CatalogueFolder& f) { return f.path().string(); }

std::vector<HostileCase> Cases() {
  return {
      {"ConversionHintNamesTheHostFile",
       [](CatalogueFolder& f) {
         f.Append("GLOBAL.VEK", "015 " + kResetName);
         f.WriteBytes(kResetName, "001 a line\n002 another\n");
         return std::vector<std::string>{Folder(f)};
       },
       "vekconv --to-dos \\x1b[3J\\x1bc.MSG"},
      {"FileNameFromTheCatalogue",
       [](CatalogueFolder& f) {
         f.Append("GLOBAL.VEK", "015 " + kResetName);
         return std::vector<std::string>{Folder(f)};
       },
       "message file \"\u2190[3J\u2190c.MSG\" of set 1 cannot be opened"},
      {"ValueOfACatalogueLine",
       [](CatalogueFolder& f) {
         f.Append("TEST.PRG", "019 " + kHostile);
         return std::vector<std::string>{Folder(f)};
       },
       "SpaceNeeded \"\u2190]52;c;QUFB\u2022\u2302"},
      {"ShortMessageLine",
       [](CatalogueFolder& f) {
         f.Append("TEST.MSG", "\x1b" "c\x9b");
         return std::vector<std::string>{Folder(f)};
       },
       "line \"\u2190c\u00a2\" is shorter"},
      {"KeyOfALine",
       [](CatalogueFolder& f) {
         f.Append("GLOBAL.VEK", "\x1b[2 x");
         return std::vector<std::string>{Folder(f)};
       },
       "key \"\u2190[2\" is not a number"},
      {"SectionNameOfAProgram",
       [](CatalogueFolder& f) {
         f.Append("TEST.PRG", "014 [\x1b" "c]");
         return std::vector<std::string>{Folder(f)};
       },
       "section \"[\u2190c]\" is missing"},
      {"SectionOfADosboxFile",
       [](CatalogueFolder& f) {
         f.Write("DOSBOX.DBX", {"[cpu]", "cycles=max", "[\x9b" "2J\xff]", "a=b"});
         return std::vector<std::string>{Folder(f)};
       },
       "DOSBox 0.74 has no section [\u00a2" "2J\u00a0]"},
      {"LineOfADosboxFile",
       [](CatalogueFolder& f) {
         f.Write("DOSBOX.DBX", {"[cpu]", "\x1b" "c\x9b" "2J"});
         return std::vector<std::string>{Folder(f)};
       },
       "DOSBOX.DBX:2: the line holds a control character"},
      {"FolderThatIsNoFolder",
       [](CatalogueFolder& f) { return std::vector<std::string>{Folder(f) + "/" + kHostile}; },
       "\\x1b]52;c;QUFB\\x07\\x7f\\xc2\\x9b2J\\x9b2J\\xff: not a folder"},
      {"DirectoryThatIsNoFolder",
       [](CatalogueFolder& f) {
         return std::vector<std::string>{"-C", Folder(f) + "/" + kHostile, "."};
       },
       "\\x1b]52;c;QUFB\\x07\\x7f\\xc2\\x9b2J\\x9b2J\\xff: not a folder"},
      {"UnknownOption",
       [](CatalogueFolder&) { return std::vector<std::string>{"--" + kHostile}; },
       "unknown option --\\x1b]52"},
      {"OneFolderTooMany",
       [](CatalogueFolder& f) { return std::vector<std::string>{Folder(f), kHostile}; },
       "\\x1b]52;c;QUFB\\x07\\x7f\\xc2\\x9b2J\\x9b2J\\xff is one too many"},
      {"PageThatCannotBeWritten",
       [](CatalogueFolder& f) {
         return std::vector<std::string>{"--screens", Folder(f) + "/" + kHostile + "/p.html",
                                         Folder(f)};
       },
       "\\x1b]52;c;QUFB\\x07\\x7f\\xc2\\x9b2J\\x9b2J\\xff/p.html: cannot write the page"},
      {"PageThatIsACatalogueFile",
       [](CatalogueFolder& f) {
         std::filesystem::create_symlink("GLOBAL.VEK", f.path() / kHostile);
         return std::vector<std::string>{"--screens", Folder(f) + "/" + kHostile, Folder(f)};
       },
       "\\xff: a file of the catalogue; the page is not written"},
  };
}

// The first byte a terminal would act on, or that is not UTF-8; npos when none is.
std::size_t FirstObeyedByte(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) continue;
    if (byte < 0x80) return i;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return i;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
    }
    if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return i;  // C1
    i += length - 1;
  }
  return std::string::npos;
}

class HostileNameTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileNameTest, IsShownNotObeyed) {
  CatalogueFolder folder;
  const std::vector<std::string> arguments = GetParam().plant(folder);
  const ProgramRun run = RunProgram(VEKCHECK_BINARY, arguments, InDirectory(folder.path().string()));
  ASSERT_FALSE(run.timed_out);
  const std::string said = run.out + run.err;
  EXPECT_NE(said.find(GetParam().shown), std::string::npos) << said;
  const std::size_t obeyed = FirstObeyedByte(said);
  EXPECT_EQ(obeyed, std::string::npos) << "at byte " << obeyed << " of:\n" << said;
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, HostileNameTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vek
