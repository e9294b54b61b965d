#pragma once
// Where the shell shows each message: one table, by which vekcheck names a message
// that is not given and against which vekshell(1)'s table of messages and the
// screens vekcheck draws are tested. Numbers not listed are shown nowhere.

#include "platform/base/own_lines.h"  // kOwnLines: the lines the shell adds, each optional

namespace vek {

struct MessageUse {
  int first;
  int last;
  const char* role;  // as vekshell(1) names it
  // Shown only while something happens (a file loads, a program starts or runs) or
  // when the menu cannot be opened: no screen the shell waits on keeps it.
  bool in_passing = false;
};

inline constexpr MessageUse kMessageUses[] = {
    {1, 1, "the title block's line"},
    {2, 4, "a centred line of the title screen"},
    {5, 5, "the title screen's key prompt"},
    {6, 6, "the introduction's header"},
    {7, 8, "the box for a missing introduction"},
    {9, 9, "the message box's header"},
    {10, 10, "the quit question's yes answer"},
    {11, 11, "the quit question's no answer"},
    {12, 14, "a word of the key-hint line"},
    {15, 16, "a top line of the main menu"},
    {18, 18, "the key prompt"},
    {20, 20, "the page-key hint's closing words"},
    {22, 22, "the label before a program's name"},
    {26, 26, "the target directory prompt"},
    {32, 32, "the start window's prompt"},
    {33, 33, "the quit question"},
    {37, 37, "the box for a serial port that is not ready"},
    {38, 38, "the second line of the boxes for a port that is not ready"},
    {40, 43, "a line of the target directory dialog"},
    {45, 45, "the box for a printer that is not ready"},
    {46, 46, "the wait box while printing"},
    {48, 48, "the wait box while a page loads", true},
    {49, 49, "the wait box's header"},
    {50, 50, "the start window's line while the target is examined", true},
    {51, 52, "the box for too little free space"},
    {53, 54, "the box for a missing start file"},
    {55, 55, "the start window's line before the start", true},
    {56, 57, "the box for a target that cannot be made current"},
    {60, 64, "a line of the run screen", true},
    {65, 66, "the box for a program that reported an error"},
    {67, 68, "the box for a target that cannot be searched"},
    {70, 71, "the box for a path without a drive"},
    {72, 72, "the main menu's name column head"},
    {73, 73, "the main menu's tag column head"},
    {75, 77, "a line of the screen shown when the menu cannot be opened", true},
    {80, 80, "the notes action"},
    {81, 81, "the print action"},
    {82, 82, "the start action"},
    {83, 83, "the upgrade action"},
    {84, 85, "an instruction line of the actions window and the port choice"},
    {87, 87, "the notes page's header"},
    {90, 90, "the page-key hint's first words"},
    {91, 91, "the page-key hint's previous page"},
    {92, 92, "the page-key hint's next page"},
    {93, 93, "the page-key hint's leave"},
    {95, 96, "the box for a missing notes page or document"},
    {97, 97, "the box for a document that cannot be opened"},
    {98, 99, "the box for a missing upgrade page"},
    {101, 105, "a port name"},
    {110, 110, "the port choice's label before the current port"},
    {113, 118, "a line of the port choice"},
    {119, 119, "the general notes page's header"},
    {120, 120, "the start window's label before the target"},
    {121, 121, "the start window's header"},
    {122, 122, "the target directory dialog's header"},
    {123, 123, "the upgrade page's header"},
    {124, 124, "the stop page's header"},
};

}  // namespace vek
