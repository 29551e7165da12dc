// The registry of what a program switched on the terminal, the installing of
// the signal handlers that put it back (which are in signal.cpp), and the
// restore at program exit.
//
// The registry is a list of entries, linked through the objects that
// switched (so there is no limit and nothing to allocate), oldest first. The
// program changes it, and the dispositions the handlers read, with the
// handled signals blocked (Quiet), so that a handler never sees them half
// done.
#include "internal.hpp"

#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

namespace vtseq::console {

using detail::Restore;

}  // namespace vtseq::console

namespace vtseq::console::detail {

Restore* oldest = nullptr;
Restore* newest = nullptr;
struct sigaction previousActions[kSignalCount];
bool installed[kSignalCount];

}  // namespace vtseq::console::detail

namespace vtseq::console {

using detail::installed;
using detail::kHandledSignals;
using detail::kSignalCount;
using detail::newest;
using detail::oldest;
using detail::previousActions;

namespace {

bool handlersInstalled = false;

sigset_t HandledSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kHandledSignals) sigaddset(&set, sig);
  return set;
}

// The handled signals blocked for the life of the object: the registry is
// changed only inside one of these, so a handler never sees it half done.
class Quiet {
 public:
  Quiet() noexcept {
    const sigset_t handled = HandledSet();
    ::sigprocmask(SIG_BLOCK, &handled, &previous_);
  }
  ~Quiet() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  sigset_t previous_;
};

// A stack overflow's SIGSEGV finds no room on the stack that overflowed, so
// the handlers (installed with SA_ONSTACK) need a stack of their own: each
// thread that switches something gets one, unless it has one already (a
// program's own, a sanitizer's). It goes with the thread, when still in use.
class AltStack {
 public:
  static constexpr std::size_t kBytes = 64 * 1024;

  AltStack() = default;
  AltStack(const AltStack&) = delete;
  AltStack& operator=(const AltStack&) = delete;
  ~AltStack() {
    if (memory_ == nullptr) return;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || current.ss_sp != Stack() || (current.ss_flags & SS_ONSTACK) != 0) {
      return;  // replaced by the program meanwhile, or in use: left as it is
    }
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    ::munmap(memory_, size_);
  }

  void Ensure() noexcept {
    if (memory_ != nullptr) return;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    // A page without access below it, so that a handler that overflows this
    // stack faults rather than writing over what lies there.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = page + std::max<std::size_t>(kBytes, SIGSTKSZ);
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    memory_ = static_cast<char*>(memory);
    size_ = size;
    page_ = page;
    stack_t stack{};
    stack.ss_sp = Stack();
    stack.ss_size = size - page;
    if (::mprotect(memory_, page, PROT_NONE) != 0 || ::sigaltstack(&stack, nullptr) != 0) {
      ::munmap(memory_, size_);
      memory_ = nullptr;
    }
  }

 private:
  void* Stack() const noexcept { return memory_ + page_; }

  char* memory_ = nullptr;
  std::size_t size_ = 0;
  std::size_t page_ = 0;
};

thread_local AltStack altStack;

void Link(Restore& e) noexcept {
  altStack.Ensure();
  e.owner = static_cast<int>(::getpid());
  e.older = newest;
  e.newer = nullptr;
  (newest != nullptr ? newest->newer : oldest) = &e;
  newest = &e;
}

void Unlink(Restore& e) noexcept {
  (e.older != nullptr ? e.older->newer : oldest) = e.newer;
  (e.newer != nullptr ? e.newer->older : newest) = e.older;
  e.older = e.newer = nullptr;
  e.owner = 0;
}

bool AnyOwned(int self) noexcept {
  for (const Restore* e = oldest; e != nullptr; e = e->newer) {
    if (e->owner == self) return true;
  }
  return false;
}

// ---- Handlers in place while something is switched -----------------------

bool Ours(const struct sigaction& a) noexcept {
  return (a.sa_flags & SA_SIGINFO) != 0 && a.sa_sigaction == detail::OnEndingSignal;
}

