// Printer and serial devices as the host ports read them, with the device queries
// faked: a temporary file stands where the device node would be.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/ports/host_ports.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// What the faked device answers, and what was last asked of it. A test changes the fields between
// calls; FakeQueries reads them afresh at each query, so a change shows at the next one.
struct FakeDevice {
  DeviceKind kind = DeviceKind::kParallelPrinter;
  int printer_error = 0;
  int raw_status = 0;
  int modem_error = 0;
  ModemLines lines;
  int counts_error = 0;
  LineErrorCounts counts;
  int set_line_calls = 0;
  LineSettings last_settings;
};

class FakeQueries : public DeviceQueries {
 public:
  explicit FakeQueries(FakeDevice& device) : device_(device) {}
  DeviceKind Classify(const std::string&) override { return device_.kind; }
  // The register value is handed over even along with an error, so a test can see that the error
  // decides. 0 means success, other results are errno values.
  int PrinterStatus(int, int& raw) override {
    raw = device_.raw_status;
    return device_.printer_error;
  }
  int SetLine(int, const LineSettings& settings) override {
    ++device_.set_line_calls;
    device_.last_settings = settings;
    return 0;
  }
  int GetModemLines(int, ModemLines& lines) override {
    lines = device_.lines;
    return device_.modem_error;
  }
  int GetErrorCounts(int, LineErrorCounts& counts) override {
    counts = device_.counts;
    return device_.counts_error;
  }

 private:
  // A reference, because HostPorts takes ownership of the queries while the test must still reach
  // the device to change and inspect it.
  FakeDevice& device_;
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vek-device-XXXXXX").string();
    // mkstemp writes the final name into pattern and creates the file. Only the name is needed, so
    // the descriptor is closed again.
    int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    node = pattern;
    PortTable table = DefaultPortTable();
    // The table holds the three printers first and then the serial ports. Both entries used here
    // name the same file; device.kind decides what it passes for.
    table[0].value = node;  // LPT1
    table[3].value = node;  // COM1
    ports = std::make_unique<HostPorts>(table, std::make_unique<FakeQueries>(device));
  }
  void TearDown() override {
    // The ports go first, so they are done with the node before it is removed.
    ports.reset();
    fs::remove(node);
  }
  FakeDevice device;
  std::string node;
  std::unique_ptr<HostPorts> ports;
};

TEST_F(DeviceTest, ParallelPrinterStatusBecomesTheBiosByte) {
  struct Case {
    int raw;
    Byte bios;
    const char* what;
  };
  // Raw register: 80h not busy (already inverted), 40h nACK, 20h paper out, 10h select, 08h nERROR.
  const Case cases[] = {
      {0xD8, 0x90, "idle, selected, no error: ready"},
      {0x58, 0x10, "busy"},
      {0x98, 0xD0, "acknowledge pulse"},
      {0xD0, 0x98, "error line active"},
      {0xF8, 0xB0, "out of paper"},
      {0xC8, 0x80, "not selected"},
      {0xDF, 0x90, "low bits of the register do not show"},
  };
  // 0xD8 has not busy, nACK, select and nERROR all high. The BIOS byte keeps 80h and 10h, and the
  // two active-low signals turn into clear bits: 0x90. With nACK low, 0x98 gains 40h and becomes
  // 0xD0; with nERROR low, 0xD0 gains 08h and becomes 0x98.
  for (const Case& c : cases) {
    device.raw_status = c.raw;
    EXPECT_EQ(ports->PrinterStatus(0), c.bios) << c.what;
  }
}

TEST_F(DeviceTest, UsbPrinterKnowsOnlyErrorSelectAndPaperAndIsOtherwiseIdle) {
  device.kind = DeviceKind::kUsbPrinter;
  struct Case {
    int raw;
    Byte bios;
  };
  // 80h is in each expected byte, as no busy signal is known. 0x10 has select but a low nERROR:
  // 80h + 10h + 08h = 0x98. In 0x58 the 40h is ignored, leaving 0x90.
  const Case cases[] = {{0x18, 0x90}, {0x38, 0xB0}, {0x10, 0x98}, {0x08, 0x80}, {0x58, 0x90}};
  for (const Case& c : cases) {
    device.raw_status = c.raw;
    EXPECT_EQ(ports->PrinterStatus(0), c.bios) << std::hex << c.raw;
  }
}

