/*
 * Carries a demo from its environment setting to its exit status: Main settles the pacing, then
 * Run calls the script and keeps the text of an escaped exception until the terminal is restored
 * and the output flushed. Scripts and hooks are plain function pointers without arguments, so what
 * they need passes through file-level variables, the pause function and the requests record. Each
 * call overwrites that record, so two runs that drop answers must not overlap or nest.
 */
#include "frame.hpp"

#include <vtseq/console.hpp>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

namespace vtseq::demo {

int Run(const char* program, void (*script)(), void (*undo)()) noexcept {
  int status = 0;
  char fault[256] = "";
  if (undo != nullptr) console::SetInterruptUndo(undo);
  try {
    script();
  } catch (const std::exception& e) {
    console::Append(std::string_view(e.what()), fault);
    status = 1;
  } catch (...) {
    console::Append("unknown fault", fault);
    status = 1;
  }
  if (undo != nullptr) console::SetInterruptUndo(nullptr);
  // The terminal and the output come first, so that a report lands after
  // what the script wrote, on a terminal in its usual modes.
  console::RestoreTerminal();
  console::Flush();
  if (status != 0) {
    fault[sizeof fault - 1] = '\0';
    console::ReportError(program, fault);
  }
  // Asked after the flush, since buffered output may fail only when it is written out. This check
  // does not depend on the script's fault: one run can report both.
  if (const int error = console::WriteError(); error != 0) {
    char what[256] = "write error: ";
    console::Append(std::string_view(std::strerror(error)), what);
    what[sizeof what - 1] = '\0';
    console::ReportError(program, what);
    status = 1;
  }
  return status;
}

namespace {

void (*pause)(std::uint32_t ms) = console::Delay;

}  // namespace

void Pause(std::uint32_t ms, void (*redo)()) noexcept {
  console::SetInterruptRedo(redo);
  pause(ms);
  console::SetInterruptRedo(nullptr);
}

void SetPause(void (*p)(std::uint32_t ms)) noexcept { pause = p != nullptr ? p : console::Delay; }

namespace {

// What RunDroppingAnswers runs, for the script it wraps.
struct Requests {
  void (*script)();
  void (*rawOn)();
  void (*rawOff)();
} requests;

constexpr std::uint32_t kQuietMs = 100;
constexpr std::uint32_t kDropLimitMs = 1000;

void RequestsScript() {
  const bool terminal = console::InputIsTerminal();
  if (terminal) {
    requests.rawOn();
    console::BufferedMode(1, true);  // the switch made output unbuffered
  }
  // A fault in the script skips the lines below; the terminal is then put back by RestoreTerminal
  // in Run.
  requests.script();
  if (terminal) {
    console::DropInput(kQuietMs, kDropLimitMs);
    requests.rawOff();
  }
}

}  // namespace

int RunDroppingAnswers(const char* program, void (*script)(), void (*rawOn)(), void (*rawOff)()) noexcept {
  requests = {script, rawOn, rawOff};
  return Run(program, RequestsScript);
}

int Main(const Demo& demo) noexcept {
  if (const char* pacer = std::getenv("VTSEQ_PACE_FD"); pacer != nullptr && *pacer != '\0') {
    char* end = nullptr;
    const long fd = std::strtol(pacer, &end, 10);
    // The number must fill the whole string: "7" is taken, while "7x" stops at the x and is
    // ignored.
    if (*end == '\0' && fd >= 0 && fd <= INT_MAX) console::PaceTime(static_cast<int>(fd));
  }
  if (demo.rawOn != nullptr) return RunDroppingAnswers(demo.name, demo.script, demo.rawOn, demo.rawOff);
  return Run(demo.name, demo.script, demo.undo);
}

}  // namespace vtseq::demo
