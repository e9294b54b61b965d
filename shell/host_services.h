#pragma once
// The shell's calls bound to the real catalogue readers, screens and launch code,
// over the host's DOS services and ports.

#include "launch/start_program.h"
#include "platform/base/program_runner.h"
#include "platform/dos/dos.h"
#include "platform/ports/ports.h"
#include "shell/shell_services.h"

namespace vek {

// Passes on what the readers notice, telling a file that cannot be opened because
// its name stands for no regular file (a FIFO, a device), as only the host can.
class HostCatalogueObserver : public CatalogueObserver {
 public:
  explicit HostCatalogueObserver(Dos& dos) : dos_(dos) {}
  void OnCatalogueEvent(const CatalogueEvent& event) override;
  CatalogueObserver* next = nullptr;

 private:
  Dos& dos_;
};

class HostShellServices : public ShellServices {
 public:
  // Made before anything changes the directory: the catalogue is read from there.
  HostShellServices(Dos& dos, PortServices& ports, ProgramRunner& runner)
      : dos_(dos), ports_(ports), launcher_{dos, runner, dos.CurrentDirectory()}, observer_(dos) {}

  void ObserveCatalogue(CatalogueObserver* observer) override { observer_.next = observer; }
  bool LoadGlobalCatalogue(GlobalCatalogue& catalogue) override;
  bool LoadMessages(const GlobalCatalogue& catalogue, MessageTable& messages) override;
  bool LoadProgramList(const GlobalCatalogue& catalogue, ProgramList& programs) override;
  std::optional<CatalogueFileShape> ExamineCatalogueFile(const Text& dos_name) override;
  bool LoadSection(Ui& ui, const Text& file_name, const Text& section_name, SectionText& section) override;
  bool ShowTitleScreen(Ui& ui, bool& title_window_open) override;
  bool ShowTextPages(Ui& ui, const SectionText& section, const Text& title, int left, int top, int right,
                     int bottom) override;
  bool ShowMessageBox(Ui& ui, const Text& first, const Text& second) override;
  bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& target_directory,
                          Byte& target_drive) override;
  bool StartProgram(Ui& ui, const ProgramEntry& program, const Text& target_directory,
                    Byte target_drive) override;
  bool ChoosePort(Ui& ui, Byte& port_choice) override;
  void PrintDocument(Ui& ui, Byte port, const Text& document_file) override;

 private:
  Dos& dos_;
  PortServices& ports_;
  const Launcher launcher_;
  HostCatalogueObserver observer_;

  CatalogueObserver* Observer() { return observer_.next == nullptr ? nullptr : &observer_; }
};

}  // namespace vek
