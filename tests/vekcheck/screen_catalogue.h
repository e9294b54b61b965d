#pragma once
// A catalogue of two sets whose screens cover every kind the page shows: a notes
// section of three pages, a program without a start file and with a stop page, a
// general notes page (two sets), an introduction and an upgrade page. Every text is
// short and names its message ("M33"), so a test can tell one screen from another.

#include <memory>
#include <string>
#include <vector>

#include "catalogue_folder.h"
#include "platform/dos/dos.h"
#include "tools/vekcheck/screen_walk.h"

namespace vek {

class ScreenCatalogue : public CatalogueFolder {
 public:
  ScreenCatalogue();

  // The folder's DOS services, as vekcheck opens them.
  Dos& dos();
  ScreenAtlas Walk();

  // The lines of the notes section of program 1, "Line 1" to "Line 45".
  static constexpr int kNotesLines = 45;

 private:
  std::unique_ptr<Dos> dos_;
};

// The screen of the set with the title; fails the test when there is none.
const ScreenShot& ScreenTitled(const ScreenAtlas& atlas, int set, const std::string& title);
// Every row of the screen in UTF-8, one line each.
std::string ScreenText(const Grid& grid);

}  // namespace vek
