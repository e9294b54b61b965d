// Every message the shell shows is given, and fits where it is shown.

#include <algorithm>
#include <functional>
#include <iterator>

#include "launch/port_choice.h"
#include "screens/message_uses.h"
#include "shell/actions_menu.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "tools/vekcheck/check_context.h"

namespace vek {

namespace {

// The messages from `first` to `last`, both included, share one room. A text of exactly `room`
// characters passes, and `where` completes the words "wider than" in the finding.
struct WidthRule {
  int first;
  int last;
  std::size_t room;
  const char* where;
};

// Texts written at a fixed place, with the room they have there.
constexpr WidthRule kWidthRules[] = {
    {kTitleBlockLine, kTitleBottom, 75, "the title screen"},
    {kTitlePrompt, kTitlePrompt, 71, "the title screen's prompt line"},
    {kNoIntroduction, kNoIntroductionHint, 68, "the message box"},
    {kQuitYes, kQuitNo, 7, "the quit question's answers"},
    {kProgramLabel, kProgramLabel, 27, "the target directory dialog before the program's name"},
    {kTargetPrompt, kTargetPrompt, 13, "the target directory prompt (the path is rewritten at column 16)"},
    {kStartPrompt, kStartPrompt, 64, "the start window"},
    {kSerialNotReady, kPortNotReadyHint, 68, "the message box"},
    {kFirstTargetLine, kFirstTargetLine + kTargetLines - 1, 73, "the target directory dialog"},
    {kPrinterNotReady, kPrinterNotReady, 68, "the message box"},
    {kPrintingNotice, kPrintingNotice, 70, "the wait box"},
    {kLoadingSectionText, kLoadingSectionText, 70, "the wait box"},
    {kExaminingTarget, kExaminingTarget, 64, "the start window"},
    {kTooLittleSpace, kNoStartFileHint, 68, "the message box"},
    {kStarting, kStarting, 64, "the start window"},
    {kTargetNotCurrent, kTargetNotCurrentHint, 68, "the message box"},
    {kProgramError, kTargetUnsearchableHint, 68, "the message box"},
    {kNoDrive, kNoDriveHint, 68, "the message box"},
    {kTagColumnHead, kTagColumnHead, 11, "the main menu's tag column"},
    {kNotFound, kNoUpgradePageHint, 68, "the message box"},
    {kTargetLabel, kTargetLabel, 32, "the start window before the target"},
};

// The longest text that keeps a window inside the screen, by the window's own rule:
// `right` gives the window's right column for a text; from that length on it
// reaches the screen's last column, and a longer text would push it past.
std::size_t LongestInside(const std::function<int(const Text&)>& right) {
  // Counts up from an empty text and stops at the first length whose right column is no longer
  // below kScreenColumns, so `right` must not shrink as the text grows. If `right` gave length +
  // 10 on an 80-column screen, the result would be 70. The limit of 255 ends the loop for a rule
  // that never reaches the edge, and 0 comes back when even an empty text reaches it.
  std::size_t length = 0;
  while (length < 255 && right(Text(length, 'x')) < kScreenColumns) ++length;
  return length;
}

// A fresh table with message n as the one text set here makes the window's rule answer for that
// text, without the checked set's own messages widening the window.
int WithMessage(int n, const Text& text, int (*right)(const MessageTable&)) {
  MessageTable messages;
  messages.Set(n, text);
  return right(messages);
}
// The page-key hint starts at column 2 of a full-screen page's 78 columns.
constexpr std::size_t kPageHintRoom = 77;

std::string Number(std::size_t n) { return std::to_string(n); }

class MessageChecker {
 public:
  MessageChecker(CheckContext& context, SetUnderCheck& set)
      : context_(context), set_(set), file_(set.MessageFile()) {}

  // No check uses another's result. Their order shows just among findings on the same line, since
  // the report sorts a file's findings by line first.
  void Run() {
    CheckPresent();
    CheckWidthRules();
    CheckActionsWindow();
    CheckQuitWindow();
    CheckPortChoice();
    CheckPageHint();
    CheckOwnLines();
  }

 private:
  std::size_t Length(int n) const { return set_.messages(n).size(); }
  // A line of 0 makes the finding stand for the file as a whole, because FormatFinding then leaves
  // the number out.
  std::int64_t Line(int n) const { return set_.message_lines.KeyLine(n); }

  void TooWide(int n, std::size_t length, std::size_t room, const std::string& where,
               const std::string& consequence = "the shell cuts it at the window's edge") {
    Finding finding{file_, Line(n), Severity::kWarning,
                    "message " + std::to_string(n) + " is " + Number(length) +
                        " characters, wider than " + where + " (" + Number(room) + ")",
                    consequence};
    // Placing findings on screens goes by this number first and looks up the key at the finding's
    // line only when it is 0.
    finding.message = n;
    context_.report.Add(std::move(finding));
  }

  void CheckPresent() {
    for (const MessageUse& use : kMessageUses) {
      for (int n = use.first; n <= use.last; ++n) {
        if (set_.message_lines.KeyGiven(n)) continue;
        Finding finding{file_, 0, Severity::kWarning,
                        "message " + std::to_string(n) + " (" + use.role + ") is not given",
                        "the shell shows an empty text in its place"};
        finding.message = n;
        context_.report.Add(std::move(finding));
      }
    }
  }

  void CheckWidthRules() {
    for (const WidthRule& rule : kWidthRules) {
      for (int n = rule.first; n <= rule.last; ++n) {
        // The room itself is allowed: with a room of 7, a text of 7 characters passes and one of 8
        // is reported. Each message in the range gets its own finding.
        if (Length(n) > rule.room) TooWide(n, Length(n), rule.room, rule.where);
      }
    }
  }