// The handlers are in place while this process has something in the
// registry, and the program's own dispositions are back otherwise. One the
// program set while ours was in place is left as the program set it.
void UpdateHandlers() noexcept {
  const bool wanted = AnyOwned(static_cast<int>(::getpid()));
  if (wanted == handlersInstalled) return;
  handlersInstalled = wanted;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    const int sig = kHandledSignals[i];
    if (!wanted) {
      struct sigaction current {};
      if (installed[i] && ::sigaction(sig, nullptr, &current) == 0 && Ours(current)) {
        ::sigaction(sig, &previousActions[i], nullptr);
      }
      installed[i] = false;
      continue;
    }
    struct sigaction previous {};
    if (::sigaction(sig, nullptr, &previous) != 0 || Ours(previous)) continue;
    // A signal the program ignores stays ignored (a background job's SIGINT).
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = detail::OnEndingSignal;
    // Calls the signal interrupts are restarted or not as the program chose.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | (previous.sa_flags & SA_RESTART);
    action.sa_mask = HandledSet();
    previousActions[i] = previous;
    installed[i] = true;
    ::sigaction(sig, &action, nullptr);
  }
}

// ---- The interrupt undo ---------------------------------------------------

Restore undoEntry{.endingSignalsOnly = true};
char undoBytes[kUndoBytes];
char redoBytes[kUndoBytes];

// Runs fn and keeps what it writes in into; false (with a report) when it
// writes more than fits. A signal meanwhile comes after, with the new bytes.
bool Keep(void (*fn)(), char* into, std::size_t& length, const char* what) noexcept {
  char bytes[kUndoBytes];
  const Quiet quiet;
  const std::size_t n = detail::Capture(fn, bytes, sizeof bytes);
  if (n > sizeof bytes) {
    ReportError("vtseq", what);
    return false;
  }
  std::memcpy(into, bytes, n);
  length = n;
  return true;
}

}  // namespace

// ---- Raw-mode switch -------------------------------------------------------

RawModeSwitch::~RawModeSwitch() {
  if (HoldsSaved()) Buffered();
}

void RawModeSwitch::Unbuffered() noexcept {
  flushFlag_ = tcsflush();
  if (!HoldsSaved()) {
    Termios term = InitTermios();
    if (tcgetattr(detail::inputFd, term) != -1) {
      {
        const Quiet quiet;
        savedTerm_ = term;
        Link(entry_);
      }
      UpdateHandlers();
    }
  }
  UnBufferedMode(0, true);
  UnBufferedMode(1, true);
}

void RawModeSwitch::Buffered() noexcept {
  if (HoldsSaved() && entry_.owner != static_cast<int>(::getpid())) {
    // Switched by the parent of this process: its terminal is not ours to
    // change.
    {
      const Quiet quiet;
      Unlink(entry_);
    }
    UpdateHandlers();
    return;
  }
  BufferedMode(0, true);
  BufferedMode(1, true);
  if (!HoldsSaved()) return;
  Termios saved;
  {
    const Quiet quiet;
    saved = savedTerm_;
    // A later switch still holding saved the attributes this one had set;
    // from now on it puts back what this one would have.
    for (Restore* e = entry_.newer; e != nullptr; e = e->newer) {
      if (e->raw != nullptr) {
        RegistryAccess::Saved(*e->raw) = savedTerm_;
        break;
      }
    }
    Unlink(entry_);
  }
  tcsetattr(detail::inputFd, flushFlag_, saved);
  UpdateHandlers();
}

// ---- Mode switch -----------------------------------------------------------

namespace {

bool SameSetting(const Restore& a, const Restore& b) noexcept {
  if (a.family != 0 || b.family != 0) return a.family == b.family;
  return a.onLength == b.onLength && std::memcmp(a.on, b.on, a.onLength) == 0;
}

bool SameWay(const Restore& a, const Restore& b) noexcept {
  return a.onLength == b.onLength && std::memcmp(a.on, b.on, a.onLength) == 0;
}

// The newest mode entry of this process setting what e sets, from `from`
// (inclusive) towards the oldest; null for none.
Restore* NewestSetting(Restore* from, const Restore& e, int self) noexcept {
  for (Restore* r = from; r != nullptr; r = r->older) {
    if (r != &e && r->owner == self && r->mode != nullptr && SameSetting(*r, e)) return r;
  }
  return nullptr;
}

}  // namespace

