// vekconv on catalogue files of 1, 10 and 100 MiB, to CP437 and back, against
// glibc's iconv doing the same: the time and the peak memory (ru_maxrss) of each
// whole process, medians of a few runs. A file is converted block by block, so the
// memory must stay of the order of a block whatever the file's size, and the time
// must grow no faster than the file. `bench_vekconv --mib N` measures one size of N
// MiB instead (the figures of 1 GiB in bench/README.md were made so).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scaling/growth.h"
#include "bench/scaling/process_measure.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMemoryTargetMib = 16.0;
constexpr double kIconvTarget = 1.5;
// A line of a German message file: seven characters of two bytes in UTF-8, one in CP437.
constexpr char kLine[] = "042 Gr\u00fc\u00dfe aus M\u00fcnchen: Gr\u00f6\u00dfe \u00bd, Preis 5 \u00a3\n";
constexpr std::size_t kLineBytes = sizeof kLine - 1;
constexpr std::size_t kShrinkPerLine = 7 - 1;  // seven characters one byte shorter, one CR more

using vek::bench::Measure;

std::uintmax_t WriteCatalogue(const fs::path& path, std::uintmax_t bytes) {
  std::string block;
  while (block.size() + kLineBytes <= 1 << 20) block += kLine;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::uintmax_t written = 0;
  while (written + block.size() <= bytes) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  return out ? written : 0;
}

// The file is the UTF-8 catalogue again, line for line.
bool SameAsWritten(const fs::path& path, std::uintmax_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string line(kLineBytes, '\0');
  for (std::uintmax_t at = 0; at < size; at += kLineBytes) {
    if (!in.read(line.data(), kLineBytes) || line != kLine) return false;
  }
  return in.peek() == EOF;
}

// The median run by time; its memory goes with it, the largest memory of all runs too.
Measure Median(std::vector<Measure> runs) {
  std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  Measure median = runs[runs.size() / 2];
  for (const Measure& run : runs) {
    median.max_rss_mib = std::max(median.max_rss_mib, run.max_rss_mib);
    if (run.status != 0) median.status = run.status;
  }
  return median;
}

struct SizeMeasures {
  std::uintmax_t mib = 0;    // asked for
  std::uintmax_t bytes = 0;  // written: whole lines
  int runs = 0;
  Measure to_dos, to_utf8, iconv_to_cp437, iconv_back;
};

// One size: iconv there and back, vekconv there and back in place, taking turns;
// empty bytes when the file could not be written or did not come back the same.
SizeMeasures MeasureSize(const fs::path& dir, std::uintmax_t wanted, int runs, std::string& failure) {
  SizeMeasures size;
  const fs::path file = dir / "BIG.MSG";
  size.bytes = WriteCatalogue(file, wanted);
  if (size.bytes == 0) {
    failure = "the file could not be written (disk full?)";
    return size;
  }
  const std::uintmax_t lines = size.bytes / kLineBytes;
  std::vector<Measure> to_dos, to_utf8, iconv_to, iconv_back;
  for (int run = 0; run < runs && failure.empty(); ++run) {
    iconv_to.push_back(vek::bench::MeasureRun({"iconv", "-f", "UTF-8", "-t", "CP437", file.string()}, dir / "iconv.out"));
    iconv_back.push_back(vek::bench::MeasureRun({"iconv", "-f", "CP437", "-t", "UTF-8", (dir / "iconv.out").string()}, dir / "back.out"));
    fs::remove(dir / "iconv.out");
    fs::remove(dir / "back.out");
    to_dos.push_back(vek::bench::MeasureRun({VEKCONV_BINARY, "--to-dos", file.string()}, {}));
    const bool dos_size = fs::file_size(file) == size.bytes - lines * kShrinkPerLine;
    to_utf8.push_back(vek::bench::MeasureRun({VEKCONV_BINARY, "--to-utf8", file.string()}, {}));
    if (to_dos.back().status != 0 || to_utf8.back().status != 0) {
      failure = "vekconv did not convert the file";
    } else if (iconv_to.back().status != 0 || iconv_back.back().status != 0) {
      failure = "iconv did not convert the file";
    } else if (!dos_size) {
      failure = "the CP437 file has not the size it must have";
    } else if (!SameAsWritten(file, size.bytes)) {
      failure = "the file converted back differs from the one written";
    }
  }
  fs::remove(file);
  if (!failure.empty()) return size;
  size.to_dos = Median(to_dos);
  size.to_utf8 = Median(to_utf8);
  size.iconv_to_cp437 = Median(iconv_to);
  size.iconv_back = Median(iconv_back);
  return size;
}

