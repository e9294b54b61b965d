/*
 * Turns a program's DefaultPath into a drive number and a directory by letting the user edit it in
 * a window. The edited text is shortened, shown again in place, tested for a drive colon and only
 * then split, so the outputs change together or not at all.
 */
#include "launch/target_directory.h"

#include <algorithm>

#include "launch/path_shortening.h"
#include "screens/message_box.h"

namespace vek {
namespace {

constexpr int kMaxTargetLength = 40;
constexpr int kShownColumn = 16;  // fixed, whatever the prompt's length
constexpr int kEditRow = 10;
constexpr int kDialogLeft = 3, kDialogTop = 4, kDialogRight = 78, kDialogBottom = 15;

void DrawFixedLines(Ui& ui, const ProgramEntry& program) {
  const ColourScheme& c = ui.colours;
  ui.kit.WriteInside(ui.messages(kProgramLabel) + " ", 2, 2, c.DialogText);
  ui.kit.WriteInside(program.Name, 2, 30, c.DialogHighlight);
  for (int line = 0; line < kTargetLines; ++line) ui.kit.WriteInside(ui.messages(kFirstTargetLine + line), 4 + line, 2, c.DialogText);
}

constexpr EditOptions kTargetEditing{.window_relative = true,
                                     .upper_case = true,
                                     .trim = true,
                                     .cursor_beyond_end = true,
                                     .first_key_clears = false};

// Folds ASCII lower case, then counts from 'A' as 1: 'c' becomes 'C' (67), and 67 - 64 gives 3.
Byte DriveNumberOf(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  return static_cast<Byte>(static_cast<Byte>(upper) - 64);
}

// The dialog between showing and closing its window.
bool AskInWindow(Ui& ui, const ProgramEntry& program, Text& TargetDirectory, Byte& TargetDrive) {
  const ColourScheme& c = ui.colours;
  DrawFixedLines(ui, program);

  Text working = program.DefaultPath;
  bool escaped = false;
  ui.kit.EditLine(kTargetEditing, ui.messages(kTargetPrompt) + " ", kEditRow, 2, kMaxTargetLength, c.DialogText,
                  c.DialogHighlight, c.TitlePrompt, escaped, working);
  if (escaped) return false;

  working = ShortenPath(working);
  // Blanked first, because the shortened text can be shorter than the typed one, whose tail would
  // stay visible behind it.
  ui.kit.FillAt(50, ' ', kEditRow, kShownColumn, c.DialogHighlight);
  ui.kit.WriteAt(working, kEditRow, kShownColumn, c.DialogHighlight);
  if (!HasDriveColon(working)) {
    ShowMessageBox(ui, ui.messages(kNoDrive), ui.messages(kNoDriveHint));
    return false;
  }
  TargetDrive = DriveNumberOf(working[0]);
  // The colon test above guarantees two characters: "D:\GAMES" gives drive 4 and "\GAMES", a bare
  // "D:" an empty directory.
  TargetDirectory = working.substr(2);
  return true;
}

}  // namespace

bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& TargetDirectory, Byte& TargetDrive) {
  const ColourScheme& c = ui.colours;
  // Held in a local so the window outlives AskInWindow, message box included; if it could not be
  // made, nothing is asked.
  const ShownWindow window =
      ui.kit.OpenShown(c.DialogWindow(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, ui.messages(kTargetDialogHeader)));
  return window && AskInWindow(ui, program, TargetDirectory, TargetDrive);
}

}  // namespace vek
