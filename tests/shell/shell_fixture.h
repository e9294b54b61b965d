/*
 * Runs a real Shell on a scripted terminal and clock, with FakeServices in place of the file
 * readers and dialogs. The fake notes loads and dialogs in its log, sends the observer the reports
 * set for the file being read, and answers from its public fields; a test therefore sets those
 * fields before the shell runs and compares the log afterwards. ShellTest owns these parts and
 * adds short helpers to press keys and read cells. The Demo functions build tables both for the
 * fake to hand out and for tests that fill the ShellContext directly, without the start-up.
 */
#pragma once
// A shell on the scripted terminal with recording fakes for the other subsystems.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/scripted_devices.h"
#include "platform/kit/window.h"
#include "shell/shell.h"
#include "tests/support/screen_dump.h"

namespace vek::testing {

// Records every call in `log` as one readable line and answers as configured.
class FakeServices : public ShellServices {
 public:
  // Entries stand in call order, so comparing the whole vector also proves which steps were not
  // reached.
  std::vector<std::string> log;

  // Catalogue readers: the tables they hand out and their results.
  GlobalCatalogue catalogue;
  // The _ok fields are the answers the fake gives; all start as true, so a test sets just the one
  // that has to fail.
  bool catalogue_ok = true;
  MessageTable messages;
  bool messages_ok = true;
  ProgramList programs;
  bool programs_ok = true;
  std::map<Text, std::vector<Text>> sections;  // section name -> lines

  bool title_ok = true;
  // Written by ShowTitleScreen, not an answer. It starts as true, so a test that expects false
  // also proves that the title was reached.
  bool cursor_visible_at_title = true;
  bool title_opens_window = true;
  bool target_ok = true;
  Text target_directory = "C:\\CHESS";
  Byte target_drive = 3;
  bool port_ok = true;
  Byte picked_port = 2;

  // What the readers notice, each sent to the observer while its file is read.
  struct Report {
    CatalogueEventKind kind;
    Text file;
    std::int64_t line_number;
    Text line;
    Text field = {};
    std::int64_t amount = 0;
  };
  std::vector<Report> reports;
  // Null until the shell registers one through ObserveCatalogue; the shell may also pass null to
  // end the reporting, and SendReports then sends nothing.
  CatalogueObserver* observer = nullptr;

