#include <vtseq/console.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <iterator>

namespace vtseq::console {

namespace detail {

alignas(64) char buffer[kBufferSize];
constinit Output out{0, kBufferSize - kSlack};

namespace {

constexpr std::size_t kBufferedLimit = kBufferSize - kSlack;

int writeError = 0;
DrainHook drainHook = nullptr;

// Writes all of [data, data + size) to fd, retrying partial writes and EINTR.
// Returns 0 or the errno of the failure.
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

}  // namespace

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

// ---- Input -----------------------------------------------------------------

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

// ---- Fixed-capacity strings ------------------------------------------------

namespace {

// Ends the text at length when there is room for a NUL.
void Terminate(std::span<char> s, std::size_t length) noexcept {
  if (length < s.size()) s[length] = '\0';
}

}  // namespace

std::size_t Length(std::span<const char> s) noexcept { return detail::TextLength(s); }

void Append(std::span<const char> source, std::span<char> destination) noexcept {
  const std::size_t have = detail::TextLength(destination);
  const std::size_t add = std::min(detail::TextLength(source), destination.size() - have);
  if (add != 0) std::memmove(destination.data() + have, source.data(), add);
  Terminate(destination, have + add);
}

void Concat(std::span<const char> first, std::span<const char> second, std::span<char> destination) noexcept {
  const std::size_t capacity = destination.size();
  const std::size_t firstLength = std::min(detail::TextLength(first), capacity);
  const std::size_t secondLength = std::min(detail::TextLength(second), capacity - firstLength);
  // The second text goes to its place first: when destination is first, that
  // leaves first's text untouched; when it is second, first's copy cannot
  // overwrite text still to be moved.
  if (secondLength != 0) std::memmove(destination.data() + firstLength, second.data(), secondLength);
  if (firstLength != 0) std::memmove(destination.data(), first.data(), firstLength);
  Terminate(destination, firstLength + secondLength);
}

void Delete(std::span<char> s, std::uint32_t start, std::uint32_t count) noexcept {
  const std::size_t length = detail::TextLength(s);
  if (start >= length || count == 0) return;
  const std::size_t removed = std::min<std::size_t>(count, length - start);
  std::memmove(s.data() + start, s.data() + start + removed, length - start - removed);
  s[length - removed] = '\0';
}

void StrToCard(std::span<const char> s, std::uint32_t& n) noexcept {
  const std::size_t length = detail::TextLength(s);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < length && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(s[i] - '0'), 0xFFFFFFFFu);
  }
  n = static_cast<std::uint32_t>(value);
}

// ---- Terminal attributes ---------------------------------------------------

Termios InitTermios() noexcept { return Termios{}; }

int tcgetattr(int fd, Termios& term) noexcept { return ::tcgetattr(fd, &term); }

int tcsetattr(int fd, int when, const Termios& term) noexcept { return ::tcsetattr(fd, when, &term); }

int tcsflush() noexcept { return TCSAFLUSH; }

void UnBufferedMode(int fd, bool /*input*/) noexcept {
  if (fd == 0) {
    Termios t;
    if (::tcgetattr(0, &t) != 0) return;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    t.c_lflag |= ISIG;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(0, TCSANOW, &t);
  } else if (fd == 1) {
    Flush();
    detail::out.limit = 0;
  }
}

void BufferedMode(int fd, bool /*input*/) noexcept {
  if (fd == 0) {
    Termios t;
    if (::tcgetattr(0, &t) != 0) return;
    t.c_lflag |= ICANON | ECHO;
    ::tcsetattr(0, TCSANOW, &t);
  } else if (fd == 1) {
    Flush();
    detail::out.limit = detail::kBufferedLimit;
  }
}

// ---- Raw-mode switch -------------------------------------------------------

// The signal handlers reach the switches' private state through this.
struct SwitchAccess {
  static Termios& Saved(RawModeSwitch& s) noexcept { return s.savedTerm_; }
  static volatile std::sig_atomic_t& Have(RawModeSwitch& s) noexcept { return s.haveTerm_; }
  static int FlushFlag(const RawModeSwitch& s) noexcept { return s.flushFlag_; }
  static unsigned long& Order(RawModeSwitch& s) noexcept { return s.saveOrder_; }
};

