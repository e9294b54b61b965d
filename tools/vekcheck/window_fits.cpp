// Headers and texts the shell cuts at a window's frame, found with the screens' own
// geometry: when a screen's layout changes, so does the rule that checks it.

#include <algorithm>
#include <string>

#include "launch/port_choice.h"
#include "platform/kit/window.h"
#include "screens/message_box.h"
#include "screens/message_uses.h"
#include "shell/actions_menu.h"
#include "shell/main_menu.h"
#include "shell/quit.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "tools/vekcheck/check_context.h"

namespace vek {

namespace {

int Length(const Text& text) { return static_cast<int>(text.size()); }

std::string Numbers(int first, int second) {
  return first == second ? "message " + std::to_string(first)
                         : "messages " + std::to_string(first) + " and " + std::to_string(second);
}

class WindowFitChecker {
 public:
  WindowFitChecker(CheckContext& context, SetUnderCheck& set)
      : context_(context), set_(set), hint_(BuildKeyHint(set.messages)) {}

  void Run() {
    CheckActionsHeader();
    CheckPortChoice();
    CheckQuitHeader();
    CheckMessageBoxes();
    CheckMenuHeader();
  }

 private:
  const Text& M(int n) const { return set_.messages(n); }
  int Wider(int a, int b) const { return Length(M(b)) > Length(M(a)) ? b : a; }

  // `what` of `length` characters where `room` fit: the shell cuts the rest.
  void Cut(int message, const std::string& what, int length, int room, const std::string& where) {
    Finding finding{set_.MessageFile(), set_.message_lines.KeyLine(message), Severity::kWarning,
                    what + " is " + std::to_string(length) + " characters, " +
                        std::to_string(length - room) + " too many for " + where + " (" +
                        std::to_string(room) + ")",
                    "the shell cuts the last " + std::to_string(length - room)};
    finding.message = message;
    context_.report.Add(std::move(finding));
  }

  // The key hint heads a window from left to right, sized by `sizing`.
  void CheckHint(int left, int right, const std::string& window, const std::string& sizing) {
    const int shown = PlaceHeader(left, right, Length(hint_)).Shown();
    if (shown < Length(hint_)) {
      Cut(kHintMove, "the key hint (messages 12 to 14)", Length(hint_), shown,
          "the header of " + window + ", as wide as " + sizing + " make it");
    }
  }

  void CheckActionsHeader() {
    CheckHint(kActionsLeft, ActionsWindowRight(set_.messages), "the actions window",
              "messages 84 and 85");
  }

  void CheckPortChoice() {
    const std::string sizing = "messages 84 and 113";
    CheckHint(kPortWindowLeft, PortWindowRight(set_.messages), "the port choice", sizing);
    const int inner = PortInteriorWidth(set_.messages);
    const int room = inner - kPortTextColumn + 1;
    const std::string where = "the port choice window, as wide as " + sizing + " make it";
    if (Length(M(kSecondInstruction)) > room)
      Cut(kSecondInstruction, "message 85", Length(M(kSecondInstruction)), room, where);
    // Message 110 names the current port, which may be any of the five.
    int longest = kPortCount > 0 ? kFirstPortName : 0;
    for (int n = kFirstPortName; n < kFirstPortName + kPortCount; ++n) longest = Wider(longest, n);
    const int line = PortNameColumn(set_.messages) - kPortTextColumn + Length(M(longest));
    if (Length(M(kCurrentPortLabel)) > room) {
      Cut(kCurrentPortLabel, "message 110", Length(M(kCurrentPortLabel)), room, where);
    } else if (line > room) {
      Cut(kCurrentPortLabel, "message 110 with the current port's name (message " + std::to_string(longest) + ")", line,
          room, where);
    }
  }

  void CheckQuitHeader() {
    const int right = QuitWindowRight(hint_, M(kQuitQuestion), Text(), kQuitColumn);
    CheckHint(kQuitColumn, right, "the quit question", "message 33 and the key hint");
  }

  // Each box is as wide as its longer line: its header (message 9) and key prompt
  // (message 18) are cut first in the narrowest one.
  void CheckMessageBoxes() {
    const MessageBoxPair* narrowest = nullptr;
    for (const MessageBoxPair& pair : kMessageBoxPairs) {
      if (narrowest == nullptr ||
          MessageBoxRight(M(pair.first), M(pair.second)) <
              MessageBoxRight(M(narrowest->first), M(narrowest->second))) {
        narrowest = &pair;
      }
    }
    if (narrowest == nullptr) return;
    const Text& first = M(narrowest->first);
    const Text& second = M(narrowest->second);
    const std::string where =
        "the message box of " + Numbers(narrowest->first, narrowest->second);
    const int header = PlaceHeader(kMessageBoxLeft, MessageBoxRight(first, second),
                                   Length(M(kMessageBoxHeader))).Shown();
    if (header < Length(M(kMessageBoxHeader))) {
      Cut(kMessageBoxHeader, "message 9", Length(M(kMessageBoxHeader)), header, "the header of " + where);
    }
    const int room = MessageBoxTextRoom(first, second);
    if (Length(M(kKeyPrompt)) > room) Cut(kKeyPrompt, "message 18", Length(M(kKeyPrompt)), room, where);
  }

  // The menu's frame grows for its header, the key hint, up to the screen's edge.
  void CheckMenuHeader() {
    const ShellState layout;
    const MenuGeometry geometry =
        ComputeMenuGeometry(layout.MenuLeft, layout.MenuTop, set_.programs.NameColumnWidth,
                            set_.programs.UsableProgramCount(), hint_, M(kMenuTopLine), M(kMenuSecondLine));
    const int shown =
        PlaceHeader(layout.MenuLeft - 3, geometry.MenuRight + 3, Length(hint_)).Shown();
    if (shown < Length(hint_)) {
      Cut(kHintMove, "the key hint (messages 12 to 14)", Length(hint_), shown, "the main menu's header");
    }
  }

  CheckContext& context_;
  SetUnderCheck& set_;
  Text hint_;
};

}  // namespace

void CheckWindowFits(CheckContext& context, SetUnderCheck& set) { WindowFitChecker(context, set).Run(); }

}  // namespace vek
