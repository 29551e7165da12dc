// demo_ansi_cursor_report against a terminal emulator and against replies of
// every shape.
//
// On a pseudo-terminal the program's output goes into a libvterm screen, and
// what libvterm answers (its cursor position report) goes back to the
// program, so the report comes from the emulator, not from the test. Through
// a pipe the test is the terminal and hands the program the replies that the
// program has to take apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string>

#include "bytes.hpp"
#include "emulator.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace std::chrono_literals;

const char kProgram[] = "demo_ansi_cursor_report";
const std::string kHeading = "--- ANSI RequestPosition test ---";
const std::string kClosing = "--- end RequestPosition ---";
const std::string kEndOfInput = "demo_ansi_cursor_report: end of input before the cursor position report\n";

// demo_ansi_cursor_report on a pty of the given size.
class DemoOnPty : public PtyProgram {
 public:
  DemoOnPty(unsigned short rows, unsigned short cols) : PtyProgram(DemoPath(kProgram), rows, cols) {}
};

// The pty turns each line end into CR LF on its way to the terminal.
const std::string kRequestOnPty = Bytes("\"" + kHeading + "\" CR LF CSI 1 0 ; 2 0 H CSI 6 n");

TEST(CursorReportOnEmulator, RowTenColumnTwentyOnAnEightyByTwentyFourScreen) {
  Emulator emulator(24, 80);
  DemoOnPty program(24, 80);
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
  DemoOnPty program(8, 40);
  program.Attach(emulator.vt);
  ASSERT_TRUE(program.Finish()) << "no end; the program wrote " << Escape(program.Out());

  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty + Bytes("\"Row=8 Col=20\" CR LF \"" + kClosing + "\" CR LF")));
  EXPECT_EQ(emulator.Text(6, 20, 13), "Row=8 Col=20 ") << emulator.Dump();
  EXPECT_EQ(emulator.Text(7, 1, 27), kClosing) << emulator.Dump();
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

// Standard input and output left non-blocking by an earlier program: no
// reply yet is not the end of input, so the program waits for it.
TEST(CursorReportOnEmulator, NonBlockingTerminalStillGetsItsReply) {
  Emulator emulator(24, 80);
  PtyMode nonBlocking;
  nonBlocking.nonBlocking = true;
  PtyProgram program(DemoPath(kProgram), 24, 80, {}, nonBlocking);
  program.Attach(emulator.vt);
  ASSERT_TRUE(program.Finish()) << "no end; the program wrote " << Escape(program.Out());

  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.err, "");
  EXPECT_EQ(Escape(program.Out()), Escape(kRequestOnPty + Bytes("\"Row=10 Col=20\" CR LF \"" + kClosing + "\" CR LF")));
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
    DemoOnPty program(24, 80);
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
  DemoOnPty program(24, 80);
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
