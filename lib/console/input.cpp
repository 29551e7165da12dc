// Reading standard input.
#include "internal.hpp"

#include <unistd.h>

#include <cerrno>

namespace vtseq::console {

bool Read(char& ch) noexcept {
  Flush();
  for (;;) {
    char c;
    const ssize_t n = ::read(StdIn, &c, 1);
    if (n == 1) {
      ch = c;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace vtseq::console
