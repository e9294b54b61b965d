/*
 * Carries the shell through one run, from a cleared screen to the cursor's return. The steps share
 * one ShellContext, and StartupOk in its state is the gate between them: once a step clears it,
 * the later ones do nothing and only the shutdown still acts. While the catalogue files are read,
 * a FatalCauses object listens to the readers, and a failed load turns what it heard into
 * EndCauses, which stay in the state after the run.
 */
#include "shell/startup.h"

#include "catalogue/record_fields.h"
#include "screens/text_fit.h"
#include "shell/fatal_causes.h"
#include "shell/main_menu.h"
#include "shell/quit.h"
#include "shell/set_choice.h"

namespace vek {

namespace {

constexpr Byte kUpArrow = 0x18;
constexpr Byte kDownArrow = 0x19;
constexpr int kConsoleBackground = 0;
constexpr int kConsoleForeground = 15;

// The scheme is written through context.colours, the object ui.colours refers to, so the dialogs
// see it without being told.
void SetUpScreen(ShellContext& context) {
  Kit& kit = context.kit();
  kit.SetTextBackground(kConsoleBackground);
  kit.SetTextColour(kConsoleForeground);
  context.colours = SchemeForDisplayKind(kit.DisplayKind());
  kit.ClearWindow();
  kit.shadow = true;
  kit.explode = true;
  kit.explode_delay_ms = 7;
  kit.HiddenCursor();
}

// The menu's bar position and the target drive and directory are left as they are; StartupOk is
// set by RunShell itself.
void ResetState(ShellContext& context) {
  ShellState& state = context.state;
  state.MenuLeft = 6;
  state.MenuTop = 12;
  state.QuitRequested = false;
  context.programs.NameColumnWidth = 0;
  state.PortChoice = 1;
}

// Worked out at compile time from the member, so the digit given in an end cause is not written
// out by hand here.
constexpr int kMessageFileDigit = SetFieldDigit(&CatalogueSet::MessageFile);
constexpr int kProgramFileDigit = SetFieldDigit(&CatalogueSet::ProgramFile);

// The fatal start text, and the causes for the end.
void FailStart(ShellContext& context, const Text& file_name, FatalCauses& causes) {
  context.state.StartupOk = false;
  // The list has to be set before NameShapeCause is handed it, together with the file's encoding
  // and line ends.
  context.state.EndCauses = EndCausesOf(causes.Take());
  if (!file_name.empty()) {
    if (const std::optional<CatalogueFileShape> file = context.services.ExamineCatalogueFile(file_name)) {
      NameShapeCause(context.state.EndCauses, file_name, file->shape, file->host_name);
    }
  }
  WriteFatalStartText(context.kit(), file_name);
}

void LoadCatalogue(ShellContext& context, FatalCauses& causes) {
  if (!context.services.LoadGlobalCatalogue(context.catalogue)) FailStart(context, "GLOBAL.VEK", causes);
}

// The set choice with no set to offer ends the shell as the user's Esc would, so
// only the causes say why.
void PickSet(ShellContext& context) {
  // Exactly one set is taken without asking. A count of 0 goes to ChooseSet just as 2 or more do.
  if (context.catalogue.SetCount == 1) {
    context.catalogue.ChosenSet = 1;
  } else {
    context.state.StartupOk = ChooseSet(context.ui, context.catalogue);
    if (!context.state.StartupOk && context.catalogue.UsableSetCount() == 0)
      context.state.EndCauses = EndCausesOf({NoSetCause(context.catalogue)});
  }
}

// A set that names no file has nothing for the reader to say about it.
void FailSetFile(ShellContext& context, const Text& file_name, const char* what, int digit, FatalCauses& causes) {
  // FailStart has to run first: it fills EndCauses, and the next line replaces that list when the
  // name is empty. The other way round the unnamed-file cause would be overwritten.
  FailStart(context, file_name, causes);
  if (file_name.empty()) context.state.EndCauses = EndCausesOf({UnnamedFileCause(context.catalogue, what, digit)});
}

void LoadSetFiles(ShellContext& context, FatalCauses& causes) {
  ShellState& state = context.state;
  const CatalogueSet& chosen = context.catalogue.Chosen();
  if (state.StartupOk) {
    if (context.services.LoadMessages(context.catalogue, context.messages)) {
      // The same line goes to two places: MenuHint heads the menu frame and dialog_hint serves the
      // dialogs. Both need the messages loaded, so the set choice, which comes earlier, runs
      // before either is built.
      state.MenuHint = BuildKeyHint(context.messages);
      context.ui.dialog_hint = BuildKeyHint(context.messages);
      context.kit().SetOwnWords(OwnWordsOf(context.messages));
    } else {
      FailSetFile(context, chosen.MessageFile, "message file", kMessageFileDigit, causes);
    }
  }
  // StartupOk is tested again because the message file may just have failed; then the program list
  // is not tried and the fatal text is written only once.
  if (state.StartupOk && !context.services.LoadProgramList(context.catalogue, context.programs)) {
    FailSetFile(context, chosen.ProgramFile, "program file", kProgramFileDigit, causes);
  }
}

void ShowIntroduction(ShellContext& context) {
  Ui& ui = context.ui;
  // An introduction that cannot be loaded is no failed start: a message box stands in for the
  // pages, StartupOk stays true and the menu follows.
  if (context.services.LoadSection(ui, context.catalogue.Chosen().SectionFile, "[INTRO]", context.section)) {
    context.services.ShowTextPages(ui, context.section, context.messages(kIntroductionHeader), 3, 3, 75, 22);
  } else {
    context.services.ShowMessageBox(ui, context.messages(kNoIntroduction), context.messages(kNoIntroductionHint));
  }
}

void ShutDown(ShellContext& context) {
  if (context.state.TitleWindowOpen) CloseTitleWindow(context.kit());
  context.kit().NormalCursor();
}

}  // namespace

OwnWords OwnWordsOf(const MessageTable& messages) {
  OwnWords words;
  for (const OwnLine& line : kOwnLines) words.Give(line.number, messages(line.number));
  return words;
}

Text BuildKeyHint(const MessageTable& messages) {
  // With "Move", "Choose" and "Quit" as the three messages, the line reads: Move <up>, <down>,
  // Choose <ENTER>, Quit <ESC>, where up and down are the single bytes 0x18 and 0x19.
  Text hint = messages(kHintMove) + " <" + static_cast<char>(kUpArrow) + ">, <" + static_cast<char>(kDownArrow) +
              ">, " + messages(kHintChoose) + " <ENTER>, " + messages(kHintQuit) + " <ESC>";
  return CutToTextLimit(hint);
}

void WriteFatalStartText(Kit& kit, const Text& file_name) {
  kit.SetTextBackground(kConsoleBackground);
  kit.SetTextColour(kConsoleForeground);
  kit.ClearWindow();
  kit.ConsoleWriteLine(Text());
  kit.ConsoleWriteLine("File " + file_name + " not found or file corrupted!");
  kit.ConsoleWriteLine("Unable to start program.");
  kit.ConsoleWriteLine(Text());
  kit.ConsoleWriteLine(Text());
}

void ShowFatalScreen(Ui& ui) {
  Kit& kit = ui.kit;
  kit.ConsoleWriteLine(Text());
  kit.ConsoleWriteLine(ui.messages(kNoMenuTop));
  kit.ConsoleWriteLine(ui.messages(kNoMenuMiddle));
  kit.ConsoleWriteLine(Text());
  kit.ConsoleWriteLine(ui.messages(kNoMenuBottom));
  WaitForKey(kit);
}

int RunShell(ShellContext& context) {
  ShellState& state = context.state;
  state.StartupOk = true;
  SetUpScreen(context);
  ResetState(context);

  FatalCauses causes;
  // The observer is a local object, so it must be detached before this function returns. The
  // introduction's section is loaded after that and goes unobserved.
  context.services.ObserveCatalogue(&causes);
  LoadCatalogue(context, causes);
  if (state.StartupOk) PickSet(context);
  LoadSetFiles(context, causes);
  context.services.ObserveCatalogue(nullptr);

  // Cleared here so that ShutDown has a definite answer even when a failed load skips the title
  // screen.
  state.TitleWindowOpen = false;
  if (state.StartupOk) state.StartupOk = context.services.ShowTitleScreen(context.ui, state.TitleWindowOpen);
  if (state.StartupOk) ShowIntroduction(context);
  if (state.StartupOk) RunMainMenu(context);

  ShutDown(context);
  return 0;
}

}  // namespace vek
