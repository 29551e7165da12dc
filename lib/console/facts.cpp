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

bool GetTerminalPixels(std::uint32_t& width, std::uint32_t& height) noexcept {
  winsize ws{};
  const int fd = OutputFd();
  if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_xpixel == 0 || ws.ws_ypixel == 0) return false;
  width = ws.ws_xpixel;
  height = ws.ws_ypixel;
  return true;
}

// ---- Size changes and continues -------------------------------------------

// The handlers (signal.cpp) count and write a byte to the pipe, whose read
// end the reader waits on; non-blocking both ends, so that a handler never
// waits and a reader empties it.
std::atomic<std::uint32_t> detail::sizeChanges{0};
std::atomic<std::uint32_t> detail::resumes{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the signal handlers count without a lock");
int detail::wakePipe[2] = {-1, -1};
struct sigaction detail::previousWinch {};
struct sigaction detail::previousCont {};

namespace {

std::uint32_t sizeChangesTaken = 0;
std::uint32_t resumesTaken = 0;
bool watchingSize = false;
bool watchingResume = false;

using detail::previousCont;
using detail::previousWinch;
using detail::resumes;
using detail::sizeChanges;
using detail::wakePipe;

bool OpenWakePipe() noexcept {
  if (wakePipe[0] >= 0) return true;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    // Not in the place of a closed standard descriptor: a wake-up would be
    // read as a typed key, or output read back as input.
    wakePipe[0] = detail::AboveStandard(wakePipe[0]);
    wakePipe[1] = detail::AboveStandard(wakePipe[1]);
    if (wakePipe[0] >= 0 && wakePipe[1] >= 0) return true;
    if (wakePipe[0] >= 0) ::close(wakePipe[0]);
    if (wakePipe[1] >= 0) ::close(wakePipe[1]);
  }
  wakePipe[0] = wakePipe[1] = -1;
  return false;
}

bool Watch(int sig, void (*handler)(int, siginfo_t*, void*) noexcept, struct sigaction& previous) noexcept {
  if (!OpenWakePipe()) return false;
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  return ::sigaction(sig, &action, &previous) == 0;
}

// The pipe first, then the count: a signal that arrives in between leaves a
// byte in the pipe and a count not yet taken, so it is taken next time and
// none is lost.
bool Taken(const std::atomic<std::uint32_t>& counter, std::uint32_t& taken) noexcept {
  char drain[64];
  while (::read(wakePipe[0], drain, sizeof drain) > 0) {
  }
  const std::uint32_t now = counter.load(std::memory_order_acquire);
  const bool changed = now != taken;
  taken = now;
  return changed;
}

}  // namespace

bool WatchSize() noexcept {
  if (!watchingSize) watchingSize = Watch(SIGWINCH, detail::OnSizeChange, previousWinch);
  return watchingSize;
}

bool SizeChanged() noexcept { return watchingSize && Taken(sizeChanges, sizeChangesTaken); }

int SizeChangeFd() noexcept { return watchingSize || watchingResume ? wakePipe[0] : -1; }

std::uint32_t SizeChanges() noexcept { return sizeChanges.load(std::memory_order_acquire); }

bool WatchResume() noexcept {
  if (!watchingResume) watchingResume = Watch(SIGCONT, detail::OnContinue, previousCont);
  return watchingResume;
}

bool Resumed() noexcept { return watchingResume && Taken(resumes, resumesTaken); }

std::uint32_t Resumes() noexcept { return resumes.load(std::memory_order_acquire); }

bool TerminalTakesModes() noexcept {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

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
