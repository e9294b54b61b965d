#pragma once
// What the terminal's description (terminfo, as set up for TERM) says, in the
// forms the back ends send: padding is left out, as no terminal the shell runs on
// needs it. Only this folder reads the description.

#include <optional>
#include <string>

#include "platform/term/colour_map.h"
#include "platform/term/direct/screen_writer.h"

namespace vek {

class TtyKeyReader;

namespace description {

// The description of term set up on its own (before a back end is chosen); false
// where none is known. Release frees it again, where curses does not take over.
bool SetUp(const std::string& term);
void Release();

std::string String(const char* name);
// As the description has it, padding included.
std::string RawString(const char* name);
std::string Parameterised(const char* name, int a, int b = 0);
bool Flag(const char* name);
int Number(const char* name);  // -1 when absent

// The screen writer's capabilities where the terminal speaks the common ANSI
// sequences and its description says so exactly (no padding, no other forms), and
// text is UTF-8; nullopt where curses must draw.
std::optional<WriterCaps> DirectWriterCaps(const ColourCaps& colours, bool utf8);
// The colours as curses would find them, for the terminal written without curses.
ColourCaps ColoursWithoutCurses();
// NO_COLOR set and not empty: no colour at all.
bool NoColourWanted();

std::string Clear();
// Attributes off, bright white on black, then clear: the run screen's start.
std::string RunScreenClear(const ColourCaps& caps);
// Modes a program may leave set that would garble a redrawn screen, switched off:
// insert mode, origin mode, a scroll region over height rows, another character set,
// autowrap off; and those of ProgramModesOff, which the shell switches on again
// afterwards where it wants them.
std::string ModeReset(int height);
// Modes a program may leave on that change what the terminal sends or how it shows
// everything, switched off: every mouse report in every form, focus and paste
// reports, reverse video. Empty on a terminal that does not speak ANSI.
std::string ProgramModesOff();
// The cursor to row and column (from 1).
std::string CursorTo(int row, int column);

// The function keys as the description names them, for the key reader both back
// ends use.
void LearnKeyStrings(TtyKeyReader& reader);

}  // namespace description
}  // namespace vek
