// The output buffer, its flushes, where they go, and the one-thread check.
#include "internal.hpp"

#include <fcntl.h>
#include <poll.h>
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

// Restores the terminal and flushes output when the program exits, however
// it gets there (return from main or exit()). It lives beside the buffer so
// that every program that writes links it, from a static library too. Made
// before every object of the usual priority, it is destroyed after all of
// them and after every atexit handler registered later, so that what their
// destructors write still goes out.
struct ExitGuard {
  ~ExitGuard() { AtExit(); }
};
[[gnu::init_priority(101)]] ExitGuard exitGuard;

// Capture: while captureTo is set, a flush moves what was written since
// captureFrom there, and the output pending before stays as it is.
char* captureTo = nullptr;
std::size_t captureCapacity = 0;
std::size_t captureFrom = 0;
std::size_t captured = 0;

void TakeCaptured() noexcept {
  const std::size_t size = out.used - captureFrom;
  if (captured < captureCapacity) {
    std::memcpy(captureTo + captured, buffer + captureFrom, std::min(size, captureCapacity - captured));
  }
  captured += size;
  out.used = captureFrom;
}

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A descriptor left non-blocking by someone else: wait until it takes
      // more.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return errno;
        continue;
      }
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void WriteNow(const char* data, std::size_t size) noexcept {
  const Target& t = targets[activeTarget];
  if (t.sink != nullptr) {
    t.sink(t.context, data, size);
    return;
  }
  // Non-blocking for the moment, so that a terminal whose output is held
  // takes what it can and the caller goes on.
  const int flags = ::fcntl(t.fd, F_GETFL);
  const bool block = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (block) ::fcntl(t.fd, F_SETFL, flags | O_NONBLOCK);
  while (size > 0) {
    const ssize_t n = ::write(t.fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (block) ::fcntl(t.fd, F_SETFL, flags);
}

std::size_t Capture(void (*fn)(), char* into, std::size_t capacity) noexcept {
  // Room for what fn writes after the pending output, so that a flush while
  // capturing always frees some.
  constexpr std::size_t kRoom = 4096;
  if (out.used > kBufferedLimit - kRoom) FlushSlow();
  captureTo = into;
  captureCapacity = capacity;
  captureFrom = out.used;
  captured = 0;
  fn();
  TakeCaptured();
  captureTo = nullptr;
  return captured;
}

void FlushSlow() noexcept {
  if (captureTo != nullptr) [[unlikely]] {
    TakeCaptured();
    return;
  }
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
