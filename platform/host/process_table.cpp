#include "platform/host/process_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vek::process_table {
namespace {

// The d_name of a directory entry in /proc as a pid; 0 for what is no process.
pid_t PidOfName(const char* name) noexcept {
  pid_t pid = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (*c - '0');
  }
  return pid;
}

// "/proc/PID/stat" into path, which holds 32 bytes.
void StatPath(pid_t pid, char* path) noexcept {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + pid % 10);
    pid /= 10;
  } while (pid > 0 && count < 15);
  const char prefix[] = "/proc/";
  int at = 0;
  for (const char* c = prefix; *c != '\0'; ++c) path[at++] = *c;
  while (count > 0) path[at++] = digits[--count];
  for (const char* c = "/stat"; *c != '\0'; ++c) path[at++] = *c;
  path[at] = '\0';
}

// A signed decimal field at text, which then points past it and one blank.
bool TakeNumber(const char*& text, const char* end, long& value) noexcept {
  bool negative = false;
  if (text < end && *text == '-') {
    negative = true;
    ++text;
  }
  if (text >= end || *text < '0' || *text > '9') return false;
  value = 0;
  while (text < end && *text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
  if (negative) value = -value;
  if (text < end && *text == ' ') ++text;
  return true;
}

// The fields after the command name, which may hold blanks and parentheses of its
// own: state, parent, group, session.
bool ReadStat(pid_t pid, Process& process) noexcept {
  char path[32];
  StatPath(pid, path);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  ssize_t length;
  do {
    length = read(fd, text, sizeof text);
  } while (length < 0 && errno == EINTR);
  close(fd);
  if (length <= 0) return false;
  const char* end = text + length;
  const char* after_name = nullptr;
  for (const char* c = text; c < end; ++c) {
    if (*c == ')') after_name = c;
  }
  if (after_name == nullptr || end - after_name < 4) return false;
  const char* field = after_name + 2;
  process.pid = pid;
  process.state = *field;
  field += 2;
  long parent = 0, group = 0, session = 0;
  if (!TakeNumber(field, end, parent) || !TakeNumber(field, end, group) || !TakeNumber(field, end, session)) {
    return false;
  }
  process.parent = static_cast<pid_t>(parent);
  process.group = static_cast<pid_t>(group);
  process.session = static_cast<pid_t>(session);
  return true;
}

}  // namespace

int ReadSessionAndChildren(pid_t session, pid_t parent, Process* processes, int capacity) noexcept {
  const int directory = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 0;
  int count = 0;
  alignas(dirent64) char entries[4096];
  for (;;) {
    const ssize_t length = getdents64(directory, entries, sizeof entries);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const pid_t pid = PidOfName(entry->d_name);
      if (pid == 0 || count >= capacity) continue;
      Process& process = processes[count];
      if (ReadStat(pid, process) && (process.session == session || process.parent == parent)) ++count;
    }
  }
  close(directory);
  return count;
}

bool DescendsFrom(const Process* processes, int count, int index, pid_t ancestor) noexcept {
  pid_t parent = processes[index].parent;
  // A line longer than the list is a loop (pids reused while the list was read).
  for (int steps = 0; steps <= count; ++steps) {
    if (parent == ancestor) return true;
    int found = -1;
    for (int i = 0; i < count; ++i) {
      if (processes[i].pid == parent) {
        found = i;
        break;
      }
    }
    if (found < 0) return false;
    parent = processes[found].parent;
  }
  return false;
}

}  // namespace vek::process_table
