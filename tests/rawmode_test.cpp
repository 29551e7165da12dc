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

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>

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

// Reads fd until what came ends with last: what came, or nothing when a
// read fails or meets the end first.
std::optional<std::string> ReadThrough(int fd, char last) {
  std::string got;
  while (got.empty() || got.back() != last) {
    char buffer[16];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// What raw mode leaves to the driver, each switched off on its own: what
// is typed and what is written, seen through the pty, and the attributes
// put back as found.
TEST_F(RawMode, OptionsSwitchOffSignalsFlowControlAndOutputProcessing) {
  struct Case {
    const char* name;
    console::RawOptions options;
    std::string_view read;     // what the program reads of Ctrl-C Ctrl-S Ctrl-Q x
    std::string_view written;  // what the terminal gets for "a\n"
  } const cases[] = {
      {"default", {}, "x", "a\r\n"},
      {"no signals", {.signals = false}, "\x03x", "a\r\n"},
      {"no flow control", {.flowControl = false}, "\x13\x11x", "a\r\n"},
      {"no output processing", {.outputProcessing = false}, "x", "a\n"},
      {"editor", {.signals = false, .flowControl = false, .outputProcessing = false}, "\x03\x13\x11x", "a\n"},
  };
  for (const Case& c : cases) {
    console::RawModeSwitch raw;
    raw.Unbuffered(c.options);
    const termios t = Now();
    EXPECT_EQ((t.c_lflag & ISIG) != 0, c.options.signals) << c.name;
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.options.flowControl) << c.name;
    EXPECT_EQ((t.c_oflag & OPOST) != 0, c.options.outputProcessing) << c.name;
    EXPECT_TRUE(Raw(t) || !c.options.signals) << c.name;

    ASSERT_EQ(::write(master_, "\x03\x13\x11x", 4), 4);
    const std::optional<std::string> read = ReadThrough(slave_, 'x');
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(*read, c.read) << c.name;

    ASSERT_EQ(::write(slave_, "a\n", 2), 2);
    const std::optional<std::string> written = ReadThrough(master_, '\n');
    ASSERT_TRUE(written) << c.name;
    EXPECT_EQ(*written, c.written) << c.name;

    raw.Buffered();
    EXPECT_TRUE(SameAttributes(Now(), original_)) << c.name;
  }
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

// Runs body in a child whose standard input is the pty; returns its wait
// status (99 when body returns).
int InChild(int slave, void (*body)()) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(slave, 0);
    body();
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// In a child on the pty: the terminal comes back however the child ends.
int EndChild(int slave, void (*end)()) {
  static void (*ending)();
  ending = end;
  return InChild(slave, [] {
    Ansi::Unbuffered();
    ending();
  });
}

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
bool EndedBy(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

// Every signal whose default action ends the program, the faults among them
// too, at its default disposition (a sanitizer's own handler taken away).
TEST_F(RawMode, SignalsRestoreTheTerminalAndStillEndTheProgram) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM, SIGUSR1,
                  SIGUSR2, SIGXCPU}) {
    static int which;
    which = sig;
    const int status = InChild(slave_, [] {
      std::signal(which, SIG_DFL);
      Ansi::Unbuffered();
      ::kill(::getpid(), which);
    });
    EXPECT_TRUE(EndedBy(status, sig)) << strsignal(sig);
    EXPECT_TRUE(SameAttributes(Now(), original_)) << strsignal(sig);
    ::tcsetattr(slave_, TCSANOW, &original_);
  }
}

