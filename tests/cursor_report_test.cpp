// demo_ansi_cursor_report against a terminal emulator and against replies of
// every shape.
//
// On a pseudo-terminal the program's output goes into a libvterm screen, and
// what libvterm answers (its cursor position report) goes back to the
// program, so the report comes from the emulator, not from the test. Through
// a pipe the test is the terminal and hands the program the replies that the
// program has to take apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

#include "bytes.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char kProgram[] = "demo_ansi_cursor_report";
const std::string kHeading = "--- ANSI RequestPosition test ---";
const std::string kClosing = "--- end RequestPosition ---";
const std::string kEndOfInput = "demo_ansi_cursor_report: end of input before the cursor position report\n";

// The program on the slave side of a pty (its controlling terminal, standard
// input and output), standard error on a pipe. The test holds the master
// side and keeps a slave descriptor open to read the attributes.
class PtyProgram {
 public:
  PtyProgram(unsigned short rows, unsigned short cols) {
    const PtyChild child = StartOnPty(DemoPath(kProgram), rows, cols);
    master_ = child.master;
    slave_ = child.slave;
    err_ = child.err;
    pid_ = child.pid;
    before_ = child.before;
  }

  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, err_})
      if (fd >= 0) ::close(fd);
  }

  // From now on the program's output is fed to vt, and vt's answers go back
  // to the program as terminal input.
  void Attach(VTerm* vt) {
    vt_ = vt;
    vterm_output_set_callback(vt, &PtyProgram::Answer, this);
  }

  // Reads the program's output until it contains what, or the program ends,
  // or the time is up. True when what has arrived.
  bool WaitFor(std::string_view what, Clock::duration limit = 20s) {
    const auto deadline = Clock::now() + limit;
    while (out_.find(what) == std::string::npos) {
      if (ended_ || Clock::now() > deadline) return false;
      Pump();
    }
    return true;
  }

  // Reads until the program has ended and all its output is in. False when
  // the time ran out first.
  bool Finish(Clock::duration limit = 20s) {
    const auto deadline = Clock::now() + limit;
    while (!ended_) {
      if (Clock::now() > deadline) return false;
      Pump();
    }
    // What is still in the pty, and standard error to its end.
    while (ReadSome(master_, 0)) {
    }
    for (char chunk[4096];;) {
      const ssize_t n = ::read(err_, chunk, sizeof chunk);
      if (n <= 0) break;
      err.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
  }

  void Type(std::string_view keys) const { Write(keys.data(), keys.size()); }
  void Signal(int sig) const { ::kill(pid_, sig); }
  termios Attributes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  const termios& Before() const { return before_; }
  const std::string& Out() const { return out_; }

  std::string err;
  int status = -1;  // exit status, when the program exited
  int signal = 0;   // the signal that ended it

 private:
  static void Answer(const char* bytes, std::size_t length, void* self) {
    static_cast<PtyProgram*>(self)->Write(bytes, length);
  }
  void Write(const char* bytes, std::size_t length) const {
    while (length > 0) {
      const ssize_t n = ::write(master_, bytes, length);
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<std::size_t>(n);
    }
  }

  // One read of the pty within timeoutMs; true when something was read.
  bool ReadSome(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return false;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    out_.append(chunk, static_cast<std::size_t>(n));
    if (vt_ != nullptr) vterm_input_write(vt_, chunk, static_cast<std::size_t>(n));
    return true;
  }

  void Pump() {
    ReadSome(master_, 20);
    int wstatus = 0;
    if (::waitpid(pid_, &wstatus, WNOHANG) == pid_) {
      ended_ = true;
      if (WIFEXITED(wstatus)) status = WEXITSTATUS(wstatus);
      if (WIFSIGNALED(wstatus)) signal = WTERMSIG(wstatus);
    }
  }

  int master_ = -1, slave_ = -1, err_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios before_{};
  VTerm* vt_ = nullptr;
  std::string out_;
};

struct Emulator {
  Emulator(int rows, int cols) : vt(vterm_new(rows, cols)), screen(vterm_obtain_screen(vt)) {
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }

