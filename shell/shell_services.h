#pragma once
// The shell's services: the operations of the other subsystems that the shell
// calls, behind one small interface so the shell's screens can be tested with
// recording fakes. The real binding (host_services.h) forwards to the catalogue
// readers, screens and launch code.

#include <optional>
#include <string>

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"
#include "platform/base/types.h"
#include "platform/text/text_shape.h"
#include "screens/ui.h"

namespace vek {

struct CatalogueFileShape {
  TextShape shape;
  std::string host_name;  // the file's name in its host folder, for the command that mends it
};

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // Where the catalogue readers below report what they notice from now on; nullptr
  // for nowhere, as before the first call.
  virtual void ObserveCatalogue(CatalogueObserver* observer) { (void)observer; }
  // Catalogue readers; false when the file is missing or its contents are rejected.
  virtual bool LoadGlobalCatalogue(GlobalCatalogue& catalogue) = 0;
  virtual bool LoadMessages(const GlobalCatalogue& catalogue, MessageTable& messages) = 0;
  virtual bool LoadProgramList(const GlobalCatalogue& catalogue, ProgramList& programs) = 0;
  // The encoding and line ends of a catalogue file that stopped the start; nothing
  // when it is no regular file or cannot be read.
  virtual std::optional<CatalogueFileShape> ExamineCatalogueFile(const Text& dos_name) {
    (void)dos_name;
    return std::nullopt;
  }
  // Loads one section with the wait box shown; true when it holds at least one line.
  virtual bool LoadSection(Ui& ui, const Text& file_name, const Text& section_name, SectionText& section) = 0;

  // Screens.
  virtual bool ShowTitleScreen(Ui& ui, bool& title_window_open) = 0;
  virtual bool ShowTextPages(Ui& ui, const SectionText& section, const Text& title, int left, int top, int right,
                             int bottom) = 0;
  virtual bool ShowMessageBox(Ui& ui, const Text& first, const Text& second) = 0;

  // Launching and printing.
  virtual bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& target_directory,
                                  Byte& target_drive) = 0;
  virtual bool StartProgram(Ui& ui, const ProgramEntry& program, const Text& target_directory,
                            Byte target_drive) = 0;
  virtual bool ChoosePort(Ui& ui, Byte& port_choice) = 0;
  virtual void PrintDocument(Ui& ui, Byte port, const Text& document_file) = 0;
};

}  // namespace vek
