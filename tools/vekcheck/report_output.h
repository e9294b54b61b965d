#pragma once
// What vekcheck writes on standard output, checked as every tool's is: a report that
// could not be written is a failure, not a report; and on standard error.

#include <string_view>

#include "platform/base/checked_output.h"

namespace vek {

using ReportOutput = CheckedOutput;

// "vekcheck: ", the text with its control characters shown, and a line end, on
// standard error.
void Complain(std::string_view text);

}  // namespace vek
