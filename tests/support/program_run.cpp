/*
 * Forks and executes a program, collects its two output streams through pipes until both close or
 * the deadline passes, then reaps it and records how it ended. Directory, limits and ids are
 * applied in the child between fork and exec, so the calling process keeps its own.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace vek {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool PrepareChild(const RunSetup& setup) {
  if (!setup.directory.empty() && chdir(setup.directory.c_str()) != 0) return false;
  const auto limit = [](int resource, std::size_t bytes) {
    const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return bytes == 0 || setrlimit(resource, &value) == 0;
  };
  if (!limit(RLIMIT_AS, setup.address_space) || !limit(RLIMIT_FSIZE, setup.file_size)) return false;
  // Groups go before the user: once setuid has given up root, setgroups and setgid would be
  // refused.
  if (setup.group && (setgroups(0, nullptr) != 0 || setgid(*setup.group) != 0)) return false;
  if (setup.user && setuid(*setup.user) != 0) return false;
  return true;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunSetup& setup, std::chrono::seconds deadline) {
  ProgramRun run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (PrepareChild(setup)) execv(program.c_str(), argv.data());
    // Reached when preparation or execv fails, so the caller sees status 127. _exit skips the exit
    // handlers and stdio buffers inherited from the parent.
    _exit(127);
  }
  // While the parent held a write end, read would never report end of file and the loop would run
  // to the deadline.
  close(out[1]);
  close(err[1]);
  const auto end = std::chrono::steady_clock::now() + deadline;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    // A timeout returns 0 with no revents set, so the next round finds no time left and kills the
    // child.
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so the other stream can still be drained.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int raw = 0;
  // A child killed at the deadline is reaped here too: status stays -1 and signal becomes 9.
  if (child < 0 || waitpid(child, &raw, 0) != child) return run;
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.signal = WTERMSIG(raw);
  return run;
}

}  // namespace vek
