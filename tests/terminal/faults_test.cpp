// The shell ended from outside or started where it cannot work: every signal that
// ends it, on every screen and during a program run, gives the terminal back; a
// terminal it cannot use is refused in one line before anything is drawn; a locale
// without UTF-8 still shows a readable screen.

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/ended_cleanly.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::kPatience;

// ---------------------------------------------------------------------------------
// Signals

// Caught while the set choice gives way to the title, i.e. in the slide-in.
void TitleAnimation(TmuxSession& s) {
  demo::SetChoice(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.SendKey("Enter");
  ASSERT_TRUE(s.WaitForTextGone("English texts", kPatience)) << s.Screen();
}

// The main menu hidden behind the notice of a terminal grown too small.
void SizeNotice(TmuxSession& s) {
  demo::MainMenu(s);
  if (::testing::Test::HasFatalFailure()) return;
  s.Resize(70, 20);
  ASSERT_TRUE(s.WaitForText("80 x 24", kPatience)) << s.Screen();
}

struct SignalCase {
  const char* screen;
  void (*reach)(TmuxSession&);
  int signal;
};

std::string SignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return std::to_string(signal_number);
  }
}

// One signal per screen, turning through the three; the main menu and the program
// run (where the shell's own signal handling changes) get all three.
const SignalCase kSignalCases[] = {
    {"SetChoice", demo::SetChoice, SIGINT},
    {"TitleAnimation", TitleAnimation, SIGTERM},
    {"TitlePrompt", demo::Title, SIGHUP},
    {"Introduction", demo::Intro, SIGINT},
    {"MainMenu", demo::MainMenu, SIGINT},
    {"MainMenu", demo::MainMenu, SIGTERM},
    {"MainMenu", demo::MainMenu, SIGHUP},
    {"ActionsMenu", demo::ActionsMenu, SIGTERM},
    {"QuitQuestion", demo::QuitQuestion, SIGHUP},
    {"QuitQuestion", demo::QuitQuestion, SIGQUIT},
    {"Notes", demo::Notes, SIGINT},
    {"TargetDialog", demo::TargetDialog, SIGTERM},
    {"PortChoice", demo::PortChoice, SIGHUP},
    {"MessageBox", demo::MessageBox, SIGINT},
    {"ProgramRun", demo::ProgramRun, SIGINT},
    {"ProgramRun", demo::ProgramRun, SIGTERM},
    {"ProgramRun", demo::ProgramRun, SIGHUP},
    {"ProgramRun", demo::ProgramRun, SIGQUIT},
    {"KeyAfterTheRun", demo::RunEnded, SIGTERM},
    {"SizeNotice", SizeNotice, SIGINT},
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.screen << " " << SignalName(c.signal); }

class SignalEndsTheShell : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndsTheShell, TerminalGivenBackAndStatusZero) {
  const SignalCase& c = GetParam();
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  c.reach(session);
  if (HasFatalFailure()) return;
  const int pid = session.ProgramPid(kPatience);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, c.signal), 0);
  ExpectEndedCleanly(session, kPatience);
}

INSTANTIATE_TEST_SUITE_P(Screens, SignalEndsTheShell, ::testing::ValuesIn(kSignalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.screen) + "_" + SignalName(info.param.signal);
                         });

// A crash signal restores the terminal before it ends the shell the way it ends
// any program: the status tells which signal it was.
class CrashSignalAtTheMenu : public ::testing::TestWithParam<int> {};

TEST_P(CrashSignalAtTheMenu, TerminalGivenBackThenTheSignalsOwnEnd) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const int pid = session.ProgramPid(kPatience);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own handlers take the faults over and end with their status.
  EXPECT_NE(session.ExitStatus(), 0);
#else
  EXPECT_EQ(session.ExitStatus(), 128 + GetParam());
#endif
  EXPECT_TRUE(session.TerminalRestored()) << session.SttyBefore() << " / " << session.SttyAfter();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignalAtTheMenu, ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Ctrl-\ at the shell's own screens is a wish to leave, as Ctrl-C is: no crash, no
