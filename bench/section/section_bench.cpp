// LoadSection on section files of 2, 20 and 200 MB, against `grep -c` on the same
// files. Both run as whole processes, started and timed the same way: the
// LoadSection side is this program started again with --load-child, which loads the
// section through the shell's host file access. The child also measures its memory
// growth during the load (VmHWM after it less VmRSS before it): it streams through a
// fixed buffer, so the growth must not follow the file's size, and the time must grow
// no faster than the file (the exponent per decade). The ratio to grep is taken on
// the largest file.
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

#include "bench/scaling/growth.h"
#include "bench/startup/pty_session.h"
#include "bench/startup/process_measures.h"
#include "catalogue/section_text.h"
#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long long kFileSizesMb[] = {2, 20, 200};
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
void WriteSectionFile(const fs::path& path, long long bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string line = "This is a line of text in a section that nobody asked for, padded out.  \r\n";
  long long written = 0;
  int section = 0;
  std::string block;
  while (written < bytes) {
    block = "[S" + std::to_string(section++) + "]\r\n";
    for (int i = 0; i < 60; ++i) block += line;
    block += "[ENDE]\r\n";
    out << block;
    written += static_cast<long long>(block.size());
  }
  out << "[WANTED]\r\nfound it\r\n[ENDE]\r\n";
}

struct SizeMeasures {
  long long mb = 0;
  double load_ms = 0, grep_ms = 0, growth_kib = 0;
  int lines = 0;
};

// One size: LoadSection and grep taking turns after one unmeasured run of each.
SizeMeasures MeasureSize(const fs::path& dir, const fs::path& self, long long mb, std::string& failure) {
  SizeMeasures size;
  size.mb = mb;
  WriteSectionFile(dir / "bench.sec", mb * 1000 * 1000);
  std::vector<double> load_ms, grep_ms, growth_kib;
  for (int run = -1; run < kRuns && failure.empty(); ++run) {
    double load = vek::bench::RunProcess({self.string(), "--load-child", dir.string()}, dir / "load.out");
    double grep = vek::bench::RunProcess({"grep", "-c", "WANTED", (dir / "bench.sec").string()}, dir / "grep.out");
    double growth = -1;
    std::FILE* result = std::fopen((dir / "load.out").c_str(), "r");
    if (result != nullptr) {
      if (std::fscanf(result, "%d %lf", &size.lines, &growth) != 2) growth = -1;
      std::fclose(result);
    }
    if (load < 0 || size.lines != 1 || growth < 0) {
      failure = "LoadSection did not find the one-line section";
    } else if (grep < 0) {
      failure = "grep failed";
    } else if (run >= 0) {
      load_ms.push_back(load);
      grep_ms.push_back(grep);
      growth_kib.push_back(growth);
    }
  }
  if (!failure.empty()) return size;
  size.load_ms = vek::bench::Median(load_ms);
  size.grep_ms = vek::bench::Median(grep_ms);
  size.growth_kib = vek::bench::Median(growth_kib);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load-child") == 0) return LoadChild(argv[2]);

  char pattern[] = "/tmp/vek-bench-section-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::vector<SizeMeasures> sizes;
  std::string failure;
  for (const long long mb : kFileSizesMb) {
    sizes.push_back(MeasureSize(dir, self, mb, failure));
    if (!failure.empty()) break;
  }
  fs::remove_all(dir);
  if (!failure.empty()) {
    std::printf("FAILED: %s\n", failure.c_str());
    return 1;
  }
  std::printf("section files of 2, 20 and 200 MB, the section sought at the end; both sides whole processes, "
              "median of %d runs\n", kRuns);
  bool met = true;
  for (const SizeMeasures& size : sizes) {
    const bool growth_ok = size.growth_kib <= kGrowthTargetKib;
    std::printf("  measured: %4lld MB: LoadSection %7.1f ms (section found: %d line), grep -c %7.1f ms, "
                "memory growth during the load %.0f KiB%s\n",
                size.mb, size.load_ms, size.lines, size.grep_ms, size.growth_kib, growth_ok ? "" : "  MISSED");
    met = growth_ok && met;
  }
  std::printf("  memory growth target: at most %.0f KiB at every size\n", kGrowthTargetKib);
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const double exponent = vek::bench::GrowthExponent(sizes[i - 1].load_ms, sizes[i].load_ms,
                                                       static_cast<double>(sizes[i].mb) / sizes[i - 1].mb);
    const bool ok = exponent <= vek::bench::kGrowthTarget;
    std::printf("  computed: growth of LoadSection from %lld to %lld MB: exponent %.2f (target: at most %.1f)%s\n",
                sizes[i - 1].mb, sizes[i].mb, exponent, vek::bench::kGrowthTarget, ok ? "" : "  MISSED");
    met = ok && met;
  }
  const SizeMeasures& largest = sizes.back();
  const double ratio = largest.load_ms / largest.grep_ms;
  std::printf("  computed: ratio LoadSection / grep -c at %lld MB %.2f (target: at most %.2f)%s\n", largest.mb, ratio,
              kTimeTarget, ratio <= kTimeTarget ? "" : "  MISSED");
  return ratio <= kTimeTarget && met ? 0 : 1;
}
