#pragma once
// The shell's body: screen set-up, loading the catalogue, the set choice, the title
// screen, the introduction, the main menu and shutdown.

#include "shell/shell_context.h"

namespace vek {

// The set's words for the shell's own lines: the messages of their numbers.
OwnWords OwnWordsOf(const MessageTable& messages);

// The key-hint line built from messages 12, 13 and 14, at most 255 characters.
Text BuildKeyHint(const MessageTable& messages);

// Clears the screen and writes the text that says which catalogue file failed; it
// stays on the terminal after the shell has ended.
void WriteFatalStartText(Kit& kit, const Text& file_name);

// Writes messages 75 to 77 at the cursor when the menu's windows cannot be made,
// then waits for a key.
void ShowFatalScreen(Ui& ui);

// Runs the whole shell once, from set-up to shutdown. The exit code, always 0.
int RunShell(ShellContext& context);

}  // namespace vek
