#pragma once
// The messages of a set by name, and where the shell shows each: one table, by which
// vekcheck names a message that is not given and against which vekshell(1)'s table of
// messages and the screens vekcheck draws are tested. Numbers not listed are shown
// nowhere. The screens, the launch dialogs, the shell and vekcheck name a message only
// by these names.

#include "platform/base/own_lines.h"  // kOwnLines: the lines the shell adds, each optional

namespace vek {

inline constexpr int kTitleBlockLine = 1;
inline constexpr int kTitleTop = 2;  // the three centred lines of the title screen
inline constexpr int kTitleMiddle = 3;
inline constexpr int kTitleBottom = 4;
inline constexpr int kTitlePrompt = 5;
inline constexpr int kIntroductionHeader = 6;
inline constexpr int kNoIntroduction = 7;
inline constexpr int kNoIntroductionHint = 8;
inline constexpr int kMessageBoxHeader = 9;
inline constexpr int kQuitYes = 10;
inline constexpr int kQuitNo = 11;
inline constexpr int kHintMove = 12;  // the key-hint line: the arrows
inline constexpr int kHintChoose = 13;  // Enter
inline constexpr int kHintQuit = 14;  // Esc
inline constexpr int kMenuTopLine = 15;
inline constexpr int kMenuSecondLine = 16;
inline constexpr int kKeyPrompt = 18;
inline constexpr int kHintTail = 20;  // the page-key hint's closing words
inline constexpr int kProgramLabel = 22;
inline constexpr int kTargetPrompt = 26;
inline constexpr int kStartPrompt = 32;
inline constexpr int kQuitQuestion = 33;
inline constexpr int kSerialNotReady = 37;
inline constexpr int kPortNotReadyHint = 38;
inline constexpr int kFirstTargetLine = 40;
inline constexpr int kTargetLines = 4;  // 40 to 43
inline constexpr int kPrinterNotReady = 45;
inline constexpr int kPrintingNotice = 46;
inline constexpr int kLoadingSectionText = 48;
inline constexpr int kWaitBoxHeader = 49;
inline constexpr int kExaminingTarget = 50;
inline constexpr int kTooLittleSpace = 51;
inline constexpr int kTooLittleSpaceHint = 52;
inline constexpr int kNoStartFile = 53;
inline constexpr int kNoStartFileHint = 54;
inline constexpr int kStarting = 55;
inline constexpr int kTargetNotCurrent = 56;
inline constexpr int kTargetNotCurrentHint = 57;
inline constexpr int kRunScreenHeading = 60;
inline constexpr int kFirstRunScreenLine = 61;  // 61 to 64, below the heading
inline constexpr int kLastRunScreenLine = 64;
inline constexpr int kProgramError = 65;
inline constexpr int kProgramErrorHint = 66;
inline constexpr int kTargetUnsearchable = 67;
inline constexpr int kTargetUnsearchableHint = 68;
inline constexpr int kNoDrive = 70;
inline constexpr int kNoDriveHint = 71;
inline constexpr int kNameColumnHead = 72;
inline constexpr int kTagColumnHead = 73;
inline constexpr int kNoMenuTop = 75;  // the screen shown when the menu cannot be opened
inline constexpr int kNoMenuMiddle = 76;
inline constexpr int kNoMenuBottom = 77;
inline constexpr int kNotesAction = 80;  // the actions in their order, 80 to 83
inline constexpr int kPrintAction = 81;
inline constexpr int kStartAction = 82;
inline constexpr int kUpgradeAction = 83;
inline constexpr int kFirstInstruction = 84;  // of the actions window and the port choice
inline constexpr int kSecondInstruction = 85;
inline constexpr int kNotesHeader = 87;
inline constexpr int kHintKeys = 90;      // the page-key hint: what the keys are
inline constexpr int kHintPrevious = 91;  // PgUp
inline constexpr int kHintNext = 92;      // PgDn
inline constexpr int kHintEnd = 93;       // Enter / Esc
inline constexpr int kNotFound = 95;  // a notes page or a document
inline constexpr int kNotFoundHint = 96;
inline constexpr int kDocumentUnreadable = 97;
inline constexpr int kNoUpgradePage = 98;
inline constexpr int kNoUpgradePageHint = 99;
inline constexpr int kFirstPortName = 101;  // 101 to 105: LPT1 to LPT3, COM1, COM2
inline constexpr int kLastPortName = 105;
inline constexpr int kCurrentPortLabel = 110;
inline constexpr int kFirstPortHelpLine = 113;
inline constexpr int kPortHelpLines = 6;  // 113 to 118
inline constexpr int kGeneralNotesHeader = 119;
inline constexpr int kTargetLabel = 120;
inline constexpr int kStartHeader = 121;
inline constexpr int kTargetDialogHeader = 122;
inline constexpr int kUpgradeHeader = 123;
inline constexpr int kStopHeader = 124;

struct MessageUse {
  int first;
  int last;
  const char* role;  // as vekshell(1) names it
  // Shown only while something happens (a file loads, a program starts or runs) or
  // when the menu cannot be opened: no screen the shell waits on keeps it.
  bool in_passing = false;
};

inline constexpr MessageUse kMessageUses[] = {
    {kTitleBlockLine, kTitleBlockLine, "the title block's line"},
    {kTitleTop, kTitleBottom, "a centred line of the title screen"},
    {kTitlePrompt, kTitlePrompt, "the title screen's key prompt"},
    {kIntroductionHeader, kIntroductionHeader, "the introduction's header"},
    {kNoIntroduction, kNoIntroductionHint, "the box for a missing introduction"},
    {kMessageBoxHeader, kMessageBoxHeader, "the message box's header"},
    {kQuitYes, kQuitYes, "the quit question's yes answer"},
    {kQuitNo, kQuitNo, "the quit question's no answer"},
    {kHintMove, kHintQuit, "a word of the key-hint line"},
    {kMenuTopLine, kMenuSecondLine, "a top line of the main menu"},
    {kKeyPrompt, kKeyPrompt, "the key prompt"},
    {kHintTail, kHintTail, "the page-key hint's closing words"},
    {kProgramLabel, kProgramLabel, "the label before a program's name"},
    {kTargetPrompt, kTargetPrompt, "the target directory prompt"},
    {kStartPrompt, kStartPrompt, "the start window's prompt"},
    {kQuitQuestion, kQuitQuestion, "the quit question"},
    {kSerialNotReady, kSerialNotReady, "the box for a serial port that is not ready"},
    {kPortNotReadyHint, kPortNotReadyHint, "the second line of the boxes for a port that is not ready"},
    {kFirstTargetLine, kFirstTargetLine + kTargetLines - 1, "a line of the target directory dialog"},
    {kPrinterNotReady, kPrinterNotReady, "the box for a printer that is not ready"},
    {kPrintingNotice, kPrintingNotice, "the wait box while printing"},
    {kLoadingSectionText, kLoadingSectionText, "the wait box while a page loads", true},
    {kWaitBoxHeader, kWaitBoxHeader, "the wait box's header"},
    {kExaminingTarget, kExaminingTarget, "the start window's line while the target is examined", true},
    {kTooLittleSpace, kTooLittleSpaceHint, "the box for too little free space"},
    {kNoStartFile, kNoStartFileHint, "the box for a missing start file"},
    {kStarting, kStarting, "the start window's line before the start", true},
    {kTargetNotCurrent, kTargetNotCurrentHint, "the box for a target that cannot be made current"},
    {kRunScreenHeading, kLastRunScreenLine, "a line of the run screen", true},
    {kProgramError, kProgramErrorHint, "the box for a program that reported an error"},
    {kTargetUnsearchable, kTargetUnsearchableHint, "the box for a target that cannot be searched"},
    {kNoDrive, kNoDriveHint, "the box for a path without a drive"},
    {kNameColumnHead, kNameColumnHead, "the main menu's name column head"},
    {kTagColumnHead, kTagColumnHead, "the main menu's tag column head"},
    {kNoMenuTop, kNoMenuBottom, "a line of the screen shown when the menu cannot be opened", true},
    {kNotesAction, kNotesAction, "the notes action"},
    {kPrintAction, kPrintAction, "the print action"},
    {kStartAction, kStartAction, "the start action"},
    {kUpgradeAction, kUpgradeAction, "the upgrade action"},
    {kFirstInstruction, kSecondInstruction, "an instruction line of the actions window and the port choice"},
    {kNotesHeader, kNotesHeader, "the notes page's header"},
    {kHintKeys, kHintKeys, "the page-key hint's first words"},
    {kHintPrevious, kHintPrevious, "the page-key hint's previous page"},
    {kHintNext, kHintNext, "the page-key hint's next page"},
    {kHintEnd, kHintEnd, "the page-key hint's leave"},
    {kNotFound, kNotFoundHint, "the box for a missing notes page or document"},
    {kDocumentUnreadable, kDocumentUnreadable, "the box for a document that cannot be opened"},
    {kNoUpgradePage, kNoUpgradePageHint, "the box for a missing upgrade page"},
    {kFirstPortName, kLastPortName, "a port name"},
    {kCurrentPortLabel, kCurrentPortLabel, "the port choice's label before the current port"},
    {kFirstPortHelpLine, kFirstPortHelpLine + kPortHelpLines - 1, "a line of the port choice"},
    {kGeneralNotesHeader, kGeneralNotesHeader, "the general notes page's header"},
    {kTargetLabel, kTargetLabel, "the start window's label before the target"},
    {kStartHeader, kStartHeader, "the start window's header"},
    {kTargetDialogHeader, kTargetDialogHeader, "the target directory dialog's header"},
    {kUpgradeHeader, kUpgradeHeader, "the upgrade page's header"},
    {kStopHeader, kStopHeader, "the stop page's header"},
};

}  // namespace vek