void ModeSwitch::Switch(void (*on)(), void (*off)(), unsigned family) noexcept {
  if (IsOn()) return;
  std::size_t onLength = 0, offLength = 0;
  if (!Keep(on, on_, onLength, "a mode switch writes more than 32 bytes; not switched") ||
      !Keep(off, off_, offLength, "a mode switch writes more than 32 bytes; not switched")) {
    return;
  }
  const int self = static_cast<int>(::getpid());
  {
    const Quiet quiet;
    entry_.on = on_;
    entry_.onLength = onLength;
    entry_.off = off_;
    entry_.offLength = offLength;
    entry_.family = family;
    const Restore* holder = NewestSetting(newest, entry_, self);
    entry_.silent = holder != nullptr && SameWay(*holder, entry_);
    Link(entry_);
  }
  if (!entry_.silent) WriteString(std::span<const char>(on_, onLength));
  UpdateHandlers();
}

void ModeSwitch::Release() noexcept {
  if (entry_.owner == 0) return;
  const int self = static_cast<int>(::getpid());
  // Switched by the parent of this process: its terminal is not ours to
  // change, so a child writes nothing.
  const bool ours = entry_.owner == self;
  const Restore* back = nullptr;  // the way of the setting to go back to
  bool write = false;
  {
    const Quiet quiet;
    if (ours && !entry_.silent) {
      Restore* newer = nullptr;  // the oldest entry newer than this one on the same setting
      for (Restore* r = entry_.newer; r != nullptr; r = r->newer) {
        if (r->owner == self && r->mode != nullptr && SameSetting(*r, entry_)) {
          newer = r;
          break;
        }
      }
      if (newer != nullptr) {
        // A later switch holds the setting: it stays as it is, and one left
        // to this entry now holds it in its place.
        if (newer->silent && SameWay(*newer, entry_)) newer->silent = false;
      } else {
        back = NewestSetting(entry_.older, entry_, self);
        write = back == nullptr || !SameWay(*back, entry_);
      }
    }
  }
  if (write) {
    // Written and sent while the entry is still in the registry, so that a
    // signal meanwhile finds the mode to put back; one after it finds the
    // bytes out.
    WriteString(std::span<const char>(off_, entry_.offLength));
    if (back != nullptr) WriteString(std::span<const char>(back->on, back->onLength));
    Flush();
  }
  {
    const Quiet quiet;
    Unlink(entry_);
    entry_.silent = false;
  }
  UpdateHandlers();
}

void RestoreTerminal() noexcept {
  const int self = static_cast<int>(::getpid());
  for (Restore* e = newest; e != nullptr;) {
    Restore* const older = e->older;
    if (e->owner == self && !e->endingSignalsOnly) {
      if (e->raw != nullptr) e->raw->Buffered();
      if (e->mode != nullptr) e->mode->Release();
    }
    e = older;
  }
}

void detail::AtExit() noexcept {
  RestoreTerminal();
  Flush();
  out.limit = 0;
}

// ---- Terminate -------------------------------------------------------------

namespace {

std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void OnTerminate() {
  RestoreTerminal();
  Flush();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

}  // namespace

void RestoreOnTerminate() noexcept {
  const std::terminate_handler previous = std::set_terminate(OnTerminate);
  if (previous != OnTerminate) previousTerminate = previous;
}

// ---- The interrupt undo ---------------------------------------------------

void SetInterruptUndo(void (*undo)()) noexcept {
  if (undo == nullptr) {
    {
      const Quiet quiet;
      if (undoEntry.owner != 0) Unlink(undoEntry);
      undoEntry.offLength = undoEntry.onLength = 0;
    }
    UpdateHandlers();
    return;
  }
  if (!Keep(undo, undoBytes, undoEntry.offLength, "the interrupt undo writes more than 256 bytes; not set")) return;
  {
    const Quiet quiet;
    undoEntry.off = undoBytes;
    undoEntry.on = redoBytes;
    if (undoEntry.owner != static_cast<int>(::getpid())) {
      if (undoEntry.owner != 0) Unlink(undoEntry);
      Link(undoEntry);
    }
  }
  UpdateHandlers();
}

void SetInterruptRedo(void (*redo)()) noexcept {
  if (redo == nullptr) {
    const Quiet quiet;
    undoEntry.onLength = 0;
    return;
  }
  Keep(redo, redoBytes, undoEntry.onLength, "the interrupt redo writes more than 256 bytes; not set");
}

}  // namespace vtseq::console
