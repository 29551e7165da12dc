// Everything the console runs inside a signal handler, and nothing else.
//
// A handler may interrupt the program anywhere, even inside a console call,
// so the code here takes no lock, allocates nothing, and calls only these
// functions, all async-signal-safe (the test signal_context_calls reads the
// undefined symbols of this file's object and fails on any other):
//
//   write         the bytes kept in the registry's entries
//   fcntl         to make the output non-blocking for the moment, and back
//   tcflow        to restart output held by Ctrl-S before writing
//   tcgetpgrp, getpgrp   to do that only in the terminal's foreground job
//   tcgetattr     the attributes in force at Ctrl-Z, to set them again after
//   tcsetattr     the attributes a raw-mode switch saved
//   tcflush       to drop input not read (the rest of a reply)
//   sigaction     to hand a signal to its previous disposition, and back
//   sigprocmask   to let Ctrl-Z's stop through, and block it again; to add
//                 a program's handler's own mask while it runs
//   sigpending    to see whether the program's own handler raised a signal
//                 that ends it once the handler returns
//   sigemptyset, sigaddset, sigismember
//   raise, getpid
//   poll          SendNow's wait while a non-blocking descriptor is full
//   memcpy, memset, memcmp (which the compiler may emit for plain copies)
//
// and the handlers that were in place before (the program's own), and the
// output sink the program chose, which the header of output says must then
// be async-signal-safe. A program's own handler may call PutBackFromSignal
// and SendNow, which are here too. The data read here: the registry (oldest, newest),
// the output targets, the input descriptor, the dispositions saved when the
// handlers were installed, and the wake pipe and counters of the size and
// continue watchers. The program changes the registry and the saved
// dispositions only with the handled signals blocked (restore.cpp), so a
// handler never sees them half done; the target is switched by an index that
// a handler reads once.
#include "internal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace vtseq::console::detail {

namespace {

// Writes data where the console's output goes, past the buffer, taking only
// what the descriptor takes at once: it is made non-blocking for the moment,
// so that a terminal whose output is held takes what it can and the handler
// goes on.
void WriteFromSignal(const char* data, std::size_t size) noexcept {
  if (size == 0) return;
  const Target t = targets[activeTarget];
  if (t.sink != nullptr) {
    t.sink(t.context, data, size);
    return;
  }
  if (t.fd < 0) return;
  const int flags = ::fcntl(t.fd, F_GETFL);
  const bool block = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (block) ::fcntl(t.fd, F_SETFL, flags | O_NONBLOCK);
  while (size > 0) {
    const ssize_t n = ::write(t.fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;  // full (EAGAIN) or failed: what is left is lost
    }
  }
  if (block) ::fcntl(t.fd, F_SETFL, flags);
}

// Output held by the user (Ctrl-S on a terminal with flow control) takes no
// byte; the program is on its way out, or to the shell, so the output is
// started again first. Linux starts with TCOON only output that TCOOFF
// stopped, so it is stopped that way first (a moment, if it was not held).
// Only the terminal's foreground job does this: a job in the background
// leaves the flow of the one in front alone. Nothing happens when the
// output is no terminal.
void RestartOutput() noexcept {
  const Target t = targets[activeTarget];
  if (t.sink != nullptr || t.fd < 0 || ::tcgetpgrp(t.fd) != ::getpgrp()) return;
  if (::tcflow(t.fd, TCOOFF) == 0) ::tcflow(t.fd, TCOON);
}

// Puts back everything this process switched, the last switched first:
// each entry's bytes (unless bytes is false), and the saved attributes of
// each raw-mode switch at once (not after the output drains: a terminal
// whose output is held must not keep a handler waiting). So the attributes
// saved first, the terminal as the program found it, are applied last. True
// when attributes were applied.
bool PutBack(int self, bool bytes = true) noexcept {
  if (bytes) RestartOutput();
  bool attributes = false;
  for (Restore* e = newest; e != nullptr; e = e->older) {
    if (e->owner != self) continue;
    if (bytes && e->offLength != 0 && !e->silent) WriteFromSignal(e->off, e->offLength);
    if (e->raw != nullptr) {
      ::tcsetattr(inputFd, TCSANOW, &RegistryAccess::Saved(*e->raw));
      attributes = true;
    }
  }
  return attributes;
}

// Set once a handler has begun to put the terminal back on the way out. A
// fault on the way (a sink that throws, and so aborts) enters the handler
// again: it then applies the saved attributes, which take no code of the
// program's, and writes nothing, instead of faulting again and again.
volatile std::sig_atomic_t puttingBack = 0;

}  // namespace

// The terminal back before the program ends, and the input not read (such
// as the rest of a reply) dropped.
void PutBackForTheEnd() noexcept {
  const int self = static_cast<int>(::getpid());
  if (puttingBack != 0) {
    PutBack(self, false);
    return;
  }
  puttingBack = 1;
  if (PutBack(self)) ::tcflush(inputFd, TCIFLUSH);
}

