// vtseq-regis --run: the filter and the pseudo-terminal it reads (regis_run.hpp).
#include "regis_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace vtseq::tools {

namespace Render = RegisRender;

// Collects ReGIS bytes and feeds them to the screen early once 1 MiB has gathered, so that a very
// long string does not pile up whole in memory. Below that they wait for Picture, which flushes
// before it encodes.
void RegisFilter::Draw(std::string_view bytes) {
  regis_.append(bytes);
  if (regis_.size() >= kHold) Flush();
}

void RegisFilter::Flush() {
  screen_.Feed(regis_);
  regis_.clear();
}

void RegisFilter::Picture(std::string& out) {
  Flush();
  // The literal is split because a hex escape takes every hex digit after it: "\x1b7" would be one
  // escape, not ESC and 7.
  out +=
      "\x1b"
      "7\x1b[H";
  out += Render::EncodeSixel(screen_.Picture());
  out +=
      "\x1b"
      "8";
}

// state_ and held_ outlive the call, so a sequence may be split anywhere: ESC at the end of one
// read and P1p at the start of the next still begin ReGIS. A branch that leaves i alone changes
// the state, so the same byte is read again under the new one.
void RegisFilter::Take(std::string_view bytes, std::string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    switch (state_) {
      case State::kGround: {
        const std::size_t esc = bytes.find('\x1b', i);
        if (esc == std::string_view::npos) {
          out.append(bytes.substr(i));
          return;
        }
        out.append(bytes.substr(i, esc - i));
        held_.assign(1, '\x1b');
        state_ = State::kEscape;
        i = esc + 1;
        break;
      }
      case State::kEscape:
        if (c == 'P') {
          held_ += c;
          state_ = State::kParameters;
          ++i;
        } else {
          // Not a DCS: the ESC goes out, and the byte is read afresh (it may
          // be another ESC).
          out += held_;
          held_.clear();
          state_ = State::kGround;
        }
        break;
      case State::kParameters:
        // held_ counts ESC and P too, so 62 digits fit; one more takes the last branch, and the
        // sequence passes as ordinary bytes.
        if (c >= '0' && c <= '9' && held_.size() < 64) {
          held_ += c;
          ++i;
        } else if (c == 'p') {
          held_ += c;
          Draw(held_);
          held_.clear();
          state_ = State::kRegis;
          ++i;
        } else {
          // Another DCS (sixel, a status request, ...): it passes.
          out += held_;
          held_.clear();
          state_ = State::kGround;
        }
        break;
      case State::kRegis: {
        // Up to whatever ends the string for the renderer.
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\x1b' && bytes[end] != '\x18' && bytes[end] != '\x1a' &&
               bytes[end] != '\x9c')
          ++end;
        Draw(bytes.substr(i, end - i));
        i = end;
        if (i == bytes.size()) return;
        if (bytes[i] == '\x1b') {
          state_ = State::kRegisEscape;
          ++i;
        } else {
          // CAN, SUB, ST: they end the string and are consumed.
          Draw(bytes.substr(i, 1));
          ++i;
          Picture(out);
          state_ = State::kGround;
        }
        break;
      }
      case State::kRegisEscape:
        Draw("\x1b\\");
        Picture(out);
        state_ = State::kGround;
        if (c == '\\') {
          ++i;
        } else {
          // Another sequence ends the string and is itself read afresh.
          held_.assign(1, '\x1b');
          state_ = State::kEscape;
        }
        break;
    }
  }
}

void RegisFilter::Finish(std::string& out) {
  if (state_ == State::kRegis || state_ == State::kRegisEscape) {
    Draw("\x1b\\");
    Picture(out);
  }
  out += held_;
  held_.clear();
  state_ = State::kGround;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // A write may take only part: if 4 of 10 bytes go, the next call starts at the fifth with 6
    // left. Empty data returns true without a write.
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// The terminal's modes while the program runs on the pseudo-terminal, put
// back at the end and when a signal ends this program.
struct termios saved;
// Restore reads saved only when this flag is set, which Run does after filling saved.
volatile std::sig_atomic_t rawInput = 0;
volatile std::sig_atomic_t resized = 0;

void Restore() {
  if (rawInput) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

// The modes are restored first; raising the same signal with its default action then lets the
// parent still see a death by that signal.
void EndingSignal(int sig) {
  Restore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void Resized(int) { resized = 1; }

}  // namespace

int Run(char** argv, const Render::Options& options) {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
    size = {24, 80, 0, 0};
  const bool terminalInput = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;

  // The child says through this pipe why it could not run the program.
  int report[2];
  // Close-on-exec makes the pipe report success as well: a working exec closes the write end and
  // the read below gets 0 bytes, while a failed one sends its errno as one int.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "vtseq-regis: cannot run '%s': %s\n", argv[0], std::strerror(errno));
    return 127;
  }
  // Flushed before the fork so that the child does not inherit unwritten stdio data.
  std::fflush(nullptr);
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, terminalInput ? &saved : nullptr, &size);
  if (child < 0) {
    std::fprintf(stderr, "vtseq-regis: cannot make a pseudo-terminal: %s\n", std::strerror(errno));
    return 127;
  }
  if (child == 0) {
    ::close(report[0]);
    ::execvp(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int error = 0;
  ssize_t got;
  do got = ::read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == sizeof error) {
    std::fprintf(stderr, "vtseq-regis: cannot run '%s': %s\n", argv[0], std::strerror(error));
    ::close(master);
    ::waitpid(child, nullptr, 0);
    return 127;
  }

  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) ::signal(sig, EndingSignal);
  struct sigaction winch {};
  winch.sa_handler = Resized;
  ::sigaction(SIGWINCH, &winch, nullptr);
  if (terminalInput) {
    struct termios raw = saved;
    ::cfmakeraw(&raw);
    // Set before the modes change, so that a signal arriving in between still restores them.
    rawInput = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  }

  RegisFilter filter(options);
  std::string out;
  char buffer[65536];
  bool input = true, failed = false;
  for (;;) {
    if (resized) {
      resized = 0;
      if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0)
        ::ioctl(master, TIOCSWINSZ, &size);
    }
    struct pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (::poll(fds, input ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Any event leads to the read, since a hang-up may come without POLLIN and the read tells it
    // from data.
    if (fds[0].revents != 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EIO: the program and all it started have closed the terminal
      out.clear();
      filter.Take(std::string_view(buffer, static_cast<std::size_t>(n)), out);
      if (!WriteAll(STDOUT_FILENO, out.data(), out.size())) {
        failed = true;
        break;
      }
    }
    if (input && fds[1].revents != 0) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // End of input or a failed write only stops the forwarding; the program's output is still
      // passed on until it ends.
      if (n <= 0 || !WriteAll(master, buffer, static_cast<std::size_t>(n))) input = false;
    }
  }
  out.clear();
  filter.Finish(out);
  if (!failed && !WriteAll(STDOUT_FILENO, out.data(), out.size())) failed = true;
  if (failed) std::fprintf(stderr, "vtseq-regis: cannot write standard output: %s\n", std::strerror(errno));
  ::close(master);
  // The master is closed before the wait: that hangs up the pseudo-terminal, so a program still
  // running after a failed output write is sent SIGHUP.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  Restore();
  rawInput = 0;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  // A failed write turns a status of 0 into 1 but leaves the program's own failure, such as 3, as
  // it is.
  return failed && WEXITSTATUS(status) == 0 ? 1 : WEXITSTATUS(status);
}

}  // namespace vtseq::tools
