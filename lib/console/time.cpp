// Pauses, the clock and error reports.
#include "internal.hpp"

#include <cerrno>
#include <ctime>

namespace vtseq::console {

void Delay(std::uint32_t ms) noexcept {
  Flush();
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

Clock::time_point Now() noexcept { return Clock::now(); }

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
