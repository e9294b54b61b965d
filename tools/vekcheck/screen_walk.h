#pragma once
// Every screen of every set, drawn by the shell itself: for each screen the shell
// is run from its start with the keys that lead there, and the screen it waits on
// is kept.

#include <string>
#include <vector>

#include "platform/dos/file_source.h"
#include "platform/kit/grid.h"

namespace vek {

// What of the catalogue a screen shows, so findings can be put beside it.
struct ScreenSources {
  bool global_catalogue = false;  // the texts of GLOBAL.VEK
  int set = 0;                    // the set whose files it shows; 0 for none
  std::vector<int> messages;
  bool every_program = false;     // Name, Detail and Tag of every program
  int program = 0;                // the program it is about; 0 for none
  Text section;                   // a page: its section and the lines it shows
  int first_line = 0;
  int last_line = 0;
};

struct ScreenShot {
  std::string title;  // UTF-8, e.g. "Chess Tutor: notes, page 2 of 3"
  Grid grid;
  ScreenSources sources;
};

struct SetScreens {
  int set = 0;
  std::string heading;  // UTF-8, e.g. "Set 1: English"
  std::vector<ScreenShot> screens;
};

struct ScreenAtlas {
  std::vector<ScreenShot> before_sets;  // the set choice
  std::vector<SetScreens> sets;
};

ScreenAtlas WalkScreens(FileSource& catalogue_folder);

}  // namespace vek
