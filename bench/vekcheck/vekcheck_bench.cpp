// vekcheck, plain and with --screens, on catalogues whose one large file is 1, 10 and
// 100 MB: the time and the peak memory (ru_maxrss) of each whole process. Files are
// read as streams, so the memory must not grow with the file, and the time no faster
// than the file: the growth exponent per decade (log10 of the ratio of the times of
// two sizes ten times apart) at most 1.1.
//
// Three shapes of catalogue: a section file of CP437 with CR LF, ten program sections
// with a line too wide for its page each at its end (ten flagged sections, so the page
// places findings); a program file of CP437 with CR LF, its ten records given again
// and again; and that program file in UTF-8 with LF, read through its conversion (the
// shell refuses it as it is, so the page shows only the screens before the set).
// And, plain only, the section file with a line too long on each of its lines: a
// finding on every line, spooled (the page would show them all, so --screens keeps
// them in memory).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scaling/growth.h"
#include "bench/scaling/process_measure.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMemoryCeilingMib = 64.0;
// Flat: the largest file takes at most this much more than the smallest.
constexpr double kMemoryGrowthMib = 2.0;
constexpr int kRuns = 3;
const std::uintmax_t kSizes[] = {1000000, 10000000, 100000000};

using vek::bench::Measure;

// Median time, largest memory.
Measure Run(const std::vector<std::string>& args) {
  std::vector<Measure> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(vek::bench::MeasureRun(args));
  std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  Measure median = runs[kRuns / 2];
  for (const Measure& m : runs) {
    median.max_rss_mib = std::max(median.max_rss_mib, m.max_rss_mib);
    if (m.status != median.status) median.status = -1;
  }
  return median;
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << end;
}

// Fills `out` with `line` and its end until `size` bytes are written.
void Fill(std::ofstream& out, const std::string& line, std::uintmax_t size) {
  std::string block;
  while (block.size() < (1u << 20)) block += line;
  std::uintmax_t written = 0;
  while (written + block.size() <= size) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  while (written + line.size() <= size) {
    out << line;
    written += line.size();
  }
}

