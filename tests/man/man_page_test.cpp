// vekshell(1) states what the shell does where a reader would look for it. The page
// is read as a reader sees it: requests and font changes dropped, lines run together.

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// The words of a request's arguments, quotes removed; alternating-font requests
// (.BR, .RB, ...) join them without blanks, as they are printed.
std::string RequestText(const std::string& line) {
  const std::size_t name_end = line.find(' ');
  // A request without arguments, such as .TP alone, prints nothing.
  if (name_end == std::string::npos) return "";
  const std::string name = line.substr(1, name_end - 1);
  // A two-letter name is taken for an alternating-font request unless it is one of these four. So
  // .BR vekshell (1) gives "vekshell(1)", while .B vekshell demo keeps its blank.
  const bool joined = name.size() == 2 && name != "SH" && name != "SS" && name != "TP" && name != "IP";
  std::string text;
  std::string word;
  bool quoted = false;
  // Tells a word begun from no word at all: several blanks in a row make no empty words, yet "" in
  // the source counts as one.
  bool any = false;
  auto flush = [&] {
    if (!any) return;
    if (!text.empty() && !joined) text += ' ';
    text += word;
    word.clear();
    any = false;
  };
  for (std::size_t i = name_end + 1; i < line.size(); ++i) {
    const char c = line[i];
    // A quote only switches the mode and is not copied; blanks inside quotes belong to the word.
    // With .BR, the arguments NAME ", " OTHER become "NAME, OTHER".
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      flush();
    } else {
      word += c;
      any = true;
    }
  }
  // The last word has no blank behind it to end it.
  flush();
  return text;
}

