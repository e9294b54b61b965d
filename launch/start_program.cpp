#include "launch/start_program.h"

#include <algorithm>
#include <optional>

#include "screens/message_box.h"

namespace vek {
namespace {

constexpr int kStatusRow = 5;
constexpr int kStartLeft = 8, kStartTop = 10, kStartRight = 74, kStartBottom = 17;
constexpr int kStartInteriorWidth = kStartRight - kStartLeft - 1;

void CloseTopWindow(Kit& kit) {
  Window* top = kit.HideTopWindow();
  kit.FreeWindow(top);
}

Text TargetPath(const Text& TargetDirectory, Byte TargetDrive) {
  return Text(1, static_cast<char>(TargetDrive + 64)) + ":" + TargetDirectory;
}

// The start file is named from the shell's directory, as the program list gives it.
Text StartFilePath(const Text& saved_directory, const Text& start_file) {
  const bool at_root = !saved_directory.empty() && saved_directory.back() == '\\';
  return saved_directory + (at_root ? "" : "\\") + start_file;
}

// 64-bit on both sides, so a disk with more than 2 GiB free never reads as full;
// a drive that cannot report its space is never taken to have enough.
bool HasSpaceFor(Dos& dos, Byte drive, std::int32_t space_needed) {
  const std::int64_t free_bytes = dos.FreeSpace(drive);
  return free_bytes >= 0 && static_cast<std::int64_t>(space_needed) + kSpaceMargin <= free_bytes;
}

// Writes are not clipped at the window: a long message or target would run over the
// frame and, past the shadow, stay on the screen after the window has closed.
void WriteInside(Kit& kit, const Text& text, int row, int column, Byte attr) {
  const int room = std::max(0, kStartInteriorWidth - column + 1);
  kit.WriteAt(text.substr(0, static_cast<std::size_t>(room)), row, column, attr);
}

void ShowStatus(Ui& ui, int blanks, int message) {
  ui.kit.FillAt(blanks, ' ', kStatusRow, 2, ui.colours.DialogText);
  WriteInside(ui.kit, ui.messages(message), kStatusRow, 2, ui.colours.DialogHighlight);
}

void DrawStartWindow(Ui& ui, const ProgramEntry& program, const Text& target_path) {
  const ColourScheme& c = ui.colours;
  WriteInside(ui.kit, ui.messages(kProgramLabel), 2, 2, c.DialogText);
  WriteInside(ui.kit, ui.messages(kTargetLabel), 3, 2, c.DialogText);
  WriteInside(ui.kit, program.Name, 2, 35, c.DialogHighlight);
  WriteInside(ui.kit, target_path, 3, 35, c.DialogHighlight);
  WriteInside(ui.kit, ui.messages(kStartPrompt), kStatusRow, 2, c.DialogHighlight);
}

// The tests before anything changes; false after showing the refusal.
bool TargetAccepted(Ui& ui, Dos& dos, const ProgramEntry& program, const Text& target_path, Byte TargetDrive) {
  const int search = dos.FindFirst(target_path + "\\*.*", kAttrAny);
  if (search != kDosOk && search != kDosNoMoreFiles) {
    ShowMessageBox(ui, ui.messages(kTargetUnsearchable), ui.messages(kTargetUnsearchableHint));
    return false;
  }
  if (!HasSpaceFor(dos, TargetDrive, program.SpaceNeeded)) {
    ShowMessageBox(ui, ui.messages(kTooLittleSpace), ui.messages(kTooLittleSpaceHint));
    return false;
  }
  // Only a plain file can be started: a FIFO or a device in its place is as good
  // as missing.
  if (dos.FindFirst(program.StartFile, kAttrAny) != kDosOk || !dos.IsPlainFile(program.StartFile)) {
    ShowMessageBox(ui, ui.messages(kNoStartFile), ui.messages(kNoStartFileHint));
    return false;
  }
  return true;
}

void WriteRunScreenHeading(Ui& ui) {
  Kit& kit = ui.kit;
  kit.NormalCursor();
  kit.SetTextBackground(0);
  kit.SetTextColour(15);
  kit.ClearWindow();
  kit.ConsoleWriteLine(ui.messages(kRunScreenHeading));
  kit.ConsoleWriteLine("");
  for (int message = kFirstRunScreenLine; message <= kLastRunScreenLine; ++message)
    kit.ConsoleWriteLine(ui.messages(message));
  kit.ConsoleWriteLine("");
}

// Covers the screen, runs the program and waits for a key. Nothing when the run
// screen cannot be made; otherwise the runner's result.
std::optional<int> RunBehindRunScreen(Ui& ui, ProgramRunner& runner, const RunRequest& request) {
  Kit& kit = ui.kit;
  const Byte run = ui.colours.RunText;
  Window* screen = nullptr;
  if (!kit.OpenWindow(screen, 1, 1, kScreenColumns, kScreenRows, false, true, true, run, run, run, "")) {
    return std::nullopt;
  }
  if (!kit.ShowWindow(screen)) {
    kit.FreeWindow(screen);
    return std::nullopt;
  }
  WriteRunScreenHeading(ui);
  const int result = runner.Run(request, &kit.HandOverTerminal());
  kit.ConsoleWrite(ui.messages(kKeyPrompt));
  kit.Flush();
  WaitForKey(kit);
  CloseTopWindow(kit);
  return result;
}

// From the confirmation on, with the start window open.
bool StartConfirmed(Ui& ui, const Launcher& launcher, const ProgramEntry& program, const Text& target_path,
                    Byte TargetDrive) {
  Dos& dos = launcher.dos;
  ShowStatus(ui, 58, kExaminingTarget);
  if (!TargetAccepted(ui, dos, program, target_path, TargetDrive)) return false;
  ShowStatus(ui, 59, kStarting);

  const DirectoryMark saved_directory = dos.MarkDirectory();
  if (dos.ChangeDirectory(target_path) != kDosOk) {
    dos.ReturnToDirectory(saved_directory);
    ShowMessageBox(ui, ui.messages(kTargetNotCurrent), ui.messages(kTargetNotCurrentHint));
    return false;
  }
  const RunRequest request{StartFilePath(saved_directory.dos_path, program.StartFile), launcher.catalogue_folder,
                           dos.CurrentDirectory()};

  const bool explode = ui.kit.explode;
  ui.kit.explode = false;
  const std::optional<int> run = RunBehindRunScreen(ui, launcher.runner, request);
  ui.kit.explode = explode;

  // The run screen could not be made: nothing ran, which the user is told the way
  // an interpreter that did not start is told.
  const bool started = run && *run == 0;
  if (!started) ShowMessageBox(ui, ui.messages(kProgramError), ui.messages(kProgramErrorHint));
  dos.ReturnToDirectory(saved_directory);
  return started;
}

}  // namespace

bool StartProgram(Ui& ui, const Launcher& launcher, const ProgramEntry& program, const Text& TargetDirectory,
                  Byte TargetDrive) {
  const ColourScheme& c = ui.colours;
  Window* window = nullptr;
  if (!ui.kit.OpenWindow(window, kStartLeft, kStartTop, kStartRight, kStartBottom, true, true, true, c.DialogText,
                         c.DialogFrame, c.DialogHeader, ui.messages(kStartHeader))) {
    return false;
  }
  if (!ui.kit.ShowWindow(window)) {
    ui.kit.FreeWindow(window);
    return false;
  }
  const Text target_path = TargetPath(TargetDirectory, TargetDrive);
  DrawStartWindow(ui, program, target_path);
  bool result = false;
  ui.kit.FocusAt(kStatusRow, 2);  // the prompt
  if (WaitForKey(ui.kit) != keys::kEsc) result = StartConfirmed(ui, launcher, program, target_path, TargetDrive);
  CloseTopWindow(ui.kit);
  return result;
}

}  // namespace vek
