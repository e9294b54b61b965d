// The tools' own punctuation follows the reader's locale: UTF-8 as it is, ASCII
// stand-ins in any other (LANG=C shows "--", not the bytes of a dash).

#include <gtest/gtest.h>

#include <string>

#include "platform/text/reader_text.h"
#include "tests/support/program_run.h"
#include "tests/vekcheck/catalogue_folder.h"

namespace vek {
namespace {

TEST(ReaderText, StandInsOutsideUtf8AndTheTextAsItIsInUtf8) {
  const struct {
    const char* text;
    const char* ascii;
  } cases[] = {
      {"GLOBAL.VEK:2: set count \"x\" is not a number \u2014 the shell will not start",
       "GLOBAL.VEK:2: set count \"x\" is not a number -- the shell will not start"},
      {"\u201cquoted\u201d and \u2018single\u2019", "\"quoted\" and 'single'"},
      {"10\u201320 \u20ac, 80 \u00d7 25", "10-20 EUR, 80 x 25"},
      {"plain", "plain"},
      {"", ""},
      {"catalogue text gr\u00f6\u00dfer", "catalogue text gr\u00f6\u00dfer"},  // not the tools' own
      {"\xe2\x80", "\xe2\x80"},                                                 // a cut sequence stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForTheReader(c.text, false), c.ascii) << c.text;
    EXPECT_EQ(ForTheReader(c.text, true), c.text);
  }
}

// vekcheck's findings, summary and help in the C locale and in a UTF-8 one.
TEST(ReaderText, VekcheckWritesTheDashOnlyInAUtf8Locale) {
  CatalogueFolder catalogue;
  catalogue.Append("GLOBAL.VEK", "002 zwei");
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const bool utf8 = std::string(locale) == "C.UTF-8";
    const std::string setting = std::string("LC_ALL=") + locale;
    const ProgramRun check = RunProgram("/usr/bin/env", {setting, VEKCHECK_BINARY, catalogue.path().string()});
    EXPECT_EQ(check.status, 2) << check.err;
    const ProgramRun help = RunProgram("/usr/bin/env", {setting, VEKCHECK_BINARY, "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    for (const std::string& out : {check.out, help.out}) {
      EXPECT_EQ(out.find("\u2014") != std::string::npos, utf8) << out;
      EXPECT_EQ(out.find(" -- ") != std::string::npos, !utf8) << out;
    }
  }
}

}  // namespace
}  // namespace vek