// core file in the catalogue folder.
TEST(QuitSignal, CtrlBackslashAtTheMenuEndsTheShellAsCtrlCDoes) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  session.SendKey("C-\\");
  ExpectEndedCleanly(session, kPatience);
  for (const auto& entry : fs::directory_iterator(folder.Base() / "demo")) {
    EXPECT_EQ(entry.path().filename().string().rfind("core", 0), std::string::npos) << entry.path();
  }
}

// A caught signal stays pending until the process has run its handler (an ignored
// one is dropped when sent): once it is no longer pending, the shell has had it.
bool SignalPending(int pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ULL << (signal_number - 1);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
  }
  return false;
}

// A signal ignored by whoever started the shell stays ignored, in a run too.
TEST(SignalDuringARun, AnInterruptIgnoredByTheStarterStaysIgnored) {
  demo::DemoCopy folder;
  SessionOptions options = folder.Options();
  options.arguments = {"-c", "trap '' INT; exec \"$0\"", options.program};
  options.program = "/bin/sh";
  TmuxSession session(options);
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const int pid = session.ProgramPid(kPatience);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  ASSERT_TRUE(session.WaitFor([&] { return !SignalPending(pid, SIGINT); }, kPatience));
  EXPECT_FALSE(session.WaitForExit(kQuietTime)) << session.Screen();
  session.Type("S");
  demo::Await(session, "Start the program");
  demo::StartFromActionsMenu(session);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  ASSERT_TRUE(session.WaitFor([&] { return !SignalPending(pid, SIGINT); }, kPatience));
  EXPECT_FALSE(session.WaitForExit(kQuietTime)) << session.Screen();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ExpectEndedCleanly(session, kPatience);
}

// Ctrl-C and Ctrl-\\ typed during a run are the program's: they end the program,
// not the shell; outside a run either ends the shell cleanly.
class KeyboardSignalDuringARun : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyboardSignalDuringARun, EndsOnlyTheProgram) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::ProgramRun(session);
  if (HasFatalFailure()) return;
  session.SendKey(GetParam());
  demo::Await(session, "Press any key to continue.");
  EXPECT_FALSE(session.ExitStatus().has_value());
  session.Type("x");
  demo::Await(session, "What's new");
  session.SendKey(GetParam());
  ExpectEndedCleanly(session, kPatience);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardSignalDuringARun, ::testing::Values("C-c", "C-\\"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "C-c" ? "CtrlC" : "CtrlBackslash";
                         });

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------------
// Text from the environment in the shell's diagnostics

// A title-setting sequence, as an attacker would hide it in a value.
const std::string kTitleTrap = "\x1b]2;PWNED\x07";

struct DiagnosticCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> environment;
  bool start_folder_holds_it;  // the start folder's own name holds the sequence
};

void PrintTo(const DiagnosticCase& c, std::ostream* out) { *out << c.what; }

class DiagnosticsShowControls : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(DiagnosticsShowControls, EscapedAndTheProgramNamedOncePerLine) {
  const DiagnosticCase& c = GetParam();
  demo::DemoCopy folder;
  const fs::path errors = folder.Base() / "stderr";
  SessionOptions options = folder.Options(c.environment);
  if (c.start_folder_holds_it) {
    options.folder = folder.Base() / ("in" + kTitleTrap);
    fs::create_directories(options.folder);
  }
  options.arguments = {"-c", "exec \"$0\" 2>\"$1\"", VEKSHELL_BINARY, errors.string()};
  options.program = "/bin/sh";
  TmuxSession session(options);
  session.WaitFor([&] { return session.ExitStatus().has_value() || session.AlternateScreen(); }, kPatience);
  if (!session.ExitStatus()) session.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);

  const std::string said = Contents(errors);
  // ";" parts entries of the variables: the sequence may be said in two pieces.
  EXPECT_NE(said.find("\\x1b]2"), std::string::npos) << said;
  EXPECT_NE(said.find("PWNED\\x07"), std::string::npos) << said;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("vekshell: ", 0), 0u) << line;
    // The prefix once: a second would be a second diagnostic run into the line. The
    // test's folder lies wherever the project was cloned, under any name, and a
    // line may name the program in its text, so the folder is left out and only
    // the prefix is sought.
    std::string words = line;
    const std::string base = folder.Base().string();
    for (std::size_t at = words.find(base); at != std::string::npos; at = words.find(base, at)) {
      words.replace(at, base.size(), "<folder>");
    }
    EXPECT_EQ(words.find("vekshell: ", 1), std::string::npos) << "the prefix once: " << line;
    for (unsigned char ch : line) EXPECT_GE(ch, 0x20) << line;
  }
}