std::vector<std::string> MessageLines() {
  std::vector<std::string> lines;
  for (int n = 1; n <= 140; ++n) lines.push_back((n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + " Message " + std::to_string(n));
  return lines;
}

std::vector<std::string> ProgramLines() {
  std::vector<std::string> lines = {"001 10"};
  for (int k = 1; k <= 10; ++k) {
    const std::string record = k < 10 ? "0" + std::to_string(k) : std::to_string(k);
    lines.push_back(record + "0 Program " + std::to_string(k));
    lines.push_back(record + "4 [P" + std::to_string(k) + "]");
    lines.push_back(record + "3 P" + std::to_string(k) + ".BAT");
  }
  return lines;
}

void WriteCommonFiles(const fs::path& dir) {
  WriteLines(dir / "GLOBAL.VEK", {"001 Benchmark", "002 1", "010 English", "011 English",
                                   "012 Every text in English.", "014 BENCH.SEC", "015 BENCH.MSG",
                                   "016 BENCH.PRG"});
  WriteLines(dir / "BENCH.MSG", MessageLines());
  for (int k = 1; k <= 10; ++k) WriteLines(dir / ("P" + std::to_string(k) + ".BAT"), {"@echo off"});
}

void WriteSections(std::ofstream& out, bool flagged) {
  for (const char* line : {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New", "[ENDE]"}) out << line << "\r\n";
  for (int k = 1; k <= 10; ++k) {
    out << "[P" << k << "]\r\nNotes of program " << k << "\r\n";
    if (flagged) out << std::string(90, 'w') << "\r\n";
    out << "[ENDE]\r\n";
  }
}

// The large section file: filler sections nobody asks for, then the sections asked for.
void WriteSectionCatalogue(const fs::path& dir, std::uintmax_t size, bool long_lines) {
  WriteCommonFiles(dir);
  WriteLines(dir / "BENCH.PRG", ProgramLines());
  std::ofstream out(dir / "BENCH.SEC", std::ios::binary);
  out << "[FILLER]\r\n";
  Fill(out, long_lines ? std::string(300, 'x') + "\r\n"
                       : std::string("A line of text in a section nobody asks for, of CP437 \x81\x84\x94.\r\n"),
       size);
  out << "[ENDE]\r\n";
  WriteSections(out, true);
}

// The large program file: its records given again and again.
void WriteProgramCatalogue(const fs::path& dir, std::uintmax_t size, bool utf8) {
  WriteCommonFiles(dir);
  {
    std::ofstream out(dir / "BENCH.SEC", std::ios::binary);
    WriteSections(out, false);
  }
  std::ofstream out(dir / "BENCH.PRG", std::ios::binary);
  std::string records;
  for (const std::string& line : ProgramLines()) records += line + (utf8 ? "\n" : "\r\n");
  out << records;
  Fill(out, utf8 ? "011 Gr\u00fc\u00dfe\n021 M\u00fcnchen\n" : "011 Gr\x81\xe1" "e\r\n021 M\x81nchen\r\n", size);
}

struct Row {
  const char* what;
  std::vector<Measure> by_size;
};

// Sizes ten times apart.
double Exponent(const Measure& small, const Measure& large) {
  return vek::bench::GrowthExponent(small.seconds, large.seconds, 10);
}

}  // namespace

// `bench_vekcheck [VEKCHECK [SIZES]]` measures another vekcheck (an older build, for
// the figures before a change), at the first SIZES of the three sizes.
int main(int argc, char** argv) {
  const std::string vekcheck = argc > 1 ? argv[1] : VEKCHECK_BINARY;
  const std::size_t sizes = argc > 2 ? std::min<std::size_t>(3, std::stoul(argv[2])) : 3;
  char pattern[] = "/tmp/vek-bench-vekcheck-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::printf("no temporary folder; not run\n");
    return 0;
  }
  const fs::path root = pattern;
  std::vector<Row> rows = {{"sections, plain", {}},       {"sections, --screens", {}},
                           {"programs, plain", {}},       {"programs, --screens", {}},
                           {"UTF-8 programs, plain", {}}, {"UTF-8 programs, --screens", {}},
                           {"a finding a line, plain", {}}};
  bool ran = true;
  for (std::size_t k = 0; k < sizes; ++k) {
    const std::uintmax_t size = kSizes[k];
    for (int shape = 0; shape < 4; ++shape) {
      const fs::path dir = root / "catalogue";
      fs::remove_all(dir);
      fs::create_directories(dir);
      if (shape == 0 || shape == 3) WriteSectionCatalogue(dir, size, shape == 3);
      else WriteProgramCatalogue(dir, size, shape == 2);
      // Warnings only; the program file of LF lines is an error the shell refuses.
      const int status = shape == 2 ? 2 : 1;
      rows[2 * shape].by_size.push_back(Run({vekcheck, dir.string()}));
      ran = ran && rows[2 * shape].by_size.back().status == status;
      if (shape == 3) continue;
      rows[2 * shape + 1].by_size.push_back(
          Run({vekcheck, "--screens", (root / "page.html").string(), dir.string()}));
      ran = ran && rows[2 * shape + 1].by_size.back().status == status;
    }
  }
  fs::remove_all(root);

  bool met = true;
  std::printf("catalogues with one large file of 1, 10 and 100 MB (the other files small), %s\n",
              vekcheck.c_str());
  for (const Row& row : rows) {
    std::printf("  measured: %-26s", row.what);
    for (const Measure& m : row.by_size) std::printf(" %8.3f s %6.1f MiB |", m.seconds, m.max_rss_mib);
    std::printf("\n");
  }
  for (const Row& row : rows) {
    if (row.by_size.size() < 3) continue;
    const double first = Exponent(row.by_size[0], row.by_size[1]);
    const double second = Exponent(row.by_size[1], row.by_size[2]);
    double low = row.by_size[0].max_rss_mib;
    double high = low;
    for (const Measure& m : row.by_size) {
      low = std::min(low, m.max_rss_mib);
      high = std::max(high, m.max_rss_mib);
    }
    const bool time_met = first <= vek::bench::kGrowthTarget && second <= vek::bench::kGrowthTarget;
    const bool memory_met = high <= kMemoryCeilingMib && high - low <= kMemoryGrowthMib;
    met = met && time_met && memory_met;
    std::printf("  computed: %-26s exponent per decade %.2f, %.2f (target at most %.1f)%s; "
                "memory %.1f to %.1f MiB (target: flat, within %.0f MiB, under %.0f MiB)%s\n",
                row.what, first, second, vek::bench::kGrowthTarget, time_met ? "" : "  MISSED", low, high,
                kMemoryGrowthMib, kMemoryCeilingMib, memory_met ? "" : "  MISSED");
  }
  if (!ran) {
    std::printf("FAILED: vekcheck did not give the report it must (exit 1; 2 for the UTF-8 program file)\n");
    return 1;
  }
  return met ? 0 : 1;
}