bool Print(const char* what, const Measure& m, bool memory_target) {
  const bool missed = memory_target && m.max_rss_mib > kMemoryTargetMib;
  std::printf("    %-34s %8.3f s, peak memory %8.1f MiB%s\n", what, m.seconds, m.max_rss_mib, missed ? "  MISSED" : "");
  return !missed;
}

bool PrintRatio(const char* what, double vekconv, double iconv) {
  const double ratio = vekconv / iconv;
  std::printf("  computed: %-42s %.2f (target: at most %.2f)%s\n", what, ratio, kIconvTarget,
              ratio <= kIconvTarget ? "" : "  MISSED");
  return ratio <= kIconvTarget;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uintmax_t> mib = {1, 10, 100};
  if (argc == 3 && std::strcmp(argv[1], "--mib") == 0) mib = {std::strtoull(argv[2], nullptr, 10)};
  char pattern[] = "/tmp/vek-bench-vekconv-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::printf("no temporary folder; not run\n");
    return 0;
  }
  const fs::path dir = pattern;
  std::vector<SizeMeasures> sizes;
  std::string failure;
  for (const std::uintmax_t m : mib) {
    // The small files are quick and their times noisy: more runs of them.
    const int runs = m <= 1 ? 9 : m <= 10 ? 5 : 3;
    sizes.push_back(MeasureSize(dir, m << 20, runs, failure));
    sizes.back().mib = m;
    sizes.back().runs = runs;
    if (!failure.empty()) break;
  }
  fs::remove_all(dir);
  if (!failure.empty()) {
    if (sizes.back().bytes == 0) {
      std::printf("%s; not run\n", failure.c_str());
      return 0;
    }
    std::printf("FAILED: %s\n", failure.c_str());
    return 1;
  }

  std::printf("catalogue files of UTF-8 lines with LF, converted in place and back; medians\n");
  bool met = true;
  for (const SizeMeasures& size : sizes) {
    std::printf("  measured: %ju MiB: %ju bytes (%ju lines), %d runs of each\n", size.mib, size.bytes,
                size.bytes / kLineBytes, size.runs);
    met = Print("vekconv --to-dos", size.to_dos, true) && met;
    met = Print("vekconv --to-utf8 (back)", size.to_utf8, true) && met;
    Print("iconv -f UTF-8 -t CP437 (to a file)", size.iconv_to_cp437, false);
    Print("iconv -f CP437 -t UTF-8 (to a file)", size.iconv_back, false);
  }
  std::printf("  memory target: at most %.0f MiB for each vekconv run, whatever the size\n", kMemoryTargetMib);
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const double ratio = static_cast<double>(sizes[i].bytes) / static_cast<double>(sizes[i - 1].bytes);
    for (const auto& [what, small, large] :
         {std::tuple{"--to-dos", sizes[i - 1].to_dos.seconds, sizes[i].to_dos.seconds},
          std::tuple{"--to-utf8", sizes[i - 1].to_utf8.seconds, sizes[i].to_utf8.seconds}}) {
      const double exponent = vek::bench::GrowthExponent(small, large, ratio);
      const bool ok = exponent <= vek::bench::kGrowthTarget;
      std::printf("  computed: growth of vekconv %-9s from %4ju to %4ju MiB: exponent %.2f (target: at most %.1f)%s\n",
                  what, sizes[i - 1].mib, sizes[i].mib, exponent, vek::bench::kGrowthTarget,
                  ok ? "" : "  MISSED");
      met = ok && met;
    }
  }
  const SizeMeasures& largest = sizes.back();
  met = PrintRatio("vekconv --to-dos / iconv to CP437", largest.to_dos.seconds, largest.iconv_to_cp437.seconds) && met;
  met = PrintRatio("vekconv --to-utf8 / iconv back", largest.to_utf8.seconds, largest.iconv_back.seconds) && met;
  return met ? 0 : 1;
}
