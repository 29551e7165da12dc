// Reading the console's input.
#include "internal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace vtseq::console {

int detail::inputFd = StdIn;

int InputFd() noexcept { return detail::inputFd; }

int detail::AboveStandard(int fd) noexcept {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

bool Read(char& ch) noexcept {
  Flush();
  for (;;) {
    char c;
    const ssize_t n = ::read(detail::inputFd, &c, 1);
    if (n == 1) {
      ch = c;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // Input left non-blocking by an earlier program: no input yet is not
    // the end of it, so wait for some.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{detail::inputFd, POLLIN, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
}

namespace {

std::int64_t NowMs() noexcept {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

}  // namespace

std::size_t DropInput(std::uint32_t quietMs, std::uint32_t limitMs) noexcept {
  Flush();
  const std::int64_t end = NowMs() + limitMs;
  std::size_t dropped = 0;
  for (;;) {
    const std::int64_t left = end - NowMs();
    if (left <= 0) return dropped;
    const bool lastStretch = left < quietMs;
    pollfd p{detail::inputFd, POLLIN, 0};
    const int ready = detail::PollFor(&p, 1, static_cast<int>(lastStretch ? left : quietMs));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(p.revents & POLLIN)) return dropped;  // quiet, over time, or no input at all
    char chunk[256];
    const ssize_t n = ::read(detail::inputFd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return dropped;  // end of input
    dropped += static_cast<std::size_t>(n);
  }
}

}  // namespace vtseq::console
