// Printing a 10 MB document to a printer file port against `cat` copying the same
// file. Both run as whole processes, started and timed the same way: the print side
// is this program started again with --print-child, which prints the document
// through the shell's own printing code and host services, as the shell would. One
// print call per byte should cost at most 1.2 times the plain copy. The copies are
// compared byte for byte with the document after every run.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/startup/process_measures.h"
#include "bench/startup/pty_session.h"
#include "launch/print_document.h"
#include "platform/dos/dos.h"
#include "platform/kit/test_devices.h"
#include "platform/ports/ports.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kDocumentBytes = 10 * 1024 * 1024;
constexpr int kRuns = 21;
constexpr double kTarget = 1.20;

// In the child: the document printed to LPT1 = out, with the shell's host services.
int PrintChild(const char* folder, const char* out) {
  std::string env = std::string("LPT1=") + out;
  std::vector<std::string> warnings;
  auto dos = vek::MakeHostDos(nullptr, folder, warnings);
  auto ports = vek::MakeHostPorts(env.c_str(), warnings);
  vek::TestTerminal terminal;
  vek::TestClock clock;
  vek::Kit kit(terminal, clock);
  vek::MessageTable messages;
  vek::Ui ui{kit, vek::kColourScheme, messages, ""};
  vek::PrintDocument(ui, *dos, *ports, 1, "BIG.DOC");
  return 0;  // whether it went through shows in the printed bytes
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--print-child") == 0) return PrintChild(argv[2], argv[3]);

  char pattern[] = "/tmp/vek-bench-print-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  std::string document(kDocumentBytes, '\0');
  for (std::size_t i = 0; i < document.size(); ++i) document[i] = static_cast<char>(i * 31 % 251);
  std::ofstream(dir / "BIG.DOC", std::ios::binary).write(document.data(), static_cast<std::streamsize>(document.size()));

  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::vector<double> print_ms, cat_ms;
  std::string failure;
  // One unmeasured run of each warms the page cache; then they take turns.
  for (int run = -1; run < kRuns && failure.empty(); ++run) {
    fs::remove(dir / "print.out");
    double p = vek::bench::RunProcess({self.string(), "--print-child", dir.string(), (dir / "print.out").string()}, {});
    double c = vek::bench::RunProcess({"cat", (dir / "BIG.DOC").string()}, dir / "cat.out");
    if (p < 0 || c < 0) {
      failure = p < 0 ? "the print did not complete" : "cat failed";
    } else if (ReadFile(dir / "print.out") != document) {
      failure = "the printed bytes differ from the document";
    } else if (ReadFile(dir / "cat.out") != document) {
      failure = "the bytes cat copied differ from the document";
    } else if (run >= 0) {
      print_ms.push_back(p);
      cat_ms.push_back(c);
    }
  }
  fs::remove_all(dir);
  if (!failure.empty()) {
    std::printf("FAILED: %s\n", failure.c_str());
    return 1;
  }
  const double print = vek::bench::Median(print_ms);
  const double cat = vek::bench::Median(cat_ms);
  const double ratio = print / cat;
  std::printf("document: %zu bytes; both sides whole processes from start to exit, median of %d runs each\n",
              kDocumentBytes, kRuns);
  std::printf("  measured: print to a file port (LPT1)  %7.2f ms, bytes equal to the document\n", print);
  std::printf("  measured: cat of the same file         %7.2f ms, bytes equal to the document\n", cat);
  std::printf("  computed: ratio print / cat %.2f (target: at most %.2f)%s\n", ratio, kTarget,
              ratio <= kTarget ? "" : "  MISSED");
  return ratio <= kTarget ? 0 : 1;
}
