// The raw-mode switches' registry, the signal handlers that put the terminal
// back, and the guard that restores it at program exit.
#include "internal.hpp"

#include <termios.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace vtseq::console {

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
    ::tcsetattr(detail::inputFd, TCSANOW, &SwitchAccess::Saved(s));
    any = true;
  });
  if (!any) return;
  ::tcflush(detail::inputFd, TCIFLUSH);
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
  const bool restore = AnyHoldsSaved() && ::tcgetattr(detail::inputFd, &switched) == 0;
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
  if (restore) ::tcsetattr(detail::inputFd, TCSANOW, &switched);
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

}  // namespace

void RawModeSwitch::Unbuffered() noexcept {
  flushFlag_ = tcsflush();
  if (!haveTerm_) {
    Termios term = InitTermios();
    if (tcgetattr(detail::inputFd, term) != -1) {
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
    tcsetattr(detail::inputFd, flushFlag_, savedTerm_);
    UpdateHandlers();
  }
}

void RestoreTerminal() noexcept {
  ForEachHolderNewestFirst([](RawModeSwitch& s) { s.Buffered(); });
}

void detail::AtExit() noexcept {
  RestoreTerminal();
  Flush();
}

void SetInterruptUndo(void (*undo)()) noexcept {
  interruptUndo = undo;
  UpdateHandlers();
}

}  // namespace vtseq::console
