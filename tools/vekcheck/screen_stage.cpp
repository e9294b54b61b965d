#include "tools/vekcheck/screen_stage.h"

#include <utility>

#include "platform/kit/kit.h"
#include "platform/kit/scripted_devices.h"
#include "shell/shell.h"

namespace vek {

namespace {

// Reads the catalogue folder; every other service answers as told and changes nothing.
class StageDos : public Dos {
 public:
  StageDos(FileSource& folder, const StageAnswers& answers) : folder_(folder), answers_(answers) {}

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    if (refuse_opening) return nullptr;
    return folder_.OpenBytes(dos_name);
  }
  int CurrentDrive() const override { return 3; }
  Text CurrentDirectory() const override { return "C:\\"; }
  int ChangeDirectory(const Text&) override { return answers_.change_directory; }
  // Tells the two kinds of search apart by the path's end: C:\GAME\*.* gets target_search,
  // C:\GAME\GO.EXE gets file_search. The size test comes first because size() - 4 would wrap round
  // for a shorter path and compare would throw.
  int FindFirst(const Text& path, Byte) override {
    const bool target = path.size() >= 4 && path.compare(path.size() - 4, 4, "\\*.*") == 0;
    return target ? answers_.target_search : answers_.file_search;
  }
  std::int64_t FreeSpace(int) override { return answers_.free_space; }
  std::optional<std::string> HostPath(const Text&) override { return std::nullopt; }
  // Gives the same answer as FindFirst does for a file, so the two agree on whether a start file
  // or document exists.
  bool IsPlainFile(const Text&) override { return answers_.file_search == kDosOk; }

  // Set while a document is printed that is to be found but not opened.
  bool refuse_opening = false;

 private:
  FileSource& folder_;
  const StageAnswers& answers_;
};

class StagePorts : public PortServices {
 public:
  explicit StagePorts(const StageAnswers& answers) : answers_(answers) {}
  Registers Interrupt17h(Registers in) override {
    in.ah = answers_.printer_ready ? bios::kPrinterReady : bios::kPrinterTimeOut;
    return in;
  }
  Registers Interrupt14h(Registers in) override {
    in.ah = answers_.serial_ready ? 0 : bios::kLineTimeOut;
    in.al = answers_.serial_ready ? bios::kModemClearToSend : 0;
    return in;
  }

 private:
  const StageAnswers& answers_;
};

class StageRunner : public ProgramRunner {
 public:
  explicit StageRunner(const StageAnswers& answers) : answers_(answers) {}
  int Run(const RunRequest&, RunScreen* screen) override {
    if (screen != nullptr) {
      for (int line : answers_.run_lines) screen->WriteLine(line);
    }
    return answers_.command_result;
  }

 private:
  const StageAnswers& answers_;
};

// The host's calls, recorded while they are under way. A call is left on the record
// when the keys run out inside it, which is what the record is for.
class StageServices : public ShellServices {
 public:
  StageServices(ShellServices& host, StageDos& dos, const StageAnswers& answers, StageStop& stop,
                StageTables* tables)
      : host_(host), dos_(dos), answers_(answers), stop_(stop), tables_(tables) {}

