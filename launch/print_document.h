#pragma once
// Sending a program's document, byte for byte, to a printer or serial port.

#include "platform/dos/file_source.h"
#include "platform/ports/ports.h"
#include "screens/ui.h"

namespace vek {

// Bytes read from the document at a time.
inline constexpr int kPrintBlockSize = 2096;

// Sends `document_file` from the current directory to port 1-3 (LPT1-LPT3) or 4-5
// (COM1-COM2) under the wait box, after the port has reported ready. Every outcome
// that is not a complete print is shown in a message box.
void PrintDocument(Ui& ui, FileSource& files, PortServices& ports, Byte port, const Text& document_file);

}  // namespace vek
