// The DOSBox settings files beside a catalogue whose program is a DOS program, and
// the lines vekcheck prints for them.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_folder.h"

namespace vek {
namespace {

// Ends each line with a line feed, the last one too, so expected texts end in "\n" and an empty
// report gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The clean catalogue with its program started by CHESS.COM.
void MakeDosProgram(CatalogueFolder& f) {
  // Differs from the clean TEST.PRG in field 013 alone: the start file is CHESS.COM in place of
  // CHESS.SH.
  f.Write("TEST.PRG", {"001 1", "010 Chess", "011 Version 2", "012 NEW", "013 CHESS.COM", "014 [CHESS]",
                       "015 CHESS.DOC", "018 C:\\GAMES", "019 1000"});
  // The first case expects no finding with this file in place, so two bytes are enough for a start
  // file.
  f.WriteBytes("CHESS.COM", "\xCD\x20");
}

TEST(DosboxFindings, EachFileIsCheckedAsTheShellReadsItAndAgainstDosbox074) {
  const struct {
    const char* what;
    std::function<void(CatalogueFolder&)> files;
    std::string expected;
  } cases[] = {
      {"no settings files", [](CatalogueFolder&) {}, ""},
      {"known sections and keys in any case, the program's file found in any case",
       [](CatalogueFolder& f) {
         // The [autoexec] line holds a command without an equals sign and must still raise no
         // finding.
         f.Write("DOSBOX.DBX", {"# every program", "[SDL]", "Fullscreen=false", "[autoexec]", "mount D /cdrom"});
         // Written with bare LF ends, where DOSBOX.DBX has CR LF: settings files may have either.
         f.WriteBytes("chess.dbx", "[cpu]\ncycles=3000\n[dosbox]\nmachine=cga\nmemsize=4\n");
       },
       ""},
      {"a section DOSBox does not know",
       [](CatalogueFolder& f) { f.Write("DOSBOX.DBX", {"[cpu]", "cycles=max", "[graphics]", "colour=on"}); },
       "DOSBOX.DBX:3: DOSBox 0.74 has no section [graphics] \u2014 DOSBox does not use its settings\n"},
      {"a key DOSBox does not know, in the program's file",
       [](CatalogueFolder& f) { f.WriteBytes("Chess.Dbx", "[cpu]\ncycels=3000\n[dos]\nems=false\nxmss=true\n"); },
       "CHESS.DBX:2: DOSBox 0.74 has no key \"cycels\" in [cpu] \u2014 DOSBox does not use it\n"
       "CHESS.DBX:5: DOSBox 0.74 has no key \"xmss\" in [dos] \u2014 DOSBox does not use it\n"},
      {"a line the shell cannot read",
       [](CatalogueFolder& f) { f.Write("CHESS.DBX", {"[cpu]", "cycles 3000"}); },
       "CHESS.DBX:2: the line is no section, setting or comment \u2014 the shell leaves the file out and "
       "starts the program without it\n"},
      {"no regular file",
       [](CatalogueFolder& f) { std::filesystem::create_directory(f.path() / "DOSBOX.DBX"); },
       "DOSBOX.DBX: the file is not a regular file \u2014 the shell leaves the file out and starts every DOS "
       "program without it\n"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so no settings file is left over for the next one.
    CatalogueFolder folder;
    MakeDosProgram(folder);
    c.files(folder);
    const CheckReport report = folder.Check();
    EXPECT_EQ(Joined(report.Lines()), c.expected) << c.what;
    // A finding about a settings file is a warning at most, even when the shell leaves the file
    // out.
    EXPECT_EQ(report.ExitStatus(), c.expected.empty() ? kExitClean : kExitWarnings) << c.what;
  }
}

// The shell reads a program's file only for a start file that runs in DOSBox.
TEST(DosboxFindings, AFileBesideAStartFileOfTheHostIsNotRead) {
  CatalogueFolder folder;
  // The same kind of line is reported in the test above, so an empty report here shows that the
  // file was not read.
  folder.Write("CHESS.DBX", {"not a setting"});
  EXPECT_EQ(Joined(folder.Check().Lines()), "");
}

}  // namespace
}  // namespace vek
