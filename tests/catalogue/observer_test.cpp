/*
 * Checks the problem events that the three catalogue loaders send to an observer, and the text
 * made from them. Each test loads a deliberately faulty fake file with a RecordingObserver and
 * compares the whole list in order, so a missing, extra or misplaced event fails. Events are
 * separate from the loader's result: many faults are reported while the load still returns true.
 * The last test covers the wording, built from the same recorded fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/line_reader.h"
#include "catalogue/global_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/program_list.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::DosLines;
using fakes::FakeFileSource;
using fakes::MadeUpBytes;
using fakes::RecordingObserver;
using Kind = CatalogueEventKind;

// The amount and field have defaults because many kinds carry neither; a row that leaves them out
// still demands 0 and an empty field.
struct Expected {
  Kind kind;
  std::int64_t line_number;
  std::int64_t amount = 0;
  const char* field = "";
};

// Compares the complete list for one file. The sizes are asserted first, since the loop uses one
// index for both lists and must not run past the shorter one.
void ExpectEvents(const RecordingObserver& observer, const std::string& file,
                  const std::vector<Expected>& expected) {
  ASSERT_EQ(observer.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Puts the readable description of the event into the failure message. The braces fill the
    // event by position: kind, file, line number, line, field, amount.
    SCOPED_TRACE("event " + std::to_string(i) + ": " +
                 DescribeCatalogueEvent({observer.events[i].kind, observer.events[i].file,
                                         observer.events[i].line_number, observer.events[i].line,
                                         observer.events[i].field, observer.events[i].amount}));
    EXPECT_EQ(observer.events[i].kind, expected[i].kind);
    EXPECT_EQ(observer.events[i].file, file);
    EXPECT_EQ(observer.events[i].line_number, expected[i].line_number);
    EXPECT_EQ(observer.events[i].amount, expected[i].amount);
    EXPECT_EQ(observer.events[i].field, expected[i].field);
  }
}

std::vector<Text> Formatted(const RecordingObserver& observer) {
  std::vector<Text> lines;
  for (const auto& e : observer.events)
    lines.push_back(FormatCatalogueEvent({e.kind, e.file, e.line_number, e.line, e.field, e.amount}));
  return lines;
}

// Both file names are set at once so that one helper serves the message and the program loader; a
// test passes "" for the file it does not use.
GlobalCatalogue ChosenSetWith(const Text& messages, const Text& programs) {
  GlobalCatalogue catalogue;
  catalogue.ChosenSet = 1;
  catalogue.CatalogueSets[0].MessageFile = messages;
  catalogue.CatalogueSets[0].ProgramFile = programs;
  return catalogue;
}

TEST(CatalogueObserver, GlobalCatalogueProblemsByLine) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK",
            DosLines({"001 Title", "002 3 ", "003 nothing", "comment", "017 x", "110 x",
                      " $A x", "$1A x", ("015 " + Text(20, 'f')).c_str(),
                      (Text(300, '0')).c_str(), "002 12"}) +
                "010 merged\n011 line\r\n\x1A" "after");
  RecordingObserver observer;
  GlobalCatalogue catalogue;
  EXPECT_FALSE(LoadGlobalCatalogue(files, catalogue, &observer));
  // What the amount means depends on the kind: for a cut value it is the limit of the field (12
  // for MessageFile), for a cut line its full length (300), and for a bad index, digit or count
  // the number itself.
  ExpectEvents(observer, "GLOBAL.VEK",
               {{Kind::kBadCount, 2, 0, "set count"},
                {Kind::kUnusedKey, 3, 3},
                {Kind::kKeyNotANumber, 4},
                {Kind::kUnusedFieldDigit, 5, 7},
                {Kind::kRecordIndexOutOfRange, 6, 11},
                {Kind::kBadRecordIndex, 7},
                {Kind::kBadFieldDigit, 8},
                {Kind::kValueCut, 9, 12, "MessageFile"},
                {Kind::kLineCut, 10, 300},
                {Kind::kUnusedKey, 10, 0},
                {Kind::kCountOutOfRange, 11, 12, "set count"},
                {Kind::kBareLineFeed, 12},
                {Kind::kTextAfterEnd, 13}});
  EXPECT_EQ(observer.events[11].line, "010 merged\n011 line");
  for (const auto& event : observer.events) {
    // Of the kinds raised here, just three make the load fail. A count out of range, such as 12,
    // is reported but does not.
    EXPECT_EQ(MakesResultFalse(event.kind),
              event.kind == Kind::kBadCount || event.kind == Kind::kBadRecordIndex ||
                  event.kind == Kind::kBadFieldDigit);
  }
}

TEST(CatalogueObserver, MessageFileProblems) {
  FakeFileSource files;
  files.Add("SET.MSG", DosLines({"001 ok", "abc", "xyz text", "000 zero", "141 over",
                                 ("002 " + Text(90, 'm')).c_str()}));
  RecordingObserver observer;
  MessageTable messages;
  // The load succeeds in spite of five events: all lines but "abc" have 5 or more characters,
  // which is more than the two needed.
  EXPECT_TRUE(LoadMessages(files, ChosenSetWith("SET.MSG", ""), messages, &observer));
  ExpectEvents(observer, "SET.MSG",
               {{Kind::kShortMessageLine, 2},
                {Kind::kKeyNotANumber, 3},
                {Kind::kMessageNumberOutOfRange, 4, 0},
                {Kind::kMessageNumberOutOfRange, 5, 141},
                {Kind::kValueCut, 6, 80, "message"}});
}

TEST(CatalogueObserver, TooFewMessageLinesAndMissingFiles) {
  FakeFileSource files;
  files.Add("ONE.MSG", DosLines({"001 only"}));
  RecordingObserver observer;
  MessageTable messages;
  EXPECT_FALSE(LoadMessages(files, ChosenSetWith("ONE.MSG", ""), messages, &observer));
  // Line number 0 marks a fault of the file as a whole. The amount is the number of lines that
  // counted, here 1.
  ExpectEvents(observer, "ONE.MSG", {{Kind::kTooFewMessageLines, 0, 1}});

  RecordingObserver missing;
  ProgramList programs;
  EXPECT_FALSE(LoadProgramList(files, ChosenSetWith("", "NONE.PRG"), programs, &missing));
  ExpectEvents(missing, "NONE.PRG", {{Kind::kFileNotOpened, 0}});
}

TEST(CatalogueObserver, ProgramFileProblems) {
  FakeFileSource files;
  files.Add("SET.PRG", DosLines({"001 x", "019 250 KB", "017 spare", "018 C:\\A\\VERY\\LONG\\PATH",
                                 "001 -2", "005 unused"}));
  RecordingObserver observer;
  ProgramList programs;
  EXPECT_FALSE(LoadProgramList(files, ChosenSetWith("", "SET.PRG"), programs, &observer));
  ExpectEvents(observer, "SET.PRG",
               {{Kind::kBadCount, 1, 0, "program count"},
                {Kind::kBadSpaceNeeded, 2},
                {Kind::kUnusedFieldDigit, 3, 7},
                {Kind::kValueCut, 4, 15, "DefaultPath"},
                {Kind::kCountOutOfRange, 5, -2, "program count"},
                {Kind::kUnusedKey, 6, 5}});
}

TEST(CatalogueObserver, ReadErrorNamesTheLineItStoppedIn) {
  FakeFileSource files;
  files.AddStream("SET.PRG", [] {
    return std::make_unique<MadeUpBytes>("001 1\r\n010 A\r\n", 'x', 3 * kReadBlockSize, "\r\n", kReadBlockSize + 4904);
  });
  RecordingObserver observer;
  ProgramList programs;
  EXPECT_FALSE(LoadProgramList(files, ChosenSetWith("", "SET.PRG"), programs, &observer));
  // The read error is the only event. The broken line is dropped before its key is looked at;
  // otherwise "xxx" would also be reported as not a number.
  ExpectEvents(observer, "SET.PRG", {{Kind::kReadError, 3}});
}

// The words the shell says after a failed start and the checker prints: the file,
// the line, what is wrong, with the catalogue's own value quoted.
TEST(CatalogueObserver, EventsAreFormattedWithFileLineAndTheValueAtFault) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK", DosLines({"001 Title", "002 two", "0x5 A", "$1A B", "002 11"}));
  files.Add("SET.PRG", DosLines({"001 -1", "019 10 KB", "017 spare", "x17", ("018 " + Text(20, 'p')).c_str()}));
  files.Add("ONE.MSG", DosLines({"001 only", "02"}));

  RecordingObserver global;
  GlobalCatalogue catalogue;
  // The result is ignored here, since this test is about the wording alone.
  LoadGlobalCatalogue(files, catalogue, &global);
  EXPECT_EQ(Formatted(global), (std::vector<Text>{"GLOBAL.VEK:2: set count \"two\" is not a number",
                                                  "GLOBAL.VEK:3: key \"0x5\" is not a number",
                                                  "GLOBAL.VEK:4: field digit \"A\" (column 3) is not a number",
                                                  "GLOBAL.VEK:5: set count 11 is outside 0 to 10"}));
  RecordingObserver programs;
  ProgramList list;
  LoadProgramList(files, ChosenSetWith("", "SET.PRG"), list, &programs);
  // For the cut path the event's amount is just the limit of 15; the 20 in the text is worked out
  // from the recorded line, "018 " and twenty characters.
  EXPECT_EQ(Formatted(programs),
            (std::vector<Text>{"SET.PRG:1: program count -1 is outside 0 to 10",
                               "SET.PRG:2: SpaceNeeded \"10 KB\" is not a number",
                               "SET.PRG:3: field digit 7 is not used",
                               "SET.PRG:4: key \"x17\" is not a number",
                               "SET.PRG:5: DefaultPath value of 20 characters is longer than 15"}));
  RecordingObserver messages;
  MessageTable table;
  LoadMessages(files, ChosenSetWith("ONE.MSG", ""), table, &messages);
  // The second text has no line number after the file name, as its event has line number 0. It
  // comes last because the lines can be counted only when the file has been read to its end.
  EXPECT_EQ(Formatted(messages),
            (std::vector<Text>{"ONE.MSG:2: line \"02\" is shorter than 5 characters",
                               "ONE.MSG: only 1 line(s) of 5 or more characters; a message file needs two"}));
}

}  // namespace
}  // namespace vek
