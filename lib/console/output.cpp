// The output buffer, its flushes and the drain hook.
#include "internal.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vtseq::console {

namespace detail {

alignas(64) char buffer[kBufferSize];
constinit Output out{0, kBufferSize - kSlack};

namespace {

int writeError = 0;
DrainHook drainHook = nullptr;

// Flushes output and restores the terminal when the program exits, however
// it gets there (return from main or exit()). It lives beside the buffer so
// that every program that writes links it, from a static library too.
struct ExitGuard {
  ~ExitGuard() { AtExit(); }
} exitGuard;

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void FlushSlow() noexcept {
  const std::size_t size = out.used;
  out.used = 0;
  if (size == 0) return;
  if (drainHook != nullptr) {
    drainHook(buffer, size);
    return;
  }
  if (writeError != 0) return;
  writeError = WriteAll(1, buffer, size);
}

void WriteStringSlow(const char* text, std::size_t length) noexcept {
  while (length > 0) {
    const std::size_t n = std::min(kBufferSize - out.used, length);
    std::memcpy(buffer + out.used, text, n);
    out.used += n;
    text += n;
    length -= n;
    if (out.used == kBufferSize) FlushSlow();
  }
  Settle(out.used);
}

void WritePadded(std::uint32_t magnitude, bool negative, std::uint32_t width) noexcept {
  const std::uint32_t used = CountDigits(magnitude) + (negative ? 1u : 0u);
  for (std::uint32_t blanks = width > used ? width - used : 0; blanks > 0;) {
    const std::size_t n = std::min<std::size_t>(blanks, kBufferedLimit - out.used);
    std::memset(buffer + out.used, ' ', n);
    out.used += n;
    blanks -= static_cast<std::uint32_t>(n);
    if (blanks > 0) FlushSlow();
  }
  std::size_t at = out.used;
  if (negative) buffer[at++] = '-';
  Settle(PutDigits(at, magnitude));
}

}  // namespace detail

void Flush() noexcept { detail::FlushSlow(); }

void SetDrainHook(DrainHook hook) noexcept {
  detail::FlushSlow();
  detail::drainHook = hook;
}

int WriteError() noexcept { return detail::writeError; }

}  // namespace vtseq::console
