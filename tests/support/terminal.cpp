/*
 * Starts a program or a function on a new pseudo-terminal and plays the user at the other end.
 * StartOnPty sets the terminal up, types the keys ahead and only then forks, so the child meets a
 * known state. RunOnTerminal goes through its steps in order while a Session gathers output and
 * exit status into the same TerminalOutcome that the steps search. The parent keeps the slave
 * descriptor open too, and through it reads the attributes once the program is gone.
 */
#include "terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vtseq::test {
namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, const std::string& bytes) {
  // A write may take only part of the bytes, so each round goes on from done; an error ends the
  // loop without a word to the caller.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Reads fd until what arrived is want; throws when it is something else or
// does not come within the time limit.
std::string ReadExactly(int fd, const std::string& want, std::chrono::seconds limit) {
  std::string got;
  const auto deadline = Clock::now() + limit;
  while (got.size() < want.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    // The limit covers the whole echo, not each read: left shrinks every round. A timeout leaves
    // got short, and the comparison after the loop throws.
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[256];
    // Asks for no more than want still lacks, so that later output stays in the pty for the next
    // reader.
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, want.size() - got.size()));
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
  if (got != want) throw std::runtime_error("the pty echoed \"" + got + "\" instead of \"" + want + "\"");
  return got;
}

class Session {
 public:
  Session(int master, pid_t pid, TerminalOutcome& outcome) : master_(master), pid_(pid), outcome_(outcome) {}

  bool Ended() const { return ended_; }

  // Reads what the program writes for up to ms milliseconds, noticing when
  // it ends.
  void Pump(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
      char chunk[4096];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) outcome_.out.append(chunk, static_cast<std::size_t>(n));
    }
    int wstatus = 0;
    // WNOHANG gives 0 while the program runs, so this never blocks. Once the child is reaped its
    // pid is no longer ours to wait for; ended_ records that, and RunOnTerminal then skips its
    // final kill.
    if (!ended_ && ::waitpid(pid_, &wstatus, WNOHANG) == pid_) {
      ended_ = true;
      if (WIFEXITED(wstatus)) outcome_.status = WEXITSTATUS(wstatus);
      if (WIFSIGNALED(wstatus)) outcome_.signal = WTERMSIG(wstatus);
    }
  }

 private:
  int master_;
  pid_t pid_;
  // Shared with RunOnTerminal, whose object must outlive the session.
  TerminalOutcome& outcome_;
  bool ended_ = false;
};

}  // namespace

bool SameAttributes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

termios MarkCooked(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  t.c_lflag |= ICANON | ECHO | ISIG | ECHONL;
  // In line mode Linux ignores VTIME and VMIN, so these marks do not change how the terminal
  // behaves.
  t.c_cc[VTIME] = 3;
  t.c_cc[VMIN] = 7;
  ::tcsetattr(fd, TCSANOW, &t);
  ::tcgetattr(fd, &t);
  // This is the state read back: tcsetattr succeeds when even one of several changes took.
  return t;
}

PtyChild StartOnPty(const std::string& path, unsigned short rows, unsigned short cols, const std::string& typedAhead,
                    const std::vector<std::string>& args, const PtyMode& mode) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return StartOnPty(
      [&] {
        ::execv(path.c_str(), argv.data());
        // execv returns only when it fails; 127 is the status a shell gives for a command it
        // cannot find.
        return 127;
      },
      rows, cols, typedAhead, mode);
}

