#include "launch/start_program.h"

#include <algorithm>
#include <optional>

#include "screens/message_box.h"

namespace vek {
namespace {

constexpr int kStatusRow = 5;
constexpr int kStartLeft = 8, kStartTop = 10, kStartRight = 74, kStartBottom = 17;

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

void ShowStatus(Ui& ui, int blanks, int message) {
  ui.kit.FillAt(blanks, ' ', kStatusRow, 2, ui.colours.DialogText);
  ui.kit.WriteInside(ui.messages(message), kStatusRow, 2, ui.colours.DialogHighlight);
}

void DrawStartWindow(Ui& ui, const ProgramEntry& program, const Text& target_path) {
  const ColourScheme& c = ui.colours;
  ui.kit.WriteInside(ui.messages(kProgramLabel), 2, 2, c.DialogText);
  ui.kit.WriteInside(ui.messages(kTargetLabel), 3, 2, c.DialogText);
  ui.kit.WriteInside(program.Name, 2, 35, c.DialogHighlight);
  ui.kit.WriteInside(target_path, 3, 35, c.DialogHighlight);
  ui.kit.WriteInside(ui.messages(kStartPrompt), kStatusRow, 2, c.DialogHighlight);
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
  // The run screen stands at once: an explode would only delay the program.
  const ShownWindow screen = kit.OpenShown({.frame = false,
                                            .explode = false,
                                            .window_attr = run,
                                            .frame_attr = run,
                                            .header_attr = run});
  if (!screen) return std::nullopt;
  WriteRunScreenHeading(ui);
  const int result = runner.Run(request, &kit.HandOverTerminal());
  kit.ConsoleWrite(ui.messages(kKeyPrompt));
  kit.Flush();
  WaitForKey(kit);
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

  const std::optional<int> run = RunBehindRunScreen(ui, launcher.runner, request);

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
  const ShownWindow window =
      ui.kit.OpenShown(c.DialogWindow(kStartLeft, kStartTop, kStartRight, kStartBottom, ui.messages(kStartHeader)));
  if (!window) return false;
  const Text target_path = TargetPath(TargetDirectory, TargetDrive);
  DrawStartWindow(ui, program, target_path);
  ui.kit.FocusAt(kStatusRow, 2);  // the prompt
  return WaitForKey(ui.kit) != keys::kEsc && StartConfirmed(ui, launcher, program, target_path, TargetDrive);
}

}  // namespace vek
