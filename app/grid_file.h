#pragma once
// For the end-to-end tests: every grid the shell presents is also written to the
// file VEKSHELL_GRID_FILE names, so a test can compare what a terminal shows with
// what the shell drew. Unset, the shell writes no such file.

#include <string>
#include <vector>

#include "platform/kit/devices.h"

namespace vek {

// Passes everything on to the real terminal.
class GridFileTerminal : public Terminal {
 public:
  GridFileTerminal(Terminal& shown, std::string path) : shown_(shown), path_(std::move(path)) {}

  void Present(const Grid& grid, const CursorState& cursor) override {
    shown_.Present(grid, cursor);
    Write(grid, cursor);
  }
  Key ReadKey() override { return shown_.ReadKey(); }
  Text TakePaste() override { return shown_.TakePaste(); }
  bool HasColours() const override { return shown_.HasColours(); }
  void Suspend(const std::vector<Text>& console_lines) override { shown_.Suspend(console_lines); }
  void ConsoleWrite(const Text& text) override { shown_.ConsoleWrite(text); }
  void Resume() override { shown_.Resume(); }
  void SetSizeNoticeWords(const Text& words) override { shown_.SetSizeNoticeWords(words); }

 private:
  // Writes over the file: 25 rows of 80 cells, each its character byte then its
  // attribute byte, then the cursor's row, column and visibility (0 or 1).
  void Write(const Grid& grid, const CursorState& cursor);

  Terminal& shown_;
  std::string path_;
};

}  // namespace vek