const DiagnosticCase kDiagnosticCases[] = {
    {"Drives", {{"VEKSHELL_DRIVES", "X=relative" + kTitleTrap}}, false},
    {"Ports", {{"VEKSHELL_PORTS", "LPX=" + kTitleTrap}}, false},
    {"Term", {{"TERM", "no-such" + kTitleTrap}}, false},
    {"StartFolder", {{"VEKSHELL_DRIVES", "C=/proc;Z=/proc"}}, true},
};

INSTANTIATE_TEST_SUITE_P(Sources, DiagnosticsShowControls, ::testing::ValuesIn(kDiagnosticCases),
                         [](const ::testing::TestParamInfo<DiagnosticCase>& info) { return info.param.what; });

// ---------------------------------------------------------------------------------
// A terminal the shell cannot use

struct RefusalCase {
  const char* what;
  // Run by /bin/sh with $0 the shell, $1 the file for standard error, $2 the file
  // for a redirected standard output.
  const char* command;
  const char* reason;  // a word the message must contain
};

const RefusalCase kRefusals[] = {
    {"TermUnset", "unset TERM; exec \"$0\" 2>\"$1\"", "TERM"},
    {"TermEmpty", "export TERM=; exec \"$0\" 2>\"$1\"", "TERM"},
    {"TermUnknown", "export TERM=no-such-terminal; exec \"$0\" 2>\"$1\"", "no-such-terminal"},
    {"TermWithoutCursorAddressing", "export TERM=dumb; exec \"$0\" 2>\"$1\"", "dumb"},
    {"InputNotATerminal", "exec \"$0\" 2>\"$1\" </dev/null", "standard input"},
    {"OutputRedirected", "exec \"$0\" 2>\"$1\" >\"$2\"", "standard output"},
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class UnusableTerminal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UnusableTerminal, OneLineOnStandardErrorAndNothingDrawn) {
  const RefusalCase& c = GetParam();
  demo::DemoCopy folder;
  SessionOptions options = folder.Options();
  const fs::path errors = folder.Base() / "stderr";
  const fs::path output = folder.Base() / "stdout";
  options.arguments = {"-c", c.command, VEKSHELL_BINARY, errors.string(), output.string()};
  options.program = "/bin/sh";
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);

  const std::string message = Contents(errors);
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
  EXPECT_EQ(message.rfind("vekshell: ", 0), 0u) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  EXPECT_EQ(message.find("vekshell", 1), std::string::npos) << "the name once: " << message;
  for (unsigned char ch : message.substr(0, message.size() - 1)) EXPECT_GE(ch, 0x20) << message;
  EXPECT_EQ(Contents(output), "");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(Starts, UnusableTerminal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

// ---------------------------------------------------------------------------------
// A locale without UTF-8

// Glyphs tmux shows for the terminal's line-drawing set.
bool IsLineDrawing(const std::string& text) {
  static const std::vector<std::string> kGlyphs = {"┘", "┐", "┌", "└", "┼", "─", "├", "┤", "┴", "┬", "│",
                                                   "▒", "█", "◆", "°", "±", "·", "≤", "≥", "π", "£",
                                                   "←", "→", "↑", "↓"};
  for (const std::string& glyph : kGlyphs) {
    if (text == glyph) return true;
  }
  return false;
}

// Every cell printable ASCII or a line-drawing glyph; the first stranger found.
std::string Stranger(TmuxSession& session) {
  int row = 1;
  for (const auto& line : session.Cells()) {
    int column = 1;
    for (const PaneCell& cell : line) {
      bool ascii = cell.text.size() == 1 && cell.text[0] >= 0x20 && cell.text[0] <= 0x7E;
      if (!ascii && !IsLineDrawing(cell.text)) {
        return "\"" + cell.text + "\" at " + std::to_string(row) + "," + std::to_string(column);
      }
      ++column;
    }
    ++row;
  }
  return {};
}

TEST(WithoutUtf8, FramesAndGermanTextStayReadable) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options({{"LC_ALL", "C"}}));
  demo::Await(session, "choose a language / Sprache wahlen");
  EXPECT_EQ(Stranger(session), "") << session.Screen();
  // The frame of the set window in line drawing or plain ASCII, never blank.
  EXPECT_TRUE(IsLineDrawing(session.CharAt(1, 1)) || session.CharAt(1, 1) == "+") << session.Screen();
  EXPECT_TRUE(IsLineDrawing(session.CharAt(2, 1)) || session.CharAt(2, 1) == "|") << session.Screen();

  session.SendKeys({"Down", "Enter"});
  demo::Await(session, "Eine Menuoberflache fur eine kleine Programmsammlung");
  EXPECT_EQ(Stranger(session), "") << session.Screen();
  session.SendKey("Enter");
  demo::Await(session, "Willkommen auf der Vekshell");
  demo::Await(session, "das Hauptmenu");
  EXPECT_EQ(Stranger(session), "") << session.Screen();
  session.SendKey("Enter");
  demo::Await(session, "Sternkarte");
  EXPECT_EQ(Stranger(session), "") << session.Screen();
  EXPECT_TRUE(IsLineDrawing(session.CharAt(25, 80)) || session.CharAt(25, 80) == "+" ||
              session.CharAt(25, 80) == " ")
      << session.Screen();

  // The run screen's console lines are written by the shell itself, outside curses.
  session.SendKey("Enter");
  demo::Await(session, "Start des Programms");
  session.Type("S");
  demo::Await(session, "C:\\DEMO\\TARGET");
  session.SendKey("Enter");
  demo::Await(session, "Eine Taste startet das Programm");
  session.SendKey("Enter");
  demo::Await(session, "STAR CHART SLEEPS");
  EXPECT_NE(session.Screen().find("Vekshell-Demodiskette - das Programm lauft."), std::string::npos)
      << session.Screen();
  EXPECT_NE(session.Screen().find("um zum Menu zuruckzukehren."), std::string::npos) << session.Screen();
  EXPECT_EQ(Stranger(session), "") << session.Screen();
  ASSERT_EQ(kill(session.ProgramPid(kPatience), SIGTERM), 0);
  ExpectEndedCleanly(session, kPatience);
}

// A character the locale cannot decode is dropped alone: the keys after it arrive.
TEST(WithoutUtf8, KeysAfterACharacterOutsideTheLocaleStillArrive) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options({{"LC_ALL", "C"}}));
  demo::TargetDialog(session);
  if (HasFatalFailure()) return;
  session.SendKeys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace"});
  ASSERT_TRUE(session.WaitForTextGone("TARGET", kPatience)) << session.Screen();
  session.Type("a");
  session.Type("äöß€");
  session.Type("b");
  session.Type("c");
  session.SendKey("Left");
  session.Type("d");
  EXPECT_TRUE(session.WaitForText("C:\\DEMO\\ABDC ", kPatience)) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForTextGone("C:\\DEMO", kPatience)) << session.Screen();
  ASSERT_EQ(kill(session.ProgramPid(kPatience), SIGTERM), 0);
  ExpectEndedCleanly(session, kPatience);
}

}  // namespace
}  // namespace vek::testing
