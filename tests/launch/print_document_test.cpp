/*
 * Runs PrintDocument against a fake directory and fake BIOS port calls, and checks which bytes
 * reach the port, which message box appears and in what order things are touched. The order it
 * holds the code to is: open the wait box, search for the document, ask the port whether it is
 * ready, open the document, send it block by block, and end it on the port. A failure on the way
 * gives one box of two messages, and the screen must be restored afterwards. The fakes count calls
 * and keep their state between prints, so tests that loop reset what they look at.
 */
#include "launch/print_document.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/kit/scripted_devices.h"
#include "tests/support/screen_dump.h"

namespace vek {
namespace {

// A document whose block reads are counted, and which can fail on a given read.
class DocumentBytes : public ByteStream {
 public:
  // The counter belongs to the source that opened the stream, so the count can be read after the
  // stream is gone; that source has to outlive the stream.
  DocumentBytes(std::string bytes, int& reads, int fail_on_read)
      : bytes_(std::move(bytes)), reads_(reads), fail_on_read_(fail_on_read) {}

  long Read(char* out, std::size_t count) override {
    // Reads are counted from 1 and the failing one is counted too. Because the count is raised
    // before the comparison, a fail_on_read_ of 0 matches none.
    if (++reads_ == fail_on_read_) return -1;
    return bytes_.Read(out, count);
  }

 private:
  MemoryBytes bytes_;
  int& reads_;
  int fail_on_read_;
};

// The current directory as the printing sees it.
class FakeDos : public Dos {
 public:
  int CurrentDrive() const override { return 3; }
  Text CurrentDirectory() const override { return "C:\\"; }
  int ChangeDirectory(const Text&) override { return kDosOk; }
  int FindFirst(const Text& path, Byte attributes) override {
    // The search is noted before the answer, so searches for missing files show up as well.
    searches.push_back({path, attributes});
    return files.count(path) || unreadable.count(path) ? kDosOk : kDosFileNotFound;
  }
  std::int64_t FreeSpace(int) override { return 1 << 30; }
  std::optional<std::string> HostPath(const Text&) override { return std::nullopt; }
  bool IsPlainFile(const Text& path) override { return files.count(path) > 0; }
  std::unique_ptr<ByteStream> OpenBytes(const Text& name) override {
    // Counted before the lookup: a refused open is still an open, and 0 proves that the document
    // was not touched. A name in unreadable passes FindFirst but is not in files, so it ends here
    // with a null stream.
    ++opens;
    auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<DocumentBytes>(found->second, reads, fail_on_read);
  }

  std::map<Text, std::string> files;
  std::set<Text> unreadable;  // found by the search, refused by the open (a folder, no permission)
  std::vector<std::pair<Text, Byte>> searches;
  int opens = 0;
  int reads = 0;
  int fail_on_read = 0;
};

// A source without a directory search: finding the file is opening it.
class PlainSource : public FileSource {
 public:
  std::unique_ptr<ByteStream> OpenBytes(const Text& name) override {
    ++opens;
    auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<DocumentBytes>(found->second, reads, 0);
  }
  std::map<Text, std::string> files;
  int opens = 0;
  int reads = 0;
};

// The BIOS services with settable status; records every call and every byte taken.
class FakePorts : public PortServices {
 public:
  // Keeps a reference to the terminal to see what is on show when the first byte arrives, so the
  // terminal must be declared before the ports.
  explicit FakePorts(const ScriptedTerminal& terminal) : terminal_(terminal) {}

