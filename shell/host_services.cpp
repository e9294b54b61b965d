/*
 * Binds each shell call to the free function of the same name, adding the DOS services, ports or
 * launcher it needs. The three catalogue loaders also pass an observer, which rewrites one kind of
 * event before handing it on; they pass null until ObserveCatalogue has set a receiver, so that
 * call has to come before the loads whose failures are to be told. Only the examination of a
 * catalogue file's shape does its own reading here.
 */
#include "shell/host_services.h"

#include "catalogue/global_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/program_list.h"
#include "catalogue/section_text.h"
#include "launch/port_choice.h"
#include "launch/print_document.h"
#include "launch/start_program.h"
#include "launch/target_directory.h"
#include "screens/message_box.h"
#include "screens/message_wait_box.h"
#include "screens/text_pages.h"
#include "screens/title_screen.h"

#include <memory>
#include <vector>

namespace vek {

// Uses next unchecked: Observer() hands this object to the readers only while next is set. The
// event is const, so the changed amount goes into a copy; a name without a host path passes on
// unaltered.
void HostCatalogueObserver::OnCatalogueEvent(const CatalogueEvent& event) {
  const Text file(event.file);
  if (event.kind == CatalogueEventKind::kFileNotOpened && !file.empty() && dos_.HostPath(file) &&
      !dos_.IsPlainFile(file)) {
    CatalogueEvent told = event;
    told.amount = kNotARegularFile;
    next->OnCatalogueEvent(told);
    return;
  }
  next->OnCatalogueEvent(event);
}

bool HostShellServices::LoadGlobalCatalogue(GlobalCatalogue& catalogue) {
  // The vek:: is needed: inside the class the bare name finds this member, which hides the free
  // function.
  return vek::LoadGlobalCatalogue(dos_, catalogue, Observer());
}

bool HostShellServices::LoadMessages(const GlobalCatalogue& catalogue, MessageTable& messages) {
  return vek::LoadMessages(dos_, catalogue, messages, Observer());
}

bool HostShellServices::LoadProgramList(const GlobalCatalogue& catalogue, ProgramList& programs) {
  return vek::LoadProgramList(dos_, catalogue, programs, Observer());
}

std::optional<CatalogueFileShape> HostShellServices::ExamineCatalogueFile(const Text& dos_name) {
  const std::optional<std::string> host_path = dos_.HostPath(dos_name);
  // Tested before opening, because opening a FIFO for reading can block until something writes to
  // it.
  if (!host_path || !dos_.IsPlainFile(dos_name)) return std::nullopt;
  const std::unique_ptr<ByteStream> stream = dos_.OpenBytes(dos_name);
  if (stream == nullptr) return std::nullopt;
  // Block by block: a file of any size is looked at in the memory of one block.
  TextShapeScanner scanner;
  std::vector<char> block(64 * 1024);
  while (true) {
    const long count = stream->Read(block.data(), block.size());
    // A failed read gives no shape at all, rather than one judged from the part read so far.
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    scanner.Add(std::string_view(block.data(), static_cast<std::size_t>(count)));
  }
  // Keeps only the last path component: in "/c/vek/global.vek" the slash is at 6, so the name
  // starts at 7.
  const std::size_t slash = host_path->rfind('/');
  return CatalogueFileShape{scanner.Finish(), slash == std::string::npos ? *host_path : host_path->substr(slash + 1)};
}

bool HostShellServices::LoadSection(Ui& ui, const Text& file_name, const Text& section_name, SectionText& section) {
  // A local, so it lasts for the whole load and goes on success and failure alike.
  MessageWaitBox wait_box(ui, ui.messages(kLoadingSectionText));
  return vek::LoadSection(dos_, file_name, section_name, section, &wait_box);
}

bool HostShellServices::ShowTitleScreen(Ui& ui, bool& title_window_open) {
  return vek::ShowTitleScreen(ui, title_window_open);
}

bool HostShellServices::ShowTextPages(Ui& ui, const SectionText& section, const Text& title, int left, int top,
                                   int right, int bottom) {
  return vek::ShowTextPages(ui, section, title, left, top, right, bottom);
}

bool HostShellServices::ShowMessageBox(Ui& ui, const Text& first, const Text& second) {
  return vek::ShowMessageBox(ui, first, second);
}

bool HostShellServices::AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& target_directory,
                                        Byte& target_drive) {
  return vek::AskTargetDirectory(ui, program, target_directory, target_drive);
}

bool HostShellServices::StartProgram(Ui& ui, const ProgramEntry& program, const Text& target_directory,
                                  Byte target_drive) {
  return vek::StartProgram(ui, launcher_, program, target_directory, target_drive);
}

bool HostShellServices::ChoosePort(Ui& ui, Byte& port_choice) { return vek::ChoosePort(ui, port_choice); }

// CarryOutAction calls this only after ChoosePort returned true, with the port that call left in
// its state.
void HostShellServices::PrintDocument(Ui& ui, Byte port, const Text& document_file) {
  vek::PrintDocument(ui, dos_, ports_, port, document_file);
}

}  // namespace vek
