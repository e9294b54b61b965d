#pragma once
// What the kit needs of the world around it. The terminal back end (platform/term)
// and the scripted back end implement these; the kit itself knows no terminal.

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/program_runner.h"
#include "platform/kit/grid.h"
#include "platform/kit/keys.h"

namespace vek {

struct CursorState {
  int row = 1;  // screen position, 1-based
  int column = 1;
  bool visible = true;
  bool operator==(const CursorState&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Show the grid; sends only the cells that changed since the last call.
  virtual void Present(const Grid& grid, const CursorState& cursor) = 0;
  // Wait for one key. A resize or a too-small terminal is handled inside.
  virtual Key ReadKey() = 0;
  // The text of the paste the last key read (keys::kPaste) announced, in CP437 as
  // it came, line ends and other controls included; empty once taken.
  virtual Text TakePaste() = 0;
  // True when the terminal shows colours (display kind VGA), false for monochrome.
  virtual bool HasColours() const = 0;
  // Hand the terminal over in its normal mode, e.g. to a child program. The lines
  // written through the console since the last clear are shown on the real terminal
  // first, so they stand above what the child prints.
  virtual void Suspend(const std::vector<Text>& console_lines) = 0;
  // While suspended: write console text straight to the real terminal.
  virtual void ConsoleWrite(const Text& text) = 0;
  // Take the terminal back and redraw the whole grid on the next Present.
  virtual void Resume() = 0;
  // The chosen set's words for the notice of a terminal too small (CP437); empty,
  // the English notice.
  virtual void SetSizeNoticeWords(const Text& words) { (void)words; }
};

}  // namespace vek
