#pragma once
// The questions the host ports ask of a device file, behind an interface so that
// tests can stand in for a printer or a serial line that is not there.

#include <memory>
#include <string>

namespace vek {

enum class DeviceKind {
  kMissing,          // nothing there yet: made as a plain file when the port may create it
  kRegularFile,
  kFifo,             // ready only while a reader has it open
  kDirectory,        // cannot be a port
  kParallelPrinter,  // the parallel port printer driver (lp)
  kUsbPrinter,       // the USB printer driver (usblp): three status bits only
  kTerminal,         // a serial line, or a pseudo-terminal standing in for one
  kOtherDevice,      // any other device (/dev/null, a socket): never created, written like a file
};

struct LineErrorCounts {
  long frame = 0;
  long parity = 0;
  long brk = 0;
  long overrun = 0;
};

// Modem lines as returned by ModemLines.
struct ModemLines {
  bool clear_to_send = false;
  bool data_set_ready = false;
  bool ring = false;
  bool carrier = false;
};

// Line settings decoded from the BIOS initialisation byte.
struct LineSettings {
  int baud = 9600;
  int data_bits = 8;
  int stop_bits = 1;
  char parity = 'N';  // 'N', 'O' or 'E'
};

class DeviceQueries {
 public:
  virtual ~DeviceQueries() = default;
  virtual DeviceKind Classify(const std::string& path) = 0;
  // Each call returns 0 or the errno value of the failure.
  virtual int PrinterStatus(int fd, int& raw_status) = 0;   // LPGETSTATUS
  virtual int SetLine(int fd, const LineSettings& settings) = 0;
  virtual int GetModemLines(int fd, ModemLines& lines) = 0;   // TIOCMGET
  virtual int GetErrorCounts(int fd, LineErrorCounts& counts) = 0;  // TIOCGICOUNT
};

std::unique_ptr<DeviceQueries> MakeHostDeviceQueries();

}  // namespace vek
