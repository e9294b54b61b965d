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
constexpr int kDialogInteriorWidth = kDialogRight - kDialogLeft - 1;

// Writes are not clipped at the window; a message of full length would run over the
// frame, so each stops at the interior's last column.
void WriteInside(Kit& kit, const Text& text, int row, int column, Byte attr) {
  const int room = std::max(0, kDialogInteriorWidth - column + 1);
  kit.WriteAt(text.substr(0, static_cast<std::size_t>(room)), row, column, attr);
}

void DrawFixedLines(Ui& ui, const ProgramEntry& program) {
  const ColourScheme& c = ui.colours;
  WriteInside(ui.kit, ui.messages(kProgramLabel) + " ", 2, 2, c.DialogText);
  WriteInside(ui.kit, program.Name, 2, 30, c.DialogHighlight);
  for (int line = 0; line < kTargetLines; ++line)
    WriteInside(ui.kit, ui.messages(kFirstTargetLine + line), 4 + line, 2, c.DialogText);
}

// The options hold for the kit from now on; nothing else in the shell edits.
void SetEditorOptions(Kit& kit) {
  kit.edit.window_relative = true;
  kit.edit.upper_case = true;
  kit.edit.trim = true;
  kit.edit.cursor_beyond_end = true;
  kit.edit.first_key_clears = false;
}

Byte DriveNumberOf(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  return static_cast<Byte>(static_cast<Byte>(upper) - 64);
}

// The dialog between showing and closing its window.
bool AskInWindow(Ui& ui, const ProgramEntry& program, Text& TargetDirectory, Byte& TargetDrive) {
  const ColourScheme& c = ui.colours;
  DrawFixedLines(ui, program);
  SetEditorOptions(ui.kit);

  Text working = program.DefaultPath;
  bool escaped = false;
  ui.kit.EditLine(ui.messages(kTargetPrompt) + " ", kEditRow, 2, kMaxTargetLength, c.DialogText, c.DialogHighlight,
                  c.TitlePrompt, escaped, working);
  if (escaped) return false;

  working = ShortenPath(working);
  ui.kit.FillAt(50, ' ', kEditRow, kShownColumn, c.DialogHighlight);
  ui.kit.WriteAt(working, kEditRow, kShownColumn, c.DialogHighlight);
  if (!HasDriveColon(working)) {
    ShowMessageBox(ui, ui.messages(kNoDrive), ui.messages(kNoDriveHint));
    return false;
  }
  TargetDrive = DriveNumberOf(working[0]);
  TargetDirectory = working.substr(2);
  return true;
}

}  // namespace

bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& TargetDirectory, Byte& TargetDrive) {
  const ColourScheme& c = ui.colours;
  Window* window = nullptr;
  if (!ui.kit.OpenWindow(window, kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, true, true, true,
                         c.DialogText, c.DialogFrame, c.DialogHeader, ui.messages(kTargetDialogHeader))) {
    return false;
  }
  if (!ui.kit.ShowWindow(window)) {
    ui.kit.FreeWindow(window);
    return false;
  }
  const bool result = AskInWindow(ui, program, TargetDirectory, TargetDrive);
  Window* top = ui.kit.HideTopWindow();
  ui.kit.FreeWindow(top);
  return result;
}

}  // namespace vek
