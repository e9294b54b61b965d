#pragma once
// The five ports on the host, behind the BIOS calls.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ports/device_queries.h"
#include "platform/ports/port_table.h"
#include "platform/ports/ports.h"

namespace vek {

struct HostPortOptions {
  // How long a device or a command may leave a byte waiting before it counts as
  // refused, as the BIOS's own time-out.
  int write_timeout_ms = 10000;
  // How long the end of a document waits for a |command to finish with its input;
  // one still running then is ended and the document counts as not delivered.
  int command_wait_ms = 60000;
  // Bytes held back for a file or a command before they are written; serial lines
  // get every byte at once.
  std::size_t buffer_bytes = 64 * 1024;
};

class HostPorts final : public PortServices {
 public:
  HostPorts(const PortTable& table, std::unique_ptr<DeviceQueries> queries, HostPortOptions options = {});
  ~HostPorts() override;
  HostPorts(const HostPorts&) = delete;
  HostPorts& operator=(const HostPorts&) = delete;

  Registers Interrupt17h(Registers in) override;
  Registers Interrupt14h(Registers in) override;
  bool EndDocument(PortService service, int dx) override;
  bool WritesInto(PortService service, int dx, const FileIdentity& file) override;

 private:
  struct Port;

  Port* Find(PortService service, int dx);
  bool Open(Port& port);
  bool SpawnCommand(Port& port);
  bool Put(Port& port, Byte byte);
  bool Flush(Port& port);
  bool Close(Port& port);
  Byte PrinterStatusOf(Port& port);
  Registers SerialStatusOf(Port& port, Byte settings);
  bool WaitForCommand(int pid);
  void ReclaimPutArea();
  void OfferPutArea(Port& port);

  std::unique_ptr<DeviceQueries> queries_;
  HostPortOptions options_;
  std::array<std::unique_ptr<Port>, 5> ports_;
};

}  // namespace vek