  void ObserveCatalogue(CatalogueObserver* given) override { observer = given; }
  bool LoadGlobalCatalogue(GlobalCatalogue& out) override {
    log.push_back("LoadGlobalCatalogue");
    SendReports("GLOBAL.VEK");
    // Filled in even when the answer is false, unlike in the two loaders below: a rejected
    // catalogue can still hold valid lines.
    out = catalogue;
    // No set is chosen yet after loading; a ChosenSet of 1 or more later on comes from the shell,
    // not from the test's table.
    out.ChosenSet = 0;
    return catalogue_ok;
  }
  bool LoadMessages(const GlobalCatalogue& in, MessageTable& out) override {
    // Logs the file of the chosen set, so ChosenSet must be valid by now and the entry shows which
    // set the shell took.
    log.push_back("LoadMessages " + in.Chosen().MessageFile);
    SendReports(in.Chosen().MessageFile);
    // On failure the caller's table stays as it was.
    if (messages_ok) out = messages;
    return messages_ok;
  }
  bool LoadProgramList(const GlobalCatalogue& in, ProgramList& out) override {
    log.push_back("LoadProgramList " + in.Chosen().ProgramFile);
    SendReports(in.Chosen().ProgramFile);
    if (programs_ok) out = programs;
    return programs_ok;
  }
  // Sends the matching reports in the order the test listed them. The names are compared exactly,
  // and an empty name matches a report with an empty file, which stands for a set that names no
  // file.
  void SendReports(const Text& file) {
    for (const Report& report : reports) {
      if (observer != nullptr && report.file == file) {
        observer->OnCatalogueEvent(
            {report.kind, report.file, report.line_number, report.line, report.field, report.amount});
      }
    }
  }
  // The files' shapes, by DOS name; not logged, as it changes nothing.
  std::map<Text, CatalogueFileShape> shapes;
  std::optional<CatalogueFileShape> ExamineCatalogueFile(const Text& dos_name) override {
    const auto found = shapes.find(dos_name);
    // Without a shape set by the test the answer is nullopt, so tests that don't care about file
    // shapes need no set-up.
    if (found == shapes.end()) return std::nullopt;
    return found->second;
  }
  bool LoadSection(Ui&, const Text& file_name, const Text& section_name, SectionText& section) override {
    // The file name goes into the log but plays no part in the lookup, which is by section name
    // alone.
    log.push_back("LoadSection " + file_name + " " + section_name);
    // Cleared before the lookup, so a section that isn't found leaves the caller an empty one and
    // not its old lines.
    section = SectionText{};
    auto found = sections.find(section_name);
    if (found == sections.end()) return false;
    for (std::size_t i = 0; i < found->second.size(); ++i) section.SectionLines[i] = found->second[i];
    section.SectionLineCount = static_cast<std::int16_t>(found->second.size());
    // A section that is found but has no lines counts as a failure, like a missing one.
    return section.SectionLineCount > 0;
  }
  bool ShowTitleScreen(Ui& ui, bool& title_window_open) override {
    log.push_back("ShowTitleScreen");
    cursor_visible_at_title = ui.kit.Cursor().visible;
    // The window opens even when title_ok is false, so a test of Esc at the title also checks that
    // the shell closes it at shutdown.
    if (title_opens_window) {
      ui.kit
          .OpenShown({.left = 2, .top = 2, .right = 78, .bottom = 24, .window_attr = ui.colours.TitleText,
                      .frame_attr = ui.colours.TitleFrame, .header_attr = ui.colours.TitleHeader,
                      .header = ui.messages(3)})
          .Keep();
      title_window_open = true;
    }
    return title_ok;
  }
  bool ShowTextPages(Ui&, const SectionText& section, const Text& title, int left, int top, int right,
                     int bottom) override {
    log.push_back("ShowTextPages " + title + " " + std::to_string(left) + "," + std::to_string(top) + "," +
                  std::to_string(right) + "," + std::to_string(bottom) + " lines " +
                  std::to_string(section.SectionLineCount));
    return true;
  }
  bool ShowMessageBox(Ui&, const Text& first, const Text& second) override {
    log.push_back("ShowMessageBox " + first + " / " + second);
    return true;
  }
  bool AskTargetDirectory(Ui&, const ProgramEntry& program, Text& directory, Byte& drive) override {
    log.push_back("AskTargetDirectory " + program.Name);
    // A refused question leaves directory and drive as the caller passed them.
    if (target_ok) {
      directory = target_directory;
      drive = target_drive;
    }
    return target_ok;
  }
  bool StartProgram(Ui&, const ProgramEntry& program, const Text& directory, Byte drive) override {
    log.push_back("StartProgram " + program.Name + " " + directory + " " + std::to_string(drive));
    return true;
  }
  bool ChoosePort(Ui&, Byte& port) override {
    // Logged before port is changed, so the entry shows the port the caller offered and not the
    // one picked.
    log.push_back("ChoosePort " + std::to_string(port));
    if (port_ok) port = picked_port;
    return port_ok;
  }
  void PrintDocument(Ui&, Byte port, const Text& document) override {
    log.push_back("PrintDocument " + std::to_string(port) + " " + document);
  }
};

// Messages 1 to 140 with short default texts, as a message file would give them.
inline MessageTable DemoMessages() {
  MessageTable messages;
  messages.Set(6, "Introduction");
  messages.Set(7, "No introduction");
  messages.Set(8, "found.");
  messages.Set(10, "Yes");
  messages.Set(11, "No");
  // Messages 12 to 14 are the words of the key hint; tests compare the built line with these
  // texts.
  messages.Set(12, "Select");
  messages.Set(13, "Open");
  messages.Set(14, "Quit");
  messages.Set(15, "Programs of this collection");
  messages.Set(16, "Pick one with the bar");
  messages.Set(22, "Program:");
  messages.Set(33, "Really quit?");
  messages.Set(72, "Program");
  messages.Set(73, "Status");
  messages.Set(75, "Screen error.");
  messages.Set(76, "Not enough memory.");
  messages.Set(77, "Shell ends.");
  messages.Set(80, "Notes");
  messages.Set(81, "Print notes");
  messages.Set(82, "Start program");
  messages.Set(83, "Upgrade");
  messages.Set(84, "Pick an action for the program");            // 30
  messages.Set(85, "and press Enter, or Esc to go back a step");  // 41
  messages.Set(87, "Notes");
  messages.Set(95, "No notes");
  messages.Set(96, "for this program.");
  messages.Set(98, "No upgrade");
  messages.Set(99, "page.");
  messages.Set(119, "General notes");
  messages.Set(123, "Upgrades");
  messages.Set(124, "Cannot start");
  return messages;
}

inline ProgramEntry MakeProgram(const Text& name, const Text& detail, const Text& tag, const Text& start_file,
                                const Text& section) {
  ProgramEntry entry;
  entry.Name = name;
  entry.Detail = detail;
  entry.Tag = tag;
  entry.StartFile = start_file;
  entry.SectionName = section;
  // Takes the first four characters with their case kept: "Ledger" gives "Ledg.DOC" and "C:\Ledg".
  entry.DocumentFile = name.substr(0, 4) + ".DOC";
  entry.DefaultPath = "C:\\" + name.substr(0, 4);
  return entry;
}

// Four programs; NameColumnWidth set to 30 as a longer program line would give it.
inline ProgramList DemoPrograms(int count = 4, int width = 30) {
  ProgramList programs;
  const ProgramEntry entries[] = {
      MakeProgram("Chess", "Version 2", "NEW", "CHESS.BAT", "[CHESS]"),
      MakeProgram("Draughts", "the board game", "", "", "[DRAUGHTS]"),
      MakeProgram("Ledger", "household book", "UPDATE", "LEDGER.BAT", "[LEDGER]"),
      MakeProgram("Words", "vocabulary", "10 letters", "WORDS.BAT", "[WORDS]"),
  };
  // Fills all kMaxPrograms slots whatever the count, so a test can ask for more than four; slot 4
  // becomes "Prog5". The i < 4 check keeps the index inside entries.
  for (int i = 0; i < kMaxPrograms; ++i) {
    programs.ProgramEntries[static_cast<std::size_t>(i)] =
        i < 4 ? entries[i] : MakeProgram("Prog" + std::to_string(i + 1), "extra", "", "", "[X]");
  }
  programs.ProgramCount = static_cast<std::int16_t>(count);
  programs.NameColumnWidth = static_cast<std::uint8_t>(width);
  return programs;
}

// Numbers the texts from 1, so slot 0 holds "Label 1" and "SET1.MSG". Every slot is filled and
// set_count goes into SetCount unchecked, which lets tests pass 0, a negative count or one that is
// too large.
inline GlobalCatalogue DemoCatalogue(int set_count) {
  GlobalCatalogue catalogue;
  catalogue.CatalogueTitle = "Demo collection";
  catalogue.SetCount = static_cast<std::int16_t>(set_count);
  for (int i = 0; i < kMaxSets; ++i) {
    CatalogueSet& set = catalogue.CatalogueSets[static_cast<std::size_t>(i)];
    std::string n = std::to_string(i + 1);
    set.Label = "Label " + n;
    set.ItemText = "Item " + n;
    set.Description = "Description of set " + n;
    set.SectionFile = "SET" + n + ".SEC";
    set.MessageFile = "SET" + n + ".MSG";
    set.ProgramFile = "SET" + n + ".PRG";
  }
  return catalogue;
}

// A shell whose context is filled as start-up leaves it before the main menu.
class ShellTest : public ::testing::Test {
 protected:
  // Tests run on a colour terminal by default; a derived fixture can pass false for a monochrome
  // one.
  explicit ShellTest(bool colours = true) : terminal(colours) {}
  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  // Fills the context by hand instead of calling Run, so no service is called and the log stays
  // empty. The shadow, explode and delay values are those the start-up test expects of a real run.
  void PrepareAsAfterStartup(int set_count = 1) {
    context.colours = kColourScheme;
    context.catalogue = DemoCatalogue(set_count);
    context.catalogue.ChosenSet = 1;
    context.messages = DemoMessages();
    context.programs = DemoPrograms();
    context.state.MenuHint = HintOfLength(42);
    context.ui.dialog_hint = context.state.MenuHint;
    kit.shadow = true;
    kit.explode = true;
    kit.explode_delay_ms = 7;
  }

