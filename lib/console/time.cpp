// Pauses, the clock and error reports.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "internal.hpp"

namespace vtseq::console {

namespace {

// The pacer's descriptor, -1 while the time is the machine's.
int paceFd = -1;
// The time while it is paced.
Clock::time_point pacedNow{};
// How far Now is ahead of the machine's clock once a paced stretch is over
// (the pacer may have let more time pass than the machine did).
Clock::duration ahead{};

void StopPacing() noexcept {
  ahead = std::max(ahead, pacedNow - Clock::now());
  paceFd = -1;
}

// One step of the pacer's: "<what> <ms>" and a line end to it, then one
// byte back, and the paced time ms further on. False when the time is not
// paced, or no longer (the pacer closed or failed).
bool PacedStep(const char* what, std::uint32_t ms) noexcept {
  if (paceFd < 0) return false;
  const std::uint32_t length = ms;
  char line[32];
  std::size_t n = 0;
  while (*what != '\0') line[n++] = *what++;
  line[n++] = ' ';
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + ms % 10);
    ms /= 10;
  } while (ms != 0 && count < sizeof digits);
  while (count > 0) line[n++] = digits[--count];
  line[n++] = '\n';
  for (std::size_t sent = 0; sent < n;) {
    const ssize_t put = ::send(paceFd, line + sent, n - sent, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      StopPacing();
      return false;
    }
    sent += static_cast<std::size_t>(put);
  }
  for (;;) {
    char go;
    const ssize_t got = ::read(paceFd, &go, 1);
    if (got == 1) {
      pacedNow += std::chrono::milliseconds(length);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    StopPacing();
    return false;
  }
}

}  // namespace

void Delay(std::uint32_t ms) noexcept {
  Flush();
  if (PacedStep("pause", ms)) return;
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

Clock::time_point Now() noexcept { return paceFd >= 0 ? pacedNow : Clock::now() + ahead; }

void PaceTime(int fd) noexcept {
  if (fd < 0) {
    if (paceFd >= 0) StopPacing();
    return;
  }
  if (paceFd < 0) pacedNow = Now();
  paceFd = fd;
}

int detail::PollFor(pollfd* fds, nfds_t count, int timeoutMs) noexcept {
  if (timeoutMs <= 0 || paceFd < 0) return ::poll(fds, count, timeoutMs);
  const int ready = ::poll(fds, count, 0);
  if (ready != 0) return ready;
  if (!PacedStep("wait", static_cast<std::uint32_t>(timeoutMs))) return ::poll(fds, count, timeoutMs);
  return ::poll(fds, count, 0);
}

void ReportError(const char* program, const char* what) noexcept {
  char line[512];
  std::size_t n = 0;
  for (const char* part : {program, ": ", what}) {
    for (; *part != '\0' && n < sizeof line - 1; ++part) line[n++] = *part;
  }
  line[n++] = '\n';
  detail::WriteAll(2, line, n);
}

}  // namespace vtseq::console