  // Function 2 asks for the status and function 0 sends the byte in al. A taken byte answers 0x90,
  // not busy and selected; a refused one answers with the status the test has set.
  Registers Interrupt17h(Registers in) override {
    calls.push_back({0x17, in});
    Registers out = in;
    if (in.ah == 0x02) out.ah = printer_status;
    if (in.ah == 0x00) out.ah = Take(PortService::kPrinter, in) ? 0x90 : refused_printer_status;
    return out;
  }
  // Function 0 sets up the line and answers with line status in ah and modem status in al, so it
  // also serves as the readiness test. Function 1 sends a byte; a refusal sets bit 0x80, which
  // turns 0x60 into 0xE0.
  Registers Interrupt14h(Registers in) override {
    calls.push_back({0x14, in});
    Registers out = in;
    if (in.ah == 0x00) {
      out.ah = line_status;
      out.al = modem_status;
    }
    if (in.ah == 0x01) out.ah = Take(PortService::kSerial, in) ? 0x60 : 0xE0;
    return out;
  }
  bool EndDocument(PortService service, int dx) override {
    ends.push_back({service, dx});
    return end_result;
  }

  struct Call {
    int interrupt;
    Registers in;
  };
  Byte printer_status = 0x90;
  // 0x09 is time-out (0x01) together with I/O error (0x08).
  Byte refused_printer_status = 0x09;
  Byte line_status = 0x60;
  Byte modem_status = 0x30;
  // Counted from 0 over the bytes offered since offered was last reset; a negative value refuses
  // nothing.
  long refuse_from = -1;  // index of the first byte refused
  bool end_result = true;
  std::vector<Call> calls;
  std::string sent;
  long offered = 0;
  std::vector<std::pair<PortService, int>> ends;
  Text wait_box_line;  // row 15 of the terminal when the first byte arrived