  // length characters of the screen from row, col (both 1-based); an empty
  // cell reads as a blank.
  std::string Text(int row, int col, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1 + i}, &cell);
      text += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
    }
    return text;
  }
  // The whole screen, one line per row, for failure messages.
  std::string Dump() const {
    int rows = 0, cols = 0;
    vterm_get_size(vt, &rows, &cols);
    std::string all;
    for (int r = 1; r <= rows; ++r) all += Text(r, 1, cols) + "|\n";
    return all;
  }

  VTerm* vt;
  VTermScreen* screen;
};

// The pty turns each line end into CR LF on its way to the terminal.
const std::string kRequestOnPty = Bytes("\"" + kHeading + "\" CR LF CSI 1 0 ; 2 0 H CSI 6 n");

TEST(CursorReportOnEmulator, RowTenColumnTwentyOnAnEightyByTwentyFourScreen) {
  Emulator emulator(24, 80);
  PtyProgram program(24, 80);
  program.Attach(emulator.vt);
  ASSERT_TRUE(program.Finish()) << "no end; the program wrote " << Escape(program.Out());

  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.signal, 0);
  EXPECT_EQ(program.err, "");
  EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty + Bytes("\"Row=10 Col=20\" CR LF \"" + kClosing + "\" CR LF")));
  EXPECT_EQ(emulator.Text(1, 1, 33), kHeading) << emulator.Dump();
  EXPECT_EQ(emulator.Text(10, 20, 14), "Row=10 Col=20 ") << emulator.Dump();
  EXPECT_EQ(emulator.Text(10, 1, 19), std::string(19, ' ')) << emulator.Dump();
  EXPECT_EQ(emulator.Text(11, 1, 28), kClosing + " ") << emulator.Dump();
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << "the terminal's modes were not restored";
}

// The emulator puts the cursor on its last row, reports that row, and the
// program prints it. The two line ends after it scroll the screen twice, so
// the line ends up on row 6.
TEST(CursorReportOnEmulator, ScreenOfEightRowsReportsRowEight) {
  Emulator emulator(8, 40);
  PtyProgram program(8, 40);
  program.Attach(emulator.vt);
  ASSERT_TRUE(program.Finish()) << "no end; the program wrote " << Escape(program.Out());

  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty + Bytes("\"Row=8 Col=20\" CR LF \"" + kClosing + "\" CR LF")));
  EXPECT_EQ(emulator.Text(6, 20, 13), "Row=8 Col=20 ") << emulator.Dump();
  EXPECT_EQ(emulator.Text(7, 1, 27), kClosing) << emulator.Dump();
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

// Waiting in raw mode for an answer that never comes, the program is ended
// by a signal (sent, or typed as its key): the terminal's modes come back
// and the program dies of that signal, having written nothing more.
TEST(CursorReportOnPty, SignalWhileWaitingRestoresTheTerminal) {
  struct Case {
    const char* name;
    int sig;
    const char* key;  // typed instead of sent when not null
  } const cases[] = {
      {"SIGINT", SIGINT, nullptr},   {"SIGTERM", SIGTERM, nullptr}, {"SIGHUP", SIGHUP, nullptr},
      {"SIGQUIT", SIGQUIT, nullptr}, {"Ctrl-C", SIGINT, "\x03"},
  };
  for (const Case& c : cases) {
    PtyProgram program(24, 80);
    ASSERT_TRUE(program.WaitFor("\x1b[6n")) << c.name << ": " << Escape(program.Out());
    const termios waiting = program.Attributes();
    EXPECT_FALSE(waiting.c_lflag & (ICANON | ECHO)) << c.name << ": not in raw mode while waiting";
    if (c.key != nullptr) {
      program.Type(c.key);
    } else {
      program.Signal(c.sig);
    }
    ASSERT_TRUE(program.Finish(10s)) << c.name << ": still running";
    EXPECT_EQ(program.signal, c.sig) << c.name << ", status " << program.status;
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.name << ": modes not restored";
    EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty)) << c.name;
  }
}

// ---- Replies through a pipe ---------------------------------------------------

std::string Request() { return Bytes("\"" + kHeading + "\" LF CSI 1 0 ; 2 0 H CSI 6 n"); }

Outcome RunWithInput(const std::string& input) {
  Options options;
  options.in = input;
  options.timeoutSeconds = 30;  // a spinning program is killed and the test fails
  return RunProgram(DemoPath(kProgram), options);
}

