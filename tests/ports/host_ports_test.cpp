// The host ports over real files, commands and a pseudo-terminal.
#include "platform/ports/host_ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/deadline.h"
#include "tests/support/processes.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Numbers start at 0 for each service, so kLpt1 and kCom1 are both 0; the method called, or the
// PortService argument, tells them apart.
constexpr int kLpt1 = 0, kLpt2 = 1, kLpt3 = 2, kCom1 = 0, kCom2 = 1;

// Gives each test a fresh directory for its port targets and removes it afterwards. Ports are
// described in the text form a user would write, such as "LPT1=target;COM2=target".
class HostPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vek-ports-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Unlike a table built by hand, this goes through the parser, and any warning fails the test.
  // The device queries are the real ones.
  std::unique_ptr<HostPorts> Ports(const std::string& env, HostPortOptions options = {}) {
    std::vector<std::string> warnings;
    PortTable table = ParsePortTable(env.c_str(), warnings);
    EXPECT_TRUE(warnings.empty());
    return std::make_unique<HostPorts>(table, MakeHostDeviceQueries(), options);
  }
  std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static void Print(PortServices& ports, int dx, const std::string& bytes) {
    // 0x29 joins time-out (01h), I/O error (08h) and out of paper (20h). The unsigned type keeps
    // bytes from 80h up from turning negative. A failed ASSERT leaves only this helper, not the
    // test that called it.
    for (unsigned char c : bytes) ASSERT_EQ(ports.PrintCharacter(dx, c) & 0x29, 0) << int(c);
  }

  fs::path dir;
  // A document waits for its command; the slowest ends by itself after 11 seconds.
  test_support::Deadline deadline_{std::chrono::seconds(30), "the test's commands to end", test_support::EndChildren};
};

// Every byte value, the printer controls among them, and a final end-of-file mark.
std::string AwkwardBytes() {
  std::string bytes = "Page 1\r\n\x0C" "Page 2\r\n";
  // Appending char by char lets the zero byte in. The result is 17 + 256 + 1 = 274 bytes, with the
  // end-of-file mark in the middle as well as at the end, so a port that stopped at either would
  // be caught.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += '\x1A';
  return bytes;
}

TEST_F(HostPortsTest, AFilePortIsReadyAndCollectsEveryByteAsStored) {
  fs::path out = dir / "out.prn";
  auto ports = Ports("LPT3=" + out.string());
  // 0x90 is not busy (80h) and selected (10h), with no error bit: the byte expected from a printer
  // that is ready.
  EXPECT_EQ(ports->PrinterStatus(kLpt3), 0x90);
  EXPECT_TRUE(fs::exists(out)) << "the status query opens the file";
  Print(*ports, kLpt3, AwkwardBytes());
  // The file is compared only after the document has ended, since bytes may wait in the port's
  // buffer until then.
  EXPECT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt3));
  EXPECT_EQ(ReadFile(out), AwkwardBytes());
}

TEST_F(HostPortsTest, APrinterFileAppendsOneDocumentAfterTheOther) {
  fs::path out = dir / "out.prn";
  // Text already in the file shows that a port adds to it and does not empty it, neither at the
  // first document nor at the second.
  std::ofstream(out) << "earlier\n";
  auto ports = Ports("LPT1=" + out.string());
  for (const char* document : {"first\n", "second\n"}) {
    ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
    Print(*ports, kLpt1, document);
    ASSERT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt1));
  }
  EXPECT_EQ(ReadFile(out), "earlier\nfirst\nsecond\n");
}

TEST_F(HostPortsTest, AFileStandsInForASerialPortWithClearToSend) {
  fs::path out = dir / "com2.txt";
  auto ports = Ports("COM2=" + out.string());
  Registers status = ports->InitialiseSerial(kCom2, 0xE3);
  // 0x9C covers time-out, break, framing and parity errors; the 0x10 in al is clear-to-send.
  EXPECT_EQ(status.ah & 0x9C, 0);
  EXPECT_EQ(status.al & 0x10, 0x10);
  for (unsigned char c : AwkwardBytes()) ASSERT_EQ(ports->SendCharacter(kCom2, c) & 0x80, 0);
  EXPECT_TRUE(ports->EndDocument(PortService::kSerial, kCom2));
  EXPECT_EQ(ReadFile(out), AwkwardBytes());
}