 private:
  // The refused byte is counted but not stored, so after a stop offered is one more than the size
  // of sent. Since offered runs on from one print to the next, a test that uses refuse_from in a
  // loop must set it back to 0.
  bool Take(PortService, const Registers& in) {
    if (offered == 0) wait_box_line = terminal_.shown.RowText(15, 6, 8);
    if (refuse_from >= 0 && offered >= refuse_from) {
      ++offered;
      return false;
    }
    ++offered;
    sent += static_cast<char>(in.al);
    return true;
  }
  const ScriptedTerminal& terminal_;
};

// Within 256 bytes the step of 7 runs through all byte values, and i / 256 shifts each following
// run by one: byte 0 is 0, byte 256 is 1. A block that is lost, repeated or swapped therefore
// shows up in the comparison.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

using Boxes = std::vector<std::string>;

class PrintDocumentTest : public ::testing::Test {
 protected:
  PrintDocumentTest() {
    // Each text is its own number, so a box read off the screen tells which messages it used.
    for (int n = 1; n <= kMessageCount; ++n) messages.Set(n, "M" + std::to_string(n));
    PaintScreen();
  }
  void PaintScreen() {
    for (int row = 1; row <= kScreenRows; ++row) kit.WriteAt(Text(kScreenColumns, ':'), row, 1, 0x2A);
    before = kit.Screen();
  }
  void Print(Byte port, const Text& name = "BOOK.DOC") { PrintDocument(ui, dos, ports, port, name); }
  // The message boxes shown, as "first/second", read off the screen at each key wait.
  Boxes ShownBoxes() const {
    // One entry per key wait, read from rows 6 and 7. Three columns are enough for "M" and two
    // digits. A print without a message waits for no key and gives an empty list.
    Boxes boxes;
    for (const Grid& g : terminal.at_key) {
      Text first = g.RowText(6, 10, 12), second = g.RowText(7, 10, 12);
      boxes.push_back(first + "/" + second);
    }
    return boxes;
  }
  // Compares with the last PaintScreen(), which the constructor has already run.
  void ExpectScreenBack() const {
    EXPECT_EQ(kit.ShownWindowCount(), 0);
    EXPECT_TRUE(kit.Screen() == before);
  }

  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  RecordingTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  Ui ui{kit, kColourScheme, messages, "hint"};
  FakeDos dos;
  FakePorts ports{terminal};
  Grid before;
};

TEST_F(PrintDocumentTest, APrinterIsReadyOnlyWithStatusNinetyExactly) {
  struct Case {
    Byte status;
    bool ready;
  };
  // The whole byte must match, not just the ready bits: 0xD0 only adds the acknowledge bit to 0x90
  // and still counts as not ready, as do 0x98 with the error bit and 0xB0 with paper out.
  const Case cases[] = {{0x90, true},  {0x10, false}, {0xD0, false}, {0x98, false}, {0x80, false},
                        {0x91, false}, {0xB0, false}, {0x00, false}, {0x01, false}, {0xFF, false}};
  for (const Case& c : cases) {
    dos = FakeDos();
    dos.files["BOOK.DOC"] = "text";
    ports.sent.clear();
    terminal.at_key.clear();
    ports.printer_status = c.status;
    // The key is queued only where a box is expected to wait for it.
    if (!c.ready) terminal.Press(keys::kEnter);
    Print(1);
    EXPECT_EQ(ports.sent, c.ready ? "text" : "") << std::hex << int(c.status);
    EXPECT_EQ(ShownBoxes(), c.ready ? Boxes{} : Boxes{"M45/M38"}) << std::hex << int(c.status);
    // The port is asked before the document is opened, so a port not ready leaves it untouched.
    EXPECT_EQ(dos.opens, c.ready ? 1 : 0) << std::hex << int(c.status);
    ExpectScreenBack();
  }
}

TEST_F(PrintDocumentTest, ASerialPortNeedsClearToSendAndNoLineFault) {
  struct Case {
    Byte line, modem;
    bool ready;
    const char* what;
  };
  // Ready means clear to send (modem bit 0x10) and none of time-out 0x80, break 0x10, framing 0x08
  // or parity 0x04 in the line status. Overrun 0x02 and data waiting 0x01 are let through, so 0x63
  // still prints.
  const Case cases[] = {
      {0x60, 0x10, true, "clear to send, idle line"},
      {0x62, 0x10, true, "an overrun does not count"},
      {0x61, 0x10, true, "data waiting does not count"},
      {0x63, 0xB0, true, "both, with carrier"},
      {0x60, 0x00, false, "clear to send off, no error bit"},
      {0x60, 0xE0, false, "every modem line but clear to send"},
      {0x80, 0x10, false, "time-out"},
      {0x70, 0x10, false, "break"},
      {0x68, 0x10, false, "framing error"},
      {0x64, 0x10, false, "parity error"},
  };
  for (const Case& c : cases) {
    for (Byte port : {Byte{4}, Byte{5}}) {
      dos = FakeDos();
      dos.files["BOOK.DOC"] = "text";
      ports.sent.clear();
      ports.calls.clear();
      terminal.at_key.clear();
      ports.line_status = c.line;
      ports.modem_status = c.modem;
      if (!c.ready) terminal.Press(keys::kEnter);
      Print(port);
      EXPECT_EQ(ports.sent, c.ready ? "text" : "") << c.what;
      EXPECT_EQ(ShownBoxes(), c.ready ? Boxes{} : Boxes{"M37/M38"}) << c.what;
      EXPECT_EQ(dos.opens, c.ready ? 1 : 0) << c.what;
      ASSERT_FALSE(ports.calls.empty());
      EXPECT_EQ(ports.calls[0].interrupt, 0x14);
      EXPECT_EQ(ports.calls[0].in.ah, 0x00);
      // In bits 0xE3 is 111 00 0 11: speed, parity, stop bits and word length.
      EXPECT_EQ(ports.calls[0].in.al, 0xE3) << "9600 baud, no parity, one stop bit, eight bits";
      // The BIOS counts serial ports from 0, so port 4 is dx 0 and port 5 is dx 1.
      EXPECT_EQ(ports.calls[0].in.dx, port - 4);
    }
  }
}

TEST_F(PrintDocumentTest, EachPortNumberUsesItsServiceAndBiosPort) {
  struct Case {
    Byte port;
    int interrupt;
    Byte status_function, send_function;
    int dx;
  };
  const Case cases[] = {{1, 0x17, 0x02, 0x00, 0}, {2, 0x17, 0x02, 0x00, 1}, {3, 0x17, 0x02, 0x00, 2},
                        {4, 0x14, 0x00, 0x01, 0}, {5, 0x14, 0x00, 0x01, 1}};
  dos.files["BOOK.DOC"] = "ab";
  for (const Case& c : cases) {
    ports.calls.clear();
    ports.ends.clear();
    Print(c.port);
    // One status call and one send for each of the two bytes. On a serial port the set-up call is
    // the status call, so the count is the same.
    ASSERT_EQ(ports.calls.size(), 3u) << int(c.port);
    for (const auto& call : ports.calls) {
      EXPECT_EQ(call.interrupt, c.interrupt) << int(c.port);
      EXPECT_EQ(call.in.dx, c.dx) << int(c.port);
    }
    EXPECT_EQ(ports.calls[0].in.ah, c.status_function);
    EXPECT_EQ(ports.calls[1].in.ah, c.send_function);
    EXPECT_EQ(ports.calls[1].in.al, 'a');
    EXPECT_EQ(ports.calls[2].in.al, 'b');
    ASSERT_EQ(ports.ends.size(), 1u);
    EXPECT_EQ(ports.ends[0].second, c.dx);
    EXPECT_EQ(ports.ends[0].first, c.interrupt == 0x17 ? PortService::kPrinter : PortService::kSerial);
  }
}

TEST_F(PrintDocumentTest, BytesGoOutExactlyAsStored) {
  std::string document = "Title\r\n\x0C\tPage two\r\n";
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once.
  document += std::string("\0\x1B\xFF\x80\n", 5);
  // The DOS end-of-text mark is sent like the other bytes.
  document += '\x1A';
  dos.files["BOOK.DOC"] = document;
  for (Byte port : {Byte{2}, Byte{5}}) {
    ports.sent.clear();
    Print(port);
    EXPECT_EQ(ports.sent, document) << int(port);
  }
  EXPECT_TRUE(terminal.at_key.empty()) << "a complete print shows no message";
}

TEST_F(PrintDocumentTest, TheDocumentIsReadInBlocksOf2096Bytes) {
  struct Case {
    std::size_t size;
    int reads;
  };
  // A block shorter than 2096 ends the reading, while a full one needs another read to find the
  // end. That makes size / 2096 + 1 reads: 2095 gives 1, 2096 gives 2, 10000 gives 5.
  const Case cases[] = {{0, 1}, {1, 1}, {2095, 1}, {2096, 2}, {2097, 2}, {4192, 3}, {10000, 5}};
  for (const Case& c : cases) {
    dos = FakeDos();
    dos.files["BOOK.DOC"] = Pattern(c.size);
    ports.sent.clear();
    ports.ends.clear();
    Print(3);
    EXPECT_EQ(ports.sent, Pattern(c.size)) << c.size;
    EXPECT_EQ(dos.reads, c.reads) << c.size;
    EXPECT_EQ(ports.ends.size(), 1u) << c.size;
    ExpectScreenBack();
  }
}

// The user sees the wait box for as long as the sending takes, not only once it is over.
TEST_F(PrintDocumentTest, TheWaitBoxIsOnTheTerminalWhileTheDocumentIsSent) {
  dos.files["BOOK.DOC"] = "x";
  Print(1);
  // Read from what the terminal shows, not from the kit's own screen, so the box must really have
  // been presented before the first byte.
  EXPECT_EQ(ports.wait_box_line, "M46");
  ExpectScreenBack();
}

TEST_F(PrintDocumentTest, AnEmptyDocumentOpensAndClosesTheWaitBoxOnly) {
  dos.files["BOOK.DOC"] = "";
  Print(1);
  EXPECT_EQ(ports.sent, "");
  EXPECT_TRUE(terminal.at_key.empty());
  // No byte was sent, so a present is the sign that the wait box was put on show.
  EXPECT_GT(terminal.presents, 0);
  ExpectScreenBack();
}

TEST_F(PrintDocumentTest, AMissingDocumentIsReportedAndThePortLeftAlone) {
  terminal.Press(keys::kEnter);
  Print(1, "NONE.DOC");
  EXPECT_EQ(ShownBoxes(), Boxes{"M95/M96"});
  ASSERT_EQ(dos.searches.size(), 1u);
  // 0x3F has the six DOS attribute bits set, so read-only, hidden and system files and folders are
  // found as well.
  EXPECT_EQ(dos.searches[0], (std::pair<Text, Byte>{"NONE.DOC", 0x3F}));
  EXPECT_TRUE(ports.calls.empty());
  EXPECT_TRUE(ports.ends.empty());
  ExpectScreenBack();
}

TEST_F(PrintDocumentTest, TheMessageBoxStandsOverTheWaitBox) {
  terminal.Press(keys::kEnter);
  Print(1, "NONE.DOC");
  ASSERT_EQ(terminal.at_key.size(), 1u);
  // The screen at the key wait still has message 46 on row 15: the wait box closes after the
  // message, not before it.
  EXPECT_EQ(terminal.at_key[0].RowText(15, 6, 8), "M46");
}

TEST_F(PrintDocumentTest, ADocumentFoundButNotReadableIsReportedAfterTheReadinessTest) {
  dos.unreadable.insert("FOLDER");
  terminal.Press(keys::kEnter);
  Print(4, "FOLDER");
  EXPECT_EQ(ShownBoxes(), Boxes{"M97/M96"});
  EXPECT_EQ(ports.calls.size(), 1u) << "the readiness test only";
  // The readiness test has already set up the port, so it must be ended even though the document
  // never opened.
  EXPECT_EQ(ports.ends.size(), 1u) << "the port is released again";
  ExpectScreenBack();

  // With the port not ready, that is what the user hears of first.
  terminal.at_key.clear();
  ports.printer_status = 0x10;
  terminal.Press(keys::kEnter);
  Print(1, "FOLDER");
  EXPECT_EQ(ShownBoxes(), Boxes{"M45/M38"});
}

TEST_F(PrintDocumentTest, WithoutADirectorySearchFindingTheDocumentIsOpeningIt) {
  PlainSource plain;
  plain.files["BOOK.DOC"] = Pattern(3000);
  PrintDocument(ui, plain, ports, 1, "BOOK.DOC");
  EXPECT_EQ(ports.sent, Pattern(3000));
  // 3000 bytes are one block of 2096 and a short one of 904, which ends the reading without a
  // third read.
  EXPECT_EQ(plain.reads, 2);

  terminal.Press(keys::kEnter);
  PrintDocument(ui, plain, ports, 1, "NONE.DOC");
  EXPECT_EQ(ShownBoxes(), Boxes{"M95/M96"});
}

TEST_F(PrintDocumentTest, SendingStopsAtTheFirstRefusedByte) {
  struct Case {
    Byte port;
    const char* box;
  };
  for (const Case& c : {Case{1, "M45/M38"}, Case{5, "M37/M38"}}) {
    dos = FakeDos();
    dos.files["BOOK.DOC"] = Pattern(5000);
    ports.sent.clear();
    ports.offered = 0;
    ports.ends.clear();
    // Byte 3000 lies in the second block, which covers 2096 to 4191. The document has a third
    // block, so two reads prove that the loop stopped.
    ports.refuse_from = 3000;
    terminal.at_key.clear();
    terminal.Press(keys::kEnter);
    Print(c.port);
    EXPECT_EQ(ports.sent, Pattern(3000)) << int(c.port);
    EXPECT_EQ(ports.offered, 3001) << "nothing is offered after the refused byte";
    EXPECT_EQ(dos.reads, 2) << "no further block is read";
    EXPECT_EQ(ShownBoxes(), Boxes{c.box});
    EXPECT_EQ(ports.ends.size(), 1u);
    ExpectScreenBack();
  }
}

TEST_F(PrintDocumentTest, APrinterRefusesWithTimeOutErrorOrPaperOut) {
  struct Case {
    Byte status;
    bool refused;
  };
  // Only bits 0x01, 0x08 and 0x20 count as a refusal. For 0x10 and 0xD0 the fake drops the byte,
  // but the status reports no fault, so sending goes on to the third byte.
  const Case cases[] = {{0x01, true}, {0x08, true}, {0x20, true}, {0x29, true}, {0x10, false}, {0xD0, false}};
  for (const Case& c : cases) {
    dos = FakeDos();
    dos.files["BOOK.DOC"] = "abc";
    ports.sent.clear();
    ports.offered = 0;
    ports.refuse_from = 1;
    ports.refused_printer_status = c.status;
    terminal.at_key.clear();
    if (c.refused) terminal.Press(keys::kEnter);
    Print(1);
    EXPECT_EQ(ports.offered, c.refused ? 2 : 3) << std::hex << int(c.status);
    EXPECT_EQ(ShownBoxes(), c.refused ? Boxes{"M45/M38"} : Boxes{}) << std::hex << int(c.status);
  }
}

TEST_F(PrintDocumentTest, AReadErrorIsReported) {
  dos.files["BOOK.DOC"] = Pattern(5000);
  // The first read brings 2096 bytes and the second returns -1; the port must still be ended once.
  dos.fail_on_read = 2;
  terminal.Press(keys::kEnter);
  Print(1);
  EXPECT_EQ(ports.sent, Pattern(2096)) << "the block read before the error went out";
  EXPECT_EQ(ShownBoxes(), Boxes{"M97/M96"});
  EXPECT_EQ(ports.ends.size(), 1u);
  ExpectScreenBack();
}

TEST_F(PrintDocumentTest, APortThatFailsToDeliverAtTheEndIsReported) {
  dos.files["BOOK.DOC"] = "abc";
  // The bytes were taken one by one, but the port reports failure when the document ends. The user
  // gets the same box as for a port that is not ready, with message 45 for a printer and 37 for a
  // serial port.
  ports.end_result = false;
  terminal.Press(keys::kEnter);
  Print(2);
  EXPECT_EQ(ShownBoxes(), Boxes{"M45/M38"});
  terminal.at_key.clear();
  terminal.Press(keys::kEnter);
  Print(4);
  EXPECT_EQ(ShownBoxes(), Boxes{"M37/M38"});
}

TEST_F(PrintDocumentTest, NothingHappensWhenTheWaitBoxCannotOpen) {
  dos.files["BOOK.DOC"] = "abc";
  // The window is first not made and then made but not shown; both must stop before the search and
  // before the port is asked.
  for (bool fail_show : {false, true}) {
    if (fail_show)
      kit.FailShowsAfter(0);
    else
      kit.FailWindowsAfter(0);
    Print(1);
    EXPECT_TRUE(ports.calls.empty());
    EXPECT_TRUE(dos.searches.empty());
    EXPECT_TRUE(terminal.at_key.empty());
    ExpectScreenBack();
    kit.FailWindowsAfter(-1);
    kit.FailShowsAfter(-1);
  }
}

TEST_F(PrintDocumentTest, TheSameDocumentPrintsAgainAndAgain) {
  dos.files["BOOK.DOC"] = "page\x0C";
  for (int i = 0; i < 3; ++i) Print(3);
  EXPECT_EQ(ports.sent, "page\x0Cpage\x0Cpage\x0C");
  EXPECT_EQ(ports.ends.size(), 3u);
}

TEST_F(PrintDocumentTest, APortNumberOutsideOneToFiveIsNeverUsed) {
  dos.files["BOOK.DOC"] = "abc";
  // These numbers get the printer message. The document exists, so the zero opens and the empty
  // call list come from the port number alone.
  for (Byte port : {Byte{0}, Byte{6}, Byte{255}}) {
    terminal.at_key.clear();
    terminal.Press(keys::kEnter);
    Print(port);
    EXPECT_EQ(ShownBoxes(), Boxes{"M45/M38"}) << int(port);
  }
  EXPECT_TRUE(ports.calls.empty());
  EXPECT_EQ(dos.opens, 0);
}

}  // namespace
}  // namespace vek