// A real fault, not a sent signal: the fault comes back after the handler and
// ends the program as it would have.
TEST_F(RawMode, ASegmentationFaultRestoresTheTerminal) {
  const int status = InChild(slave_, [] {
    std::signal(SIGSEGV, SIG_DFL);
    Ansi::Unbuffered();
    // A store to a read-only page: a fault the sanitizers do not catch first.
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  });
  EXPECT_TRUE(EndedBy(status, SIGSEGV)) << status;
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// A program's own switch, used and destroyed: the registry forgets it, so
// exit never reads its memory, here reused and filled with bytes that would
// read as a switch holding attributes.
TEST_F(RawMode, AProgramsOwnSwitchLeavesTheRegistryWhenDestroyed) {
  const int status = InChild(slave_, [] {
    alignas(console::RawModeSwitch) static unsigned char storage[sizeof(console::RawModeSwitch)];
    auto* own = new (storage) console::RawModeSwitch;
    own->Unbuffered();
    own->Buffered();
    own->~RawModeSwitch();
    // Every int field reads 1: holding, a valid when-code, odd attributes.
    for (std::size_t at = 0; at + sizeof(int) <= sizeof storage; at += sizeof(int)) {
      const int one = 1;
      std::memcpy(storage + at, &one, sizeof one);
    }
    std::exit(0);
  });
  EXPECT_TRUE(ExitedWith(status, 0)) << status;
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

TEST_F(RawMode, ASwitchDestroyedWhileHoldingPutsTheTerminalBack) {
  {
    console::RawModeSwitch s;
    s.Unbuffered();
    EXPECT_TRUE(Raw(Now()));
  }
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// Three switches, then released in every order: the terminal ends as found.
TEST_F(RawMode, AnyReleaseOrderRestoresTheTerminalAsFound) {
  console::RawModeSwitch a, b, c;
  console::RawModeSwitch* order[] = {&a, &b, &c};
  do {
    a.Unbuffered();
    b.Unbuffered();
    c.Unbuffered();
    for (console::RawModeSwitch* s : order) s->Buffered();
    EXPECT_TRUE(SameAttributes(Now(), original_)) << (order[0] == &a ? "a" : order[0] == &b ? "b" : "c") << " first";
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

// Released out of order, the rest restored by exit or by a signal.
TEST_F(RawMode, OutOfOrderReleaseThenExitOrSignalRestoresTheTerminalAsFound) {
  int status = EndChild(slave_, [] {
    VT100::Unbuffered();
    Ansi::Buffered();
    std::exit(0);
  });
  EXPECT_TRUE(ExitedWith(status, 0));
  EXPECT_TRUE(SameAttributes(Now(), original_)) << "at exit";
  ::tcsetattr(slave_, TCSANOW, &original_);
  status = EndChild(slave_, [] {
    VT100::Unbuffered();
    Ansi::Buffered();
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_TRUE(EndedBy(status, SIGTERM));
  EXPECT_TRUE(SameAttributes(Now(), original_)) << "on SIGTERM";
}

// Many switches of a program's own, all but the last released: the last one
// is restored too, at exit and on Ctrl-C.
TEST_F(RawMode, AnyNumberOfSwitchesIsRestored) {
  for (int sig : {0, SIGINT}) {
    static int which;
    which = sig;
    const int status = InChild(slave_, [] {
      static console::RawModeSwitch many[40];
      for (int i = 0; i < 39; ++i) {
        many[i].Unbuffered();
        many[i].Buffered();
      }
      many[39].Unbuffered();
      if (which != 0) ::kill(::getpid(), which);
      std::exit(0);
    });
    EXPECT_TRUE(which == 0 ? ExitedWith(status, 0) : EndedBy(status, which)) << status;
    EXPECT_TRUE(SameAttributes(Now(), original_)) << (which == 0 ? "at exit" : "on SIGINT");
    ::tcsetattr(slave_, TCSANOW, &original_);
  }
}

// A child made by fork() while raw ends, by exit or by a signal, and leaves
// the terminal of its parent, still at work, raw.
TEST_F(RawMode, AForkedChildLeavesItsParentsTerminalAlone) {
  const int status = InChild(slave_, [] {
    Ansi::Unbuffered();
    for (bool bySignal : {false, true}) {
      const pid_t child = ::fork();
      if (child == 0) {
        if (bySignal) ::kill(::getpid(), SIGTERM);
        std::exit(0);
      }
      ::waitpid(child, nullptr, 0);
      termios t{};
      ::tcgetattr(0, &t);
      if (!Raw(t)) ::_exit(bySignal ? 2 : 1);
    }
    Ansi::Buffered();
    ::_exit(0);
  });
  EXPECT_TRUE(ExitedWith(status, 0)) << "1: the child's exit, 2: its signal restored the parent's terminal";
  EXPECT_TRUE(SameAttributes(Now(), original_));
}

// A signal the program handles itself does not end it: the terminal stays as
// the program has it, the program's handler runs. A handler the program
// installs while raw is still its own after Buffered.
TEST_F(RawMode, TheProgramsOwnHandlersRunAndTheTerminalStays) {
  for (int sig : {SIGINT, SIGPIPE}) {
    static int which;
    which = sig;
    const int status = InChild(slave_, [] {
      static volatile std::sig_atomic_t handled = 0;
      std::signal(which, [](int) { handled = handled + 1; });
      Ansi::Unbuffered();
      ::kill(::getpid(), which);
      termios t{};
      ::tcgetattr(0, &t);
      if (handled != 1) ::_exit(1);
      if (!Raw(t)) ::_exit(2);
      Ansi::Buffered();

      std::signal(which, SIG_DFL);
      Ansi::Unbuffered();
      std::signal(which, [](int) { handled = handled + 1; });
      Ansi::Buffered();
      ::kill(::getpid(), which);
      ::_exit(handled == 2 ? 0 : 3);
    });
    EXPECT_TRUE(ExitedWith(status, 0)) << strsignal(sig) << ": 1 handler not run, 2 terminal not raw, 3 handler gone; "
                                       << status;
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
