#include "platform/ports/host_ports.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <optional>
#include <thread>
#include <unistd.h>

#include "platform/dos/host_paths.h"
#include "platform/host/spawn.h"

namespace vek {

struct HostPorts::Port {
  PortTarget target;
  PortService service = PortService::kPrinter;
  int dx = 0;
  DeviceKind kind = DeviceKind::kMissing;
  int fd = -1;
  pid_t pid = -1;  // the running |command
  bool failed = false;
  std::vector<Byte> buffer;
  std::size_t held = 0;  // bytes of buffer in use, the put area's excepted
  bool counts_known = false;
  LineErrorCounts last_counts;

  bool IsCommand() const { return target.kind == PortTarget::Kind::kCommand; }
  // Serial lines get each byte at once; everything else is written in blocks.
  bool Unbuffered() const { return kind == DeviceKind::kTerminal; }
};

namespace {

// A command that stops reading makes a write fail with EPIPE; the signal that comes
// with it is caught here so it neither ends the shell nor stays pending.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlocked() {
    if (!was_pending_) {
      timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t pipe_only_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

// Writes everything; fails when the device takes nothing for timeout_ms. Some
// drivers (the parallel printer's) answer every poll with "ready" while refusing
// the write, so the deadline, not poll, ends the wait, with short naps between tries.
bool WriteAll(int fd, const void* bytes, std::size_t size, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const char* data = static_cast<const char*>(bytes);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool waited = false;
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
      waited = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      if (waited) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 5)));
      pollfd waiting{fd, POLLOUT, 0};
      int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left, 1000)));
      if (ready < 0 && errno != EINTR) return false;
      if (ready > 0 && (waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
      waited = true;
      continue;
    }
    return false;
  }
  return true;
}

LineSettings DecodeSerialSettings(Byte al) {
  static constexpr int kBauds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  LineSettings settings;
  settings.baud = kBauds[(al >> 5) & 0x07];
  int parity = (al >> 3) & 0x03;
  settings.parity = parity == 1 ? 'O' : (parity == 3 ? 'E' : 'N');
  settings.stop_bits = (al & 0x04) ? 2 : 1;
  settings.data_bits = (al & 0x03) == 0x02 ? 7 : 8;
  return settings;
}

// The BIOS status byte from the raw printer status register: BUSY is inverted by the
// hardware already, nACK and nERROR are active low.
Byte BiosPrinterStatus(int raw, bool timeout) {
  return static_cast<Byte>(((raw ^ 0x48) & 0xF8) | (timeout ? bios::kPrinterTimeOut : 0));
}

// Under /dev only the system makes files: a device that is missing there (no
// printer plugged in) must not turn into a plain file that swallows documents.
bool UnderDev(const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  const std::string resolved = WeaklyCanonicalPath(absolute).value_or(LexicallyNormal(absolute));
  const std::vector<std::string> parts = PathElements(resolved);
  return parts.size() >= 2 && parts[1] == "dev";
}

bool MayCreate(const PortTarget& target) { return target.may_create && !UnderDev(target.value); }

constexpr Byte kPrinterRefused = bios::kPrinterTimeOut | bios::kPrinterIoError;
constexpr Byte kSerialIdle = bios::kLineTransmitterEmpty | bios::kLineHoldingEmpty;
// What a line without modem signals shows: as if wired straight through, so a
// pseudo-terminal or a file can stand in for a serial port.
constexpr Byte kWiredModem = bios::kModemClearToSend | bios::kModemDataSetReady;

}  // namespace

HostPorts::HostPorts(const PortTable& table, std::unique_ptr<DeviceQueries> queries, HostPortOptions options)
    : queries_(std::move(queries)), options_(options) {
  if (options_.buffer_bytes == 0) options_.buffer_bytes = 1;
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    ports_[i] = std::make_unique<Port>();
    ports_[i]->target = table[i];
    bool printer = i < bios::kPrinterCount;
    ports_[i]->service = printer ? PortService::kPrinter : PortService::kSerial;
    ports_[i]->dx = printer ? static_cast<int>(i) : static_cast<int>(i) - bios::kPrinterCount;
  }
}

HostPorts::~HostPorts() {
  ReclaimPutArea();
  for (auto& port : ports_) Close(*port);
}

HostPorts::Port* HostPorts::Find(PortService service, int dx) {
  int count = service == PortService::kPrinter ? bios::kPrinterCount : bios::kSerialCount;
  if (dx < 0 || dx >= count) return nullptr;
  return ports_[PortIndex(service, dx)].get();
}

