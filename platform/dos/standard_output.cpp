/*
 * Asks for standard output's descriptor flags, which fails when it is closed.
 */
#include "platform/dos/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

namespace vek {

bool StandardOutputIsOpen() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1; }

}  // namespace vek
