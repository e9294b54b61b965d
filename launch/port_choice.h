#pragma once
// The output port choice before a document is printed: LPT1-LPT3, COM1-COM2.

#include "screens/ui.h"

namespace vek {

// Port numbers as PortChoice holds them.
inline constexpr int kPortCount = 5;  // 1-3 LPT1-LPT3, 4-5 COM1-COM2

// The port window stands from column 5, row 4 to row 24, as wide as the longer of
// messages 113 and 84 plus 4; a wider one passes the screen's edge, its texts cut
// there. Its texts start at inner column 2, the current port's name after message
// 110. PortWindowRight is the window's right column, on the screen or not.
inline constexpr int kPortWindowLeft = 5;
inline constexpr int kPortTextColumn = 2;
int PortWindowRight(const MessageTable& messages);
// Inner columns of the window that stand on the screen.
int PortInteriorWidth(const MessageTable& messages);
int PortNameColumn(const MessageTable& messages);
// The pick list of the ports, from column 7, as wide as message 101 plus 4.
inline constexpr int kPortListLeft = 7;
int PortListRight(const MessageTable& messages);

// Item text of port `item` (1-5): message 100 + item.
Text PortItemText(const MessageTable& messages, int item);

// Shows the port window with the current port named and lets the user pick a port
// (the highlight starts on port 1). True with PortChoice set to the pick; false on
// Esc, F1 or a window that cannot be made, with PortChoice unchanged.
bool ChoosePort(Ui& ui, Byte& PortChoice);

}  // namespace vek
