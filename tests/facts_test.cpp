// What the console finds out about the terminal: terminal or not, the size
// and its changes, the colour level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "process.hpp"

namespace vtseq::console {
void PrintTo(TerminalSize s, std::ostream* out) { *out << s.rows << "x" << s.cols; }
}  // namespace vtseq::console

namespace vtseq::test {
namespace {

using console::ColorLevel;

// Sets environment variables for one test and puts back what was there.
class Environment {
 public:
  ~Environment() {
    for (std::size_t i = saved_.size(); i-- > 0;) {
      const auto& [name, value] = saved_[i];
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // nullptr unsets the variable.
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value != nullptr) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A pty whose slave side is the console's output for one test.
class OutputOnPty {
 public:
  explicit OutputOnPty(const winsize* size) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, size) != 0) throw std::runtime_error("openpty failed");
    console::SetOutputFd(slave_);
  }
  ~OutputOnPty() {
    console::SetOutputFd(1);
    ::close(slave_);
    ::close(master_);
  }
  void Resize(unsigned short rows, unsigned short cols) const {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

 private:
  int master_ = -1, slave_ = -1;
};

// The console's output on a pipe for one test: no terminal.
class OutputOnPipe {
 public:
  OutputOnPipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    console::SetOutputFd(fds_[1]);
  }
  ~OutputOnPipe() {
    console::SetOutputFd(1);
    ::close(fds_[0]);
    ::close(fds_[1]);
  }

 private:
  int fds_[2] = {-1, -1};
};

// ---- Size --------------------------------------------------------------------

// The pty's own size wins over the environment, and a resize is seen at
// once.
TEST(TerminalSize, IsThePtysSizeAndFollowsAResize) {
  Environment env;
  env.Set("LINES", "11");
  env.Set("COLUMNS", "22");
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 100;
  OutputOnPty pty(&size);
  EXPECT_TRUE(console::OutputIsTerminal());
  EXPECT_EQ(console::GetTerminalSize(), (console::TerminalSize{40, 100}));
  pty.Resize(50, 132);
  EXPECT_EQ(console::GetTerminalSize(), (console::TerminalSize{50, 132}));
}

// Output that is no terminal, or a pty whose size was never set, takes
// LINES and COLUMNS when they hold a size, each on its own, and else 24 x 80.
TEST(TerminalSize, WithoutATerminalSizeFromTheEnvironmentElseTwentyFourByEighty) {
  struct Case {
    const char* lines;
    const char* columns;
    console::TerminalSize want;
  } const cases[] = {
      {nullptr, nullptr, {24, 80}}, {"40", "100", {40, 100}},      {"40", nullptr, {40, 80}},
      {nullptr, "132", {24, 132}},  {"0", "0", {24, 80}},          {"", "", {24, 80}},
      {"100x", " 90", {24, 80}},    {"-5", "+7", {24, 80}},        {"65535", "65536", {65535, 80}},
      {"007", "0120", {7, 120}},    {"99999999999", "1", {24, 1}},
  };
  for (const bool onPty : {false, true}) {
    for (const Case& c : cases) {
      Environment env;
      env.Set("LINES", c.lines);
      env.Set("COLUMNS", c.columns);
      const std::string what = std::string(onPty ? "pty of size 0 x 0" : "pipe") + ", LINES " +
                               (c.lines ? c.lines : "unset") + ", COLUMNS " + (c.columns ? c.columns : "unset");
      if (onPty) {
        OutputOnPty pty(nullptr);
        EXPECT_EQ(console::GetTerminalSize(), c.want) << what;
      } else {
        OutputOnPipe pipe;
        EXPECT_FALSE(console::OutputIsTerminal());
        EXPECT_EQ(console::GetTerminalSize(), c.want) << what;
      }
    }
  }
}

// The resize of a real controlling terminal: the kernel signals the program,
// the size-change descriptor becomes readable, SizeChanged takes the change
// once, and the new size is there.
TEST(TerminalSize, ResizeOfTheControllingTerminalIsSeen) {
  PtyProgram program(VTSEQ_FACTS_PROBE, 24, 80, {"watch"});
  ASSERT_TRUE(program.WaitFor("size 24x80\r\n")) << Escape(program.Out()) << program.err;
  program.Resize(40, 100);
  ASSERT_TRUE(program.Finish()) << Escape(program.Out());
  EXPECT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(program.Out(), "size 24x80\r\nchanged 40x100 once\r\n");
}

// In this process: each change counts, SizeChanged takes all that arrived
// since the last call as one, and a SIGWINCH handler the program had before
// still runs.
int earlierHandlerRuns = 0;
TEST(TerminalSize, ChangesAreCountedAndTheEarlierHandlerStillRuns) {
  struct sigaction earlier {};
  earlier.sa_handler = [](int) { ++earlierHandlerRuns; };
  sigemptyset(&earlier.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGWINCH, &earlier, &before), 0);
  ASSERT_TRUE(console::WatchSize());
  ASSERT_TRUE(console::WatchSize()) << "a second call reports the handler in place";
  const int fd = console::SizeChangeFd();
  ASSERT_GE(fd, 0);
  console::SizeChanged();  // whatever came before
  const std::uint32_t count = console::SizeChanges();

  EXPECT_FALSE(console::SizeChanged());
  ::raise(SIGWINCH);
  ::raise(SIGWINCH);
  EXPECT_EQ(console::SizeChanges(), count + 2);
  EXPECT_EQ(earlierHandlerRuns, 2);
  pollfd p{fd, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 1) << "a change is waiting";
  EXPECT_TRUE(console::SizeChanged());
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "taken: nothing is waiting any more";
  EXPECT_FALSE(console::SizeChanged());
}

