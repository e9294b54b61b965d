/*
 * Builds the table of five port targets from the text of VEKSHELL_PORTS. Parsing starts from the
 * default devices and replaces one slot for each well-formed entry, so when two entries name the
 * same port the later one stands. An entry is put together in a local target and reaches the table
 * only after its last check, so a rejected one leaves no slot half changed.
 */
#include "platform/ports/port_table.h"

#include <cctype>
#include <string_view>

namespace vek {
namespace {

// A name's position here is its table index, so the order must agree with PortIndex: printers at
// 0-2, serial ports at 3-4.
constexpr std::array<std::string_view, 5> kPortNames{"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

int PortNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPortNames.size(); ++i) {
    std::string_view known = kPortNames[i];
    if (name.size() != known.size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < name.size() && same; ++c)
      same = std::toupper(static_cast<unsigned char>(name[c])) == known[c];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

std::string Warning(std::string_view entry, std::string_view why) {
  return "VEKSHELL_PORTS: ignoring \"" + std::string(entry) + "\": " + std::string(why);
}

}  // namespace

PortTable DefaultPortTable() {
  PortTable table;
  table[0].value = "/dev/lp0";
  table[1].value = "/dev/lp1";
  table[2].value = "/dev/lp2";
  table[3].value = "/dev/ttyS0";
  table[4].value = "/dev/ttyS1";
  return table;
}

PortTable ParsePortTable(const char* ports_env, std::vector<std::string>& warnings) {
  PortTable table = DefaultPortTable();
  if (ports_env == nullptr) return table;
  std::string_view rest(ports_env);
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // Without a further ';' the rest must be emptied by hand: npos + 1 wraps to 0, and substr(0)
    // would yield the same entry for ever.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (Trim(entry).empty()) continue;

    // The first '=' divides the entry, so a target may hold more of them: "LPT2=|lp -o a=b" keeps
    // "lp -o a=b" as its command.
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      warnings.push_back(Warning(entry, "expected NAME=target"));
      continue;
    }
    int index = PortNamed(Trim(entry.substr(0, equals)));
    if (index < 0) {
      warnings.push_back(Warning(entry, "the port name must be LPT1, LPT2, LPT3, COM1 or COM2"));
      continue;
    }
    // Paths keep their spaces; only the blanks around the '=' are dropped.
    std::string_view target = Trim(entry.substr(equals + 1));
    PortTarget port;
    if (!target.empty() && target.front() == '|') {
      port.kind = PortTarget::Kind::kCommand;
      target = Trim(target.substr(1));
    }
    if (target.empty()) {
      warnings.push_back(Warning(entry, port.kind == PortTarget::Kind::kCommand ? "the command is empty"
                                                                                : "the path is empty"));
      continue;
    }
    port.value = std::string(target);
    port.may_create = port.kind == PortTarget::Kind::kPath;
    table[index] = port;
  }
  return table;
}

}  // namespace vek
