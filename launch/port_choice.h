#pragma once
// The output port choice before a document is printed: LPT1-LPT3, COM1-COM2.

#include "screens/ui.h"

namespace vek {

// Port numbers as PortChoice holds them.
inline constexpr int kPortCount = 5;  // 1-3 LPT1-LPT3, 4-5 COM1-COM2

// Item text of port `item` (1-5): message 100 + item.
Text PortItemText(const MessageTable& messages, int item);

// Shows the port window with the current port named and lets the user pick a port
// (the highlight starts on port 1). True with PortChoice set to the pick; false on
// Esc, F1 or a window that cannot be made, with PortChoice unchanged.
bool ChoosePort(Ui& ui, Byte& PortChoice);

}  // namespace vek
