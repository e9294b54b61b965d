#pragma once
// Walks the demo catalogue to each of its screens inside tmux, for the tests that
// disturb the shell there (signals, resizes). Each step waits for the text that
// shows the screen has arrived; a failed wait is a fatal test failure.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shipped_demo.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing::demo {

namespace fs = std::filesystem;

// Generous: these tests share the machine with other tmux sessions and may run
// under the sanitizers. Waits poll, so a fast run stays fast.
constexpr auto kPatience = 20s;

// The demo copied into a folder of its own: Star Chart's start file sleeps, so a run
// can be caught while it lasts, and LPT2 names a file that cannot be opened.
class DemoCopy {
 public:
  DemoCopy() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vek-faults-") + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" +
                       test->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests are named Suite/Test/N
    }
    base_ = fs::temp_directory_path() / name;
    fs::remove_all(base_);
    folder_ = base_ / "demo";
    fs::create_directories(folder_);
    CopyShippedDemo(folder_);
    std::ofstream(folder_ / "STARS.SH", std::ios::trunc) << "#!/bin/sh\necho STAR CHART SLEEPS\nexec sleep 30\n";
  }
  ~DemoCopy() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  DemoCopy(const DemoCopy&) = delete;

  // Beside the demo folder, removed with it: room for a test's own files.
  const fs::path& Base() const { return base_; }
  DemoCopy& operator=(const DemoCopy&) = delete;

  SessionOptions Options(std::vector<std::pair<std::string, std::string>> environment = {}) const {
    SessionOptions options;
    options.folder = folder_;
    options.environment = {{"COMSPEC", ""}, {"VEKSHELL_PORTS", "LPT2=" + (base_ / "no/such/folder/lpt2").string()}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    return options;
  }

 private:
  fs::path base_;
  fs::path folder_;
};

inline void Await(TmuxSession& session, const std::string& text) {
  ASSERT_TRUE(session.WaitForText(text, kPatience)) << "waiting for \"" << text << "\"\n" << session.Screen();
}

// The steps, each from the screen before it.
inline void SetChoice(TmuxSession& s) { Await(s, "choose a language"); }
inline void Title(TmuxSession& s) {
  SetChoice(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "Press any key to continue, or");
}
inline void Intro(TmuxSession& s) {
  Title(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "Welcome to the Vekshell");
}
inline void MainMenu(TmuxSession& s) {
  Intro(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "Chess Tutor, coming soon");
}
inline void QuitQuestion(TmuxSession& s) {
  MainMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Escape");
  Await(s, "Do you really want to quit the shell?");
}
inline void ActionsMenu(TmuxSession& s) {
  MainMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "Start the program");
}
inline void Notes(TmuxSession& s) {
  ActionsMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.Type("R");
  Await(s, "General notes");
}
inline void TargetDialog(TmuxSession& s) {
  ActionsMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.Type("S");
  Await(s, "C:\\DEMO\\TARGET");
}
// With two sets the general notes page comes before the port choice.
inline void PortChoice(TmuxSession& s) {
  ActionsMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.Type("P");
  Await(s, "General notes");
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "COM2 - serial port 2");
}
// LPT2 cannot be opened: the printer is not ready.
inline void MessageBox(TmuxSession& s) {
  PortChoice(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKeys({"Down", "Enter"});
  Await(s, "The printer is not ready.");
}
// From Star Chart's actions menu to its start file running (it sleeps), the
// terminal handed over to it.
// `shown` is what the program writes first.
inline void StartFromActionsMenu(TmuxSession& s, const std::string& shown = "STAR CHART SLEEPS") {
  s.Type("S");
  Await(s, "C:\\DEMO\\TARGET");
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, "Press any key to start");
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  Await(s, shown);
}
inline void ProgramRun(TmuxSession& s) {
  ActionsMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  StartFromActionsMenu(s);
}

// Star Chart's start file in place of the sleeping one: a script of /bin/sh.
inline void WriteStartFile(const DemoCopy& folder, const std::string& body) {
  std::ofstream(folder.Base() / "demo" / "STARS.SH", std::ios::trunc) << "#!/bin/sh\n" << body;
}

// From an actions menu back through the main menu to the end, answering yes.
inline void QuitFromActionsMenu(TmuxSession& s) {
  s.SendKey("Escape");
  Await(s, "Chess Tutor, coming soon");
  s.SendKey("Escape");
  Await(s, "Do you really want to quit the shell?");
  s.Type("y");
}

// Both languages walked through every kind of screen, each step a few keys and the
// text that says its screen has arrived.
// Where the cursor, shown or hidden, stands: on the focus (rows and columns from 1).
struct Focus {
  int row = 0;
  int column = 0;
};

struct Step {
  std::vector<std::string> keys;  // tmux key names; one character is typed as such
  std::string shown;              // text that says the screen has arrived
  Focus focus;                    // the highlighted item, the editing point, a prompt
};

