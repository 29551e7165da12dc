// What the console's sources share and its public headers do not show.
#pragma once

#include <vtseq/console.hpp>

#include <poll.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace vtseq::console::detail {

// The fill level past which buffered output is flushed.
inline constexpr std::size_t kBufferedLimit = kBufferSize - kSlack;

// Writes all of [data, data + size) to fd, retrying partial writes and EINTR,
// and waiting (poll) while a non-blocking fd is full. Returns 0 or the errno
// of the failure.
int WriteAll(int fd, const char* data, std::size_t size) noexcept;

// Runs fn with its output going into [into, into + capacity) instead of out;
// the output pending before stays pending. Returns how many bytes fn wrote;
// more than capacity means that what did not fit was dropped.
std::size_t Capture(void (*fn)(), char* into, std::size_t capacity) noexcept;

// Restores the terminal and flushes the output: what the program's exit
// does. Output written after it goes out at once.
void AtExit() noexcept;

// fd itself when it is above 2, else a close-on-exec copy of it at 3 or
// above (fd closed), so that a descriptor the library opens never takes the
// place of a closed standard input, output or error. -1 (fd closed) when no
// copy can be made.
int AboveStandard(int fd) noexcept;

// The descriptor the console reads and whose terminal modes it switches:
// standard input, or the controlling terminal (UseControllingTerminal).
extern int inputFd;

// poll(2) for up to timeoutMs (-1: without limit). While the time is paced
// (PaceTime), a timed wait that finds nothing ready at once is a step of the
// pacer's, after which what is ready then is the answer.
int PollFor(pollfd* fds, nfds_t count, int timeoutMs) noexcept;

// ---- Shared with the signal handlers (signal.cpp) -----------------------------

// Where output goes: a change fills the slot not in use and then switches the
// index, so that a handler sees either the old target or the new one whole,
// never half of each.
struct Target {
  int fd;
  Sink sink;
  void* context;
};
extern Target targets[2];
extern volatile std::sig_atomic_t activeTarget;

// The registry, oldest first (restore.cpp).
extern Restore* oldest;
extern Restore* newest;

// The signals whose default action ends the process (all but SIGKILL, which
// cannot be caught), then Ctrl-Z's stop; the dispositions found when the
// handlers were installed, and which of them are installed.
inline constexpr int kHandledSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                          SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGPOLL, SIGTSTP};
inline constexpr std::size_t kSignalCount = std::size(kHandledSignals);
extern struct sigaction previousActions[kSignalCount];
extern bool installed[kSignalCount];

// The handler of every signal above.
void OnEndingSignal(int sig, siginfo_t* info, void* context) noexcept;

// What it does on the way out: everything this process switched put back,
// once (entered again, the saved attributes only), input not read dropped.
void PutBackForTheEnd() noexcept;

// The size and continue watchers (facts.cpp): the counts, the pipe whose
// read end wakes the reader, the dispositions they replaced, and their
// handlers.
extern std::atomic<std::uint32_t> sizeChanges;
extern std::atomic<std::uint32_t> resumes;
extern int wakePipe[2];
extern struct sigaction previousWinch;
extern struct sigaction previousCont;
void OnSizeChange(int sig, siginfo_t* info, void* context) noexcept;
void OnContinue(int sig, siginfo_t* info, void* context) noexcept;

}  // namespace vtseq::console::detail

namespace vtseq::console {

// The saved attributes of a raw-mode switch, which the handlers apply.
struct RegistryAccess {
  static Termios& Saved(RawModeSwitch& s) noexcept { return s.savedTerm_; }
};

}  // namespace vtseq::console
