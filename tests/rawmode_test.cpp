// The raw-mode switch on a pseudo-terminal: standard input is the pty's
// slave side for each test, standard output a memory file that must stay
// empty.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include <csignal>
#include <cstring>
#include <optional>

#include "redirect.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

bool Raw(const termios& t) {
  return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG) && t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0;
}

class RawMode : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Flush();
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    original_ = MarkCooked(slave_);
    out_ = ::memfd_create("rawmode-out", 0);
    inFromPty_.emplace(0, slave_);
    outToFile_.emplace(1, out_);
  }
  void TearDown() override {
    console::Flush();
    struct stat st {};
    ::fstat(out_, &st);
    EXPECT_EQ(st.st_size, 0) << "the switch wrote to standard output";
    pollfd p{master_, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "the switch wrote to the terminal";
    outToFile_.reset();
    inFromPty_.reset();
    for (int fd : {out_, slave_, master_}) ::close(fd);
  }
  termios Now() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  int master_ = -1, slave_ = -1, out_ = -1;
  std::optional<Redirect> inFromPty_, outToFile_;
  termios original_{};
};

TEST_F(RawMode, UnbufferedThenBufferedRestoresTheTerminal) {
  Ansi::Unbuffered();
  EXPECT_TRUE(Raw(Now()));
  Ansi::Buffered();
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

TEST_F(RawMode, BufferedWithoutUnbufferedRestoresNothing) {
  termios t = original_;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHONL);
  ::tcsetattr(slave_, TCSANOW, &t);
  VT100::Buffered();
  EXPECT_FALSE(Now().c_lflag & ECHONL) << "nothing was saved, so nothing may be restored";
  EXPECT_TRUE(Now().c_lflag & ICANON);
  EXPECT_TRUE(Now().c_lflag & ECHO);
}

TEST_F(RawMode, SecondBufferedOnlySwitchesTheDescriptors) {
  VT52::Unbuffered();
  VT52::Buffered();
  EXPECT_TRUE(SameAttributes(Now(), original_));
  termios changed = original_;
  changed.c_lflag &= ~static_cast<tcflag_t>(ECHONL);
  ::tcsetattr(slave_, TCSANOW, &changed);
  VT52::Buffered();
  EXPECT_TRUE(SameAttributes(Now(), changed));
}

TEST_F(RawMode, OneModulesBufferedLeavesAnothersRecord) {
  VT100::Unbuffered();
  Ansi::Buffered();  // Ansi has nothing saved
  const termios between = Now();
  EXPECT_TRUE(between.c_lflag & ICANON);
  EXPECT_FALSE(between.c_lflag & ECHONL) << "VT100's record must not be restored by Ansi";
  EXPECT_FALSE(SameAttributes(between, original_));
  VT100::Buffered();
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// A second Unbuffered keeps the attributes first saved, so Buffered brings
// back the terminal as it was found, not the switched one.
TEST_F(RawMode, DoubleUnbufferedStillRestoresTheOriginal) {
  Regis::Unbuffered();
  Regis::Unbuffered();
  EXPECT_TRUE(Raw(Now()));
  Regis::Buffered();
  EXPECT_TRUE(SameAttributes(Now(), original_));
  EXPECT_TRUE(Now().c_lflag & ECHO);
}

// Two modules switched one after the other: the second saved the already
// switched attributes, so the first one's record (the terminal as found) must
// be the one applied last, whichever way the program goes out.
TEST_F(RawMode, SeveralSwitchesHoldingRestoreTheTerminalAsFound) {
  VT100::Unbuffered();
  Ansi::Unbuffered();
  console::RestoreTerminal();
  EXPECT_TRUE(SameAttributes(Now(), original_));

  Ansi::Unbuffered();
  VT52::Unbuffered();
  VT100::Unbuffered();
  console::RestoreTerminal();
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

TEST_F(RawMode, InputThatIsNoTerminalIsSwitchedWithoutARecord) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::dup2(p[0], 0);
  console::RawModeSwitch s;
  s.Unbuffered();
  EXPECT_FALSE(s.HoldsSaved());
  s.Buffered();
  EXPECT_FALSE(s.HoldsSaved());
  ::close(p[0]);
  ::close(p[1]);
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// In a child on the pty: the terminal comes back however the child ends.
int EndChild(int slave, void (*end)()) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(slave, 0);
    Ansi::Unbuffered();
    end();
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(RawMode, SignalsRestoreTheTerminalAndStillEndTheProgram) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    static int which;
    which = sig;
    const int status = EndChild(slave_, [] { ::kill(::getpid(), which); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
    EXPECT_TRUE(SameAttributes(Now(), original_)) << strsignal(sig);
    ::tcsetattr(slave_, TCSANOW, &original_);
  }
}

TEST_F(RawMode, SignalWithSeveralSwitchesHoldingRestoresTheTerminalAsFound) {
  const int status = EndChild(slave_, [] {
    VT52::Unbuffered();  // after Ansi's: it saved raw attributes
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// Ctrl-Z: while stopped, the terminal is as the program found it (the shell
// gets it back usable); when continued, the program is switched again.
TEST_F(RawMode, StopPutsTheTerminalBackAndContinueSwitchesAgain) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // a stop signal is discarded in an orphaned process group
    ::dup2(slave_, 0);
    Ansi::Unbuffered();
    ::kill(::getpid(), SIGTSTP);
    termios t{};
    ::tcgetattr(0, &t);
    ::_exit(Raw(t) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(SameAttributes(Now(), original_)) << "the terminal must be usable while the program is stopped";
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "raw mode again after continuing";
  ::tcsetattr(slave_, TCSANOW, &original_);
}

TEST_F(RawMode, ExitWithSavedAttributesRestoresThem) {
  const int status = EndChild(slave_, [] { std::exit(3); });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

}  // namespace
}  // namespace vtseq::test