TEST_F(HostPortsTest, BytesKeepTheirOrderHoweverTheyAreSent) {
  fs::path one = dir / "one.prn", two = dir / "two.prn";
  // One byte, a size that the nine-byte block "bcdefghij" overruns, and one that holds the whole
  // document: single characters and blocks must come out in the order sent in each case.
  for (std::size_t buffer : {std::size_t{1}, std::size_t{4}, std::size_t{64 * 1024}}) {
    // Ports append, so what the previous round wrote would otherwise stand before this round's
    // bytes.
    fs::remove(one);
    fs::remove(two);
    HostPortOptions options;
    options.buffer_bytes = buffer;
    auto ports = Ports("LPT1=" + one.string() + ";LPT2=" + two.string(), options);
    auto send = [&](int dx, const std::string& bytes) {
      // The result is the number of bytes taken; anything less than the full length is a refusal.
      EXPECT_EQ(ports->SendBytes(PortService::kPrinter, dx, reinterpret_cast<const Byte*>(bytes.data()),
                                 bytes.size()),
                bytes.size());
    };
    ports->PrintCharacter(kLpt1, 'a');
    send(kLpt1, "bcdefghij");
    ports->PrintCharacter(kLpt2, 'X');  // another port between two bytes of the first
    ports->PrintCharacter(kLpt1, 'k');
    EXPECT_EQ(ports->PrinterStatus(kLpt1), 0x90);  // a status query between bytes
    send(kLpt1, "lmnopq");
    send(kLpt2, "YZ");
    ASSERT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt1));
    ASSERT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt2));
    EXPECT_EQ(ReadFile(one), "abcdefghijklmnopq") << buffer;
    EXPECT_EQ(ReadFile(two), "XYZ") << buffer;
  }
}

TEST_F(HostPortsTest, APortThatCannotBeOpenedReportsTimeOut) {
  fs::create_directory(dir / "folder");
  // Two ways to fail: the parent folder is missing, or the target is itself a folder. Each is
  // tried through both services, which report a time-out in different bits, 01h for the printer
  // and 80h for the serial line.
  for (std::string target : {(dir / "no/such/folder/out.prn").string(), (dir / "folder").string()}) {
    auto ports = Ports("LPT2=" + target + ";COM1=" + target);
    Byte printer = ports->PrinterStatus(kLpt2);
    EXPECT_NE(printer, 0x90) << target;
    EXPECT_EQ(printer & 0x01, 0x01) << target;
    EXPECT_NE(ports->PrintCharacter(kLpt2, 'x') & 0x01, 0) << target;
    Registers serial = ports->InitialiseSerial(kCom1, 0xE3);
    EXPECT_EQ(serial.ah & 0x80, 0x80) << target;
    EXPECT_NE(ports->SendCharacter(kCom1, 'x') & 0x80, 0) << target;
  }
}

TEST_F(HostPortsTest, PortNumbersOutsideTheBiosRangeAreNeverReady) {
  auto ports = Ports("");
  // Printers run from 0 to 2 and serial ports from 0 to 1, so 3 and 2 are the first numbers past
  // the end.
  EXPECT_EQ(ports->PrinterStatus(3) & 0x01, 0x01);
  EXPECT_EQ(ports->InitialiseSerial(2, 0xE3).ah & 0x80, 0x80);
}

TEST_F(HostPortsTest, ACommandPortGetsTheBytesOnItsInput) {
  fs::path out = dir / "piped.bin";
  auto ports = Ports("LPT2=|cat > '" + out.string() + "'");
  EXPECT_EQ(ports->PrinterStatus(kLpt2), 0x90);
  Print(*ports, kLpt2, AwkwardBytes());
  // Ending the document closes the command's input and waits for it, so the file is complete when
  // it is read on the next line.
  EXPECT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt2)) << "the job ends with the document";
  EXPECT_EQ(ReadFile(out), AwkwardBytes());
}

TEST_F(HostPortsTest, EachDocumentIsOneRunOfTheCommand) {
  fs::path out = dir / "jobs.txt";
  // The mark is written only after cat has seen the end of its input, and >> keeps earlier output.
  // Two marks in the file therefore mean two separate runs, one for each document.
  auto ports = Ports("COM1=|(cat && echo '<end>') >> '" + out.string() + "'");
  for (const char* document : {"one", "two"}) {
    ASSERT_EQ(ports->InitialiseSerial(kCom1, 0xE3).al & 0x10, 0x10);
    for (unsigned char c : std::string(document)) ports->SendCharacter(kCom1, c);
    ASSERT_TRUE(ports->EndDocument(PortService::kSerial, kCom1));
  }
  EXPECT_EQ(ReadFile(out), "one<end>\ntwo<end>\n");
}

