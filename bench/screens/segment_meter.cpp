/*
 * Measures what the shell draws between two key reads. Presents and pauses add up in one report;
 * ReadKey sends it down a pipe, blocks until one byte comes back, reads the real key and only then
 * begins the next report. The last presented grid is kept across steps as the base for counting
 * changed cells.
 */
#include "bench/screens/segment_meter.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vek::bench {

namespace {

std::int64_t DifferingCells(const Grid& a, const Grid& b) {
  std::int64_t cells = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (a.At(row, column) != b.At(row, column)) ++cells;
    }
  }
  return cells;
}

bool WriteWhole(int fd, const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SegmentMeter::CountPresent(const Grid& grid) {
  ++report_.presents;
  // A terminal of unknown contents is sent every cell, as the back end does.
  report_.frame_cells += shown_valid_ ? DifferingCells(grid, shown_) : kScreenRows * kScreenColumns;
  shown_ = grid;
  shown_valid_ = true;
}

void SegmentMeter::CountPause(int milliseconds) {
  ++report_.pauses;
  report_.pause_ms += milliseconds;
}

void SegmentMeter::Begin() {
  // Saved across the reset below, so the step number runs on from report to report.
  const std::int32_t step = report_.step;
  report_ = StepReport{};
  report_.step = step;
  at_begin_ = shown_;
  at_begin_valid_ = shown_valid_;
  began_ = std::chrono::steady_clock::now();
}

bool SegmentMeter::EndStep() {
  // Taken first, so that comparing grids and copying the screen below are not timed.
  report_.elapsed_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began_)
                           .count();
  // A cell changed by one present and restored by the next adds 2 to frame_cells but 0 here.
  report_.net_cells = at_begin_valid_ ? DifferingCells(shown_, at_begin_) : kScreenRows * kScreenColumns;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      report_.screen[(row - 1) * kScreenColumns + (column - 1)] = static_cast<char>(shown_.At(row, column).ch);
    }
  }
  if (!WriteWhole(report_fd_, &report_, sizeof report_)) return false;
  char ack = 0;
  for (;;) {
    ssize_t n = read(ack_fd_, &ack, 1);
    if (n < 0 && errno == EINTR) continue;
    // A closed pipe reads as 0 bytes and ends the wait as a failure.
    if (n != 1) return false;
    break;
  }
  ++report_.step;
  return true;
}

void MeteredTerminal::Present(const Grid& grid, const CursorState& cursor) {
  meter_.CountPresent(grid);
  real_.Present(grid, cursor);
}

Key MeteredTerminal::ReadKey() {
  // Without the benchmark nobody types; the run ends here.
  if (!meter_.EndStep()) throw std::runtime_error("the benchmark stopped answering");
  Key key = real_.ReadKey();
  // Begun after the key arrives, so the wait for it is not measured.
  meter_.Begin();
  return key;
}

void MeteredTerminal::Resume() {
  real_.Resume();
  meter_.ForgetShown();
}

}  // namespace vek::bench
