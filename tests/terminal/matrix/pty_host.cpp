// Runs a program on a pseudo-terminal of a given size and joins it to pipes: what
// comes on standard input goes to the terminal, what the program writes comes out
// on standard output. The end of standard input hangs the terminal up. When the
// program has ended, a status file says how, and whether it left the terminal's
// modes as it found them.
//
//   pty_host COLUMNS ROWS STATUS_FILE PROGRAM [ARGUMENT...]

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// After the hang-up a program has this long to end before it is killed.
constexpr auto kEndWait = std::chrono::seconds(5);

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, static_cast<std::size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

int WaitWithLimit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: pty_host COLUMNS ROWS STATUS_FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::atoi(argv[1]));
  size.ws_row = static_cast<unsigned short>(std::atoi(argv[2]));
  const char* status_file = argv[3];
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  termios before{};
  tcgetattr(slave, &before);
  signal(SIGPIPE, SIG_IGN);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    close(master);
    if (login_tty(slave) != 0) _exit(126);
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  close(slave);

  char buffer[65536];
  bool input_open = true;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {0, static_cast<short>(input_open ? POLLIN : 0), 0}};
    if (poll(fds, input_open ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EIO: the program and all it started have closed the terminal
      if (!WriteAll(1, buffer, n)) break;
    }
    if (input_open && fds[1].revents != 0) {
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the other side is gone: hang up
      if (!WriteAll(master, buffer, n)) break;
    }
  }
  termios after{};
  const bool modes_known = tcgetattr(master, &after) == 0;
  close(master);
  const int status = WaitWithLimit(child);
  if (FILE* out = std::fopen(status_file, "w")) {
    std::fprintf(out, "exit %d\nmodes %s\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 modes_known && SameModes(before, after) ? "restored" : "changed");
    std::fclose(out);
  }
  return 0;
}
