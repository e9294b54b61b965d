/*
 * Collects the shell's screens by starting it afresh for each one with the keys that lead there.
 * WalkScreens goes through the sets and gives each to a SetWalk, which extends the key path step
 * by step, checks which call is on top where the shell stopped, and keeps the grid with the
 * message numbers, program and section lines behind it. Boxes that only a failure shows are
 * reached by changing the stage's answers. Run has to fill menu_ and programs_ before the
 * per-program steps, and the shown flags keep screens common to all programs from being repeated.
 */
#include "tools/vekcheck/screen_walk.h"

#include <algorithm>
#include <functional>

#include "catalogue/global_catalogue.h"
#include "platform/kit/keys.h"
#include "screens/message_uses.h"
#include "tools/vekcheck/screen_stage.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

using Keys = std::vector<Key>;
using Kind = StageCall::Kind;

// Message numbers by what shows them.
const std::vector<int> kHint = {kHintMove, kHintChoose, kHintQuit};
const std::vector<int> kBoxFrame = {kMessageBoxHeader, kKeyPrompt};
const std::vector<int> kPageHint = {kKeyPrompt, kHintTail, kHintKeys, kHintPrevious, kHintNext, kHintEnd};
// Joined to the pair by the printing boxes in Print; Box then adds kBoxFrame as it does for the
// others.
const std::vector<int> kWaitBox = {kPrintingNotice, kWaitBoxHeader};

// The items of the actions menu, in their order.
constexpr int kNotesItem = 1;
constexpr int kPrintItem = 2;
constexpr int kStartItem = 3;
constexpr int kUpgradeItem = 4;
constexpr int kFirstSerialPort = 4;
// Long enough to empty the target dialog's editor, which holds 40 characters.
constexpr int kEditorEmptied = 41;