// Whatever the reply, the program takes it apart by the same steps: keep the
// first 32 characters up to the R, drop the first two and the last one,
// split on ';', convert records 0 and 1.
TEST(CursorReportReplies, EachShapeGivesItsRowAndColumn) {
  const std::string sixteen = "0000000000000010";  // 10 with leading zeros
  struct Case {
    const char* name;
    std::string reply;
    const char* line;
  } const cases[] = {
      {"well-formed", Bytes("ESC [ 1 0 ; 2 0 R"), "Row=10 Col=20"},
      {"home", Bytes("ESC [ 1 ; 1 R"), "Row=1 Col=1"},
      {"other position", Bytes("ESC [ 2 4 ; 8 0 R"), "Row=24 Col=80"},
      {"input after the R is not read", Bytes("ESC [ 1 0 ; 2 0 R ESC [ 3 ; 4 R"), "Row=10 Col=20"},
      // "ab" is part of the text: the deletes take a and b, the first field
      // is ESC [ 1 0.
      {"keys typed ahead", Bytes("a b ESC [ 1 0 ; 2 0 R"), "Row=0 Col=20"},
      // The R ends the loop at once; the text is then empty.
      {"R typed ahead", Bytes("R ESC [ 1 0 ; 2 0 R"), "Row=0 Col=0"},
      {"r typed ahead", Bytes("r ESC [ 1 0 ; 2 0 R"), "Row=0 Col=20"},
      {"32 characters keep their R", Bytes("ESC [") + sixteen + ";000000000027R", "Row=10 Col=27"},
      // The R does not fit; the 32nd character, the 7, goes instead of it.
      {"33 characters lose their R", Bytes("ESC [") + sixteen + ";0000000000027R", "Row=10 Col=2"},
      {"no separator", Bytes("ESC [ 1 0 2 0 R"), "Row=1020 Col=0"},
      {"empty text", Bytes("ESC [ R"), "Row=0 Col=0"},
      {"R alone", "R", "Row=0 Col=0"},
      {"NUL adds nothing", Bytes("ESC [ 1 NUL 0 ; 2 NUL 0 R"), "Row=10 Col=20"},
      {"more than 21 fields", Bytes("ESC [ 3 ; 4") + std::string(24, ';') + "R", "Row=3 Col=4"},
      {"more than 21 fields and 32 characters", Bytes("ESC [ 3 ; 4") + std::string(100, ';') + "R", "Row=3 Col=4"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWithInput(c.reply);
    EXPECT_EQ(Escape(run.Out()), Escape(Request() + c.line + "\n" + kClosing + "\n")) << c.name;
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

// Input that ends before an R: no report was read, so nothing is printed
// as if one had been; a message and status 1 instead.
TEST(CursorReportReplies, EndOfInputBeforeTheRFails) {
  const std::string cases[] = {"", Bytes("ESC [ 1 0 ; 2 0"), Bytes("ESC [ 1 0 ; 2 0 r"), std::string(100, 'x')};
  for (const std::string& input : cases) {
    const Outcome run = RunWithInput(input);
    EXPECT_EQ(Escape(run.Out()), Escape(Request())) << Escape(input);
    EXPECT_EQ(run.status, 1) << Escape(input);
    EXPECT_EQ(run.signal, 0) << Escape(input);
    EXPECT_EQ(run.err, kEndOfInput) << Escape(input);
  }
}

// In raw mode Ctrl-D is a character like any other, not an end of input:
// the program goes on waiting until the R, and the 0x04 lands in the column
// field, where the conversion stops at it.
TEST(CursorReportOnPty, ControlDIsACharacterNotAnEndOfInput) {
  PtyProgram program(24, 80);
  ASSERT_TRUE(program.WaitFor("\x1b[6n"));
  program.Type(Bytes("ESC [ 1 0 ; 2 0 0x04"));
  EXPECT_FALSE(program.Finish(300ms)) << "the program ended before the R";
  program.Type("R");
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.err, "");
  EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty + Bytes("\"Row=10 Col=20\" CR LF \"" + kClosing + "\" CR LF")));
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

}  // namespace
}  // namespace vtseq::test
