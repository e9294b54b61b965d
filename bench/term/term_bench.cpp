// Measures what the curses back end sends to a terminal: bytes for a full redraw
// of a framed screen and for a one-cell change, and the time one flush takes.
// The back end runs on a pseudo-terminal (TERM=xterm); the bytes are read from the
// master side. Not a test: prints figures only.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kit/kit.h"
#include "platform/term/curses_terminal.h"

namespace {

int report_fd = 2;

template <typename... Args>
void Report(const char* format, Args... args) {
  dprintf(report_fd, format, args...);
}

// Reads everything the terminal side sent; the kernel hands pty output over a
// little later than the write returns, so it waits until the line is quiet.
long Drain(int master, std::string* bytes = nullptr) {
  long total = 0;
  char buffer[65536];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 20) <= 0) return total;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += n;
    if (bytes != nullptr) bytes->append(buffer, static_cast<std::size_t>(n));
  }
}

class NoClock : public vek::Clock {
 public:
  void Pause(int) override {}
};

void DrawFramedScreen(vek::Kit& kit, vek::Window*& window) {
  // A patterned desktop below the window.
  for (int row = 1; row <= 25; ++row) kit.FillAt(80, 0xB1, row, 1, 0x17);
  kit.OpenWindow(window, 5, 3, 75, 22, true, true, true, 0x1F, 0x1E, 0x4F, "Benchmark");
  kit.ShowWindow(window);
  for (int row = 2; row <= 17; row += 2) kit.WriteAt("Programme \x84\x94\x81 and a line of text", row, 3, 0x1F);
}

void FillAll(vek::Kit& kit, vek::Byte ch, vek::Byte attr) {
  for (int row = 1; row <= 25; ++row) kit.FillAt(80, ch, row, 1, attr);
}

double MicrosPerFlush(vek::Kit& kit, int master, int rounds, bool whole_screen) {
  double total_us = 0;
  for (int i = 0; i < rounds; ++i) {
    if (whole_screen) {
      FillAll(kit, i % 2 == 0 ? 'A' : 'B', i % 2 == 0 ? 0x1F : 0x4E);
    } else {
      kit.WriteAt(i % 2 == 0 ? "X" : "Y", 10, 40, 0x1F);
    }
    auto start = std::chrono::steady_clock::now();
    kit.Flush();
    total_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Drain(master);
  }
  return total_us / rounds;
}

}  // namespace

int main() {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  report_fd = dup(1);
  setenv("TERM", "xterm", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("ESCDELAY");
  dup2(slave, 0);
  dup2(slave, 1);
  std::string error;
  auto terminal = vek::CursesTerminal::Start(error);
  if (!terminal) {
    Report("cannot start the terminal: %s\n", error.c_str());
    return 1;
  }
  NoClock clock;
  vek::Kit kit(*terminal, clock);
  long startup = Drain(master);

  vek::Window* window = nullptr;
  DrawFramedScreen(kit, window);
  kit.Flush();
  long full = Drain(master);

  kit.WriteAt("X", 10, 40, 0x1F);
  kit.Flush();
  std::string one_cell_bytes;
  long one_cell = Drain(master, &one_cell_bytes);
  if (std::getenv("BENCH_TERM_SHOW") != nullptr) {
    for (unsigned char c : one_cell_bytes) Report(c < 0x20 || c > 0x7E ? "\\x%02x" : "%c", c);
    Report("\n");
  }

  kit.Flush();
  long unchanged = Drain(master);

  // Taking the terminal back after a child program redraws everything.
  terminal->Suspend({});
  terminal->Resume();
  Drain(master);
  kit.WriteAt("Y", 10, 40, 0x1F);
  kit.Flush();
  long after_resume = Drain(master);

  double one_cell_us = MicrosPerFlush(kit, master, 2000, false);
  double whole_us = MicrosPerFlush(kit, master, 200, true);
  FillAll(kit, 'A', 0x1F);
  kit.Flush();
  Drain(master);
  FillAll(kit, 'B', 0x4E);
  kit.Flush();
  long whole_change = Drain(master);

  terminal->Stop({});
  Drain(master);
  constexpr int kCells = 80 * 25;
  Report("terminal: TERM=xterm on a pseudo-terminal, 80 x 25, UTF-8\n");
  Report("start-up                          %7ld bytes\n", startup);
  Report("full redraw of a framed screen    %7ld bytes  %5d cells  %5.2f bytes per cell\n", full, kCells,
         static_cast<double>(full) / kCells);
  Report("redraw after a child program      %7ld bytes  %5d cells  %5.2f bytes per cell\n", after_resume, kCells,
         static_cast<double>(after_resume) / kCells);
  Report("every cell changed (two colours)  %7ld bytes  %5d cells  %5.2f bytes per cell\n", whole_change, kCells,
         static_cast<double>(whole_change) / kCells);
  Report("one-cell change                   %7ld bytes  %5d cell   %5.2f times the minimum\n", one_cell, 1,
         static_cast<double>(one_cell));
  Report("flush with nothing changed        %7ld bytes\n", unchanged);
  Report("time per flush, one cell changed  %9.1f us (mean of 2000)\n", one_cell_us);
  Report("time per flush, every cell        %9.1f us (mean of 200)\n", whole_us);
  return 0;
}
