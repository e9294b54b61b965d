#pragma once
// A time limit on a wait that ought to end by itself (for a child, a signal or a
// key): when the wait has not ended in time, the test fails saying what it waited
// for, and `end_the_wait` is run to end it (ending the child, typing a byte), so
// that a fault is a prompt failure with a message rather than a hang until CTest
// kills the program.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/processes.h"

namespace vek::test_support {

class Deadline {
 public:
  Deadline(std::chrono::milliseconds limit, std::string waiting_for, std::function<void()> end_the_wait)
      : watcher_([this, limit, waiting_for = std::move(waiting_for), end_the_wait = std::move(end_the_wait)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (changed_.wait_for(lock, limit, [this] { return over_; })) return;
          ADD_FAILURE() << "still waiting for " << waiting_for << " after " << limit.count() << " ms";
          end_the_wait();
        }) {}
  ~Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    changed_.notify_all();
    watcher_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool over_ = false;
  std::thread watcher_;  // last: it starts once the rest is there
};

// Ends (SIGKILL) every child of this process and the process groups they lead, so
// that a wait for any of them returns.
inline void EndChildren() {
  const pid_t self = getpid();
  for (const pid_t pid : ProcessIds()) {
    const auto stat = StatOf(pid);
    if (!stat || stat->parent != self) continue;
    if (stat->group == pid) kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
}

}  // namespace vek::test_support