namespace {

// After a stop: everything switched on again, the first switched first.
void SwitchAgain(int self) noexcept {
  for (Restore* e = oldest; e != nullptr; e = e->newer) {
    if (e->owner == self && e->onLength != 0 && !e->silent) WriteFromSignal(e->on, e->onLength);
  }
}

std::size_t SignalIndex(int sig) noexcept {
  std::size_t i = 0;
  while (i < kSignalCount && kHandledSignals[i] != sig) ++i;
  return i;
}

bool IsHandler(const struct sigaction& a) noexcept {
  if ((a.sa_flags & SA_SIGINFO) != 0) return a.sa_sigaction != nullptr;
  return a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

// Ctrl-Z: the terminal as found while stopped, switched again on continue.
void Stop(int sig, std::size_t i) noexcept {
  const int self = static_cast<int>(::getpid());
  Termios switched{};
  const bool haveSwitched = ::tcgetattr(inputFd, &switched) == 0;
  const bool attributes = PutBack(self);
  struct sigaction ours {};
  ::sigaction(sig, &previousActions[i], &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(sig);  // the program stops here, and goes on when continued
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(sig, &ours, nullptr);
  if (attributes && haveSwitched) ::tcsetattr(inputFd, TCSANOW, &switched);
  SwitchAgain(self);
}

// A handler that was in place before ours: the program's own.
void Chain(const struct sigaction& previous, int sig, siginfo_t* info, void* context) noexcept {
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(sig, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
  }
}

// Counts a size change or a continue, and makes the wake pipe readable.
void Count(std::atomic<std::uint32_t>& counter) noexcept {
  const int savedErrno = errno;
  counter.fetch_add(1, std::memory_order_release);
  const char byte = 'w';
  // A full pipe already says that something waits.
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

namespace {

bool IsDefault(const struct sigaction& a) noexcept { return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_DFL; }

// Whether the program ends as soon as this handler returns: a signal that
// ends it by default is pending, has the default action now and is not
// blocked once the handler returns. So it is after a handler of the
// program's that cleans up, puts the default action back and raises the
// signal again.
bool EndsOnReturn(const void* context) noexcept {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  const sigset_t* after = context != nullptr ? &static_cast<const ucontext_t*>(context)->uc_sigmask : nullptr;
  for (const int sig : kHandledSignals) {
    if (sig == SIGTSTP || sigismember(&pending, sig) != 1) continue;
    if (after != nullptr && sigismember(after, sig) == 1) continue;
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) == 0 && IsDefault(now)) return true;
  }
  return false;
}

// The program's own handler, as it asked for it: with its mask added while
// it runs, and once only when it is a one-shot handler (SA_RESETHAND), after
// which the signal has its default action (and so puts the terminal back
// and ends the program the next time).
void RunProgramsHandler(std::size_t i, int sig, siginfo_t* info, void* context) noexcept {
  const struct sigaction program = previousActions[i];
  if ((program.sa_flags & SA_RESETHAND) != 0) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    previousActions[i] = byDefault;
  }
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &program.sa_mask, &before);
  Chain(program, sig, info, context);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void OnEndingSignal(int sig, siginfo_t* info, void* context) noexcept {
  const int savedErrno = errno;
  const std::size_t i = SignalIndex(sig);
  if (i == kSignalCount) return;
  if (IsHandler(previousActions[i])) {
    // The program handles this signal itself and may well go on: the
    // terminal stays as it is, and the program's handler runs. When that
    // handler has made sure the program ends (the default action back and
    // the signal raised again), the terminal is put back before it does.
    RunProgramsHandler(i, sig, info, context);
    if (EndsOnReturn(context)) PutBackForTheEnd();
  } else if (sig == SIGTSTP) {
    Stop(sig, i);
  } else {
    // The default action ends the process: put the terminal back and let
    // the signal take its course. It is blocked while this handler runs and
    // delivered with the default action as soon as it returns (a fault that
    // would come again on return comes with the default action too).
    PutBackForTheEnd();
    ::sigaction(sig, &previousActions[i], nullptr);
    installed[i] = false;
    ::raise(sig);
  }
  errno = savedErrno;
}

void OnSizeChange(int sig, siginfo_t* info, void* context) noexcept {
  Count(sizeChanges);
  Chain(previousWinch, sig, info, context);
}

void OnContinue(int sig, siginfo_t* info, void* context) noexcept {
  Count(resumes);
  Chain(previousCont, sig, info, context);
}

}  // namespace vtseq::console::detail

namespace vtseq::console {

// Public, for a program's own handlers.
void PutBackFromSignal() noexcept {
  const int savedErrno = errno;
  detail::PutBackForTheEnd();
  errno = savedErrno;
}

// All of data, waiting (poll) while a non-blocking descriptor is full.
int SendNow(const char* data, std::size_t size) noexcept {
  if (size == 0) return 0;
  const detail::Target t = detail::targets[detail::activeTarget];
  if (t.sink != nullptr) return t.sink(t.context, data, size);
  while (size > 0) {
    const ssize_t n = ::write(t.fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{t.fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return errno;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace vtseq::console
