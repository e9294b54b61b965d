// Stands in for a program that leaves its terminal non-blocking when it ends: sets
// O_NONBLOCK on standard input (the terminal, shared with whoever started it).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main() {
  const int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags < 0 || fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) return 1;
  std::puts("LEFT NON-BLOCKING");
  return 0;
}
