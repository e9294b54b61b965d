#include "shell/set_choice.h"

#include "screens/text_fit.h"

namespace vek {

namespace {

// A description stops at the window's right frame (column 80): inner columns 2 to 78,
// at most 77 characters.
constexpr int kLastInnerColumn = 78;

}  // namespace

Text SetItemText(const GlobalCatalogue& catalogue, int n) { return catalogue.Set(n).ItemText; }

bool ChooseSet(Ui& ui, GlobalCatalogue& catalogue) {
  Kit& kit = ui.kit;
  const ColourScheme& colours = ui.colours;
  bool result = true;

  Window* window = nullptr;
  if (!kit.OpenWindow(window, 1, 1, kScreenColumns, kScreenRows, true, true, true, colours.TitleText,
                      colours.TitleFrame, colours.TitleHeader, catalogue.CatalogueTitle)) {
    result = false;
  } else if (!kit.RaiseWindow(window)) {
    kit.FreeWindow(window);
    result = false;
  } else {
    // The table holds ten sets; a larger count in the file shows those ten.
    const int count = catalogue.UsableSetCount();
    for (int i = 1; i <= count; ++i) {
      const CatalogueSet& set = catalogue.Set(i);
      kit.WriteAt(CutToColumn(set.Label, 2, kLastInnerColumn), i + 2, 2, colours.TitleText);
      kit.WriteAt(CutToColumn(set.Description, 2, kLastInnerColumn), i + 13, 2, colours.TitleText);
    }

    int chosen = 1;
    kit.shadow = true;
    // Typed letters do nothing here; pick-at-once belongs to the later menus.
    kit.pick.letter_selection = LetterSelection::kOff;
    bool picked = kit.PickInWindow([&catalogue](int n) { return SetItemText(catalogue, n); }, count, 37, 3, 75, 14,
                                   true, colours.Pick(), Text(), chosen);
    result = picked && kit.PickCommand() == kPickSelect;
    catalogue.ChosenSet = static_cast<std::int16_t>(chosen);

    Window* hidden = kit.HideTopWindow();
    kit.FreeWindow(hidden);
  }

  if (catalogue.ChosenSet == 0) result = false;
  return result;
}

}  // namespace vek
