// Printing documents of 1, 10 and 100 MiB to a printer file port against `cat`
// copying the same file. Both run as whole processes, started and timed the same
// way: the print side is this program started again with --print-child, which
// prints the document through the shell's own printing code and host services, as
// the shell would. One print call per byte should cost at most 1.2 times the plain
// copy of 10 MiB, and the time grow no faster than the document (the exponent per
// decade). The copies are compared byte for byte with the document after every run.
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

#include "bench/scaling/growth.h"
#include "bench/startup/process_measures.h"
#include "bench/startup/pty_session.h"
#include "launch/print_document.h"
#include "platform/dos/dos.h"
#include "platform/kit/scripted_devices.h"
#include "platform/ports/ports.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kDocumentMib[] = {1, 10, 100};
constexpr std::size_t kRatioMib = 10;  // the size the ratio to cat is taken at
constexpr double kTarget = 1.20;

// In the child: the document printed to LPT1 = out, with the shell's host services.
int PrintChild(const char* folder, const char* out) {
  std::string env = std::string("LPT1=") + out;
  std::vector<std::string> warnings;
  auto dos = vek::MakeHostDos(nullptr, folder, warnings);
  auto ports = vek::MakeHostPorts(env.c_str(), warnings);
  vek::ScriptedTerminal terminal;
  vek::RecordingClock clock;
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

struct SizeMeasures {
  std::size_t mib = 0;
  int runs = 0;
  double print_ms = 0, cat_ms = 0;
};

// One size: after one unmeasured run of each, which warms the page cache, they take turns.
SizeMeasures MeasureSize(const fs::path& dir, const fs::path& self, std::size_t mib, std::string& failure) {
  SizeMeasures size;
  size.mib = mib;
  size.runs = mib >= 100 ? 9 : 21;
  std::string document(mib << 20, '\0');
  for (std::size_t i = 0; i < document.size(); ++i) document[i] = static_cast<char>(i * 31 % 251);
  std::ofstream(dir / "BIG.DOC", std::ios::binary | std::ios::trunc)
      .write(document.data(), static_cast<std::streamsize>(document.size()));
  std::vector<double> print_ms, cat_ms;
  for (int run = -1; run < size.runs && failure.empty(); ++run) {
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
  if (!failure.empty()) return size;
  size.print_ms = vek::bench::Median(print_ms);
  size.cat_ms = vek::bench::Median(cat_ms);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--print-child") == 0) return PrintChild(argv[2], argv[3]);

  char pattern[] = "/tmp/vek-bench-print-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::vector<SizeMeasures> sizes;
  std::string failure;
  for (const std::size_t mib : kDocumentMib) {
    sizes.push_back(MeasureSize(dir, self, mib, failure));
    if (!failure.empty()) break;
  }
  fs::remove_all(dir);
  if (!failure.empty()) {
    std::printf("FAILED: %s\n", failure.c_str());
    return 1;
  }
  std::printf("documents of 1, 10 and 100 MiB; both sides whole processes from start to exit, medians\n");
  bool met = true;
  for (const SizeMeasures& size : sizes) {
    std::printf("  measured: %3zu MiB (%d runs each): print to a file port (LPT1) %8.2f ms, cat %8.2f ms, "
                "bytes equal to the document; ratio %.2f\n",
                size.mib, size.runs, size.print_ms, size.cat_ms, size.print_ms / size.cat_ms);
  }
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const double exponent = vek::bench::GrowthExponent(sizes[i - 1].print_ms, sizes[i].print_ms,
                                                       static_cast<double>(sizes[i].mib) / sizes[i - 1].mib);
    const bool ok = exponent <= vek::bench::kGrowthTarget;
    std::printf("  computed: growth of printing from %zu to %zu MiB: exponent %.2f (target: at most %.1f)%s\n",
                sizes[i - 1].mib, sizes[i].mib, exponent, vek::bench::kGrowthTarget, ok ? "" : "  MISSED");
    met = ok && met;
  }
  for (const SizeMeasures& size : sizes) {
    if (size.mib != kRatioMib) continue;
    const double ratio = size.print_ms / size.cat_ms;
    std::printf("  computed: ratio print / cat at %zu MiB %.2f (target: at most %.2f)%s\n", size.mib, ratio, kTarget,
                ratio <= kTarget ? "" : "  MISSED");
    met = ratio <= kTarget && met;
  }
  return met ? 0 : 1;
}
