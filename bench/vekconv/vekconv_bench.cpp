// vekconv on a catalogue file of 1 GiB, to CP437 and back: the time and the peak
// memory (ru_maxrss) of each whole process. A file is converted block by block, so
// the memory must stay of the order of a block, whatever the file's size. glibc's
// iconv converting the same file is shown beside it for the time.
#include <sys/resource.h>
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

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kFileBytes = std::uintmax_t{1} << 30;
constexpr double kMemoryTargetMib = 16.0;
// A line of a German message file: seven characters of two bytes in UTF-8, one in CP437.
constexpr char kLine[] = "042 Gr\u00fc\u00dfe aus M\u00fcnchen: Gr\u00f6\u00dfe \u00bd, Preis 5 \u00a3\n";
constexpr std::size_t kLineBytes = sizeof kLine - 1;
constexpr std::size_t kShrinkPerLine = 7 - 1;  // seven characters one byte shorter, one CR more

struct Measure {
  double seconds = -1;
  double max_rss_mib = 0;
  int status = -1;
};

Measure Run(const std::vector<std::string>& args, const fs::path& out) {
  Measure measure;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int raw = 0;
  rusage usage {};
  if (child < 0 || wait4(child, &raw, 0, &usage) != child) return measure;
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measure.max_rss_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  measure.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return measure;
}

std::uintmax_t WriteCatalogue(const fs::path& path) {
  std::string block;
  while (block.size() + kLineBytes <= 1 << 20) block += kLine;
  std::ofstream out(path, std::ios::binary);
  std::uintmax_t written = 0;
  while (written + block.size() <= kFileBytes) {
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

void Print(const char* what, const Measure& m, bool with_target) {
  std::printf("  measured: %-32s %7.2f s, peak memory %8.1f MiB%s\n", what, m.seconds, m.max_rss_mib,
              with_target ? (m.max_rss_mib <= kMemoryTargetMib ? "" : "  MISSED") : "");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vek-bench-vekconv-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::printf("no temporary folder; not run\n");
    return 0;
  }
  const fs::path dir = pattern;
  const fs::path file = dir / "BIG.MSG";
  const std::uintmax_t size = WriteCatalogue(file);
  if (size == 0) {
    fs::remove_all(dir);
    std::printf("the 1 GiB file could not be written (disk full?); not run\n");
    return 0;
  }
  const std::uintmax_t lines = size / kLineBytes;
  const Measure iconv = Run({"iconv", "-f", "UTF-8", "-t", "CP437", file.string()}, dir / "iconv.out");
  fs::remove(dir / "iconv.out");
  const Measure to_dos = Run({VEKCONV_BINARY, "--to-dos", file.string()}, {});
  const bool dos_size = fs::file_size(file) == size - lines * kShrinkPerLine;
  const Measure to_utf8 = Run({VEKCONV_BINARY, "--to-utf8", file.string()}, {});
  const bool back = SameAsWritten(file, size);
  fs::remove_all(dir);

  std::printf("catalogue file: %ju bytes (%ju lines of UTF-8 with LF), converted in place\n", size, lines);
  Print("vekconv --to-dos", to_dos, true);
  Print("vekconv --to-utf8 (back)", to_utf8, true);
  Print("iconv -f UTF-8 -t CP437 (to a file)", iconv, false);
  std::printf("  computed: peak memory against the file: %.4f %% and %.4f %% (target: at most %.0f MiB each)\n",
              100.0 * to_dos.max_rss_mib * 1048576.0 / static_cast<double>(size),
              100.0 * to_utf8.max_rss_mib * 1048576.0 / static_cast<double>(size), kMemoryTargetMib);
  if (to_dos.status != 0 || to_utf8.status != 0 || !dos_size || !back) {
    std::printf("FAILED: %s\n", to_dos.status != 0 || to_utf8.status != 0 ? "vekconv did not convert the file"
                                : !dos_size ? "the CP437 file has not the size it must have"
                                            : "the file converted back differs from the one written");
    return 1;
  }
  return to_dos.max_rss_mib <= kMemoryTargetMib && to_utf8.max_rss_mib <= kMemoryTargetMib ? 0 : 1;
}