TEST_F(DeviceTest, APrinterThatDoesNotAnswerTimesOut) {
  device.printer_error = EIO;
  // The time-out bit stands alone: nothing of the raw register, which is 0 here, is mixed in.
  EXPECT_EQ(ports->PrinterStatus(0), 0x01);
}

TEST_F(DeviceTest, SerialLineIsSetFromTheInitialisationByte) {
  device.kind = DeviceKind::kTerminal;
  device.lines.clear_to_send = true;
  struct Case {
    Byte al;
    int baud, data_bits, stop_bits;
    char parity;
  };
  // Bits 7-5 speed, 4-3 parity (01 odd, 11 even), 2 stop bits, 1-0 word length (10 seven, 11 eight).
  const Case cases[] = {{0xE3, 9600, 8, 1, 'N'}, {0x43, 300, 8, 1, 'N'}, {0x1E, 110, 7, 2, 'E'},
                        {0xAA, 2400, 7, 1, 'O'}, {0xD7, 4800, 8, 2, 'N'}};
  // 0x1E is 000 11 1 10: 110 baud, even parity, two stop bits, seven data bits. 0xD7 is 110 10 1
  // 11, where parity code 10 counts as none, just like 00.
  for (const Case& c : cases) {
    ports->InitialiseSerial(0, c.al);
    EXPECT_EQ(device.last_settings.baud, c.baud) << std::hex << int(c.al);
    EXPECT_EQ(device.last_settings.data_bits, c.data_bits) << std::hex << int(c.al);
    EXPECT_EQ(device.last_settings.stop_bits, c.stop_bits) << std::hex << int(c.al);
    EXPECT_EQ(device.last_settings.parity, c.parity) << std::hex << int(c.al);
  }
  // One call for each of the five cases: an initialisation sets the line exactly once.
  EXPECT_EQ(device.set_line_calls, 5);
}

TEST_F(DeviceTest, ModemLinesBecomeTheModemStatus) {
  device.kind = DeviceKind::kTerminal;
  device.lines = {false, true, false, true};  // DSR and carrier, no CTS
  // Carrier is 80h and data-set-ready 20h, together 0xA0. The second look expects exactly 0x10
  // although three lines have changed, so the low change bits stay clear.
  EXPECT_EQ(ports->InitialiseSerial(0, 0xE3).al, 0xA0);
  device.lines = {true, false, false, false};
  EXPECT_EQ(ports->InitialiseSerial(0, 0xE3).al, 0x10);
}

TEST_F(DeviceTest, ALineWithoutModemSignalsReadsAsClearToSend) {
  device.kind = DeviceKind::kTerminal;
  for (int error : {ENOTTY, EINVAL}) {
    device.modem_error = error;
    device.counts_error = error;
    Registers status = ports->InitialiseSerial(0, 0xE3);
    // The fake's own lines are all off, so clear-to-send can only come from how the port treats
    // the error. The failed count query must not show as a time-out or a line error either.
    EXPECT_EQ(status.al & 0x10, 0x10) << error;
    EXPECT_EQ(status.ah & 0x9C, 0) << error;
  }
}

TEST_F(DeviceTest, LineErrorsCountSinceTheLastLook) {
  device.kind = DeviceKind::kTerminal;
  device.lines.clear_to_send = true;
  device.counts = {5, 7, 1, 2};  // errors from before the shell looked do not count
  EXPECT_EQ(ports->InitialiseSerial(0, 0xE3).ah & 0x9E, 0);

  struct Case {
    LineErrorCounts next;
    Byte bits;
  };
  const Case cases[] = {{{6, 7, 1, 2}, 0x08}, {{6, 8, 1, 2}, 0x04}, {{6, 8, 2, 2}, 0x10},
                        {{6, 8, 2, 3}, 0x02}, {{6, 8, 2, 3}, 0x00}};
  // The order matters, since each look becomes the base for the next. From {5, 7, 1, 2} to {6, 7,
  // 1, 2} only the first count rises, giving 0x08; the last case repeats its predecessor and gives
  // 0.
  for (const Case& c : cases) {
    device.counts = c.next;
    EXPECT_EQ(ports->InitialiseSerial(0, 0xE3).ah & 0x9E, c.bits);
  }
}

}  // namespace
}  // namespace vek
