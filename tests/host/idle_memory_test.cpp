#include "platform/host/idle_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vek {
namespace {

long RssAnonKib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "RssAnon: %ld", &kib) == 1) break;
  }
  std::fclose(status);
  return kib;
}

// Small blocks come from the heap, and freeing them leaves their pages with the
// process until they are given back.
TEST(IdleMemory, FreedHeapPagesGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#endif
  if (RssAnonKib() < 0) GTEST_SKIP() << "no /proc/self/status";
  constexpr int kBlocks = 1024;
  constexpr std::size_t kBlockSize = 4000;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    blocks.push_back(std::make_unique<char[]>(kBlockSize));
    std::memset(blocks.back().get(), 1, kBlockSize);
  }
  auto after_them = std::make_unique<char[]>(64);  // keeps them off the top of the heap
  blocks.clear();
  const long before = RssAnonKib();
  ReturnFreeMemory();
  const long after = RssAnonKib();
  EXPECT_LT(after, before - 2048) << "before " << before << " KiB, after " << after << " KiB";
}

}  // namespace
}  // namespace vek