  // The actions window is as wide as the longer of messages 84 and 85; its items
  // get that width plus 3.
  void CheckActionsWindow() {
    const int wider = Length(kSecondInstruction) > Length(kFirstInstruction) ? kSecondInstruction : kFirstInstruction;
    const std::size_t width = Length(wider);
    // The trial text goes in as the first instruction even when the second is the longer one. The
    // window takes the longer of the two, so the room is the same for either.
    const std::size_t room =
        LongestInside([](const Text& t) { return WithMessage(kFirstInstruction, t, ActionsWindowRight); });
    if (width > room) {
      TooWide(wider, width, room, "the screen allows for the actions window",
              "the window would pass column 80; the shell cuts it at the screen's edge");
    }
    // Both end columns belong to the list, hence the + 1: a list from column 10 to column 40 holds
    // 31 characters.
    const std::size_t list = ActionsListRight(set_.messages) - kActionsListLeft + 1;
    for (int n = kNotesAction; n <= kUpgradeAction; ++n) {
      if (Length(n) > list) TooWide(n, Length(n), list, "the actions list (messages 84 and 85 plus 3)");
    }
  }

  void CheckQuitWindow() {
    // The hint is put together from several messages, so its length is known only once it is
    // built.
    const std::size_t hint = BuildKeyHint(set_.messages).size();
    // The other two texts are left empty so that the hint alone decides how far right the window
    // reaches.
    const auto right_for_hint = [](const Text& t) { return QuitWindowRight(t, {}, {}, kQuitColumn); };
    if (hint > LongestInside(right_for_hint)) {
      // No single message makes the line too long, so the finding goes to the line of the first
      // one and carries no message number.
      context_.report.Warning(file_, Line(kHintMove),
                              "the key-hint line (messages 12 to 14) is " + Number(hint) +
                                  " characters, too long for the quit question's window",
                              "the window would pass column 80; the shell cuts it at the "
                              "screen's edge");
    }
    const std::size_t room =
        LongestInside([](const Text& t) { return QuitWindowRight({}, t, {}, kQuitColumn); });
    if (Length(kQuitQuestion) > room) {
      TooWide(kQuitQuestion, Length(kQuitQuestion), room, "the quit question's window",
              "the window would pass column 80; the shell cuts it at the screen's edge");
    }
  }

  // The port window is as wide as the longer of messages 113 and 84; the port list
  // as wide as message 101 plus 4.
  void CheckPortChoice() {
    // On a tie the help line is taken. The width is the same either way, but the finding names the
    // message chosen here.
    const int wider = Length(kFirstInstruction) > Length(kFirstPortHelpLine) ? kFirstInstruction : kFirstPortHelpLine;
    const std::size_t width = Length(wider);
    const std::size_t room =
        LongestInside([](const Text& t) { return WithMessage(kFirstPortHelpLine, t, PortWindowRight); });
    if (width > room) {
      TooWide(wider, width, room, "the screen allows for the port choice",
              "the window would pass column 80; the shell cuts it at the screen's edge");
    }
    // The text starts at kPortTextColumn, so the columns before it are taken off: an interior of
    // 60 with text from column 3 would leave 60 - 3 + 1 = 58 characters.
    const std::size_t line = PortInteriorWidth(set_.messages) - kPortTextColumn + 1;
    // Starts at the second help line, because the first one helps to set the width and has been
    // measured against the screen above.
    for (int n = kFirstPortHelpLine + 1; n < kFirstPortHelpLine + kPortHelpLines; ++n) {
      if (Length(n) > line) TooWide(n, Length(n), line, "the port choice window");
    }
    const std::size_t list = PortListRight(set_.messages) - kPortListLeft + 1;
    // The first port name is passed over because the list takes its width from it.
    for (int n = kFirstPortName + 1; n <= kLastPortName; ++n) {
      if (Length(n) > list) TooWide(n, Length(n), list, "the port list (message 101 plus 4)");
    }
  }

  void CheckPageHint() {
    const std::size_t middle = PageHintLength(set_.messages);
    // Columns 2 to 78 make 78 - 2 + 1 = 77, so a hint of exactly 77 characters still fits.
    if (middle <= kPageHintRoom) return;
    context_.report.Warning(
        file_, Line(kHintKeys),
        "the page-key hint (messages 90 to 93 and 20) is " + Number(middle) + " characters, wider than a page (77)",
        "the shell cuts it at the window's edge");
  }

  // The shell's own lines are optional: the English stands for one not given.
  void CheckOwnLines() {
    for (const OwnLine& line : kOwnLines) {
      const std::size_t room = static_cast<std::size_t>(line.room);
      if (Length(line.number) <= room) continue;
      TooWide(line.number, Length(line.number), room, line.role,
              line.number == kSizeNoticeLine ? "a terminal too small shows the size alone"
                                             : "the line runs on to the next row");
    }
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  // Every finding of this class is filed under this one name, which is also the name the report
  // groups and sorts by.
  std::string file_;
};

}  // namespace

// The five texts are joined by 1 + 2 + 2 + 1 = 6 further characters, so five messages of 10
// characters each give 56. CheckPageHint relies on this sum matching the hint as the shell lays it
// out.
std::size_t PageHintLength(const MessageTable& messages) {
  // The hint of a middle page, the longest: both page keys are offered.
  return messages(kHintKeys).size() + 1 + messages(kHintPrevious).size() + 2 + messages(kHintNext).size() + 2 +
         messages(kHintEnd).size() + 1 + messages(kHintTail).size();
}

void CheckMessages(CheckContext& context, SetUnderCheck& set) { MessageChecker(context, set).Run(); }

}  // namespace vek
