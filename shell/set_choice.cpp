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

  const ShownWindow window =
      kit.OpenShown(colours.TitleWindow(1, 1, kScreenColumns, kScreenRows, catalogue.CatalogueTitle));
  if (!window) {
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
    // Typed letters do nothing here; pick-at-once belongs to the later menus.
    const PickEnd end = kit.PickInWindow([&catalogue](int n) { return SetItemText(catalogue, n); }, count,
                                         {.left = 37, .top = 3, .right = 75, .bottom = 14}, colours.Pick(),
                                         {.letter_selection = LetterSelection::kOff}, chosen);
    result = end.command == kPickSelect;
    catalogue.ChosenSet = static_cast<std::int16_t>(chosen);
  }

  if (catalogue.ChosenSet == 0) result = false;
  return result;
}

}  // namespace vek
