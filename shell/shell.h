#pragma once
// The shell's tables and state, one instance each, and the context that hands them
// to its operations.

#include "shell/shell_context.h"

namespace vek {

class Shell {
 public:
  Shell(Kit& kit, ShellServices& services);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Runs the shell from set-up to shutdown; returns the exit code (always 0).
  int Run();

  ShellContext& Context() { return context_; }

 private:
  ColourScheme colours_ = kMonochromeScheme;
  GlobalCatalogue catalogue_;
  MessageTable messages_;
  ProgramList programs_;
  SectionText section_;
  ShellState state_;
  Ui ui_;
  ShellContext context_;
};

}  // namespace vek
