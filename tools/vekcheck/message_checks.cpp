// Every message the shell shows is given, and fits where it is shown.

#include <algorithm>
#include <functional>
#include <iterator>

#include "launch/port_choice.h"
#include "shell/actions_menu.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "tools/vekcheck/check_context.h"

namespace vek {

namespace {

struct MessageUse {
  int first;
  int last;
  const char* role;
};

// The messages the shell shows, named as vekshell(1) names them in its table.
constexpr MessageUse kMessageUses[] = {
    {1, 1, "the title block's line"},
    {2, 4, "a centred line of the title screen"},
    {5, 5, "the title screen's key prompt"},
    {6, 6, "the introduction's header"},
    {7, 8, "the box for a missing introduction"},
    {9, 9, "the message box's header"},
    {10, 10, "the quit question's yes answer"},
    {11, 11, "the quit question's no answer"},
    {12, 14, "a word of the key-hint line"},
    {15, 16, "a top line of the main menu"},
    {18, 18, "the key prompt"},
    {20, 20, "the page-key hint's closing words"},
    {22, 22, "the label before a program's name"},
    {26, 26, "the target directory prompt"},
    {32, 32, "the start window's prompt"},
    {33, 33, "the quit question"},
    {37, 37, "the box for a serial port that is not ready"},
    {38, 38, "the second line of the boxes for a port that is not ready"},
    {40, 43, "a line of the target directory dialog"},
    {45, 45, "the box for a printer that is not ready"},
    {46, 46, "the wait box while printing"},
    {48, 48, "the wait box while a page loads"},
    {49, 49, "the wait box's header"},
    {50, 50, "the start window's line while the target is examined"},
    {51, 52, "the box for too little free space"},
    {53, 54, "the box for a missing start file"},
    {55, 55, "the start window's line before the start"},
    {56, 57, "the box for a target that cannot be made current"},
    {60, 64, "a line of the run screen"},
    {65, 66, "the box for a program that reported an error"},
    {67, 68, "the box for a target that cannot be searched"},
    {70, 71, "the box for a path without a drive"},
    {72, 72, "the main menu's name column head"},
    {73, 73, "the main menu's tag column head"},
    {75, 77, "a line of the screen shown when the menu cannot be opened"},
    {80, 80, "the notes action"},
    {81, 81, "the print action"},
    {82, 82, "the start action"},
    {83, 83, "the upgrade action"},
    {84, 85, "an instruction line of the actions window and the port choice"},
    {87, 87, "the notes page's header"},
    {90, 90, "the page-key hint's first words"},
    {91, 91, "the page-key hint's previous page"},
    {92, 92, "the page-key hint's next page"},
    {93, 93, "the page-key hint's leave"},
    {95, 96, "the box for a missing notes page or document"},
    {97, 97, "the box for a document that cannot be opened"},
    {98, 99, "the box for a missing upgrade page"},
    {101, 105, "a port name"},
    {110, 110, "the port choice's label before the current port"},
    {113, 118, "a line of the port choice"},
    {119, 119, "the general notes page's header"},
    {120, 120, "the start window's label before the target"},
    {121, 121, "the start window's header"},
    {122, 122, "the target directory dialog's header"},
    {123, 123, "the upgrade page's header"},
    {124, 124, "the stop page's header"},
};

struct WidthRule {
  int first;
  int last;
  std::size_t room;
  const char* where;
};

// Texts written at a fixed place, with the room they have there.
constexpr WidthRule kWidthRules[] = {
    {1, 4, 75, "the title screen"},
    {5, 5, 71, "the title screen's prompt line"},
    {7, 8, 68, "the message box"},
    {10, 11, 7, "the quit question's answers"},
    {22, 22, 27, "the target directory dialog before the program's name"},
    {26, 26, 13, "the target directory prompt (the path is rewritten at column 16)"},
    {32, 32, 64, "the start window"},
    {37, 38, 68, "the message box"},
    {40, 43, 73, "the target directory dialog"},
    {45, 45, 68, "the message box"},
    {46, 46, 70, "the wait box"},
    {48, 48, 70, "the wait box"},
    {50, 50, 64, "the start window"},
    {51, 54, 68, "the message box"},
    {55, 55, 64, "the start window"},
    {56, 57, 68, "the message box"},
    {65, 68, 68, "the message box"},
    {70, 71, 68, "the message box"},
    {73, 73, 11, "the main menu's tag column"},
    {95, 99, 68, "the message box"},
    {120, 120, 32, "the start window before the target"},
};

// The longest text that keeps a window inside the screen, by the window's own rule:
// `right` gives the window's right column for a text; from that length on it
// reaches the screen's last column, and a longer text would push it past.
std::size_t LongestInside(const std::function<int(const Text&)>& right) {
  std::size_t length = 0;
  while (length < 255 && right(Text(length, 'x')) < kScreenColumns) ++length;
  return length;
}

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

