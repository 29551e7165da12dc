// Terminal attributes and the buffering of standard output.
#include "internal.hpp"

#include <termios.h>

namespace vtseq::console {

Termios InitTermios() noexcept { return Termios{}; }

int tcgetattr(int fd, Termios& term) noexcept { return ::tcgetattr(fd, &term); }

int tcsetattr(int fd, int when, const Termios& term) noexcept { return ::tcsetattr(fd, when, &term); }

// The value is for tcsetattr's when argument: the change waits until written output has been sent,
// and input not yet read is discarded.
int tcsflush() noexcept { return TCSAFLUSH; }

// Descriptor 0 stands for detail::inputFd, which may be another descriptor; 1 stands for the
// output buffer, and other values do nothing.
void UnBufferedMode(int fd, bool /*input*/) noexcept {
  if (fd == 0) {
    Termios t;
    if (::tcgetattr(detail::inputFd, &t) != 0) return;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    t.c_lflag |= ISIG;
    // With these two, a read blocks until at least one byte is there and has no timeout.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(detail::inputFd, TCSANOW, &t);
  } else if (fd == 1) {
    [[maybe_unused]] detail::CallCheck check;
    detail::FlushSlow();
    // The flush comes first, so bytes gathered under the old limit go out before the new one
    // holds.
    detail::out.limit = 0;
  }
}

// Either flag alone counts as line mode; a failed query, as on a pipe, gives false.
bool InputInLineMode() noexcept {
  Termios t;
  return ::tcgetattr(detail::inputFd, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) != 0;
}

void ApplyRawOptions(const RawOptions& options) noexcept {
  Termios t;
  if (::tcgetattr(detail::inputFd, &t) != 0) return;
  const auto set = [](tcflag_t& flags, tcflag_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); };
  set(t.c_lflag, ISIG, options.signals);
  set(t.c_iflag, IXON, options.flowControl);
  set(t.c_oflag, OPOST, options.outputProcessing);
  ::tcsetattr(detail::inputFd, TCSANOW, &t);
}

// The options go last because ApplyRawOptions edits the attributes then in force, so they override
// what the plain switch set.
void RawModeSwitch::Unbuffered(const RawOptions& options) noexcept {
  Unbuffered();
  ApplyRawOptions(options);
}

// This sets flags and restores nothing saved: ECHONL, VMIN and VTIME stay as UnBufferedMode left
// them.
void BufferedMode(int fd, bool /*input*/) noexcept {
  if (fd == 0) {
    Termios t;
    if (::tcgetattr(detail::inputFd, &t) != 0) return;
    t.c_lflag |= ICANON | ECHO;
    ::tcsetattr(detail::inputFd, TCSANOW, &t);
  } else if (fd == 1) {
    [[maybe_unused]] detail::CallCheck check;
    detail::FlushSlow();
    detail::out.limit = detail::kBufferedLimit;
  }
}

}  // namespace vtseq::console
