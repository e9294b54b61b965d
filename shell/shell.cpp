/*
 * Binds the shell's tables and state into one context by reference and runs the shell on it.
 */
#include "shell/shell.h"

#include "shell/startup.h"

namespace vek {

Shell::Shell(Kit& kit, ShellServices& services)
    : ui_{kit, colours_, messages_, Text()},
      context_{ui_, colours_, catalogue_, messages_, programs_, section_, state_, services} {}

int Shell::Run() { return RunShell(context_); }

}  // namespace vek