PtyChild StartOnPty(const std::function<int()>& body, unsigned short rows, unsigned short cols,
                    const std::string& typedAhead, const PtyMode& mode) {
  PtyChild child;
  winsize size{};
  size.ws_row = rows;
  size.ws_col = cols;
  if (::openpty(&child.master, &child.slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(child.master, F_SETFD, FD_CLOEXEC);
  ::fcntl(child.slave, F_SETFD, FD_CLOEXEC);
  child.before = MarkCooked(child.slave);
  // A control key would not come back as typed: with ISIG set Ctrl-C raises a signal, and its echo
  // is ^C.
  for (const char c : typedAhead) {
    if (c < ' ' || c > '~') throw std::invalid_argument("keys typed ahead must be printable");
  }
  WriteAll(child.master, typedAhead);
  child.echoed = ReadExactly(child.master, typedAhead, std::chrono::seconds(10));

  int err[2];
  // Close-on-exec drops the originals in the program; dup2 clears the flag on its copies, so 0, 1
  // and 2 stay open.
  if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  child.pid = ::fork();
  if (child.pid < 0) throw std::runtime_error("fork failed");
  if (child.pid == 0) {
    // TIOCSCTTY needs a session leader without a controlling terminal, hence setsid before it.
    if (mode.ownGroup) {
      ::setpgid(0, 0);
    } else {
      ::setsid();
      ::ioctl(child.slave, TIOCSCTTY, 0);
    }
    ::dup2(child.slave, 0);
    ::dup2(child.slave, 1);
    ::dup2(err[1], 2);
    // O_NONBLOCK belongs to the open file that 0, 1 and the parent's slave descriptor share, so
    // setting it once covers them all.
    if (mode.nonBlocking) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    if (mode.paceFd >= 0) {
      ::fcntl(mode.paceFd, F_SETFD, 0);
      ::setenv("VTSEQ_PACE_FD", std::to_string(mode.paceFd).c_str(), 1);
    }
    const rlimit noCore{0, 0};  // SIGQUIT would dump core
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::_exit(body());
  }
  ::close(err[1]);
  // With the parent's write end closed, reading err can reach its end once the child's copies are
  // gone.
  child.err = err[0];
  return child;
}

TerminalOutcome RunOnTerminal(const std::string& path, const TerminalRun& run) {
  const PtyChild child = StartOnPty(path, 24, 80, run.typedAhead);
  const int master = child.master, slave = child.slave;
  const pid_t pid = child.pid;

  TerminalOutcome outcome;
  // StartOnPty has already read this echo from the master, so it is put back at the front.
  outcome.out = child.echoed;
  Session session(master, pid, outcome);
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.timeoutSeconds));
  bool onTime = true;
  for (const TerminalStep& step : run.steps) {
    if (!onTime) break;
    switch (step.kind) {
      case TerminalStep::kWaitFor:
        // Searches everything received so far, so text that came before this step satisfies it at
        // once.
        while (outcome.out.find(step.text) == std::string::npos) {
          if (session.Ended() || Clock::now() > deadline) {
            onTime = false;
            outcome.stuck = "output " + step.text;
            break;
          }
          session.Pump(20);
        }
        break;
      case TerminalStep::kType:
        WriteAll(master, step.text);
        break;
      case TerminalStep::kSignal:
        ::kill(pid, step.number);
        break;
      case TerminalStep::kPause: {
        // Output is still read during a pause, lest the program block on a full pty. The deadline
        // is not looked at here.
        const auto until = Clock::now() + std::chrono::milliseconds(step.number);
        while (Clock::now() < until) session.Pump(5);
        break;
      }
    }
  }
  while (onTime && !session.Ended()) {
    if (Clock::now() > deadline) {
      onTime = false;
      outcome.stuck = "the end of the program";
      break;
    }
    session.Pump(20);
  }
  // A program killed here keeps status -1 and signal 0, so the kill is not taken for an end of its
  // own.
  if (!session.Ended()) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // The rest of the output, then standard error to its end.
  for (char chunk[4096];;) {
    pollfd p{master, POLLIN, 0};
    // The slave is still open here, so a read with nothing waiting could block instead of
    // reporting the end; poll with 0 takes only what is there.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0) break;
    outcome.out.append(chunk, static_cast<std::size_t>(n));
  }
  for (char chunk[4096];;) {
    const ssize_t n = ::read(child.err, chunk, sizeof chunk);
    if (n <= 0) break;
    outcome.err.append(chunk, static_cast<std::size_t>(n));
  }
  termios after{};
  ::tcgetattr(slave, &after);
  outcome.restored = SameAttributes(after, child.before);
  outcome.finished = onTime;
  for (int fd : {master, slave, child.err}) ::close(fd);
  return outcome;
}

}  // namespace vtseq::test
