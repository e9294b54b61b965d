/*
 * Answers the questions about device files with Linux stat, ioctl and termios calls. Classify
 * works from a path and closes the descriptor it opens for its terminal test; the other methods
 * work on a descriptor that the caller has opened and keeps. No state is held between calls.
 * Classify turns failures into a kind, while the others return the errno value.
 */
#include "platform/ports/device_queries.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/lp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace vek {
namespace {

// Character device majors of the two printer drivers.
constexpr unsigned kParallelPrinterMajor = 6;
constexpr unsigned kUsbMajor = 180;  // usblp takes minors 0-15 of the USB major

// Rates not listed, 9600 among them, give B9600.
speed_t SpeedFor(int baud) {
  switch (baud) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    default: return B9600;
  }
}

// errno is read straight after the failed call, before another call can change it.
int ErrnoOr0(int result) { return result == 0 ? 0 : errno; }

class HostDeviceQueries final : public DeviceQueries {
 public:
  DeviceKind Classify(const std::string& path) override {
    struct stat st {};
    // stat follows symbolic links, so a link is classed by its target. Any failure counts as
    // missing, a path that may not be searched included.
    if (::stat(path.c_str(), &st) != 0) return DeviceKind::kMissing;
    if (S_ISDIR(st.st_mode)) return DeviceKind::kDirectory;
    if (S_ISREG(st.st_mode)) return DeviceKind::kRegularFile;
    if (S_ISFIFO(st.st_mode)) return DeviceKind::kFifo;
    if (!S_ISCHR(st.st_mode)) return DeviceKind::kOtherDevice;
    unsigned major_number = major(st.st_rdev);
    if (major_number == kParallelPrinterMajor) return DeviceKind::kParallelPrinter;
    if (major_number == kUsbMajor && minor(st.st_rdev) < 16) return DeviceKind::kUsbPrinter;
    // O_NOCTTY keeps the line from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DeviceKind::kTerminal;  // unopenable: the port will report time-out anyway
    bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal ? DeviceKind::kTerminal : DeviceKind::kOtherDevice;
  }

  int PrinterStatus(int fd, int& raw_status) override {
    return ErrnoOr0(::ioctl(fd, LPGETSTATUS, &raw_status));
  }

  int SetLine(int fd, const LineSettings& settings) override {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return errno;
    ::cfmakeraw(&tio);
    // The size bits must be cleared first: CS7 is 0x20 and CS8 0x30, so adding CS7 to a line set
    // to eight bits would leave it at eight.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL makes the driver ignore the carrier line, so a device without one can still be
    // written.
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cflag |= settings.data_bits == 7 ? CS7 : CS8;
    if (settings.stop_bits == 2) tio.c_cflag |= CSTOPB;
    // Even parity is PARENB alone; odd needs PARODD as well.
    if (settings.parity != 'N') tio.c_cflag |= PARENB;
    if (settings.parity == 'O') tio.c_cflag |= PARODD;
    speed_t speed = SpeedFor(settings.baud);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return ErrnoOr0(::tcsetattr(fd, TCSANOW, &tio));
  }

  // On failure lines is left untouched and the caller decides by the errno value: SerialStatusOf
  // takes ENOTTY and EINVAL as a line without modem signals.
  int GetModemLines(int fd, ModemLines& lines) override {
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0) return errno;
    lines.clear_to_send = (bits & TIOCM_CTS) != 0;
    lines.data_set_ready = (bits & TIOCM_DSR) != 0;
    lines.ring = (bits & TIOCM_RNG) != 0;
    lines.carrier = (bits & TIOCM_CAR) != 0;
    return 0;
  }

  int GetErrorCounts(int fd, LineErrorCounts& counts) override {
    serial_icounter_struct icount{};
    // These are running totals; SerialStatusOf compares them with the previous ones to find new
    // errors.
    if (::ioctl(fd, TIOCGICOUNT, &icount) != 0) return errno;
    counts.frame = icount.frame;
    counts.parity = icount.parity;
    counts.brk = icount.brk;
    counts.overrun = icount.overrun;
    return 0;
  }
};

}  // namespace

std::unique_ptr<DeviceQueries> MakeHostDeviceQueries() { return std::make_unique<HostDeviceQueries>(); }

}  // namespace vek
