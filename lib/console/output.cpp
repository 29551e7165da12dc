// The output buffer, its flushes, where they go, and the one-thread check.
#include "internal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vtseq::console {

namespace detail {

alignas(64) char buffer[kBufferSize];
constinit Output out{0, kBufferSize - kSlack};

namespace {

int writeError = 0;

// Where output goes. A change fills the slot not in use and then switches
// the index, so that a signal handler that flushes (the interrupt undo) sees
// either the old target or the new one whole, never half of each.
struct Target {
  int fd;
  Sink sink;
  void* context;
};
Target targets[2] = {{1, nullptr, nullptr}, {1, nullptr, nullptr}};
volatile std::sig_atomic_t activeTarget = 0;
// The current target failed: its output is dropped until the target changes.
volatile std::sig_atomic_t targetFailed = 0;

int Send(const Target& t, const char* data, std::size_t size) noexcept {
  return t.sink != nullptr ? t.sink(t.context, data, size) : WriteAll(t.fd, data, size);
}

void SetTarget(const Target& target) noexcept {
  FlushSlow();
  const std::sig_atomic_t next = 1 - activeTarget;
  targets[next] = target;
  std::atomic_signal_fence(std::memory_order_release);
  activeTarget = next;
  targetFailed = 0;
}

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
  if (size == 0 || targetFailed) return;
  const int error = Send(targets[activeTarget], buffer, size);
  if (error != 0) {
    targetFailed = 1;
    if (writeError == 0) writeError = error;
  }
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

void Flush() noexcept {
  [[maybe_unused]] detail::CallCheck check;
  detail::FlushSlow();
}

int WriteError() noexcept { return detail::writeError; }

// ---- Where output goes -------------------------------------------------------

void SetOutputFd(int fd) noexcept {
  [[maybe_unused]] detail::CallCheck check;
  detail::SetTarget({fd, nullptr, nullptr});
}

void SetSink(Sink sink, void* context) noexcept {
  [[maybe_unused]] detail::CallCheck check;
  detail::SetTarget(sink != nullptr ? detail::Target{-1, sink, context} : detail::Target{1, nullptr, nullptr});
}

bool UseControllingTerminal() noexcept {
  static int tty = -1;
  if (tty < 0) tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return false;
  SetOutputFd(tty);
  detail::inputFd = tty;
  return true;
}

int OutputFd() noexcept {
  const detail::Target& t = detail::targets[detail::activeTarget];
  return t.sink != nullptr ? -1 : t.fd;
}

int SendNow(const char* data, std::size_t size) noexcept {
  if (size == 0) return 0;
  return detail::Send(detail::targets[detail::activeTarget], data, size);
}

// ---- The one-thread check ----------------------------------------------------

namespace detail {

namespace {

// The thread inside a console call (the address of its own marker), and how
// deep it is in. The depth is counted before the owner is claimed, so that a
// signal handler entering in between finds its thread's depth above zero and
// leaves the claim in place.
std::atomic<const void*> owner{nullptr};
static_assert(std::atomic<const void*>::is_always_lock_free, "the check runs in signal handlers too");
thread_local unsigned depth = 0;
thread_local const char self = 0;

}  // namespace

void EnterCall() noexcept {
  ++depth;
  const void* expected = nullptr;
  if (owner.compare_exchange_strong(expected, &self, std::memory_order_acquire) || expected == &self) return;
  static const char message[] =
      "vtseq: a second thread called the console while another thread was inside a console call; "
      "the console is for one thread at a time\n";
  WriteAll(2, message, sizeof message - 1);
  std::abort();
}

void LeaveCall() noexcept {
  if (--depth == 0) owner.store(nullptr, std::memory_order_release);
}

}  // namespace detail

}  // namespace vtseq::console
