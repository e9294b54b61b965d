/*
 * Answers from public fields that a test fills before handing the object on, and keeps a list of
 * the sockets asked about. Until something is set, no variable has a value and no socket answers.
 */
#pragma once
// A display probe whose answers a test sets.

#include <map>
#include <string>
#include <vector>

#include "platform/dosbox/display_probe.h"

namespace vek {

class FakeDisplay : public DisplayProbe {
 public:
  std::string Variable(const char* name) const override {
    const auto found = variables.find(name);
    return found == variables.end() ? "" : found->second;
  }
  bool FramebufferWritable() const override { return framebuffer_writable; }
  std::string TerminalDevice() const override { return terminal; }
  bool Answers(const DisplaySocket& socket) const override {
    // Noted before the search, so sockets that do not answer are listed too, in the order asked.
    asked.push_back(socket);
    for (const DisplaySocket& listening : answering) {
      if (listening == socket) return true;
    }
    return false;
  }

  std::map<std::string, std::string> variables;
  bool framebuffer_writable = false;
  std::string terminal = "/dev/pts/0";
  std::vector<DisplaySocket> answering;
  mutable std::vector<DisplaySocket> asked;
};

}  // namespace vek
