#include "launch/print_document.h"

#include <array>
#include <optional>

#include "platform/dos/dos.h"
#include "screens/message_box.h"

namespace vek {
namespace {

struct BiosPort {
  PortService service;
  int dx;
};

BiosPort BiosPortFor(Byte port) {
  if (port == 4 || port == 5) return {PortService::kSerial, port - 4};
  return {PortService::kPrinter, port - 1};
}

bool ValidPort(Byte port) { return port >= 1 && port <= 5; }

void ShowPair(Ui& ui, int first, int second) { ShowMessageBox(ui, ui.messages(first), ui.messages(second)); }

void ShowNotReady(Ui& ui, const BiosPort& bios_port) {
  ShowPair(ui, bios_port.service == PortService::kSerial ? kSerialNotReady : kPrinterNotReady, kPortNotReadyHint);
}

// The directory search of the document. With the DOS services at hand it tells a
// missing file from one that exists but cannot be read (a directory, no permission);
// any other source can only try to open it.
bool DocumentFound(FileSource& files, const Text& document_file) {
  if (auto* dos = dynamic_cast<Dos*>(&files)) return dos->FindFirst(document_file, kAttrAny) == kDosOk;
  return files.OpenBytes(document_file) != nullptr;
}

bool PortReady(PortServices& ports, const BiosPort& bios_port) {
  if (bios_port.service == PortService::kSerial) {
    Registers status = ports.InitialiseSerial(bios_port.dx, bios::kSerial9600N81);
    constexpr Byte kLineFaults = bios::kLineTimeOut | bios::kLineBreak | bios::kLineFramingError |
                                 bios::kLineParityError;  // 9Ch
    return (status.ah & kLineFaults) == 0 && (status.al & bios::kModemClearToSend) != 0;
  }
  return ports.PrinterStatus(bios_port.dx) == bios::kPrinterReady;
}

// A port that writes into the document itself would feed it its own bytes until
// the disk is full; such a port is as good as not ready.
bool PrintsIntoItself(FileSource& files, PortServices& ports, const BiosPort& bios_port,
                      const Text& document_file) {
  const std::optional<FileIdentity> document = files.IdentityOf(document_file);
  return document && ports.WritesInto(bios_port.service, bios_port.dx, *document);
}

enum class SendResult { kSent, kReadFailed, kRefused };

SendResult SendDocument(ByteStream& document, PortServices& ports, const BiosPort& bios_port) {
  std::array<char, kPrintBlockSize> block;
  for (;;) {
    const long read = document.Read(block.data(), kPrintBlockSize);
    if (read < 0) return SendResult::kReadFailed;
    auto count = static_cast<std::size_t>(read);
    // One print call per byte, in order, up to the first byte the port refuses.
    const auto* bytes = reinterpret_cast<const Byte*>(block.data());
    if (ports.SendBytes(bios_port.service, bios_port.dx, bytes, count) < count) return SendResult::kRefused;
    if (count < kPrintBlockSize) return SendResult::kSent;
  }
}

void PrintToReadyPort(Ui& ui, FileSource& files, PortServices& ports, const BiosPort& bios_port,
                      const Text& document_file) {
  // Reading is all printing needs; a read-only document prints like any other.
  std::unique_ptr<ByteStream> document = files.OpenBytes(document_file);
  if (!document) {
    ports.EndDocument(bios_port.service, bios_port.dx);
    ShowPair(ui, kDocumentUnreadable, kNotFoundHint);
    return;
  }
  SendResult result = SendDocument(*document, ports, bios_port);
  document.reset();
  bool delivered = ports.EndDocument(bios_port.service, bios_port.dx);
  if (result == SendResult::kReadFailed)
    ShowPair(ui, kDocumentUnreadable, kNotFoundHint);
  else if (result == SendResult::kRefused || !delivered)
    ShowNotReady(ui, bios_port);
}

}  // namespace

void PrintDocument(Ui& ui, FileSource& files, PortServices& ports, Byte port, const Text& document_file) {
  if (!OpenWaitBox(ui, ui.messages(kPrintingNotice))) return;
  BiosPort bios_port = BiosPortFor(port);
  if (!DocumentFound(files, document_file))
    ShowPair(ui, kNotFound, kNotFoundHint);
  else if (!ValidPort(port))
    ShowPair(ui, kPrinterNotReady, kPortNotReadyHint);
  else if (PrintsIntoItself(files, ports, bios_port, document_file) || !PortReady(ports, bios_port))
    ShowNotReady(ui, bios_port);
  else
    PrintToReadyPort(ui, files, ports, bios_port, document_file);
  CloseWaitBox(ui);
}

}  // namespace vek