// Takes the left side by value, so a stored path such as menu_ is extended in a copy and stays
// usable for the next screen.
Keys operator+(Keys keys, const Keys& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// A negative count gives no keys, as a plain cast to size_t would make it huge.
Keys Repeat(Key key, int times) { return Keys(static_cast<std::size_t>(std::max(0, times)), key); }
const Keys kEnter = {keys::Char(keys::kEnter)};
const Keys kEsc = {keys::Char(keys::kEsc)};
Keys Down(int times) { return Repeat(keys::Extended(keys::kDown), times); }
Keys Typed(const std::string& text) {
  Keys keys;
  for (unsigned char c : text) keys.push_back(keys::Char(c));
  return keys;
}

std::vector<int> Join(std::vector<int> numbers, const std::vector<int>& more) {
  numbers.insert(numbers.end(), more.begin(), more.end());
  return numbers;
}
std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// Rounds up: 40 lines at 17 a page give (40 + 16) / 17 = 3, and 34 lines give 2. Empty text still
// counts as one page, and the first test also keeps a page size of zero out of the division.
int PageCount(const StageCall& pages) {
  if (pages.page_size < 1 || pages.line_count <= pages.page_size) return 1;
  return (pages.line_count + pages.page_size - 1) / pages.page_size;
}

// Walks one set, adding to the SetScreens it was given, in the order a reader would meet the
// screens. It holds references to the folder and the result, so both must outlive it.
class SetWalk {
 public:
  SetWalk(FileSource& folder, SetScreens& out, Keys set_keys)
      : folder_(folder), out_(out), set_keys_(std::move(set_keys)) {}
  SetWalk(const SetWalk&) = delete;
  SetWalk& operator=(const SetWalk&) = delete;

  void Run() {
    StageStop title = Stop(set_keys_);
    if (!title.TopIs(Kind::kTitle)) return;
    Keep(title, "Title screen", Sources(Range(kTitleBlockLine, kTitlePrompt)));
    SizeNotice(title.own_words);
    const Keys intro = set_keys_ + kEnter;
    if (!SectionPages(intro, "Introduction", {kIntroductionHeader}, "[INTRO]", "the introduction",
                      {kNoIntroduction, kNoIntroductionHint})) {
      return;
    }
    // One Enter leaves the introduction whether its pages or the box in their place are standing,
    // so the path to the menu is the same in both cases.
    menu_ = intro + kEnter;
    StageStop menu = Stop(menu_);
    // The menu is drawn by the shell itself and not by one of the recorded services, so a waiting
    // shell with no open call is what identifies it.
    if (!menu.waiting || !menu.calls.empty()) return;
    programs_ = menu.programs;
    ScreenSources menu_sources = Sources(Join(kHint, {kMenuTopLine, kMenuSecondLine, kNameColumnHead, kTagColumnHead}));
    menu_sources.every_program = true;
    Keep(menu, "Main menu", menu_sources);
    for (int p = 1; p <= programs_.UsableProgramCount(); ++p) Program(p);
    Upgrade();
    Keep(Stop(menu_ + kEsc), "Quit question", Sources(Join(kHint, {kQuitQuestion, kQuitYes, kQuitNo})));
  }

 private:
  // Each call is a complete run from the shell's start, so nothing carries over between screens
  // but tables_, which spares reading the set's messages and programs again.
  StageStop Stop(const Keys& keys, const StageAnswers& answers = {}) {
    return RunShellOnStage(folder_, keys, answers, &tables_);
  }

  ScreenSources Sources(std::vector<int> messages, int program = 0) const {
    ScreenSources sources;
    sources.set = out_.set;
    sources.messages = std::move(messages);
    sources.program = program;
    return sources;
  }

  void Keep(const StageStop& stop, std::string title, ScreenSources sources) {
    if (!stop.waiting) return;
    out_.screens.push_back({std::move(title), stop.grid, std::move(sources)});
  }

  std::string Name(int p) const { return Shown(programs_.Program(p).Name); }

  // Programs and items count from 1 and the first is already selected: Action(3, 2) presses Down
  // twice and Enter, then Down once and Enter, to print the third program's document.
  Keys Action(int p, int item) const { return menu_ + Down(p - 1) + kEnter + Down(item - 1) + kEnter; }

  // Every page of the text the viewer shows after `keys`.
  void Pages(const Keys& keys, const StageStop& first, const std::string& what, std::vector<int> messages,
             int program = 0) {
    const StageCall pages = *first.Top();
    const int count = PageCount(pages);
    for (int page = 1; page <= count; ++page) {
      // The caller's stop already shows page 1; page n is reached by a new run with n - 1 PgDn
      // keys added.
      const StageStop stop = page == 1 ? first : Stop(keys + Repeat(keys::Extended(keys::kPgDn), page - 1));
      if (!stop.TopIs(Kind::kTextPages)) return;
      ScreenSources sources = Sources(Join(messages, kPageHint), program);
      sources.section = pages.section;
      sources.first_line = (page - 1) * pages.page_size + 1;
      sources.last_line = std::min(page * pages.page_size, pages.line_count);
      Keep(stop, what + ", page " + std::to_string(page) + " of " + std::to_string(count), sources);
    }
  }

  // The pages of a section that `keys` show, and the box that stands instead when
  // the section cannot be loaded: made to fail where the pages stand. False when
  // neither stands.
  bool SectionPages(const Keys& keys, const std::string& what, std::vector<int> messages, const Text& section,
                    const std::string& failing, std::vector<int> pair) {
    // The first run uses ordinary answers. If the pages stand, a second run with the same keys has
    // the section reported missing to draw the box as well; if the box stands already, it is kept
    // as a real failure and its title says so. `pair` must hold at least two numbers.
    const StageStop stop = Stop(keys);
    const std::string box = "Message box " + std::to_string(pair[0]) + " and " + std::to_string(pair[1]);
    if (stop.TopIs(Kind::kTextPages)) {
      Pages(keys, stop, what, std::move(messages));
      Box(keys, {section}, box + ", when " + failing + " cannot be loaded", std::move(pair));
      return true;
    }
    if (!stop.TopIs(Kind::kMessageBox)) return false;
    Keep(stop, box + ": " + failing + " cannot be loaded", Sources(Join(pair, kBoxFrame)));
    return true;
  }

  // A message box that only a failure shows, reached with the stage's answers.
  void Box(const Keys& keys, const StageAnswers& answers, const std::string& title, std::vector<int> pair,
           int program = 0) {
    // Does not check that a message box is on top: whatever the shell is waiting on is kept, so
    // keys and answers together must lead to the box.
    Keep(Stop(keys, answers), title, Sources(Join(pair, kBoxFrame), program));
  }
  void Box(const Keys& keys, const std::set<Text>& missing, const std::string& title, std::vector<int> pair,
           int program = 0) {
    StageAnswers answers;
    answers.missing_sections = missing;
    Box(keys, answers, title, std::move(pair), program);
  }

  // The general notes page stands before the notes and the port choice; it is shown
  // once, and passed with Enter wherever it stands.
  Keys PastGeneralNotes(Keys keys, StageStop& stop) {
    // Changes `stop` and returns the longer path, and the caller needs both to stay in step. Enter
    // is added even when the page was kept earlier, because each run starts afresh and meets the
    // page again.
    if (stop.TopIs(Kind::kTextPages) && stop.Top()->section == "[ANOTE]") {
      if (!general_notes_shown_) {
        Pages(keys, stop, "General notes", {kGeneralNotesHeader});
        general_notes_shown_ = true;
      }
      keys = keys + kEnter;
      stop = Stop(keys);
    }
    return keys;
  }

  void Program(int p) {
    const std::string name = Name(p);
    const Keys actions = menu_ + Down(p - 1) + kEnter;
    Keep(Stop(actions), name + ": actions menu",
         Sources(Join(kHint, Join({kProgramLabel}, Range(kNotesAction, kSecondInstruction))), p));
    Notes(p, name);
    Start(p, name);
    // The port choice is common to all programs, so printing is tried only until one program
    // reaches it.
    if (!port_shown_) Print(p);
  }

  void Notes(int p, const std::string& name) {
    Keys keys = Action(p, kNotesItem);
    StageStop stop = Stop(keys);
    keys = PastGeneralNotes(keys, stop);
    const std::string box = "message box 95 and 96, when its notes are not found";
    if (stop.TopIs(Kind::kTextPages)) {
      Pages(keys, stop, name + ": notes", {kNotesHeader}, p);
      if (!notes_box_shown_)
        Box(keys, {programs_.Program(p).SectionName}, name + ": " + box, {kNotFound, kNotFoundHint}, p);
    } else if (stop.TopIs(Kind::kMessageBox)) {
      Keep(stop, name + ": message box 95 and 96: its notes are not found",
           Sources(Join({kNotFound, kNotFoundHint}, kBoxFrame), p));
    }
    // Holds back only the forced box for later programs; one whose notes really are missing still
    // gets its own box from the branch above.
    notes_box_shown_ = true;
  }

  void Start(int p, const std::string& name) {
    const Keys keys = Action(p, kStartItem);
    const StageStop stop = Stop(keys);
    if (stop.TopIs(Kind::kTextPages)) {
      Pages(keys, stop, name + ": stop page", {kStopHeader}, p);
      return;
    }
    if (!stop.TopIs(Kind::kTarget)) return;  // no stop page: the start shows nothing
    Keep(stop, name + ": target directory dialog",
         Sources(Join({kTargetDialogHeader, kProgramLabel, kTargetPrompt},
                      Range(kFirstTargetLine, kFirstTargetLine + kTargetLines - 1)),
                 p));
    // Starts from the dialog, not from the end of `started`, so the editor can be left empty for
    // the no-drive box or refilled with a plain path.
    const Keys emptied = keys + Repeat(keys::Char(keys::kBackspace), kEditorEmptied);
    if (!path_box_shown_) {
      Box(emptied + kEnter, StageAnswers{}, name + ": message box 70 and 71, when the path has no drive",
          {kNoDrive, kNoDriveHint}, p);
      path_box_shown_ = true;
    }
    Keys started = keys + kEnter;
    StageStop start = Stop(started);
    if (!start.TopIs(Kind::kStart)) {
      // The offered path is refused; the start window is shown for a plain one.
      started = emptied + Typed("C:\\") + kEnter;
      start = Stop(started);
    }
    // Returning here leaves start_boxes_shown_ false, so the next program that does reach its
    // start window supplies the failure boxes.
    if (!start.TopIs(Kind::kStart)) return;
    Keep(start, name + ": start window", Sources({kStartHeader, kProgramLabel, kTargetLabel, kStartPrompt}, p));
    if (!start_boxes_shown_) StartBoxes(started + kEnter, p, name);
    start_boxes_shown_ = true;
  }

  void StartBoxes(const Keys& confirmed, int p, const std::string& name) {
    struct Failure {
      std::function<void(StageAnswers&)> answer;
      std::vector<int> pair;
      const char* when;
    };
    const Failure failures[] = {
        {[](StageAnswers& a) { a.target_search = kDosPathNotFound; },
         {kTargetUnsearchable, kTargetUnsearchableHint},
         "the target cannot be searched"},
        {[](StageAnswers& a) { a.free_space = 0; },
         {kTooLittleSpace, kTooLittleSpaceHint},
         "the target drive has too little space"},
        {[](StageAnswers& a) { a.file_search = kDosFileNotFound; },
         {kNoStartFile, kNoStartFileHint},
         "the start file is not found"},
        {[](StageAnswers& a) { a.change_directory = kDosPathNotFound; },
         {kTargetNotCurrent, kTargetNotCurrentHint},
         "the target cannot be made current"},
        {[](StageAnswers& a) { a.command_result = 1; },
         {kProgramError, kProgramErrorHint},
         "the program cannot be run"},
    };
    // Each row starts from default answers and spoils just one, so an earlier failure cannot stand
    // in front of the box that is wanted.
    for (const Failure& failure : failures) {
      StageAnswers answers;
      failure.answer(answers);
      // The program that could not be run leaves the run screen behind first.
      const Keys keys = failure.pair.front() == 65 ? confirmed + kEnter : confirmed;
      // Uses the path without the extra Enter, since that key would leave the run screen these
      // grids are meant to show.
      if (failure.pair.front() == 65) RunScreenLines(confirmed);
      const std::string numbers = std::to_string(failure.pair[0]) + " and " + std::to_string(failure.pair[1]);
      Box(keys, answers, name + ": message box " + numbers + ", when " + failure.when, failure.pair, p);
    }
  }

  // The run screen as it waits for its key with each line the shell adds to it.
  // Any program's start shows them, as a DOS program's would.
  void RunScreenLines(const Keys& confirmed) {
    const struct {
      int line;
      const char* when;
    } shown[] = {
        {kNoDisplayLine, "The run screen, when DOSBox cannot be seen"},
        {kDisplayNotAnsweringLine, "The run screen, when the display named does not answer"},
        {kDosboxEndsWithCtrlCLine, "The run screen, after DOSBox ran"},
    };
    for (const auto& run : shown) {
      StageAnswers answers;
      answers.run_lines = {run.line};
      answers.command_result = 1;
      Keep(Stop(confirmed, answers), run.when, Sources({run.line, kKeyPrompt}));
    }
  }

  // What a terminal too small shows at its top-left corner, once the set is chosen.
  void SizeNotice(const OwnWords& set_words) {
    // This screen is composed here and not taken from a run. A set's own words get the size put in
    // front of them; without any, the English line is used as it is.
    const Text words = set_words.Given(kSizeNoticeLine);
    const Text notice = words.empty() ? Text(OwnLineEnglish(kSizeNoticeLine)) : "80 x 24: " + words;
    Grid grid;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) grid.Set(row, column, Cell{' ', 0x07});
    }
    for (std::size_t i = 0; i < notice.size() && i < static_cast<std::size_t>(kScreenColumns); ++i) {
      grid.Set(1, static_cast<int>(i) + 1, Cell{static_cast<Byte>(notice[i]), 0x07});
    }
    out_.screens.push_back({"The notice of a terminal too small", grid, Sources({kSizeNoticeLine})});
  }

  void Print(int p) {
    Keys keys = Action(p, kPrintItem);
    StageStop stop = Stop(keys);
    keys = PastGeneralNotes(keys, stop);
    // No port choice for this program: port_shown_ stays false, and Program tries the next one.
    if (!stop.TopIs(Kind::kPort)) return;
    port_shown_ = true;
    Keep(stop, "Port choice",
         Sources(Join(kHint, Join({kFirstInstruction, kSecondInstruction, kCurrentPortLabel},
                                  Join(Range(kFirstPortName, kLastPortName),
                                       Range(kFirstPortHelpLine, kFirstPortHelpLine + kPortHelpLines - 1))))));
    const std::string name = Name(p);
    StageAnswers printer;
    printer.printer_ready = false;
    Box(keys + kEnter, printer, name + ": message box 45 and 38, when the printer is not ready",
        Join({kPrinterNotReady, kPortNotReadyHint}, kWaitBox), p);
    StageAnswers serial;
    serial.serial_ready = false;
    // The serial ports follow the first three entries of the list, so 4 - 1 = 3 Downs select the
    // first of them. The other boxes take the entry already selected.
    Box(keys + Down(kFirstSerialPort - 1) + kEnter, serial,
        name + ": message box 37 and 38, when the serial port is not ready",
        Join({kSerialNotReady, kPortNotReadyHint}, kWaitBox), p);
    StageAnswers missing;
    missing.file_search = kDosFileNotFound;
    Box(keys + kEnter, missing, name + ": message box 95 and 96, when the document is not found",
        Join({kNotFound, kNotFoundHint}, kWaitBox), p);
    StageAnswers unreadable;
    unreadable.documents_open = false;
    Box(keys + kEnter, unreadable, name + ": message box 97 and 96, when the document cannot be opened",
        Join({kDocumentUnreadable, kNotFoundHint}, kWaitBox), p);
  }

  void Upgrade() {
    // The upgrade page is opened from the first program's actions menu, so without a program there
    // is no way to it.
    if (programs_.UsableProgramCount() < 1) return;
    SectionPages(Action(1, kUpgradeItem), "Upgrade page", {kUpgradeHeader}, "[UPGRADE]", "the upgrade page",
                 {kNoUpgradePage, kNoUpgradePageHint});
  }

  FileSource& folder_;
  // Belongs to this walk alone, so tables are shared between the runs for one set and dropped with
  // it.
  StageTables tables_;
  SetScreens& out_;
  Keys set_keys_;
  Keys menu_;
  ProgramList programs_;
  bool general_notes_shown_ = false;
  bool notes_box_shown_ = false;
  bool path_box_shown_ = false;
  bool start_boxes_shown_ = false;
  bool port_shown_ = false;
};

