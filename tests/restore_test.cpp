// The terminal comes back on the ways out that need more than a raw-mode
// switch: the demos' changed modes around Ctrl-Z, read back from a libvterm
// screen; a signal while the terminal's output is held; output written after
// main has returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "expected.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

// Text as the pty shows it (each LF after a CR), and back.
std::string OnPty(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}
std::string OffPty(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// Stopped at a pause (Ctrl-Z), a demo hands the shell the modes it had
// changed put back; continued (fg), it switches them on again first and runs
// to its end. The bytes at the stop are the demo's undo and those after it
// switch the mode on again; where libvterm can tell, each case also reads
// the mode back from the emulator: at the pause, while stopped and at the
// end. (libvterm's CSI ? 1049 l restores a saved cursor visibility, which
// xterm's does not, so the hidden cursor is checked by its bytes alone.)
TEST(StopAtAPause, TheDemosModesAreBackWhileStoppedAndOnAgainAfter) {
  struct Case {
    const char* demo;
    const char* pausedAfter;  // the last text before the pause, as the pty shows it
    const char* undo;         // written at the stop, in byte tokens
    const char* again;        // written after continuing
    const char* mode;
    std::string (*read)(Emulator&);  // the mode as the emulator has it, or null
    const char* on;                  // what read gives with the mode switched on
    const char* off;                 // and with it put back
  } const cases[] = {
      {"demo_ansi_modes", "CursorInvisible\r\n", "CSI ? 2 5 h CSI ? 1 0 4 9 l", "CSI ? 2 5 l", "cursor visibility",
       nullptr, "", ""},
      {"demo_ansi_modes", "AltBufferOn\r\n", "CSI ? 2 5 h CSI ? 1 0 4 9 l", "CSI ? 1 0 4 9 h", "alternate screen",
       [](Emulator& e) { return std::string(e.altScreen ? "alternate" : "normal"); }, "alternate", "normal"},
      {"demo_vt100_modes", "SetReverseScreen\r\n", "CSI ? 3 l CSI ? 5 l", "CSI ? 5 h", "reverse screen",
       [](Emulator& e) { return std::string(e.reverse ? "reverse" : "normal"); }, "reverse", "normal"},
      // The keypad's 1 sends ESC O q in application mode, 1 in numeric mode.
      {"demo_vt100_keypad", "SetAltKeypad (ESC=)\r\n", "ESC >", "ESC =", "keypad",
       [](Emulator& e) { return e.Key(VTERM_KEY_KP_1); }, "\x1bOq", "1"},
      // The scrolling region as the terminal reports it (DECRQSS).
      {"demo_vt100_scroll", "ScrollRegion 5..15 set\r\n", "ESC 7 CSI r ESC 8", "CSI 5 ; 1 5 r", "scrolling region",
       [](Emulator& e) { return e.Ask(Bytes("ESC P $ q r ESC \\")); }, "\x1bP1$r5;15r\x1b\\", "\x1bP1$r1;24r\x1b\\"},
  };
  PtyMode asAJob;
  asAJob.ownGroup = true;
  for (const Case& c : cases) {
    // The stop is sent once the text has come; a run in which the machine
    // held the test up until the pause was over (the demo had gone on with
    // its script) proves nothing and is made again.
    const std::string next = OnPty(LoadExpected(ExpectedPath(c.demo)).AfterThePauseFollowing(OffPty(c.pausedAfter)));
    ASSERT_FALSE(next.empty()) << c.demo << ": no pause with output after it follows " << Escape(c.pausedAfter);
    std::optional<Emulator> made;
    std::optional<PtyProgram> started;
    std::size_t pausedAt = 0;
    std::string atThePause;
    bool inThePause = false;
    for (int attempt = 0; attempt < 5 && !inThePause; ++attempt) {
      started.reset();
      made.emplace(24, 80);
      started.emplace(DemoPath(c.demo), 24, 80, std::vector<std::string>{}, asAJob);
      started->Watch(made->vt);
      ASSERT_TRUE(started->WaitFor(c.pausedAfter)) << c.demo << ": " << Escape(started->Out());
      pausedAt = started->Out().find(c.pausedAfter) + std::string(c.pausedAfter).size();
      if (c.read != nullptr) atThePause = c.read(*made);
      started->Signal(SIGTSTP);
      // Held up long enough, the test may find the demo ended.
      const bool stopped = started->WaitStopped();
      inThePause = started->Out().compare(pausedAt, next.size(), next) != 0;
      if (inThePause) {
        ASSERT_TRUE(stopped) << c.demo << " did not stop";
      }
    }
    ASSERT_TRUE(inThePause) << c.demo << ": the machine never let the stop come within the pause";
    Emulator& emulator = *made;
    PtyProgram& program = *started;
    if (c.read != nullptr) {
      EXPECT_EQ(Escape(atThePause), Escape(c.on)) << c.demo << ": " << c.mode << " at the pause";
    }
    EXPECT_EQ(Escape(program.Out().substr(pausedAt)), Escape(Bytes(c.undo))) << c.demo << ": at the stop";
    if (c.read != nullptr) {
      EXPECT_EQ(Escape(c.read(emulator)), Escape(c.off)) << c.demo << ": " << c.mode << " while stopped";
    }
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.demo;

    const std::size_t stoppedAt = program.Out().size();
    program.Signal(SIGCONT);
    ASSERT_TRUE(program.Finish()) << c.demo;
    const std::string again = Bytes(c.again);
    EXPECT_EQ(Escape(program.Out().substr(stoppedAt, again.size())), Escape(again))
        << c.demo << ": " << c.mode << " after continuing";
    EXPECT_EQ(program.status, 0) << c.demo << ": " << program.err;
    if (c.read != nullptr) {
      EXPECT_EQ(Escape(c.read(emulator)), Escape(c.off)) << c.demo << ": " << c.mode << " at the end";
    }
  }
}

// The user holds the output (Ctrl-S) at a pause and the program is sent an
// ending signal: it ends at once instead of waiting in its handler for the
// terminal, and the test reads nothing from the pty until it has ended.
TEST(HeldOutput, AnEndingSignalStillEndsTheProgram) {
  // A run in which the machine held the test up until the pause was over
  // (the demo had gone on with its script before the output was held)
  // proves nothing and is made again.
  const std::string paused = "CursorInvisible\r\n";
  const std::string next = OnPty(LoadExpected(ExpectedPath("demo_ansi_modes")).AfterThePauseFollowing(OffPty(paused)));
  ASSERT_FALSE(next.empty());
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    std::string after;
    int endedBy = 0;
    bool inThePause = false;
    for (int attempt = 0; attempt < 5 && !inThePause; ++attempt) {
      PtyProgram program(DemoPath("demo_ansi_modes"), 24, 80);
      ASSERT_TRUE(program.WaitFor(paused)) << strsignal(sig);
      program.Type("\x13");  // Ctrl-S
      program.Signal(sig);
      ASSERT_TRUE(program.EndWithoutReading(std::chrono::seconds(10)))
          << strsignal(sig) << ": blocked on the held terminal";
      endedBy = program.signal;
      program.Type("\x11");  // Ctrl-Q
      ASSERT_TRUE(program.Finish());
      const std::string out = program.Out();
      after = out.substr(out.find(paused) + paused.size());
      inThePause = after.compare(0, next.size(), next) != 0;
    }
    ASSERT_TRUE(inThePause) << strsignal(sig) << ": the machine never let the test hold the output within the pause";
    EXPECT_EQ(endedBy, sig);
    // What the handler could write at once, at most the undo and nothing after.
    const std::string undo = Bytes("CSI ? 2 5 h CSI ? 1 0 4 9 l");
    EXPECT_EQ(undo.compare(0, after.size(), after), 0) << strsignal(sig) << ": " << Escape(after);
  }
}

// Output from a global object's destructor and from an atexit handler, both
// set up before the library's own objects, still goes out: the last flush
// comes after them.
TEST(ExitOutput, WrittenAfterMainReturnsIsNotLost) {
  const Outcome run = RunProgram(VTSEQ_EXIT_WRITER);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Escape(run.Out()), Escape(Bytes("CSI ? 2 5 l \"main\" CSI ? 2 5 h \"atexit\"")));
}

// An exception escapes main of a program that opted in: before the usual
// report and abort, the terminal is put back and the buffered output sent.
TEST(ExitOutput, AnUncaughtExceptionStillFlushesAndRestores) {
  PtyProgram program(VTSEQ_EXIT_WRITER, 24, 80, {"throw"});
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.signal, SIGABRT);
  EXPECT_EQ(Escape(program.Out()), Escape("pending"));
  EXPECT_NE(program.err.find("escaped"), std::string::npos) << program.err;
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

}  // namespace
}  // namespace vtseq::test