struct LanguageWalk {
  const char* language;
  std::vector<Step> steps;  // ends at the quit question
  std::string yes;          // typed there, it ends the shell
};

inline void PrintTo(const LanguageWalk& walk, std::ostream* out) { *out << walk.language; }

inline void Send(TmuxSession& session, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.size() == 1) {
      session.Type(key);
    } else {
      session.SendKey(key);
    }
  }
}

// The set choice, title, introduction, main menu, actions menu, notes pages, target
// line, port choice, message box and quit question.
inline const LanguageWalk kLanguageWalks[] = {
    {"English",
     {
         {{}, "choose a language", {4, 38}},
         {{"Enter"}, "Press any key to continue, or", {22, 7}},
         {{"Enter"}, "Welcome to the Vekshell", {5, 5}},
         {{"Enter"}, "Chess Tutor, coming soon", {12, 6}},
         {{"Down"}, "Chess Tutor, coming soon", {13, 6}},
         {{"Up"}, "Chess Tutor, coming soon", {12, 6}},
         {{"Enter"}, "Start the program", {12, 7}},
         {{"Down"}, "Start the program", {13, 7}},
         {{"Up"}, "Start the program", {12, 7}},
         {{"R"}, "General notes", {3, 3}},
         {{"Escape"}, "Notes - Star Chart", {3, 3}},
         {{"Escape"}, "Start the program", {12, 7}},
         {{"S"}, "C:\\DEMO\\TARGET", {14, 33}},
         {{"Left", "Left"}, "C:\\DEMO\\TARGET", {14, 31}},
         {{"Escape"}, "Start the program", {12, 7}},
         {{"P"}, "General notes", {3, 3}},
         {{"Enter"}, "COM2 - serial port 2", {11, 7}},
         {{"Down"}, "COM2 - serial port 2", {12, 7}},
         {{"Enter"}, "The printer is not ready.", {9, 10}},
         {{"Enter"}, "Start the program", {12, 7}},
         {{"Escape"}, "Chess Tutor, coming soon", {12, 6}},
         {{"Escape"}, "Do you really want to quit the shell?", {14, 12}},
         {{"Down"}, "Do you really want to quit the shell?", {15, 12}},
     },
     "Y"},
    {"German",
     {
         {{}, "choose a language", {4, 38}},
         {{"Down"}, "choose a language", {5, 38}},
         {{"Enter"}, "Bitte eine Taste drücken, oder", {22, 7}},
         {{"Enter"}, "Willkommen auf der Vekshell", {5, 5}},
         {{"Enter"}, "Lernprogramm Schach, in Arbeit", {12, 6}},
         {{"Enter"}, "Start des Programms", {12, 7}},
         {{"H"}, "Allgemeine Hinweise", {3, 3}},
         {{"Escape"}, "Hinweise - Sternkarte", {3, 3}},
         {{"Escape"}, "Start des Programms", {12, 7}},
         {{"S"}, "C:\\DEMO\\TARGET", {14, 33}},
         {{"Escape"}, "Start des Programms", {12, 7}},
         {{"D"}, "Allgemeine Hinweise", {3, 3}},
         {{"Enter"}, "COM2 - Serienport 2", {11, 7}},
         {{"Escape", "Escape"}, "Lernprogramm Schach, in Arbeit", {12, 6}},
         {{"Escape"}, "Möchten Sie die Oberfläche wirklich verlassen?", {14, 12}},
     },
     "J"},
};

inline bool SameCell(const PaneCell& a, const PaneCell& b) {
  return a.text == b.text && a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.reverse == b.reverse && a.underline == b.underline && a.blink == b.blink;
}

using PaneCells = std::vector<std::vector<PaneCell>>;

// Rows and columns from 1; cells beyond either pane count as different.
inline bool SameCells(const PaneCells& a, const PaneCells& b, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto ur = static_cast<std::size_t>(r);
      auto uc = static_cast<std::size_t>(c);
      if (ur >= a.size() || ur >= b.size() || uc >= a[ur].size() || uc >= b[ur].size()) return false;
      if (!SameCell(a[ur][uc], b[ur][uc])) return false;
    }
  }
  return true;
}

// The run ended by Ctrl-C; the shell waits for a key on the bare tty.
inline void RunEnded(TmuxSession& s) {
  ProgramRun(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("C-c");
  Await(s, "Press any key to continue.");
}

// The pane once it has stopped changing: windows grow and shrink in steps.
inline PaneCells StillCells(TmuxSession& session) {
  PaneCells last = session.Cells();
  session.WaitFor(
      [&] {
        std::this_thread::sleep_for(150ms);
        PaneCells now = session.Cells();
        const int rows = static_cast<int>(now.size());
        bool same = SameCells(now, last, rows, rows == 0 ? 0 : static_cast<int>(now[0].size()));
        last = now;
        return same;
      },
      kPatience);
  return last;
}

}  // namespace vek::testing::demo
