// Printing through the host ports: a document from a folder to a printer file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launch/print_document.h"
#include "platform/dos/dos.h"
#include "platform/dos/whole_file.h"
#include "platform/kit/scripted_devices.h"
#include "tests/support/screen_dump.h"
#include "platform/ports/host_ports.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class FolderSource : public FileSource {
 public:
  explicit FolderSource(fs::path folder) : folder_(std::move(folder)) {}
  // Loads the whole file into memory, so the file is no longer needed once the stream exists. A
  // failed read becomes a null stream and its error text is dropped.
  std::unique_ptr<ByteStream> OpenBytes(const Text& name) override {
    std::string bytes, error;
    if (!ReadWholeFile((folder_ / name).string(), bytes, error)) return nullptr;
    return std::make_unique<MemoryBytes>(std::move(bytes));
  }

 private:
  fs::path folder_;
};

class PrintHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name over the X's, so this must be an array that can be changed and not a
    // pointer to a literal. If it fails, the fatal assertion keeps the test body from running
    // without a folder.
    char pattern[] = "/tmp/vek-print-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    for (int n = 1; n <= kMessageCount; ++n) messages.Set(n, "M" + std::to_string(n));
  }
  void TearDown() override {
    test_support::ShowScreenIfFailed(kit.Screen());
    fs::remove_all(dir);
  }
  // Binary mode keeps the bytes as they are. A file that does not exist reads as an empty string.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Takes one "NAME=target" setting; warnings about it are thrown away.
  std::unique_ptr<PortServices> Ports(const std::string& env) {
    std::vector<std::string> warnings;
    return MakeHostPorts(env.c_str(), warnings);
  }

  fs::path dir;
  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  Ui ui{kit, kColourScheme, messages, "hint"};
};

TEST_F(PrintHostTest, AReadOnlyDocumentPrintsWholeToAPrinterFile) {
  std::string document;
  // The values run from 0 to 250, and a period of 251 does not line up with the read blocks, so a
  // misplaced block would show.
  for (int i = 0; i < 5000; ++i) document += static_cast<char>(i % 251);
  document += "\r\n\x0C\x1A";
  fs::path doc = dir / "BOOK.DOC";
  std::ofstream(doc, std::ios::binary) << document;
  // Without write permission the document can only print if it is opened just for reading.
  fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  fs::path out = dir / "lpt1.prn";
  auto ports = Ports("LPT1=" + out.string());
  FolderSource folder(dir);
  PrintDocument(ui, folder, *ports, 1, "BOOK.DOC");
  // The ports object is still alive here, so the bytes must have been written out when the
  // document ended, not when the port is destroyed.
  EXPECT_EQ(Contents(out), document) << "complete as soon as printing returns";
  PrintDocument(ui, folder, *ports, 1, "BOOK.DOC");
  // The second print is added behind the first and does not replace it.
  EXPECT_EQ(Contents(out), document + document);
  EXPECT_EQ(Contents(doc), document) << "the document itself is untouched";
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(PrintHostTest, ACommandThatEndsEarlyIsAPortNotReady) {
  // Two megabytes are far more than a pipe holds, so writing is still going on when head quits
  // after 5 bytes. The process must survive writing to the closed pipe and turn it into the
  // not-ready box.
  std::ofstream(dir / "BIG.DOC", std::ios::binary) << std::string(2 * 1024 * 1024, 'x');
  auto ports = Ports("COM2=|head -c 5 >/dev/null");
  FolderSource folder(dir);
  terminal.Press(keys::kEnter);
  PrintDocument(ui, folder, *ports, 5, "BIG.DOC");
  EXPECT_TRUE(terminal.keys.empty()) << "the not-ready message was shown";
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(PrintHostTest, AnUnopenablePortIsNotReady) {
  std::ofstream(dir / "BOOK.DOC") << "text";
  // The target's folder does not exist, and opening the port must not create it.
  auto ports = Ports("LPT2=" + (dir / "missing" / "out.prn").string());
  FolderSource folder(dir);
  terminal.Press(keys::kEnter);
  PrintDocument(ui, folder, *ports, 2, "BOOK.DOC");
  EXPECT_TRUE(terminal.keys.empty());
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A file port that is the document itself, by whatever name, would feed the document
// its own bytes: refused as not ready before a byte is sent.
TEST_F(PrintHostTest, APortThatIsTheDocumentItselfIsNotReady) {
  // The working directory belongs to the whole process and dir is deleted in TearDown, so the old
  // one is put back at the end.
  const fs::path saved = fs::current_path();
  const std::string document = "Page one\r\n\x0C";
  std::ofstream(dir / "BOOK.DOC", std::ios::binary) << document;
  fs::create_symlink(dir / "BOOK.DOC", dir / "link.prn");
  fs::create_hard_link(dir / "BOOK.DOC", dir / "hard.prn");
  std::vector<std::string> warnings;
  auto dos = MakeHostDos(nullptr, dir.string(), warnings);
  RecordingTerminal recorder;
  Kit recorded_kit{recorder, clock};
  Ui screen{recorded_kit, kColourScheme, messages, "hint"};
  struct Case {
    Byte port;
    std::string target;
    int first_message;
  };
  // The same file under its own name, through a symbolic link and through a hard link. The hard
  // link has a path of its own that leads nowhere else, so comparing paths would miss it; the
  // files themselves must be compared.
  const Case cases[] = {{1, "LPT1=" + (dir / "BOOK.DOC").string(), 45},
                        {2, "LPT2=" + (dir / "link.prn").string(), 45},
                        {5, "COM2=" + (dir / "hard.prn").string(), 37}};
  for (const Case& c : cases) {
    auto ports = Ports(c.target);
    recorder.Press(keys::kEnter);
    recorder.at_key.clear();
    // The lower-case name must find BOOK.DOC, so the name asked for differs from the target even
    // in the first case.
    PrintDocument(screen, *dos, *ports, c.port, "book.doc");
    ASSERT_EQ(recorder.at_key.size(), 1u) << c.target;
    EXPECT_EQ(recorder.at_key[0].RowText(6, 10, 12), "M" + std::to_string(c.first_message)) << c.target;
    EXPECT_EQ(recorder.at_key[0].RowText(7, 10, 12), "M38") << c.target;
    // Checked after each case, because merely opening the target for output could already empty
    // the document.
    EXPECT_EQ(Contents(dir / "BOOK.DOC"), document) << c.target;
  }
  fs::current_path(saved);
}

}  // namespace
}  // namespace vek
