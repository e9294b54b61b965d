#include "platform/dos/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/dos/descriptor.h"
#include "platform/dos/host_paths.h"

namespace vek {

namespace {

// The signals whose default action ends the program without a core dump of use:
// each one removes the temporary first, then ends the program as it would have.
constexpr int kEndSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM,
                               SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Read by the signal handler, so plain storage, filled before it is armed. One
// replacement is under way at a time.
char g_temporary[PATH_MAX + 32];
volatile sig_atomic_t g_armed = 0;
struct sigaction g_before[NSIG];
bool g_caught[NSIG];

extern "C" void RemoveTemporaryAndEnd(int signal_number) {
  if (g_armed) ::unlink(g_temporary);
  g_armed = 0;
  // SA_RESETHAND put the default action back; the signal, raised again, is
  // delivered as soon as this handler returns.
  ::raise(signal_number);
}

// The end signals wait while held, so the temporary and the handler's record of it
// never disagree.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Called with the signals held. A signal the program ignores or handles itself is
// left as it is.
void Arm(const std::string& temporary) {
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_armed = 1;
  for (const int s : kEndSignals) {
    g_caught[s] = false;
    if (sigaction(s, nullptr, &g_before[s]) != 0) continue;
    if ((g_before[s].sa_flags & SA_SIGINFO) != 0 || g_before[s].sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigfillset(&action.sa_mask);
    g_caught[s] = sigaction(s, &action, nullptr) == 0;
  }
}

void Disarm() {
  g_armed = 0;
  for (const int s : kEndSignals) {
    if (g_caught[s]) sigaction(s, &g_before[s], nullptr);
    g_caught[s] = false;
  }
}

std::string Reason(int error) { return std::strerror(error); }

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary's name beside target: the file's own name shortened where the
// suffix would take it past the longest name a folder holds, so any file that can
// be named can be replaced.
std::string TemporaryPattern(const std::string& target) {
  constexpr std::string_view kSuffix = ".tmp-XXXXXX";
  const std::size_t slash = target.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t longest = NAME_MAX - kSuffix.size();
  std::string pattern = target.substr(0, name_start + std::min(target.size() - name_start, longest));
  return pattern.append(kSuffix);
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::unique_ptr<FileReplacement> FileReplacement::Begin(const std::string& path,
                                                        const ReplaceRules& rules,
                                                        ReplaceRefusal& refusal) {
  const auto refuse = [&](std::string reason) {
    refusal.reason = std::move(reason);
    return nullptr;
  };
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  mode_t mode = DefaultMode();
  // Whose file the mode comes from: its set-id bits are the ones of that owner and group.
  std::optional<std::pair<uid_t, gid_t>> mode_owner;
  if (exists) {
    // A device, a FIFO or a folder is never replaced by a plain file.
    if (!S_ISREG(named.st_mode)) return refuse("not a regular file");
    // Renaming over a file needs only the folder's permission; the file's own counts.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return refuse(errno == EACCES ? "no permission to write it" : Reason(errno));
    }
    if (named.st_nlink > 1 && !rules.other_names_allowed) {
      refusal.other_names = true;
      return refuse("it has " + std::to_string(named.st_nlink) +
                    " names (hard links), and the others would keep the old contents");
    }
    mode = named.st_mode;
    mode_owner.emplace(named.st_uid, named.st_gid);
  } else {
    if (errno != ENOENT) return refuse(Reason(errno));
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) return refuse("a link that leads nowhere");
    struct stat source {};
    if (!rules.mode_source.empty() && ::stat(rules.mode_source.c_str(), &source) == 0) {
      mode = source.st_mode;
      mode_owner.emplace(source.st_uid, source.st_gid);
    }
  }
  const std::string target = exists ? CanonicalPath(path).value_or(path) : path;
  std::string temporary = TemporaryPattern(target);
  if (temporary.size() >= sizeof g_temporary) return refuse(Reason(ENAMETOOLONG));

  std::unique_ptr<FileReplacement> replacement;
  {
    SignalsHeld held;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return refuse(Reason(errno));
    Arm(temporary);
    replacement.reset(new FileReplacement(fd, temporary, target));
  }
  // From here on the replacement removes its temporary when it is refused.
  const int fd = replacement->fd_;
  struct stat made {};
  if (::fstat(fd, &made) != 0) return refuse(Reason(errno));
  if (exists && (made.st_uid != named.st_uid || made.st_gid != named.st_gid) &&
      ::fchown(fd, named.st_uid, named.st_gid) != 0) {
    return refuse("its owner and group cannot be kept (" + Reason(errno) + ")");
  }
  // A set-id bit given to a file of another owner or group would give away the
  // rights of whoever runs this: kept only where both are the mode's own (as a
  // copy does). An existing file keeps them, its owner and group kept above.
  if (::fstat(fd, &made) != 0) return refuse(Reason(errno));
  if (!mode_owner || made.st_uid != mode_owner->first || made.st_gid != mode_owner->second) {
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  }
  // After the owner: a change of owner clears the set-id bits the mode restores.
  if (::fchmod(fd, mode & 07777) != 0) return refuse(Reason(errno));
  return replacement;
}

FileReplacement::~FileReplacement() {
  if (!done_) Abandon();
}

void FileReplacement::Abandon() {
  SignalsHeld held;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  Disarm();
  done_ = true;
}

bool FileReplacement::Write(std::string_view bytes, std::string& error) {
  if (WriteAll(fd_, bytes)) return true;
  error = Reason(errno);
  return false;
}

bool FileReplacement::Commit(std::string& error) {
  const bool synced = ::fsync(fd_) == 0;
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) {
    error = Reason(synced ? errno : sync_error);
    Abandon();
    return false;
  }
  {
    SignalsHeld held;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      error = Reason(errno);
      ::unlink(temporary_.c_str());
      Disarm();
      done_ = true;
      return false;
    }
    Disarm();
    done_ = true;
  }
  // The rename itself reaches the disk with the folder.
  const std::string folder = ParentFolder(target_);
  Descriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

}  // namespace vek
