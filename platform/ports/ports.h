#pragma once
// The PC BIOS printer service (interrupt 17h) and serial port service (interrupt 14h),
// as the shell calls them: function number in AH, data byte in AL, port number in DX,
// results read back from AH and AL with the BIOS's own status bits.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace vek {

struct Registers {
  Byte ah = 0;
  Byte al = 0;
  std::uint16_t dx = 0;
};

namespace bios {
// Interrupt 17h functions.
inline constexpr Byte kPrintCharacter = 0x00;
inline constexpr Byte kPrinterStatus = 0x02;
// Interrupt 14h functions.
inline constexpr Byte kInitialiseSerial = 0x00;
inline constexpr Byte kSendCharacter = 0x01;

// 9600 baud, no parity, one stop bit, eight data bits.
inline constexpr Byte kSerial9600N81 = 0xE3;

// Printer status (AH of interrupt 17h).
inline constexpr Byte kPrinterNotBusy = 0x80;
inline constexpr Byte kPrinterAcknowledge = 0x40;
inline constexpr Byte kPrinterOutOfPaper = 0x20;
inline constexpr Byte kPrinterSelected = 0x10;
inline constexpr Byte kPrinterIoError = 0x08;
inline constexpr Byte kPrinterTimeOut = 0x01;
inline constexpr Byte kPrinterReady = kPrinterNotBusy | kPrinterSelected;  // 90h

// Serial line status (AH of interrupt 14h).
inline constexpr Byte kLineTimeOut = 0x80;
inline constexpr Byte kLineTransmitterEmpty = 0x40;
inline constexpr Byte kLineHoldingEmpty = 0x20;
inline constexpr Byte kLineBreak = 0x10;
inline constexpr Byte kLineFramingError = 0x08;
inline constexpr Byte kLineParityError = 0x04;
inline constexpr Byte kLineOverrun = 0x02;
inline constexpr Byte kLineDataReady = 0x01;
// Serial modem status (AL of interrupt 14h function 00h).
inline constexpr Byte kModemCarrier = 0x80;
inline constexpr Byte kModemRing = 0x40;
inline constexpr Byte kModemDataSetReady = 0x20;
inline constexpr Byte kModemClearToSend = 0x10;

inline constexpr int kPrinterCount = 3;  // DX 0..2: LPT1-LPT3
inline constexpr int kSerialCount = 2;   // DX 0..1: COM1-COM2
}  // namespace bios

enum class PortService { kPrinter, kSerial };

class PortServices {
 public:
  virtual ~PortServices() = default;

  // The two BIOS services: registers in, registers out.
  virtual Registers Interrupt17h(Registers in) = 0;
  virtual Registers Interrupt14h(Registers in) = 0;

  // Not a BIOS call: one document has been sent to the port. Ports that hold bytes
  // back (a file, a |command) deliver them now and end the job, so it reaches the
  // printer at once instead of at the next print. False when the port failed to
  // take what it held.
  virtual bool EndDocument(PortService /*service*/, int /*dx*/) { return true; }
  // Not a BIOS call: whether the port's bytes land in that very file. A document
  // printed into itself would grow until the disk is full.
  virtual bool WritesInto(PortService /*service*/, int /*dx*/, const FileIdentity& /*file*/) { return false; }

  // The calls as the shell makes them.
  Byte PrinterStatus(int dx) { return Interrupt17h({bios::kPrinterStatus, 0, Dx(dx)}).ah; }
  Byte PrintCharacter(int dx, Byte ch) {
    if (Lend(PortService::kPrinter, dx, ch)) return bios::kPrinterReady;
    return Interrupt17h({bios::kPrintCharacter, ch, Dx(dx)}).ah;
  }
  // AH line status, AL modem status.
  Registers InitialiseSerial(int dx, Byte settings) {
    return Interrupt14h({bios::kInitialiseSerial, settings, Dx(dx)});
  }
  Byte SendCharacter(int dx, Byte ch) {
    if (Lend(PortService::kSerial, dx, ch)) return bios::kLineTransmitterEmpty | bios::kLineHoldingEmpty;
    return Interrupt14h({bios::kSendCharacter, ch, Dx(dx)}).ah;
  }

  // Whether a call's status says the byte was not taken: time-out, I/O error or no
  // paper for a printer, time-out for a serial line.
  static bool PrinterRefused(Byte ah) {
    return (ah & (bios::kPrinterTimeOut | bios::kPrinterIoError | bios::kPrinterOutOfPaper)) != 0;
  }
  static bool SerialRefused(Byte ah) { return (ah & bios::kLineTimeOut) != 0; }

  // PrintCharacter or SendCharacter for each byte in turn, up to the first one the
  // port refuses; returns how many it took. The same as the calls one by one, only
  // the room a port lends is filled in one go.
  std::size_t SendBytes(PortService service, int dx, const Byte* bytes, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count) {
      std::size_t room = RoomFor(service, dx);
      if (room > 0) {
        std::size_t n = std::min(room, count - taken);
        std::memcpy(put_area_.next, bytes + taken, n);
        put_area_.next += n;
        taken += n;
        continue;
      }
      bool refused = service == PortService::kPrinter ? PrinterRefused(PrintCharacter(dx, bytes[taken]))
                                                       : SerialRefused(SendCharacter(dx, bytes[taken]));
      if (refused) break;
      ++taken;
    }
    return taken;
  }

 protected:
  // Room a port lends for the bytes that follow, so that a byte which it would only
  // hold back costs no call: documents of many megabytes go out at the speed of a
  // copy. The port takes the room back (the bytes stored so far are its own) at its
  // next call.
  struct PutArea {
    Byte* next = nullptr;
    Byte* end = nullptr;
    PortService service = PortService::kPrinter;
    int dx = -1;
  };
  PutArea put_area_;

 private:
  static std::uint16_t Dx(int dx) { return static_cast<std::uint16_t>(dx); }
  std::size_t RoomFor(PortService service, int dx) const {
    if (put_area_.dx != dx || put_area_.service != service) return 0;
    return static_cast<std::size_t>(put_area_.end - put_area_.next);
  }
  bool Lend(PortService service, int dx, Byte ch) {
    if (RoomFor(service, dx) == 0) return false;
    *put_area_.next++ = ch;
    return true;
  }
};

// The five ports on the host: LPT1-LPT3 and COM1-COM2 are device files, plain files or
// commands, set by `ports_env` (the value of VEKSHELL_PORTS, or nullptr), e.g.
// "LPT1=/dev/usb/lp0;COM1=/dev/ttyUSB0;LPT2=|lp -d office;LPT3=/tmp/out.prn".
// Each malformed entry adds one warning text and is ignored.
std::unique_ptr<PortServices> MakeHostPorts(const char* ports_env, std::vector<std::string>& warnings);

}  // namespace vek
