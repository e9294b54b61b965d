#include "shell/main_menu.h"

#include <algorithm>

#include "screens/text_fit.h"
#include "shell/actions_menu.h"
#include "shell/quit.h"
#include "shell/startup.h"

namespace vek {

namespace {

constexpr Byte kRuleCharacter = 0xC4;  // ─
constexpr int kTagColumnWidth = 11;

// The frame's texts: the headings over the two columns with their rules, each cut
// at the frame (the tag rule at the pick window's edge).
void DrawFrameTexts(ShellContext& context, const MenuGeometry& geometry, int width) {
  Kit& kit = context.kit();
  const MessageTable& messages = context.messages;
  const Byte attr = context.colours.DialogText;
  const ShellState& state = context.state;
  // Inner column c is screen column MenuLeft - 3 + c; inner row r is row MenuTop - 7 + r.
  const int column_offset = state.MenuLeft - 3;
  const int row_offset = state.MenuTop - 7;
  const int last_inner = geometry.MenuRight + 2 - column_offset;
  const int pick_last_inner = geometry.PickRight - column_offset;
  auto write = [&](const Text& text, int screen_row, int screen_column, int last) {
    int column = screen_column - column_offset;
    kit.WriteAt(CutToColumn(text, column, last), screen_row - row_offset, column, attr);
  };
  const int name_column = state.MenuLeft;
  // An empty program file gives width 0 and no item to line up with: the tag heading
  // then follows the name heading instead of covering it.
  const int tag_column = width > 0 ? state.MenuLeft + width + 1
                                   : name_column + static_cast<int>(messages(kNameColumnHead).size()) + 1;
  const int tag_rule_last = width > 0 ? pick_last_inner : last_inner;

  write(messages(kMenuTopLine), state.MenuTop - 5, name_column, last_inner);
  write(messages(kMenuSecondLine), state.MenuTop - 4, name_column, last_inner);
  write(messages(kNameColumnHead), state.MenuTop - 2, name_column, last_inner);
  // With width 0 there is no name column to underline.
  if (width > 1) {
    write(Text(static_cast<std::size_t>(width - 1), kRuleCharacter), state.MenuTop - 1, name_column, last_inner);
  }
  write(messages(kTagColumnHead), state.MenuTop - 2, tag_column, last_inner);
  write(Text(kTagColumnWidth, kRuleCharacter), state.MenuTop - 1, tag_column, tag_rule_last);
}

// Loads a section of the chosen set and shows it over the whole screen; false when
// the section is missing or empty.
bool ShowSection(ShellContext& context, const Text& section_name, const Text& title) {
  Ui& ui = context.ui;
  if (!context.services.LoadSection(ui, context.catalogue.Chosen().SectionFile, section_name, context.section)) {
    return false;
  }
  context.services.ShowTextPages(ui, context.section, title, 1, 1, kScreenColumns, kScreenRows);
  return true;
}

void ShowSectionOrMessage(ShellContext& context, const Text& section_name, const Text& title, int first_message,
                          int second_message) {
  if (!ShowSection(context, section_name, title)) {
    context.services.ShowMessageBox(context.ui, context.messages(first_message), context.messages(second_message));
  }
}

// The general notes page, shown first when the catalogue offers several sets.
void ShowGeneralNote(ShellContext& context) {
  if (context.catalogue.SetCount > 1) ShowSection(context, "[ANOTE]", context.messages(kGeneralNotesHeader));
}

void RunActionsLoop(ShellContext& context) {
  int action = 0;
  while (ChooseAction(context.ui, context.programs, context.state.MenuChoice, action)) {
    CarryOutAction(context, context.state.MenuChoice, action);
  }
}

void AskToQuit(ShellContext& context) {
  if (ConfirmQuit(context.ui, context.messages(kQuitQuestion), Text(), kQuitColumn, kQuitRow)) {
    context.state.QuitRequested = true;
  }
}

void NoHelpPage(ShellContext&) {}

// The menu's keys: those the pick list ends on without a pick. A key not named
// here does nothing.
struct MenuKey {
  Key key;
  void (*answer)(ShellContext&);
};

constexpr MenuKey kMenuKeys[] = {
    {keys::Char(keys::kEsc), AskToQuit},
    {keys::Extended(keys::kF1), NoHelpPage},  // the menu has no help page
};

void Answer(ShellContext& context, const PickEnd& end) {
  if (end.command == kPickSelect) {
    RunActionsLoop(context);
    return;
  }
  for (const MenuKey& binding : kMenuKeys) {
    if (binding.key.code == end.key.code && binding.key.scan == end.key.scan) {
      binding.answer(context);
      return;
    }
  }
}

}  // namespace

MenuGeometry ComputeMenuGeometry(int menu_left, int menu_top, int name_column_width, int program_count,
                                 const Text& menu_hint, const Text& line1, const Text& line2) {
  MenuGeometry geometry;
  geometry.PickRight = menu_left + name_column_width + 11;
  geometry.MenuRight = geometry.PickRight;
  geometry.MenuBottom = menu_top + program_count;
  for (const Text* text : {&menu_hint, &line1, &line2}) {
    const int length = static_cast<int>(text->size());
    if (geometry.MenuRight - menu_left < length + 2) geometry.MenuRight = menu_left + length + 2;
  }
  if (geometry.MenuBottom >= kScreenRows) geometry.MenuBottom = kScreenRows - 1;
  geometry.WantedRight = geometry.MenuRight;
  // The frame's right border stands 3 columns right of MenuRight: keep it on the
  // screen, and cut the pick window at the same column rather than pass it.
  geometry.MenuRight = std::min(geometry.MenuRight, kMenuRightLimit);
  geometry.PickRight = std::min(geometry.PickRight, geometry.MenuRight);
  return geometry;
}

Text MenuItemText(const ProgramList& programs, int n) {
  const ProgramEntry& entry = programs.Program(n);
  const int width = programs.NameColumnWidth;
  Text line = entry.Name + ", " + entry.Detail;
  if (static_cast<int>(line.size()) <= width) line.append(static_cast<std::size_t>(width + 1) - line.size(), ' ');
  const int tag_offset = (kTagColumnWidth - static_cast<int>(entry.Tag.size())) / 2;
  if (tag_offset > 0) line.append(static_cast<std::size_t>(tag_offset), ' ');
  line += entry.Tag;
  return CutToTextLimit(line);
}

void CarryOutAction(ShellContext& context, int n, int action) {
  Ui& ui = context.ui;
  ShellServices& services = context.services;
  const MessageTable& messages = context.messages;
  const ProgramEntry& program = context.programs.Program(n);
  ShellState& state = context.state;

  switch (action) {
    case kActionNotes:
      ShowGeneralNote(context);
      ShowSectionOrMessage(context, program.SectionName, messages(kNotesHeader) + " - " + program.Name, kNotFound,
                           kNotFoundHint);
      break;
    case kActionPrint:
      ShowGeneralNote(context);
      if (services.ChoosePort(ui, state.PortChoice)) services.PrintDocument(ui, state.PortChoice, program.DocumentFile);
      break;
    case kActionStart:
      if (program.StartFile.empty()) {
        ShowSection(context, "[STOP" + program.SectionName, messages(kStopHeader));
      } else if (services.AskTargetDirectory(ui, program, state.TargetDirectory, state.TargetDrive)) {
        services.StartProgram(ui, program, state.TargetDirectory, state.TargetDrive);
      }
      break;
    case kActionUpgrade:
      ShowSectionOrMessage(context, "[UPGRADE]", messages(kUpgradeHeader), kNoUpgradePage, kNoUpgradePageHint);
      break;
    default:
      break;
  }
}

void RunMainMenu(ShellContext& context) {
  Ui& ui = context.ui;
  Kit& kit = ui.kit;
  ShellState& state = context.state;
  const ColourScheme& colours = context.colours;
  const ProgramList& programs = context.programs;
  // The table holds ten programs; a larger count in the file lists those ten.
  const int count = programs.UsableProgramCount();
  const int width = programs.NameColumnWidth;
  const MenuGeometry geometry = ComputeMenuGeometry(state.MenuLeft, state.MenuTop, width, count, state.MenuHint,
                                                    context.messages(kMenuTopLine), context.messages(kMenuSecondLine));

  const ShownWindow frame = kit.OpenShown(colours.DialogWindow(
      state.MenuLeft - 3, state.MenuTop - 7, geometry.MenuRight + 3, geometry.MenuBottom + 1, state.MenuHint));
  if (!frame) {
    ShowFatalScreen(ui);
    return;
  }
  DrawFrameTexts(context, geometry, width);

  const ShownWindow pick_window = kit.OpenShown({.left = state.MenuLeft,
                                                 .top = state.MenuTop,
                                                 .right = geometry.PickRight,
                                                 .bottom = geometry.MenuBottom,
                                                 .frame = false,
                                                 .shadow = false,
                                                 .window_attr = colours.DialogText,
                                                 .frame_attr = colours.DialogFrame,
                                                 .header_attr = colours.DialogHeader});
  if (!pick_window) {
    ShowFatalScreen(ui);
    return;
  }

  const PickColours pick_colours = colours.Pick();
  const PickSettings pick_settings{.letter_selection = LetterSelection::kPickAtOnce,
                                   .other_keys = OtherKeys::kEndPick};
  const ItemText item_text = [&programs](int n) { return MenuItemText(programs, n); };
  state.MenuChoice = 1;
  state.MenuFirst = 1;
  kit.FillPickList(pick_window.get(), item_text, count, pick_colours, pick_settings, state.MenuChoice,
                   state.MenuFirst);

  while (!state.QuitRequested) {
    const PickEnd end = kit.PickFromList(pick_window.get(), item_text, count, pick_colours, pick_settings, false,
                                         state.MenuChoice, state.MenuFirst);
    Answer(context, end);
  }
}

}  // namespace vek