  bool LoadGlobalCatalogue(GlobalCatalogue& catalogue) override {
    return host_.LoadGlobalCatalogue(catalogue);
  }
  bool LoadMessages(const GlobalCatalogue& catalogue, MessageTable& messages) override {
    const bool loaded = Kept(catalogue, messages, tables_ ? &tables_->messages : nullptr,
                             [&] { return host_.LoadMessages(catalogue, messages); });
    // Set even when the table comes from the kept ones. It stays false while the shell is still
    // asking for a set, which is how WalkScreens recognises the set choice.
    stop_.messages_loaded = loaded;
    return loaded;
  }
  bool LoadProgramList(const GlobalCatalogue& catalogue, ProgramList& programs) override {
    const bool loaded = Kept(catalogue, programs, tables_ ? &tables_->programs : nullptr,
                             [&] { return host_.LoadProgramList(catalogue, programs); });
    stop_.programs = programs;
    return loaded;
  }
  bool LoadSection(Ui& ui, const Text& file_name, const Text& section_name, SectionText& section) override {
    // Noted before anything else, because ShowTextPages is not told the section's name and records
    // this one. A section listed as missing is then emptied and refused without asking the host,
    // so no call goes on the record.
    last_section_ = section_name;
    if (answers_.missing_sections.count(section_name) > 0) {
      section = SectionText{};
      return false;
    }
    Push(StageCall::Kind::kLoadSection, "", section_name);
    const bool found = host_.LoadSection(ui, file_name, section_name, section);
    return Pop(found);
  }
  bool ShowTitleScreen(Ui& ui, bool& title_window_open) override {
    Push(StageCall::Kind::kTitle, "");
    return Pop(host_.ShowTitleScreen(ui, title_window_open));
  }
  bool ShowTextPages(Ui& ui, const SectionText& section, const Text& title, int left, int top, int right,
                     int bottom) override {
    // Lines per page come from the window's edges: top 3 and bottom 24 give 24 - 3 - 4 = 17. The
    // walk counts pages with this, so it has to follow the viewer's layout.
    Push(StageCall::Kind::kTextPages, title, last_section_, section.SectionLineCount, bottom - top - 4);
    return Pop(host_.ShowTextPages(ui, section, title, left, top, right, bottom));
  }
  bool ShowMessageBox(Ui& ui, const Text& first, const Text& second) override {
    Push(StageCall::Kind::kMessageBox, first);
    return Pop(host_.ShowMessageBox(ui, first, second));
  }
  bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& target_directory,
                          Byte& target_drive) override {
    Push(StageCall::Kind::kTarget, program.Name);
    return Pop(host_.AskTargetDirectory(ui, program, target_directory, target_drive));
  }
  bool StartProgram(Ui& ui, const ProgramEntry& program, const Text& target_directory,
                    Byte target_drive) override {
    Push(StageCall::Kind::kStart, program.Name);
    return Pop(host_.StartProgram(ui, program, target_directory, target_drive));
  }
  bool ChoosePort(Ui& ui, Byte& port_choice) override {
    Push(StageCall::Kind::kPort, "");
    return Pop(host_.ChoosePort(ui, port_choice));
  }
  void PrintDocument(Ui& ui, Byte port, const Text& document_file) override {
    Push(StageCall::Kind::kPrint, document_file);
    // The refusal lasts only for this call, so the catalogue's own files still open in the rest of
    // the run. If the keys run out inside, the reset is skipped, but the StageDos ends with that
    // run.
    dos_.refuse_opening = !answers_.documents_open;
    host_.PrintDocument(ui, port, document_file);
    dos_.refuse_opening = false;
    Pop(true);
  }

 private:
  // The table as loaded before for the set, else loaded now (and kept).
  template <typename Table, typename Load>
  static bool Kept(const GlobalCatalogue& catalogue, Table& table,
                   std::map<int, std::pair<bool, Table>>* kept, const Load& load) {
    // A failed load is kept too, with its table, so a later run gets the same answer without
    // reading again. Without a store, each call loads.
    if (kept != nullptr) {
      const auto found = kept->find(catalogue.ChosenSet);
      if (found != kept->end()) {
        table = found->second.second;
        return found->second.first;
      }
    }
    const bool loaded = load();
    if (kept != nullptr) kept->emplace(catalogue.ChosenSet, std::pair<bool, Table>(loaded, table));
    return loaded;
  }

  void Push(StageCall::Kind kind, Text title = {}, Text section = {}, int line_count = 0, int page_size = 0) {
    stop_.calls.push_back({kind, std::move(title), std::move(section), line_count, page_size});
  }
  // The host call is this function's argument, so it finishes before the entry is removed; if it
  // throws, this body is not reached.
  bool Pop(bool result) {
    stop_.calls.pop_back();
    return result;
  }

  ShellServices& host_;
  StageDos& dos_;
  const StageAnswers& answers_;
  StageStop& stop_;
  StageTables* tables_;
  Text last_section_;
};

}  // namespace

StageStop RunShellOnStage(FileSource& catalogue_folder, const std::vector<Key>& keys,
                          const StageAnswers& answers, StageTables* tables) {
  StageStop stop;
  ScriptedTerminal terminal(true);
  terminal.keys.assign(keys.begin(), keys.end());
  RecordingClock clock;
  Kit kit(terminal, clock);
  StageRunner runner(answers);
  StageDos dos(catalogue_folder, answers);
  StagePorts ports(answers);
  HostShellServices host(dos, ports, runner);
  StageServices services(host, dos, answers, stop, tables);
  Shell shell(kit, services);
  // Only KeysExhausted counts as a stop; any other exception goes on to the caller. When Run
  // returns by itself, waiting stays false. The kit is declared outside the try so that its grid
  // can still be read afterwards.
  try {
    shell.Run();
  } catch (const KeysExhausted&) {
    stop.waiting = true;
  }
  // The kit's grid: the same as presented at any key, and on the run screen, while
  // the terminal is handed over, the console lines as the terminal shows them.
  stop.grid = kit.Screen();
  stop.own_words = kit.Words();
  return stop;
}

}  // namespace vek