// Goes on behind what it put in, so the loop ends even when the new text contains the old. The
// text sought must not be empty, as it would be found without end.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The file with its requests and escapes untouched; one that cannot be opened gives an empty
// string.
std::string Source(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page as one line of text, single blanks between words.
std::string PageText(const char* path = VEKSHELL_MAN_PAGE) {
  std::ifstream in(path);
  std::string page;
  for (std::string line; std::getline(in, line);) {
    // Comment lines have to go before RequestText sees them: it would take .\" for a request and
    // print the words behind it.
    if (line.rfind(".\\\"", 0) == 0 || line.rfind("'\\\"", 0) == 0) continue;
    // The added blank runs the lines together. For an empty line, line[0] is the terminating null,
    // so the line adds just its blank.
    page += (line[0] == '.' ? RequestText(line) : line) + " ";
  }
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) Replace(page, font, "");
  Replace(page, "\\(lq", "\u201c");
  Replace(page, "\\(rq", "\u201d");
  Replace(page, "\\(mu", "\u00d7");
  Replace(page, "\\-", "-");
  // This comes last because the backslash it puts in could start a new escape: \efB is to print as
  // \fB, but done first, the font replacement above would swallow it.
  Replace(page, "\\e", "\\");
  std::string text;
  for (const char c : page) {
    // Dropping leading blanks as well keeps the text of an unreadable page empty, which the tests
    // check for before they look for words.
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  return text;
}

TEST(ManPage, StatesWhatTheShellDoes) {
  const std::string page = PageText();
  ASSERT_FALSE(page.empty()) << "cannot read " << VEKSHELL_MAN_PAGE;
  struct Statement {
    const char* what;
    const char* words;
  };
  // The words are sought as a plain piece of PageText's result, so they have to be written as
  // printed: typographic quotes, single blanks, no font changes. Where the page's source breaks
  // its lines does not matter.
  const Statement statements[] = {
      {"the notes action", "notes shows the program's notes page; when the catalogue has two or more sets, the "
                           "general notes page ([ANOTE]) comes first"},
      {"the print action", "print shows the general notes page first in the same way (two or more sets)"},
      {"a file port", "A regular file is appended to"},
      {"a menu line", "name and detail joined by \u201c, \u201d"},
      {"a message line", "A message line needs at least 5 characters: the number, a blank and at least one "
                         "character; a shorter line is skipped"},
      {"an empty message", "(061 followed by two blanks) is kept"},
      {"NO_COLOR", "NO_COLOR Set and not empty: the shell shows its monochrome screen"},
      {"--help", "man vekshell once installed, man ./man/vekshell.1 in the source tree"},
      {"-C", "-C DIR, --directory DIR starts the shell in DIR instead of the current directory"},
      {"an unknown option", "is refused before the screen is taken"},
      {"a fatal start", "the shell says why on standard error once the terminal is given back"},
      {"a paste without markers", "a paste cannot be told from typing"},
      {"a paste in the target line", "in the target directory line its printable characters are typed"},
      {"keys typed ahead", "wait their turn, up to 4096 bytes of them"},
      {"a reply", "none is read as typed"},
      {"a record line", "010 Chess Tutor"},
      {"a display that does not answer", "when a display is named but nothing answers there, that the display "
                                         "named does not answer"},
      {"the way to end DOSBox", "DOSBox shows the program in a window of its own; Ctrl-C here ends it"},
      {"a folder without a catalogue", "the file cannot be opened; start vekshell in a catalogue folder, or give "
                                       "one with -C DIR (the demo: /usr/share/vekshell/demo)"},
      {"a record key's zero", "would be the key “10 ”, which a trailing blank makes invalid"},
      {"where start files lie", "Start files and documents lie in the catalogue folder, beside GLOBAL.VEK"},
  };
  for (const Statement& statement : statements) {
    EXPECT_NE(page.find(statement.words), std::string::npos) << statement.what << ": \"" << statement.words << "\"";
  }
  // The page's reader has no display kinds: that is the shell's inside.
  EXPECT_EQ(page.find("display kind"), std::string::npos);
}

// The variables named in the page's ENVIRONMENT section: the words of its .TP
// heads (".B NAME", ".BR NAME \", \" OTHER").
std::vector<std::string> EnvironmentVariables() {
  // Works on the raw source, since PageText drops the request names that mark sections and heads.
  std::istringstream in(Source(VEKSHELL_MAN_PAGE));
  std::vector<std::string> names;
  bool inside = false;
  bool head = false;
  for (std::string line; std::getline(in, line);) {
    // Each .SH line decides anew, so the next section's heading ends this one; an .SS heading does
    // not. The title has to match exactly.
    if (line.rfind(".SH ", 0) == 0) inside = line == ".SH ENVIRONMENT";
    if (!inside) continue;
    if (line == ".TP") {
      head = true;
      continue;
    }
    // Only the line straight after .TP is a head. The description below it is passed over until
    // the next .TP.
    if (!head) continue;
    head = false;
    std::istringstream words(RequestText(line));
    // One head may name several variables: "NAME, OTHER" is cut at the comma, and the blank before
    // OTHER is stripped.
    for (std::string word; std::getline(words, word, ',');) {
      const std::size_t start = word.find_first_not_of(' ');
      if (start != std::string::npos) names.push_back(word.substr(start));
    }
  }
  return names;
}

// vekshell(1) says --help lists the environment variables: all the page has.
TEST(ManPage, TheHelpNamesEveryVariableThePageDescribes) {
  const vek::ProgramRun help = vek::RunProgram(VEKSHELL_BINARY, {"--help"}, {}, std::chrono::seconds(20));
  ASSERT_EQ(help.status, 0) << help.err;
  const std::vector<std::string> names = EnvironmentVariables();
  // With no names the loop below would pass without having compared anything.
  ASSERT_GE(names.size(), 10u) << "the ENVIRONMENT section was not found";
  for (const std::string& name : names) {
    // The name must stand between a blank and a blank or comma, so that PATH is not found inside
    // MYPATH. A name at the very start or end of a line does not count.
    const bool named = help.out.find(" " + name + " ") != std::string::npos ||
                       help.out.find(" " + name + ",") != std::string::npos;
    EXPECT_TRUE(named) << name << " is missing from:\n" << help.out;
  }
}

// The package installs the demo in /usr/share/vekshell/demo; an example that names
// another folder sends the reader where nothing is.
TEST(ManPage, TheDemoIsNamedWhereThePackageInstallsIt) {
  for (const char* page : {VEKSHELL_MAN_PAGE, VEKCHECK_MAN_PAGE}) {
    const std::string text = PageText(page);
    ASSERT_FALSE(text.empty()) << page;
    for (std::size_t at = text.find("/share/vekshell/demo"); at != std::string::npos;
         at = text.find("/share/vekshell/demo", at + 1)) {
      // Takes the start of the word around the hit; without a blank before it, npos + 1 wraps to
      // 0. "/usr/share/vekshell/demo" leaves "/usr", while "/usr/local/share/vekshell/demo" leaves
      // "/usr/local" and fails. A bracket straight before the path would count as part of it.
      const std::size_t start = text.rfind(' ', at) + 1;
      EXPECT_EQ(text.substr(start, at - start), "/usr") << page << ": " << text.substr(start, at - start + 30);
    }
  }
  // The loop has nothing to object to in a page that does not name the demo, so the example is
  // asked for by itself.
  EXPECT_NE(PageText(VEKCHECK_MAN_PAGE).find("$ vekcheck /usr/share/vekshell/demo"), std::string::npos);
}

}  // namespace
