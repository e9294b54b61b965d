// Measures what the terminal back end sends to a terminal: bytes for a full redraw
// of a framed screen, after a child program, for every cell changed, for a one-cell
// change and for a flush with nothing changed, and the time one flush takes. The
// back end runs on a pseudo-terminal (TERM=xterm); the bytes are read from the
// master side. The cells are those of the kit's grid that changed, counted by
// comparing the grids; bytes per cell is computed from the two.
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
#include "platform/term/terminal_factory.h"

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

constexpr long kScreenCells = vek::kScreenRows * vek::kScreenColumns;

long ChangedCells(const vek::Grid& a, const vek::Grid& b) {
  long cells = 0;
  for (int row = 1; row <= vek::kScreenRows; ++row) {
    for (int column = 1; column <= vek::kScreenColumns; ++column) cells += a.At(row, column) != b.At(row, column);
  }
  return cells;
}

class NoClock : public vek::Clock {
 public:
  void Pause(int) override {}
};

void DrawFramedScreen(vek::Kit& kit, vek::Window*& window) {
  // A patterned desktop below the window.
  for (int row = 1; row <= 25; ++row) kit.FillAt(80, 0xB1, row, 1, 0x17);
  kit.OpenWindow(window, {.left = 5, .top = 3, .right = 75, .bottom = 22, .window_attr = 0x1F, .frame_attr = 0x1E,
                          .header_attr = 0x4F, .header = "Benchmark"});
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
  auto terminal = vek::StartTerminal(error);
  if (!terminal) {
    Report("cannot start the terminal: %s\n", error.c_str());
    return 1;
  }
  NoClock clock;
  vek::Kit kit(*terminal, clock);
  long startup = Drain(master);

  vek::Window* window = nullptr;
  vek::Grid before = kit.Screen();
  DrawFramedScreen(kit, window);
  kit.Flush();
  long full = Drain(master);
  long full_cells = ChangedCells(before, kit.Screen());

  before = kit.Screen();
  kit.WriteAt("X", 10, 40, 0x1F);
  long one_cell_cells = ChangedCells(before, kit.Screen());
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
  before = kit.Screen();
  FillAll(kit, 'B', 0x4E);
  long whole_cells = ChangedCells(before, kit.Screen());
  kit.Flush();
  long whole_change = Drain(master);

  terminal->Stop({});
  Drain(master);
  Report("terminal: TERM=xterm on a pseudo-terminal, 80 x 25, UTF-8\n");
  Report("measured: bytes read from the pseudo-terminal and cells of the grid that changed;\n");
  Report("computed: bytes per changed cell; target: at most the figure of the curses-drawn screen\n");
  Report("  %-34s %7s %6s %10s %8s\n", "flush", "bytes", "cells", "bytes/cell", "target");
  bool met = true;
  auto line = [&](const char* what, long bytes, long cells, double target) {
    double per_cell = cells > 0 ? static_cast<double>(bytes) / static_cast<double>(cells) : 0.0;
    bool ok = cells > 0 ? per_cell <= target : bytes <= target;
    met = met && ok;
    Report("  %-34s %7ld %6ld %10.2f %8.2f%s\n", what, bytes, cells, per_cell, target, ok ? "" : "  MISSED");
  };
  line("full redraw of a framed screen", full, full_cells, 2.14);
  line("redraw after a child program", after_resume, kScreenCells, 2.15);
  // Curses' figure for it, measured with ncurses 6.4, which sends no REP here either:
  // one byte a character at least, where the 0.92 of a writer that repeated was below one.
  line("every cell changed (two colours)", whole_change, whole_cells, 1.12);
  line("one-cell change", one_cell, one_cell_cells, 22.0);
  line("flush with nothing changed", unchanged, 0, 0.0);
  // Where the back end sends its set-up together with the first frame, nothing
  // comes before it and the full redraw above holds it.
  Report("  start-up (the terminal's set-up, before the first frame) %7ld bytes\n", startup);
  Report("  measured: time per flush, one cell changed %7.1f us (mean of 2000), every cell %7.1f us (mean of 200)\n",
         one_cell_us, whole_us);
  return met ? 0 : 1;
}