  static Text HintOfLength(int length) {
    Text hint = "Select <\x18>, <\x19>, Open <ENTER>, Quit <ESC>";  // 42
    // The base text has 41 characters: a length of 42 adds one dot, a smaller length cuts the text
    // at the end.
    hint.resize(static_cast<std::size_t>(length), '.');
    return hint;
  }

  // Runs a screen until the key script runs dry; the grid then shows where it waits.
  template <typename F>
  void RunUntilKeysRunOut(F&& run) {
    try {
      run();
    } catch (const KeysExhausted&) {
      // KeysExhausted is the expected end; any other exception passes through and fails the test.
      return;
    }
    ADD_FAILURE() << "the screen ended before the key script ran dry";
  }

  void Press(Byte code) { terminal.Press(code); }
  void Extended(Byte scan) { terminal.PressExtended(scan); }

  const Grid& Screen() const { return kit.Screen(); }
  // Rows and columns count from 1, and the last column of a range is included: columns 33 to 47
  // are 15 cells.
  Byte Ch(int row, int column) const { return Screen().At(row, column).ch; }
  Byte Attr(int row, int column) const { return Screen().At(row, column).attr; }
  std::string Row(int row, int first, int last) const { return Screen().RowText(row, first, last); }
  std::string Attrs(int row, int first, int last) const { return Screen().RowAttrs(row, first, last); }
  // Builds the value to compare with Attrs, which holds one character per cell.
  static std::string Same(int count, Byte value) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(value));
  }

  // The order of these members matters: kit is built from terminal and clock, and shell from kit
  // and services, so each must be declared after what it uses. Destruction runs the other way
  // round.
  RecordingTerminal terminal;  // keeps the screen and the cursor at each key
  RecordingClock clock;
  Kit kit{terminal, clock};
  FakeServices services;
  Shell shell{kit, services};
  // Refers into shell, so tests see at once what the shell changes in its context.
  ShellContext& context = shell.Context();
};

}  // namespace vek::testing