bool HostPorts::Open(Port& port) {
  if (port.failed) Close(port);
  if (port.fd >= 0 || port.pid >= 0) return true;
  port.failed = false;
  port.held = 0;
  if (port.buffer.size() != options_.buffer_bytes) port.buffer.assign(options_.buffer_bytes, 0);
  if (port.IsCommand()) {
    // Started with the first byte, so a document that never gets sent starts no job.
    port.kind = DeviceKind::kOtherDevice;
    return true;
  }
  port.kind = queries_->Classify(port.target.value);
  const char* path = port.target.value.c_str();
  switch (port.kind) {
    case DeviceKind::kDirectory:
      port.fd = -1;
      break;
    case DeviceKind::kMissing:
      // A printer file collects every document printed to it.
      if (MayCreate(port.target))
        port.fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
      break;
    case DeviceKind::kRegularFile:
      port.fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
      break;
    case DeviceKind::kFifo:
      // Without a reader the open fails at once (ENXIO) instead of waiting for one;
      // the writes that follow wait with the time-out like any other device's.
      port.fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      break;
    case DeviceKind::kTerminal:
      port.fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      break;
    case DeviceKind::kParallelPrinter:
    case DeviceKind::kUsbPrinter:
    case DeviceKind::kOtherDevice:
      port.fd = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      break;
  }
  if (port.fd < 0) port.failed = true;
  return port.fd >= 0;
}

bool HostPorts::SpawnCommand(Port& port) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  SpawnRequest request;
  request.argv = {"/bin/sh", "-c", port.target.value};
  // The screen belongs to the shell: what the command prints goes nowhere, unless its
  // own command line sends it somewhere.
  request.discard_output = true;
  request.default_pipe_signal = true;
  // A group of its own, so that everything the command starts can be ended with it.
  int pid = -1;
  const int spawned = StartInBackground(request, fds[0], pid);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    return false;
  }
  // Never block on a command that stops reading; WriteAll waits with a time-out.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  port.fd = fds[1];
  port.pid = pid;
  return true;
}

bool HostPorts::Flush(Port& port) {
  if (port.held == 0) return !port.failed;
  std::optional<SigpipeBlocked> guard;
  // A reader at the far end of a pipe may go away; only a serial line, written
  // byte by byte, can do without the guard.
  if (!port.Unbuffered()) guard.emplace();
  bool ok = WriteAll(port.fd, port.buffer.data(), port.held, options_.write_timeout_ms);
  port.held = 0;
  if (!ok) port.failed = true;
  return ok;
}

bool HostPorts::Put(Port& port, Byte byte) {
  if (port.failed) return false;
  if (port.fd < 0) {
    if (!Open(port)) return false;
    if (port.IsCommand() && !SpawnCommand(port)) {
      port.failed = true;
      return false;
    }
  }
  // The put area, taken back full, is what brings most bytes here.
  if (port.held == port.buffer.size() && !Flush(port)) return false;
  port.buffer[port.held++] = byte;
  if (port.Unbuffered()) return Flush(port);
  OfferPutArea(port);
  return true;
}

void HostPorts::OfferPutArea(Port& port) {
  put_area_.next = port.buffer.data() + port.held;
  put_area_.end = port.buffer.data() + port.buffer.size();
  put_area_.service = port.service;
  put_area_.dx = port.dx;
}

void HostPorts::ReclaimPutArea() {
  if (put_area_.next == nullptr) return;
  Port* port = Find(put_area_.service, put_area_.dx);
  if (port != nullptr) port->held = static_cast<std::size_t>(put_area_.next - port->buffer.data());
  put_area_ = PutArea{};
}

bool HostPorts::Close(Port& port) {
  bool ok = true;
  if (port.fd >= 0) {
    ok = Flush(port);
    ::close(port.fd);
    port.fd = -1;
  }
  port.held = 0;
  if (port.pid > 0) {
    ok = WaitForCommand(port.pid) && ok;
    port.pid = -1;
  }
  ok = ok && !port.failed;
  port.failed = false;
  return ok;
}