// Prefers the item text, then the label; with both empty the heading is just the number, as in
// "Set 2".
std::string SetHeading(const GlobalCatalogue& catalogue, int set) {
  const CatalogueSet& names = catalogue.Set(set);
  const Text& label = names.ItemText.empty() ? names.Label : names.ItemText;
  return "Set " + std::to_string(set) + (label.empty() ? "" : ": " + Shown(label));
}

}  // namespace

ScreenAtlas WalkScreens(FileSource& catalogue_folder) {
  ScreenAtlas atlas;
  GlobalCatalogue catalogue;
  LoadGlobalCatalogue(catalogue_folder, catalogue);
  // The shell asks for a set unless exactly one is listed.
  const bool choice = catalogue.SetCount != 1;
  if (choice) {
    const StageStop stop = RunShellOnStage(catalogue_folder, {});
    // With no keys the shell should be standing at the set choice; messages already loaded would
    // mean it had gone past it, and the screen is not kept.
    if (stop.waiting && !stop.messages_loaded) {
      ScreenSources sources;
      sources.global_catalogue = true;
      atlas.before_sets.push_back({"Set choice", stop.grid, sources});
    }
  }
  const int sets = choice ? catalogue.UsableSetCount() : 1;
  for (int set = 1; set <= sets; ++set) {
    SetScreens screens;
    screens.set = set;
    screens.heading = SetHeading(catalogue, set);
    // For set 3 these are two Downs and Enter. With exactly one set listed the shell does not ask,
    // and an extra Enter here would already pass the title screen.
    const Keys set_keys = choice ? Down(set - 1) + kEnter : Keys{};
    // The walk fills `screens` through a reference and is finished at the end of this statement,
    // before the result is moved into the atlas.
    SetWalk(catalogue_folder, screens, set_keys).Run();
    atlas.sets.push_back(std::move(screens));
  }
  return atlas;
}

}  // namespace vek
