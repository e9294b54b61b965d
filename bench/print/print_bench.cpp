// Printing a 10 MB document to a printer file against `cat` copying the same file:
// one BIOS call per byte should cost at most twice what the plain copy costs.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>

#include "launch/print_document.h"
#include "platform/ports/ports.h"
#include "platform/term/test_terminal.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kDocumentBytes = 10 * 1024 * 1024;
constexpr int kRuns = 7;

class FolderSource : public vek::FileSource {
 public:
  explicit FolderSource(fs::path folder) : folder_(std::move(folder)) {}
  std::unique_ptr<std::istream> OpenForReading(const vek::Text& name) override {
    auto in = std::make_unique<std::ifstream>(folder_ / name, std::ios::binary);
    if (!*in) return nullptr;
    return in;
  }

 private:
  fs::path folder_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Clock::duration TimePrint(const fs::path& folder, const fs::path& out) {
  fs::remove(out);
  std::string env = "LPT1=" + out.string();
  std::vector<std::string> warnings;
  auto ports = vek::MakeHostPorts(env.c_str(), warnings);
  vek::TestTerminal terminal;
  vek::TestClock clock;
  vek::Kit kit(terminal, clock);
  vek::MessageTable messages;
  vek::Ui ui{kit, vek::kColourScheme, messages, ""};
  FolderSource files(folder);
  auto start = Clock::now();
  vek::PrintDocument(ui, files, *ports, 1, "BIG.DOC");
  return Clock::now() - start;
}

Clock::duration TimeCat(const fs::path& document, const fs::path& out) {
  fs::remove(out);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string path = document.string();
  char cat[] = "cat";
  char* argv[] = {cat, path.data(), nullptr};
  auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0) {
    std::perror("cat");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  auto elapsed = Clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return elapsed;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vek-bench-print-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  fs::path dir = pattern;
  {
    std::ofstream document(dir / "BIG.DOC", std::ios::binary);
    std::string block(64 * 1024, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 % 256);
    for (std::size_t written = 0; written < kDocumentBytes; written += block.size()) document << block;
  }
  Clock::duration best_print = Clock::duration::max(), best_cat = Clock::duration::max();
  for (int run = 0; run < kRuns; ++run) {
    best_print = std::min(best_print, TimePrint(dir, dir / "print.out"));
    best_cat = std::min(best_cat, TimeCat(dir / "BIG.DOC", dir / "cat.out"));
  }
  bool same = fs::file_size(dir / "print.out") == kDocumentBytes && fs::file_size(dir / "cat.out") == kDocumentBytes;
  fs::remove_all(dir);

  double ratio = Seconds(best_print) / Seconds(best_cat);
  std::printf("document: %zu bytes, best of %d runs\n", kDocumentBytes, kRuns);
  std::printf("print to file port: %.2f ms\n", Seconds(best_print) * 1000);
  std::printf("cat of the same file: %.2f ms\n", Seconds(best_cat) * 1000);
  std::printf("ratio: %.2f (target: at most 2.00)\n", ratio);
  if (!same) std::printf("FAILED: the copies are incomplete\n");
  return same ? 0 : 1;
}
