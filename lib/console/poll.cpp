// Waiting for input with a time-out, and reading what has arrived.
#include "internal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>

namespace vtseq::console {

namespace {

// What is left of the time-out, in whole milliseconds rounded up, so that a
// wait never ends before its deadline; -1 stays "without limit".
int MillisecondsLeft(Clock::time_point deadline, bool forever) noexcept {
  if (forever) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

InputResult ReadAvailable(std::span<char> into, int timeoutMs, int wakeFd) noexcept {
  assert(!into.empty() && "ReadAvailable needs room for at least one byte");
  Flush();
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline = Now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  for (;;) {
    pollfd fds[2] = {{detail::inputFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = detail::PollFor(fds, wakeFd >= 0 ? 2 : 1, MillisecondsLeft(deadline, forever));
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return {InputStatus::kError, 0, errno};
    }
    if (ready == 0) return {InputStatus::kTimeout, 0, 0};
    // A hang-up or an error on the input is found by reading it: read then
    // says end of input or gives the error.
    if (fds[0].revents != 0) {
      const ssize_t n = ::read(detail::inputFd, into.data(), into.size());
      if (n > 0) return {InputStatus::kBytes, static_cast<std::size_t>(n), 0};
      if (n == 0) return {InputStatus::kEnd, 0, 0};
      // Interrupted, or a non-blocking descriptor that had nothing after all:
      // wait again for what is left of the time.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return {InputStatus::kError, 0, errno};
    }
    if (fds[1].revents != 0) return {InputStatus::kWake, 0, 0};
  }
}

}  // namespace vtseq::console
