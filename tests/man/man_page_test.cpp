// vekshell(1) states what the shell does where a reader would look for it. The page
// is read as a reader sees it: requests and font changes dropped, lines run together.

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The words of a request's arguments, quotes removed; alternating-font requests
// (.BR, .RB, ...) join them without blanks, as they are printed.
std::string RequestText(const std::string& line) {
  const std::size_t name_end = line.find(' ');
  if (name_end == std::string::npos) return "";
  const std::string name = line.substr(1, name_end - 1);
  const bool joined = name.size() == 2 && name != "SH" && name != "SS" && name != "TP" && name != "IP";
  std::string text;
  std::string word;
  bool quoted = false;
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
  flush();
  return text;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The page as one line of text, single blanks between words.
std::string PageText() {
  std::ifstream in(VEKSHELL_MAN_PAGE);
  std::string page;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".\\\"", 0) == 0 || line.rfind("'\\\"", 0) == 0) continue;
    page += (line[0] == '.' ? RequestText(line) : line) + " ";
  }
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) Replace(page, font, "");
  Replace(page, "\\(lq", "\u201c");
  Replace(page, "\\(rq", "\u201d");
  Replace(page, "\\(mu", "\u00d7");
  Replace(page, "\\-", "-");
  Replace(page, "\\e", "\\");
  std::string text;
  for (const char c : page) {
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
  };
  for (const Statement& statement : statements) {
    EXPECT_NE(page.find(statement.words), std::string::npos) << statement.what << ": \"" << statement.words << "\"";
  }
  // The page's reader has no display kinds: that is the shell's inside.
  EXPECT_EQ(page.find("display kind"), std::string::npos);
}

}  // namespace
