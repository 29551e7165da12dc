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

alignas(64) char buffer[kBufferSize + kSlack];
constinit Output out{0, kBufferSize - kSlack};

Target targets[2] = {{1, nullptr, nullptr}, {1, nullptr, nullptr}};
volatile std::sig_atomic_t activeTarget = 0;

namespace {

int writeError = 0;

// The fill level for a flush or a slow writer to work with. The console is
// for one thread, but a second thread that writes meanwhile (a fault of the
// program's) may leave any level an inline writer stores: past the buffer
// it is taken as full, so that nothing reads or writes outside the buffer.
// The bytes may then interleave, or be lost or repeated.
std::size_t Used() noexcept { return std::min(out.used, kBufferSize); }

// The current target failed: its output is dropped until the target changes.
bool targetFailed = false;

// Capture: while captureTo is set, a flush moves what was written since
// captureFrom there, and the output pending before stays as it is.
char* captureTo = nullptr;
std::size_t captureCapacity = 0;
std::size_t captureFrom = 0;
std::size_t captured = 0;

// What a flush does, worked out again (Reroute) whenever the target, its
// failure or a capture changes, so that a flush tests one word for the
// common case: while fd is 0 or more the buffer is written to it. Otherwise
// it goes to sink while that is set, and else it is captured, dropped after
// a failure, or written to a descriptor below 0 for write(2) to refuse.
// Only the flushes read it, never a signal handler, so it is plain memory.
constinit Target route{1, nullptr, nullptr};

void Reroute() noexcept {
  const Target& t = targets[activeTarget];
  const bool elsewhere = targetFailed || captureTo != nullptr;
  route.fd = elsewhere || t.sink != nullptr ? -1 : t.fd;
  route.sink = elsewhere ? nullptr : t.sink;
  route.context = t.context;
}

[[gnu::noinline]] void Failed(int error) noexcept {
  targetFailed = true;
  if (writeError == 0) writeError = error;
  Reroute();
}

void SetTarget(const Target& target) noexcept {
  FlushSlow();
  const std::sig_atomic_t next = 1 - activeTarget;
  targets[next] = target;
  std::atomic_signal_fence(std::memory_order_release);
  activeTarget = next;
  targetFailed = false;
  Reroute();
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

void TakeCaptured() noexcept {
  const std::size_t size = Used() - captureFrom;
  if (captured < captureCapacity) {
    std::memcpy(captureTo + captured, buffer + captureFrom, std::min(size, captureCapacity - captured));
  }
  captured += size;
  out.used = captureFrom;
}

// Goes on with a write(2) of [data, data + size) to fd that returned n:
// past partial writes, again after EINTR, and, while fd takes nothing (a
// descriptor left non-blocking by someone else), after waiting until it
// takes more. Returns 0 or the errno of the failure.
int FinishWrite(int fd, const char* data, std::size_t size, ssize_t n) noexcept {
  for (;;) {
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      if (size == 0) return 0;
    } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return errno;
    } else if (errno != EINTR) {
      return errno;
    }
    n = ::write(fd, data, size);
  }
}

// The rest of a flush whose first write(2) did not take the whole buffer.
[[gnu::noinline]] void FinishFlush(std::size_t size, ssize_t n) noexcept {
  if (const int error = FinishWrite(route.fd, buffer, size, n); error != 0) Failed(error);
}

// A flush while capturing, after a failure, or to a descriptor below 0.
[[gnu::noinline]] void FlushAside() noexcept {
  if (captureTo != nullptr) {
    TakeCaptured();
    return;
  }
  const std::size_t size = Used();
  out.used = 0;
  if (size == 0 || targetFailed) return;
  if (const int error = WriteAll(targets[activeTarget].fd, buffer, size); error != 0) Failed(error);
}

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size) noexcept {
  if (size == 0) return 0;
  return FinishWrite(fd, data, size, ::write(fd, data, size));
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
  Reroute();
  fn();
  TakeCaptured();
  captureTo = nullptr;
  Reroute();
  return captured;
}

// The common case, output to a descriptor that has not failed and no
// capture, is one test and one write(2) that takes the whole buffer; a sink
// comes next, called with what waits; the rest is out of line.
void FlushSlow() noexcept {
  const int fd = route.fd;
  if (fd >= 0) [[likely]] {
    const std::size_t size = Used();
    out.used = 0;
    if (size == 0) return;
    const ssize_t n = ::write(fd, buffer, size);
    if (static_cast<std::size_t>(n) != size) [[unlikely]] {
      FinishFlush(size, n);
    }
    return;
  }
  const Sink sink = route.sink;
  if (sink == nullptr) {
    FlushAside();
    return;
  }
  const std::size_t size = Used();
  out.used = 0;
  if (size == 0) return;
  if (const int error = sink(route.context, buffer, size); error != 0) [[unlikely]] {
    Failed(error);
  }
}

void WriteStringSlow(const char* text, std::size_t length) noexcept {
  std::size_t at = Used();
  while (length > 0) {
    const std::size_t n = std::min(kBufferSize - at, length);
    std::memcpy(buffer + at, text, n);
    at += n;
    text += n;
    length -= n;
    if (at == kBufferSize) {
      out.used = at;
      FlushSlow();
      at = Used();
    }
  }
  Settle(at);
}

void WritePadded(std::uint32_t magnitude, bool negative, std::uint32_t width) noexcept {
  const std::uint32_t used = CountDigits(magnitude) + (negative ? 1u : 0u);
  // At most the limit, so that the sign and the digits fit after the blanks.
  std::size_t at = std::min(Used(), kBufferedLimit);
  for (std::uint32_t blanks = width > used ? width - used : 0; blanks > 0;) {
    const std::size_t n = std::min<std::size_t>(blanks, kBufferedLimit - at);
    std::memset(buffer + at, ' ', n);
    at += n;
    blanks -= static_cast<std::uint32_t>(n);
    if (blanks > 0) {
      out.used = at;
      FlushSlow();
      at = std::min(Used(), kBufferedLimit);
    }
  }
  if (negative) buffer[at++] = '-';
  Settle(PutDigits(at, magnitude));
}

}  // namespace detail

HoldOutput::HoldOutput() noexcept : limit_(detail::out.limit) { detail::out.limit = detail::kBufferedLimit; }

HoldOutput::~HoldOutput() {
  [[maybe_unused]] detail::CallCheck check;
  detail::out.limit = limit_;
  if (limit_ != detail::kBufferedLimit) detail::FlushSlow();
}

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
  if (tty < 0) tty = detail::AboveStandard(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (tty < 0) return false;
  SetOutputFd(tty);
  detail::inputFd = tty;
  return true;
}

int OutputFd() noexcept {
  const detail::Target& t = detail::targets[detail::activeTarget];
  return t.sink != nullptr ? -1 : t.fd;
}

// ---- The one-thread check ----------------------------------------------------

namespace detail {

namespace {

// The thread inside a console call (the address of its own marker), and how
// deep it is in: a writer that calls another on the same thread is still
// one call. The console's own signal handlers enter no console call (they
// write past the buffer, signal.cpp); a program's handler that does is
// taken for its thread, whose depth is counted before the owner is claimed.
std::atomic<const void*> owner{nullptr};
static_assert(std::atomic<const void*>::is_always_lock_free, "the check may run in a program's signal handler");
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
