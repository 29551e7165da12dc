// Facts about the terminal: terminal or not, its size and size changes, the
// colour level.
#include "internal.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vtseq::console {

bool OutputIsTerminal() noexcept {
  const int fd = OutputFd();
  return fd >= 0 && ::isatty(fd) == 1;
}

bool InputIsTerminal() noexcept { return ::isatty(InputFd()) == 1; }

// ---- Size ------------------------------------------------------------------

namespace {

// The value of a variable that holds nothing but decimal digits, from 1 to
// 65535 (what a terminal's size can be); else 0.
std::uint32_t SizeFromEnvironment(const char* name) noexcept {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  std::uint32_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return 0;
    value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    if (value > 65535) return 0;
  }
  return value;
}

}  // namespace

TerminalSize GetTerminalSize() noexcept {
  TerminalSize size{0, 0};
  winsize ws{};
  const int fd = OutputFd();
  if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0) size = {ws.ws_row, ws.ws_col};
  if (size.rows == 0) size.rows = SizeFromEnvironment("LINES");
  if (size.cols == 0) size.cols = SizeFromEnvironment("COLUMNS");
  if (size.rows == 0) size.rows = 24;
  if (size.cols == 0) size.cols = 80;
  return size;
}

// ---- Size changes ----------------------------------------------------------

namespace {

std::atomic<std::uint32_t> sizeChanges{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the SIGWINCH handler counts without a lock");
std::uint32_t sizeChangesTaken = 0;

// Read end and write end of the pipe the handler makes readable; non-blocking
// both, so that the handler never waits and SizeChanged empties it.
int sizePipe[2] = {-1, -1};
struct sigaction previousWinch {};
bool watching = false;

extern "C" void OnSizeChange(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  sizeChanges.fetch_add(1, std::memory_order_release);
  const char byte = 'w';
  // A full pipe already says that a change waits.
  [[maybe_unused]] const ssize_t n = ::write(sizePipe[1], &byte, 1);
  errno = savedErrno;
  if (previousWinch.sa_flags & SA_SIGINFO) {
    if (previousWinch.sa_sigaction != nullptr) previousWinch.sa_sigaction(sig, info, context);
  } else if (previousWinch.sa_handler != SIG_DFL && previousWinch.sa_handler != SIG_IGN) {
    previousWinch.sa_handler(sig);
  }
}

}  // namespace

bool WatchSize() noexcept {
  if (watching) return true;
  if (::pipe2(sizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    sizePipe[0] = sizePipe[1] = -1;
    return false;
  }
  struct sigaction action {};
  action.sa_sigaction = OnSizeChange;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGWINCH, &action, &previousWinch) != 0) {
    ::close(sizePipe[0]);
    ::close(sizePipe[1]);
    sizePipe[0] = sizePipe[1] = -1;
    return false;
  }
  watching = true;
  return true;
}

bool SizeChanged() noexcept {
  if (!watching) return false;
  // The pipe first, then the count: a change that arrives in between leaves
  // a byte in the pipe and a count not yet taken, so it is taken next time
  // and no change is lost.
  char drain[64];
  while (::read(sizePipe[0], drain, sizeof drain) > 0) {
  }
  const std::uint32_t now = sizeChanges.load(std::memory_order_acquire);
  const bool changed = now != sizeChangesTaken;
  sizeChangesTaken = now;
  return changed;
}

int SizeChangeFd() noexcept { return watching ? sizePipe[0] : -1; }

std::uint32_t SizeChanges() noexcept { return sizeChanges.load(std::memory_order_acquire); }

// ---- Colour level ----------------------------------------------------------

namespace {

bool SetAndNotEmpty(const char* value) noexcept { return value != nullptr && *value != '\0'; }

bool Forces(const char* value) noexcept { return SetAndNotEmpty(value) && std::strcmp(value, "0") != 0; }

bool EndsWith(std::string_view text, std::string_view end) noexcept {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

ColorLevel DecideColorLevel(const ColorEnvironment& env, bool outputIsTerminal) noexcept {
  if (SetAndNotEmpty(env.noColor)) return ColorLevel::None;
  const bool forced = Forces(env.cliColorForce) || Forces(env.forceColor);
  const std::string_view term = env.term != nullptr ? env.term : "";
  if (!forced && (!outputIsTerminal || term.empty() || term == "dumb")) return ColorLevel::None;
  const std::string_view colorTerm = env.colorTerm != nullptr ? env.colorTerm : "";
  if (colorTerm == "truecolor" || colorTerm == "24bit" || EndsWith(term, "-direct")) return ColorLevel::Direct;
  if (EndsWith(term, "-256color")) return ColorLevel::Colors256;
  return ColorLevel::Colors16;
}

ColorLevel DetectColorLevel() noexcept {
  ColorEnvironment env;
  env.noColor = std::getenv("NO_COLOR");
  env.cliColorForce = std::getenv("CLICOLOR_FORCE");
  env.forceColor = std::getenv("FORCE_COLOR");
  env.colorTerm = std::getenv("COLORTERM");
  env.term = std::getenv("TERM");
  return DecideColorLevel(env, OutputIsTerminal());
}

}  // namespace vtseq::console
