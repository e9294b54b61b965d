// LoadSection on a 200 MB section file against `grep -c` on the same file, and the
// peak memory of the load (it streams, so memory must not follow the file's size).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/section_text.h"

namespace {

using Clock = std::chrono::steady_clock;

class HostFiles : public vek::FileSource {
 public:
  explicit HostFiles(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<std::istream> OpenForReading(const vek::Text&) override {
    auto stream = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!*stream) return nullptr;
    return stream;
  }

 private:
  std::string path_;
};

// Sections of 60 lines each; the one sought stands near the end, so the whole file is read.
void WriteSectionFile(const std::string& path, long long target_bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string line = "This is a line of text in a section that nobody asked for, padded out.  \r\n";
  long long written = 0;
  int section = 0;
  while (written < target_bytes) {
    std::string header = "[S" + std::to_string(section++) + "]\r\n";
    out << header;
    written += static_cast<long long>(header.size());
    for (int i = 0; i < 60; ++i) out << line;
    out << "[ENDE]\r\n";
    written += 60 * static_cast<long long>(line.size()) + 8;
  }
  out << "[WANTED]\r\nfound it\r\n[ENDE]\r\n";
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp ? tmp : "/tmp") + "/vekshell-bench-section.sec";
  const long long size = 200LL * 1000 * 1000;
  WriteSectionFile(path, size);
  long memory_before = PeakKilobytes();

  HostFiles files(path);
  vek::SectionText section;
  auto start = Clock::now();
  bool found = vek::LoadSection(files, "BENCH.SEC", "[WANTED]", section, nullptr);
  double load_seconds = Seconds(start);
  long memory_after = PeakKilobytes();

  start = Clock::now();
  std::string command = "grep -c WANTED '" + path + "' >/dev/null";
  int grep_status = std::system(command.c_str());
  double grep_seconds = Seconds(start);
  std::remove(path.c_str());

  std::printf("section file: %lld MB, section found: %s (%d lines)\n", size / 1000000, found ? "yes" : "no",
              section.SectionLineCount);
  std::printf("LoadSection: %.3f s\n", load_seconds);
  std::printf("grep -c:     %.3f s%s\n", grep_seconds, grep_status == 0 ? "" : " (grep failed)");
  std::printf("ratio LoadSection / grep -c: %.2f\n", load_seconds / grep_seconds);
  std::printf("peak memory growth during the load: %ld KB (file: %lld KB)\n", memory_after - memory_before,
              size / 1000);
  return found ? 0 : 1;
}