TEST_F(HostPortsTest, ACommandThatFailsMakesTheDocumentFail) {
  auto ports = Ports("LPT1=|cat >/dev/null && exit 3");
  // Every byte is accepted here; the exit status 3 becomes known only when the document ends, so
  // EndDocument is the one call that can report it.
  Print(*ports, kLpt1, "text");
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
}

// The document is only delivered once the command has ended well, however long it
// takes over the rest of its work.
TEST_F(HostPortsTest, ACommandThatFailsSlowlyMakesTheDocumentFail) {
  // cat takes the whole document at once, so the failure cannot come from writing; it shows 11
  // seconds after the input has closed.
  auto ports = Ports("LPT1=|cat >/dev/null && sleep 11 && exit 3");
  Print(*ports, kLpt1, "text");
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
}

// A command still running when the wait is over is ended, with what it started in
// the background, and the document counts as not delivered.
TEST_F(HostPortsTest, ACommandThatOutlastsTheWaitIsEndedWithItsGroup) {
  HostPortOptions options;
  options.command_wait_ms = 200;
  const fs::path pids = dir / "pids";
  // $$ is the shell's process number and $! that of the background sleep. cat then drains the
  // document, and wait keeps the shell alive well beyond the 200 ms allowed.
  auto ports = Ports("LPT1=|sleep 300 & echo $$ $! > '" + pids.string() + "' && cat >/dev/null && wait",
                     options);
  Print(*ports, kLpt1, "text");
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
  int command = 0, background = 0;
  std::istringstream(ReadFile(pids)) >> command >> background;
  ASSERT_GT(command, 0);
  ASSERT_GT(background, 0);
  // Signal 0 only asks whether the process exists. One that has ended but was not waited for still
  // exists, so a failing call shows that it was reaped too.
  EXPECT_NE(::kill(command, 0), 0) << "the command is gone and reaped";
  EXPECT_FALSE(test_support::Running(background)) << "and so is what it started";
  // Runs only when the expectation above has failed, so that no sleep is left behind for five
  // minutes.
  if (test_support::Running(background)) ::kill(background, SIGKILL);
}

TEST_F(HostPortsTest, ACommandThatStopsReadingRefusesBytesInsteadOfEndingTheShell) {
  auto ports = Ports("LPT1=|head -c 10 >/dev/null");
  ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
  bool refused = false;
  // head ends after ten bytes, but the port's buffer and the pipe may take many more before a
  // write fails. The limit of 4 MiB only keeps the loop finite.
  for (int i = 0; i < 4 * 1024 * 1024 && !refused; ++i) refused = (ports->PrintCharacter(kLpt1, 'x') & 0x01) != 0;
  EXPECT_TRUE(refused);
  EXPECT_NE(ports->PrintCharacter(kLpt1, 'x') & 0x01, 0) << "a refused port stays refused for the document";
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
  // Shows signals that were raised while blocked. A SIGPIPE that was not blocked or ignored would
  // have ended the test program before this point.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no broken-pipe signal left waiting";
  // The next document starts a fresh run.
  ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
  // Five bytes are fewer than the ten head asks for, so it reads to the end of its input and exits
  // with 0.
  Print(*ports, kLpt1, "short");
  EXPECT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt1));
}

TEST_F(HostPortsTest, ACommandThatNeverReadsTimesOut) {
  HostPortOptions options;
  // Once the pipe is full, a write may wait 100 ms before the port refuses; ending the document
  // then waits 50 ms for the command. The two-second bound below is shorter than the three-second
  // sleep, so passing means that the command was not waited out.
  options.write_timeout_ms = 100;
  options.command_wait_ms = 50;
  auto ports = Ports("LPT1=|exec sleep 3", options);
  auto start = std::chrono::steady_clock::now();
  bool refused = false;
  for (int i = 0; i < 1024 * 1024 && !refused; ++i) refused = (ports->PrintCharacter(kLpt1, 'x') & 0x01) != 0;
  EXPECT_TRUE(refused);
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(HostPortsTest, ANewDocumentIsNotStartedForAnEmptyPrint) {
  fs::path marker = dir / "started";
  auto ports = Ports("LPT1=|touch '" + marker.string() + "'");
  // A command port answers ready without starting its command, whereas a file port is opened by
  // the same query. With no byte sent, ending the document succeeds and touch has not run.
  ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
  EXPECT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt1));
  EXPECT_FALSE(fs::exists(marker));
}

