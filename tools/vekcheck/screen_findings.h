#pragma once
// Puts each finding beside the screens that show what it is about: a message beside
// the screens that show that message, a program's field beside its first screen
// (and the main menu for what the menu lists), a section line beside its page.

#include <map>
#include <vector>

#include "platform/dos/file_source.h"
#include "tools/vekcheck/report.h"
#include "tools/vekcheck/screen_walk.h"

namespace vek {

struct PlacedFindings {
  std::vector<const Finding*> not_on_a_screen;
  std::map<const ScreenShot*, std::vector<const Finding*>> on_screen;

  const std::vector<const Finding*>& For(const ScreenShot& screen) const;
};

// The findings stay in the report, the screens in the atlas; both must outlive the result.
PlacedFindings PlaceFindings(const CheckReport& report, const ScreenAtlas& atlas, FileSource& catalogue_folder);

}  // namespace vek