// ---- Terminal or not ----------------------------------------------------------

TEST(TerminalOrNot, OnAPtyBothThroughPipesNeither) {
  PtyProgram program(VTSEQ_FACTS_PROBE, 30, 90, {"facts"});
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0) << program.err;
  EXPECT_NE(program.Out().find("output=yes input=yes size=30x90"), std::string::npos) << program.Out();

  Options options;
  options.args = {"facts"};
  options.env = {"LINES=31", "COLUMNS=91", "CLICOLOR_FORCE=", "FORCE_COLOR="};
  const Outcome run = RunProgram(VTSEQ_FACTS_PROBE, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.Out(), "output=no input=no size=31x91 color=none\n");
}

// ---- Colour level -------------------------------------------------------------

// The level from the variables and whether the output is a terminal, read
// from this process's environment with the output on a pty or a pipe.
TEST(ColorLevel, FromTheEnvironmentAndTheOutput) {
  struct Case {
    const char* name;
    bool terminal;
    const char* noColor;
    const char* cliColorForce;
    const char* forceColor;
    const char* colorTerm;
    const char* term;
    ColorLevel want;
  } const cases[] = {
      // name                                 tty    NO_COLOR CLICOLOR_FORCE FORCE_COLOR COLORTERM    TERM
      {"plain xterm", true, nullptr, nullptr, nullptr, nullptr, "xterm", ColorLevel::Colors16},
      {"256-colour xterm", true, nullptr, nullptr, nullptr, nullptr, "xterm-256color", ColorLevel::Colors256},
      {"direct-colour xterm", true, nullptr, nullptr, nullptr, nullptr, "xterm-direct", ColorLevel::Direct},
      {"COLORTERM truecolor", true, nullptr, nullptr, nullptr, "truecolor", "xterm", ColorLevel::Direct},
      {"COLORTERM 24bit over 256color", true, nullptr, nullptr, nullptr, "24bit", "xterm-256color", ColorLevel::Direct},
      {"COLORTERM of another kind", true, nullptr, nullptr, nullptr, "yes", "xterm-256color", ColorLevel::Colors256},
      {"COLORTERM is case-sensitive", true, nullptr, nullptr, nullptr, "TrueColor", "xterm", ColorLevel::Colors16},
      {"dumb", true, nullptr, nullptr, nullptr, nullptr, "dumb", ColorLevel::None},
      {"dumb with COLORTERM", true, nullptr, nullptr, nullptr, "truecolor", "dumb", ColorLevel::None},
      {"TERM unset", true, nullptr, nullptr, nullptr, nullptr, nullptr, ColorLevel::None},
      {"TERM empty", true, nullptr, nullptr, nullptr, nullptr, "", ColorLevel::None},
      {"-256color only at the end", true, nullptr, nullptr, nullptr, nullptr, "xterm-256color-x", ColorLevel::Colors16},
      {"NO_COLOR", true, "1", nullptr, nullptr, "truecolor", "xterm-256color", ColorLevel::None},
      {"NO_COLOR empty counts as unset", true, "", nullptr, nullptr, nullptr, "xterm-256color", ColorLevel::Colors256},
      {"NO_COLOR wins over forcing", false, "1", "1", "1", nullptr, "xterm", ColorLevel::None},
      {"pipe", false, nullptr, nullptr, nullptr, "truecolor", "xterm-256color", ColorLevel::None},
      {"pipe, CLICOLOR_FORCE", false, nullptr, "1", nullptr, nullptr, "xterm", ColorLevel::Colors16},
      {"pipe, FORCE_COLOR", false, nullptr, nullptr, "1", nullptr, "xterm-256color", ColorLevel::Colors256},
      {"pipe, FORCE_COLOR, COLORTERM", false, nullptr, nullptr, "true", "truecolor", nullptr, ColorLevel::Direct},
      {"pipe, FORCE_COLOR 0", false, nullptr, nullptr, "0", nullptr, "xterm", ColorLevel::None},
      {"pipe, CLICOLOR_FORCE empty", false, nullptr, "", nullptr, nullptr, "xterm", ColorLevel::None},
      {"forced on dumb", true, nullptr, "1", nullptr, nullptr, "dumb", ColorLevel::Colors16},
      {"forced without TERM", false, nullptr, nullptr, "1", nullptr, nullptr, ColorLevel::Colors16},
  };
  for (const Case& c : cases) {
    Environment env;
    env.Set("NO_COLOR", c.noColor);
    env.Set("CLICOLOR_FORCE", c.cliColorForce);
    env.Set("FORCE_COLOR", c.forceColor);
    env.Set("COLORTERM", c.colorTerm);
    env.Set("TERM", c.term);
    winsize size{24, 80, 0, 0};
    std::optional<OutputOnPty> pty;
    std::optional<OutputOnPipe> pipe;
    if (c.terminal) {
      pty.emplace(&size);
    } else {
      pipe.emplace();
    }
    EXPECT_EQ(static_cast<int>(console::DetectColorLevel()), static_cast<int>(c.want)) << c.name;
    const console::ColorEnvironment given{c.noColor, c.cliColorForce, c.forceColor, c.colorTerm, c.term};
    EXPECT_EQ(static_cast<int>(console::DecideColorLevel(given, c.terminal)), static_cast<int>(c.want)) << c.name;
  }
}

}  // namespace
}  // namespace vtseq::test