// A pseudo-terminal stands in for a serial line: no modem lines, so clear-to-send
// reads as on, and the line is set to 9600 8N1 raw.
class PseudoSerialTest : public HostPortsTest {
 protected:
  void SetUp() override {
    HostPortsTest::SetUp();
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    slave_name = name;
  }
  void TearDown() override {
    ::close(master);
    ::close(slave);
    HostPortsTest::TearDown();
  }
  // Stops at count bytes, on an error, or when nothing arrives for two seconds. A short result is
  // returned as it is and fails the caller's comparison. The time limit applies to each wait, not
  // to the whole read.
  std::string ReadMaster(std::size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      char buffer[4096];
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // The test keeps its own slave descriptor open: it reads the line settings through it, and on
  // Linux the master would report an error once no slave was open.
  int master = -1, slave = -1;
  std::string slave_name;
};

TEST_F(PseudoSerialTest, IsReadyAndCarriesEveryByteUnchanged) {
  auto ports = Ports("COM1=" + slave_name);
  Registers status = ports->InitialiseSerial(kCom1, 0xE3);
  EXPECT_EQ(status.ah & 0x9C, 0);
  EXPECT_EQ(status.al & 0x10, 0x10);

  termios tio{};
  // The settings belong to the terminal, not to a descriptor, so what the port set through its own
  // open is visible here.
  ASSERT_EQ(::tcgetattr(slave, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u) << "raw: no CR added to LF";

  std::string bytes = AwkwardBytes();
  for (unsigned char c : bytes) ASSERT_EQ(ports->SendCharacter(kCom1, c) & 0x80, 0);
  // Read before the document ends: bytes sent to a serial line must arrive without waiting for
  // EndDocument.
  EXPECT_EQ(ReadMaster(bytes.size()), bytes);
  EXPECT_TRUE(ports->EndDocument(PortService::kSerial, kCom1));
}

TEST_F(PseudoSerialTest, AnotherInitialisationValueSetsItsOwnSpeed) {
  auto ports = Ports("COM2=" + slave_name);
  termios tio{};
  // 0x43 is 010 in the speed bits, 300 baud; 0x1E below is 000, 110 baud. The second call finds
  // the port already initialised and must still change the line.
  ports->InitialiseSerial(kCom2, 0x43);  // 300 baud
  ASSERT_EQ(::tcgetattr(slave, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B300);
  ports->InitialiseSerial(kCom2, 0x1E);  // 110 baud
  ASSERT_EQ(::tcgetattr(slave, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B110);
}

TEST_F(HostPortsTest, MakeHostPortsReportsMalformedEntries) {
  std::vector<std::string> warnings;
  fs::path out = dir / "lpt2.prn";
  // LPT9 is no port, which gives the one warning; the entry after it must still take effect.
  std::string env = "LPT9=/tmp/x;LPT2=" + out.string();
  auto ports = MakeHostPorts(env.c_str(), warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(ports->PrinterStatus(kLpt2), 0x90);
  EXPECT_TRUE(fs::exists(out));
}

// Only a file the user named may be made: a default device that is not there, or any
// missing path under /dev, is a port that cannot be opened.
TEST_F(HostPortsTest, AMissingDeviceIsNeverCreated) {
  // The link leads into /dev under a path that does not begin with it, so a check of the text
  // alone would miss the COM1 target.
  fs::create_directory_symlink("/dev", dir / "devices");
  const std::string unique = "vek-no-such-port-" + std::to_string(::getpid());
  std::vector<std::string> warnings;
  const std::string named = "LPT2=/dev/" + unique + ";COM1=" + (dir / "devices" / unique).string() +
                            ";LPT3=" + (dir / "named.prn").string();
  PortTable table = ParsePortTable(named.c_str(), warnings);
  // Put straight into the table, as the text above has no LPT1 entry and so the user did not name
  // this target.
  table[0].value = (dir / "lp0").string();  // a default that is missing
  HostPorts ports(table, MakeHostDeviceQueries());
  EXPECT_EQ(ports.PrinterStatus(kLpt1) & 0x01, 0x01);
  EXPECT_EQ(ports.PrinterStatus(kLpt2) & 0x01, 0x01);
  EXPECT_EQ(ports.InitialiseSerial(kCom1, 0xE3).ah & 0x80, 0x80);
  EXPECT_NE(ports.PrintCharacter(kLpt1, 'x') & 0x01, 0);
  EXPECT_NE(ports.SendCharacter(kCom1, 'x') & 0x80, 0);
  EXPECT_FALSE(fs::exists(dir / "lp0"));
  EXPECT_FALSE(fs::exists("/dev/" + unique));
  // Clears up only if the expectation above has failed; otherwise there is nothing to remove.
  fs::remove("/dev/" + unique);
  EXPECT_EQ(ports.PrinterStatus(kLpt3), 0x90) << "a file the user named is made";
  EXPECT_TRUE(fs::exists(dir / "named.prn"));
}

// A FIFO never blocks the open: without a reader it is not ready, with one it gets
// the document and sees its end.
TEST_F(HostPortsTest, AFifoIsReadyOnlyWhileAReaderHasItOpen) {
  const fs::path fifo = dir / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto ports = Ports("LPT1=" + fifo.string() + ";COM2=" + fifo.string());
  // Opening a FIFO for writing without blocking fails while nobody reads it, and the port reports
  // that as a time-out.
  EXPECT_EQ(ports->PrinterStatus(kLpt1) & 0x01, 0x01);
  EXPECT_EQ(ports->InitialiseSerial(kCom2, 0xE3).ah & 0x80, 0x80);

  // Without O_NONBLOCK this open would wait for a writer, which is this same thread.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
  // The 274 bytes fit into the FIFO's buffer, so they can be written first and read afterwards in
  // one thread.
  Print(*ports, kLpt1, AwkwardBytes());
  EXPECT_TRUE(ports->EndDocument(PortService::kPrinter, kLpt1));
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(got, AwkwardBytes());
  // The loop above ends on 0 as well as on an error. 0 here means that no writer is left; with one
  // still open, the read would fail with EAGAIN.
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0) << "the writer closed with the document's end";

  // A reader that goes away in the middle refuses the rest instead of ending the shell.
  ASSERT_EQ(ports->PrinterStatus(kLpt1), 0x90);
  ::close(reader);
  bool refused = false;
  for (int i = 0; i < 1024 * 1024 && !refused; ++i) refused = (ports->PrintCharacter(kLpt1, 'x') & 0x01) != 0;
  EXPECT_TRUE(refused);
  EXPECT_FALSE(ports->EndDocument(PortService::kPrinter, kLpt1));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(HostPortsTest, APortKnowsWhetherItWritesIntoAFile) {
  const fs::path document = dir / "doc.txt";
  std::ofstream(document) << "text";
  fs::create_symlink(document, dir / "link.prn");
  std::ofstream(dir / "other.prn") << "text";
  struct stat st {};
  ASSERT_EQ(::stat(document.c_str(), &st), 0);
  // Device and inode number together name the file itself, so another path or a link to it gives
  // the same pair.
  const FileIdentity identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  // LPT1 names the file, LPT2 a link to it and LPT3 another file with the same content. COM1
  // writes to the document too, but through a command, and only a port's own target is compared.
  // COM2 names a file that does not exist.
  auto ports = Ports("LPT1=" + document.string() + ";LPT2=" + (dir / "link.prn").string() + ";LPT3=" +
                     (dir / "other.prn").string() + ";COM1=|cat > '" + document.string() + "';COM2=" +
                     (dir / "missing.prn").string());
  EXPECT_TRUE(ports->WritesInto(PortService::kPrinter, kLpt1, identity));
  EXPECT_TRUE(ports->WritesInto(PortService::kPrinter, kLpt2, identity)) << "through a link";
  EXPECT_FALSE(ports->WritesInto(PortService::kPrinter, kLpt3, identity));
  EXPECT_FALSE(ports->WritesInto(PortService::kSerial, kCom1, identity)) << "a command is no file";
  EXPECT_FALSE(ports->WritesInto(PortService::kSerial, kCom2, identity));
  // A number outside the port range is answered with false, like a port that writes elsewhere.
  EXPECT_FALSE(ports->WritesInto(PortService::kPrinter, 7, identity));
  EXPECT_FALSE(fs::exists(dir / "missing.prn")) << "asking creates nothing";
}

}  // namespace
}  // namespace vek