// The command has its whole input now; its exit status tells whether it took it.
// One that outlasts the wait, or stops (reading the terminal from the background),
// is ended with everything it started, and the document counts as not delivered.
bool HostPorts::WaitForCommand(int pid) {
  int status = 0;
  pid_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.command_wait_ms);
  for (;;) {
    done = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (done < 0 && errno == EINTR) continue;
    if (done != 0 || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Whatever the command left behind in its group goes with it.
  EndStarted(pid);
  return ok;
}

Byte HostPorts::PrinterStatusOf(Port& port) {
  if (!Open(port)) return bios::kPrinterTimeOut;
  int raw = 0;
  switch (port.kind) {
    case DeviceKind::kParallelPrinter:
      if (queries_->PrinterStatus(port.fd, raw) != 0) return bios::kPrinterTimeOut;
      return BiosPrinterStatus(raw, false);
    case DeviceKind::kUsbPrinter:
      if (queries_->PrinterStatus(port.fd, raw) != 0) return bios::kPrinterTimeOut;
      // usblp reports error, select and paper only: the rest reads as an idle printer.
      return BiosPrinterStatus((raw & 0x38) | 0xC0, false);
    default:
      return bios::kPrinterReady;
  }
}

Registers HostPorts::SerialStatusOf(Port& port, Byte settings) {
  Registers out;
  if (!Open(port)) {
    out.ah = bios::kLineTimeOut;
    return out;
  }
  if (port.kind != DeviceKind::kTerminal) {
    out.ah = kSerialIdle;
    out.al = kWiredModem;
    return out;
  }
  if (queries_->SetLine(port.fd, DecodeSerialSettings(settings)) != 0) {
    out.ah = bios::kLineTimeOut;
    return out;
  }
  out.ah = kSerialIdle;
  ModemLines lines;
  int modem_error = queries_->GetModemLines(port.fd, lines);
  if (modem_error == ENOTTY || modem_error == EINVAL) {
    out.al = kWiredModem;  // a pseudo-terminal has no modem lines
  } else if (modem_error == 0) {
    out.al = static_cast<Byte>((lines.clear_to_send ? bios::kModemClearToSend : 0) |
                               (lines.data_set_ready ? bios::kModemDataSetReady : 0) |
                               (lines.ring ? bios::kModemRing : 0) | (lines.carrier ? bios::kModemCarrier : 0));
  }
  LineErrorCounts counts;
  if (queries_->GetErrorCounts(port.fd, counts) == 0) {
    // The driver counts errors since boot; what matters is what happened since the last look.
    if (port.counts_known) {
      if (counts.frame != port.last_counts.frame) out.ah |= bios::kLineFramingError;
      if (counts.parity != port.last_counts.parity) out.ah |= bios::kLineParityError;
      if (counts.brk != port.last_counts.brk) out.ah |= bios::kLineBreak;
      if (counts.overrun != port.last_counts.overrun) out.ah |= bios::kLineOverrun;
    }
    port.last_counts = counts;
    port.counts_known = true;
  }
  return out;
}

Registers HostPorts::Interrupt17h(Registers in) {
  ReclaimPutArea();
  Registers out = in;
  Port* port = Find(PortService::kPrinter, in.dx);
  if (port == nullptr) {
    out.ah = bios::kPrinterTimeOut;
    return out;
  }
  switch (in.ah) {
    case bios::kPrinterStatus:
      out.ah = PrinterStatusOf(*port);
      break;
    case bios::kPrintCharacter:
      out.ah = Put(*port, in.al) ? bios::kPrinterReady : kPrinterRefused;
      break;
    default:
      out.ah = bios::kPrinterTimeOut;
      break;
  }
  return out;
}

Registers HostPorts::Interrupt14h(Registers in) {
  ReclaimPutArea();
  Registers out = in;
  Port* port = Find(PortService::kSerial, in.dx);
  if (port == nullptr) {
    out.ah = bios::kLineTimeOut;
    return out;
  }
  switch (in.ah) {
    case bios::kInitialiseSerial:
      out = SerialStatusOf(*port, in.al);
      out.dx = in.dx;
      break;
    case bios::kSendCharacter:
      out.ah = Put(*port, in.al) ? kSerialIdle : static_cast<Byte>(bios::kLineTimeOut | kSerialIdle);
      break;
    default:
      out.ah = bios::kLineTimeOut;
      break;
  }
  return out;
}

bool HostPorts::WritesInto(PortService service, int dx, const FileIdentity& file) {
  Port* port = Find(service, dx);
  if (port == nullptr || port->IsCommand()) return false;
  struct stat st {};
  if (::stat(port->target.value.c_str(), &st) != 0) return false;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)} == file;
}

bool HostPorts::EndDocument(PortService service, int dx) {
  ReclaimPutArea();
  Port* port = Find(service, dx);
  return port == nullptr || Close(*port);
}

std::unique_ptr<PortServices> MakeHostPorts(const char* ports_env, std::vector<std::string>& warnings) {
  return std::make_unique<HostPorts>(ParsePortTable(ports_env, warnings), MakeHostDeviceQueries());
}

}  // namespace vek
