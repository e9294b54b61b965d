// LoadSection on a 200 MB section file against `grep -c` on the same file. Both run
// as whole processes, started and timed the same way: the LoadSection side is this
// program started again with --load-child, which loads the section through the
// shell's host file access. The child also measures its memory growth during the
// load (VmHWM after it less VmRSS before it): it streams through a fixed buffer, so
// the growth must not follow the file's size.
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
#include <string>
#include <vector>

#include "bench/startup/pty_session.h"
#include "bench/startup/process_measures.h"
#include "catalogue/section_text.h"
#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long long kFileBytes = 200LL * 1000 * 1000;
constexpr int kRuns = 9;
constexpr double kTimeTarget = 1.00;
constexpr double kGrowthTargetKib = 1024;

// In the child: loads the section and writes "<lines> <growth KiB>".
int LoadChild(const char* folder) {
  std::vector<std::string> warnings;
  auto dos = vek::MakeHostDos(nullptr, folder, warnings);
  vek::SectionText section;
  const double before = vek::bench::StatusKib("/proc/self/status", "VmRSS");
  bool found = vek::LoadSection(*dos, "BENCH.SEC", "[WANTED]", section, nullptr);
  const double growth = vek::bench::StatusKib("/proc/self/status", "VmHWM") - before;
  std::printf("%d %.0f\n", found ? section.SectionLineCount : 0, growth);
  return found ? 0 : 1;
}

// Sections of 60 lines each; the one sought stands at the end, so the whole file is read.
void WriteSectionFile(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string line = "This is a line of text in a section that nobody asked for, padded out.  \r\n";
  long long written = 0;
  int section = 0;
  std::string block;
  while (written < kFileBytes) {
    block = "[S" + std::to_string(section++) + "]\r\n";
    for (int i = 0; i < 60; ++i) block += line;
    block += "[ENDE]\r\n";
    out << block;
    written += static_cast<long long>(block.size());
  }
  out << "[WANTED]\r\nfound it\r\n[ENDE]\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load-child") == 0) return LoadChild(argv[2]);

  char pattern[] = "/tmp/vek-bench-section-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  WriteSectionFile(dir / "bench.sec");
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::vector<double> load_ms, grep_ms, growth_kib;
  std::string failure;
  int lines = 0;
  // One unmeasured run of each; then they take turns.
  for (int run = -1; run < kRuns && failure.empty(); ++run) {
    double load = vek::bench::RunProcess({self.string(), "--load-child", dir.string()}, dir / "load.out");
    double grep = vek::bench::RunProcess({"grep", "-c", "WANTED", (dir / "bench.sec").string()}, dir / "grep.out");
    double growth = -1;
    std::FILE* result = std::fopen((dir / "load.out").c_str(), "r");
    if (result != nullptr) {
      if (std::fscanf(result, "%d %lf", &lines, &growth) != 2) growth = -1;
      std::fclose(result);
    }
    if (load < 0 || lines != 1 || growth < 0) {
      failure = "LoadSection did not find the one-line section";
    } else if (grep < 0) {
      failure = "grep failed";
    } else if (run >= 0) {
      load_ms.push_back(load);
      grep_ms.push_back(grep);
      growth_kib.push_back(growth);
    }
  }
  fs::remove_all(dir);
  if (!failure.empty()) {
    std::printf("FAILED: %s\n", failure.c_str());
    return 1;
  }
  const double load = vek::bench::Median(load_ms);
  const double grep = vek::bench::Median(grep_ms);
  const double growth = vek::bench::Median(growth_kib);
  const double ratio = load / grep;
  std::printf("section file: %lld MB, the section sought at its end; both sides whole processes, median of %d runs\n",
              kFileBytes / 1000000, kRuns);
  std::printf("  measured: LoadSection   %7.1f ms (section found: %d line)\n", load, lines);
  std::printf("  measured: grep -c       %7.1f ms\n", grep);
  std::printf("  measured: memory growth during the load %.0f KiB (file: %lld KiB)\n", growth, kFileBytes / 1024);
  std::printf("  computed: ratio LoadSection / grep -c %.2f (target: at most %.2f)%s\n", ratio, kTimeTarget,
              ratio <= kTimeTarget ? "" : "  MISSED");
  std::printf("  memory growth target: at most %.0f KiB%s\n", kGrowthTargetKib,
              growth <= kGrowthTargetKib ? "" : "  MISSED");
  return ratio <= kTimeTarget && growth <= kGrowthTargetKib ? 0 : 1;
}