namespace {

// Signals that end a program by default, and Ctrl-Z's stop, last.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGTSTP};
constexpr std::size_t kSignalCount = std::size(kHandledSignals);

// Every switch that has ever saved attributes. Four dialect modules own one
// each; the rest is room for switches of a program's own.
constexpr std::size_t kMaxSwitches = 16;
RawModeSwitch* switches[kMaxSwitches];
volatile std::sig_atomic_t switchCount = 0;
unsigned long saves = 0;

void (*volatile interruptUndo)() = nullptr;

struct sigaction previousActions[kSignalCount];
struct sigaction ourActions[kSignalCount];
bool installed[kSignalCount];
bool handlersInstalled = false;

void Register(RawModeSwitch* s) noexcept {
  for (std::sig_atomic_t i = 0; i < switchCount; ++i) {
    if (switches[i] == s) return;
  }
  if (switchCount < static_cast<std::sig_atomic_t>(kMaxSwitches)) {
    switches[switchCount] = s;
    std::atomic_signal_fence(std::memory_order_release);
    switchCount = switchCount + 1;
  }
}

bool AnyHoldsSaved() noexcept {
  for (std::sig_atomic_t i = 0; i < switchCount; ++i) {
    if (switches[i]->HoldsSaved()) return true;
  }
  return false;
}

// Calls visit for every switch holding attributes, the one saved last first,
// so that the attributes saved first (the terminal as the program found it)
// are applied last. Async-signal-safe: no allocation, no lock.
template <typename Visit>
void ForEachHolderNewestFirst(Visit visit) noexcept {
  unsigned long below = ~0ul;
  for (;;) {
    RawModeSwitch* next = nullptr;
    for (std::sig_atomic_t i = 0; i < switchCount; ++i) {
      RawModeSwitch* s = switches[i];
      const unsigned long order = SwitchAccess::Order(*s);
      if (s->HoldsSaved() && order < below && (next == nullptr || order > SwitchAccess::Order(*next))) next = s;
    }
    if (next == nullptr) return;
    below = SwitchAccess::Order(*next);
    visit(*next);
  }
}

// Puts the saved attributes back at once (not after the output drains: a
// terminal whose output is held with Ctrl-S must not keep a handler
// waiting) and drops the input not read, such as the rest of a reply.
void ApplySavedFromSignal(bool release) noexcept {
  bool any = false;
  ForEachHolderNewestFirst([&](RawModeSwitch& s) {
    ::tcsetattr(StdIn, TCSANOW, &SwitchAccess::Saved(s));
    any = true;
  });
  if (!any) return;
  ::tcflush(StdIn, TCIFLUSH);
  if (release) {
    for (std::sig_atomic_t i = 0; i < switchCount; ++i) SwitchAccess::Have(*switches[i]) = 0;
  }
}

std::size_t SignalIndex(int sig) noexcept {
  std::size_t i = 0;
  while (i < kSignalCount && kHandledSignals[i] != sig) ++i;
  return i;
}

extern "C" void OnEndingSignal(int sig) {
  const int savedErrno = errno;
  const std::size_t i = SignalIndex(sig);
  // Only when the signal is going to end the program: the output dropped
  // here, and a Sequence it may have cut short, are never taken up again.
  // Not on SIGPIPE, whose reader is gone, nor on SIGABRT, which may come
  // from inside the output path itself.
  void (*const undo)() = interruptUndo;
  const bool ends =
      i < kSignalCount && previousActions[i].sa_handler == SIG_DFL && !(previousActions[i].sa_flags & SA_SIGINFO);
  if (undo != nullptr && ends && sig != SIGPIPE && sig != SIGABRT) {
    detail::out.used = 0;  // never sent: dropped rather than sent half-done
    undo();
    detail::FlushSlow();
  }
  ApplySavedFromSignal(true);
  if (i < kSignalCount && installed[i]) {
    ::sigaction(sig, &previousActions[i], nullptr);
    installed[i] = false;
  }
  // Blocked while this handler runs; delivered with the previous disposition
  // (for most programs the default: the process ends by this signal) as soon
  // as the handler returns.
  ::raise(sig);
  errno = savedErrno;
}

extern "C" void OnStop(int sig) {
  const int savedErrno = errno;
  Termios switched{};
  const bool restore = AnyHoldsSaved() && ::tcgetattr(StdIn, &switched) == 0;
  if (restore) ApplySavedFromSignal(false);
  const std::size_t i = SignalIndex(sig);
  ::sigaction(sig, &previousActions[i], nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(sig);  // the program stops here, and goes on when continued
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(sig, &ourActions[i], nullptr);
  if (restore) ::tcsetattr(StdIn, TCSANOW, &switched);
  errno = savedErrno;
}

// The handlers are in place while a switch holds attributes or an interrupt
// undo is set, and the program's own dispositions are back otherwise.
void UpdateHandlers() noexcept {
  const bool wanted = interruptUndo != nullptr || AnyHoldsSaved();
  if (wanted == handlersInstalled) return;
  handlersInstalled = wanted;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (!wanted) {
      if (installed[i]) ::sigaction(kHandledSignals[i], &previousActions[i], nullptr);
      installed[i] = false;
      continue;
    }
    struct sigaction previous {};
    if (::sigaction(kHandledSignals[i], nullptr, &previous) != 0) continue;
    // A signal the program ignores stays ignored (a background job's SIGINT).
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) continue;
    struct sigaction& action = ourActions[i];
    action = {};
    action.sa_handler = kHandledSignals[i] == SIGTSTP ? OnStop : OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int other : kHandledSignals) sigaddset(&action.sa_mask, other);
    previousActions[i] = previous;
    installed[i] = true;
    ::sigaction(kHandledSignals[i], &action, nullptr);
  }
}

// Flushes output and restores the terminal when the program exits, however
// it gets there (return from main or exit()).
struct ExitGuard {
  ~ExitGuard() {
    RestoreTerminal();
    Flush();
  }
} exitGuard;

}  // namespace

void RawModeSwitch::Unbuffered() noexcept {
  flushFlag_ = tcsflush();
  if (!haveTerm_) {
    Termios term = InitTermios();
    if (tcgetattr(StdIn, term) != -1) {
      savedTerm_ = term;
      saveOrder_ = ++saves;
      Register(this);
      std::atomic_signal_fence(std::memory_order_release);
      haveTerm_ = 1;
      UpdateHandlers();
    }
  }
  UnBufferedMode(0, true);
  UnBufferedMode(1, true);
}

void RawModeSwitch::Buffered() noexcept {
  BufferedMode(0, true);
  BufferedMode(1, true);
  if (haveTerm_) {
    haveTerm_ = 0;
    tcsetattr(StdIn, flushFlag_, savedTerm_);
    UpdateHandlers();
  }
}

void RestoreTerminal() noexcept {
  ForEachHolderNewestFirst([](RawModeSwitch& s) { s.Buffered(); });
}

void SetInterruptUndo(void (*undo)()) noexcept {
  interruptUndo = undo;
  UpdateHandlers();
}

// ---- Time and errors -------------------------------------------------------

void Delay(std::uint32_t ms) noexcept {
  Flush();
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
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