  void Run() {
    CheckPresent();
    CheckWidthRules();
    CheckActionsWindow();
    CheckQuitWindow();
    CheckPortChoice();
    CheckPageHint();
  }

 private:
  std::size_t Length(int n) const { return set_.messages(n).size(); }
  std::int64_t Line(int n) const { return set_.message_lines.KeyLine(n); }

  void TooWide(int n, std::size_t length, std::size_t room, const std::string& where,
               const std::string& consequence = "the shell cuts it at the window's edge") {
    Finding finding{file_, Line(n), Severity::kWarning,
                    "message " + std::to_string(n) + " is " + Number(length) +
                        " characters, wider than " + where + " (" + Number(room) + ")",
                    consequence};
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
        if (Length(n) > rule.room) TooWide(n, Length(n), rule.room, rule.where);
      }
    }
  }

  // The actions window is as wide as the longer of messages 84 and 85; its items
  // get that width plus 3.
  void CheckActionsWindow() {
    const int wider = Length(85) > Length(84) ? 85 : 84;
    const std::size_t width = Length(wider);
    const std::size_t room =
        LongestInside([](const Text& t) { return WithMessage(84, t, ActionsWindowRight); });
    if (width > room) {
      TooWide(wider, width, room, "the screen allows for the actions window",
              "the window would pass column 80; the shell cuts it at the screen's edge");
    }
    const std::size_t list = ActionsListRight(set_.messages) - kActionsListLeft + 1;
    for (int n = 80; n <= 83; ++n) {
      if (Length(n) > list) TooWide(n, Length(n), list, "the actions list (messages 84 and 85 plus 3)");
    }
  }

  void CheckQuitWindow() {
    const std::size_t hint = BuildKeyHint(set_.messages).size();
    const auto right_for_hint = [](const Text& t) { return QuitWindowRight(t, {}, {}, kQuitColumn); };
    if (hint > LongestInside(right_for_hint)) {
      context_.report.Warning(file_, Line(12),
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
    const int wider = Length(84) > Length(113) ? 84 : 113;
    const std::size_t width = Length(wider);
    const std::size_t room =
        LongestInside([](const Text& t) { return WithMessage(113, t, PortWindowRight); });
    if (width > room) {
      TooWide(wider, width, room, "the screen allows for the port choice",
              "the window would pass column 80; the shell cuts it at the screen's edge");
    }
    const std::size_t line = PortInteriorWidth(set_.messages) - kPortTextColumn + 1;
    for (int n = 114; n <= 118; ++n) {
      if (Length(n) > line) TooWide(n, Length(n), line, "the port choice window");
    }
    const std::size_t list = PortListRight(set_.messages) - kPortListLeft + 1;
    for (int n = 102; n <= 105; ++n) {
      if (Length(n) > list) TooWide(n, Length(n), list, "the port list (message 101 plus 4)");
    }
  }

  void CheckPageHint() {
    const std::size_t middle = PageHintLength(set_.messages);
    if (middle <= kPageHintRoom) return;
    context_.report.Warning(file_, Line(90),
                            "the page-key hint (messages 90 to 93 and 20) is " + Number(middle) +
                                " characters, wider than a page (77)",
                            "the shell cuts it at the window's edge");
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  std::string file_;
};

}  // namespace

std::size_t PageHintLength(const MessageTable& messages) {
  // The hint of a middle page, the longest: both page keys are offered.
  return messages(90).size() + 1 + messages(91).size() + 2 + messages(92).size() + 2 +
         messages(93).size() + 1 + messages(20).size();
}

void CheckMessages(CheckContext& context, SetUnderCheck& set) { MessageChecker(context, set).Run(); }

}  // namespace vek
