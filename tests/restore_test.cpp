// The terminal comes back on the ways out that need more than a raw-mode
// switch: the demos' changed modes around Ctrl-Z, read back from a libvterm
// screen; a signal while the terminal's output is held; output written after
// main has returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <chrono>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "pacer.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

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
  for (const Case& c : cases) {
    // The demo's time is paced: the stop comes at the pause after the text,
    // while the demo waits there.
    Pacer pacer;
    PtyMode asAJob;
    asAJob.ownGroup = true;
    asAJob.paceFd = pacer.ProgramEnd();
    Emulator emulator(24, 80);
    PtyProgram program(DemoPath(c.demo), 24, 80, std::vector<std::string>{}, asAJob);
    pacer.Started();
    program.Watch(emulator.vt);
    std::size_t pausedAt = std::string::npos;
    while (pausedAt == std::string::npos) {
      ASSERT_NE(program.NextStep(pacer), "") << c.demo << ": ended before " << Escape(c.pausedAfter);
      const std::size_t text = program.Out().find(c.pausedAfter);
      if (text != std::string::npos) pausedAt = text + std::string(c.pausedAfter).size();
      if (pausedAt == std::string::npos) pacer.Go();
    }
    ASSERT_EQ(pausedAt, program.Out().size()) << c.demo << ": the pause follows the text";
    std::string atThePause;
    if (c.read != nullptr) atThePause = c.read(emulator);
    program.Signal(SIGTSTP);
    ASSERT_TRUE(program.WaitStopped()) << c.demo << " did not stop";
    if (c.read != nullptr) {
      EXPECT_EQ(Escape(atThePause), Escape(c.on)) << c.demo << ": " << c.mode << " at the pause";
    }
    EXPECT_EQ(Escape(program.Out().substr(pausedAt)), Escape(Bytes(c.undo))) << c.demo << ": at the stop";
    if (c.read != nullptr) {
      EXPECT_EQ(Escape(c.read(emulator)), Escape(c.off)) << c.demo << ": " << c.mode << " while stopped";
    }
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.demo;

    const std::size_t stoppedAt = program.Out().size();
    const std::string again = Bytes(c.again);
    program.Signal(SIGCONT);
    for (pacer.Go(); !program.NextStep(pacer).empty();) pacer.Go();  // to the end
    ASSERT_TRUE(program.Finish()) << c.demo;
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
  // The demo's time is paced: the output is held and the signal sent at
  // the pause after the text, while the demo waits there.
  const std::string paused = "CursorInvisible\r\n";
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    Pacer pacer;
    PtyMode paced;
    paced.paceFd = pacer.ProgramEnd();
    PtyProgram program(DemoPath("demo_ansi_modes"), 24, 80, {}, paced);
    pacer.Started();
    while (program.Out().find(paused) == std::string::npos) {
      ASSERT_NE(program.NextStep(pacer), "") << strsignal(sig) << ": ended before the pause";
      if (program.Out().find(paused) == std::string::npos) pacer.Go();
    }
    const std::size_t pausedAt = program.Out().find(paused) + paused.size();
    ASSERT_EQ(pausedAt, program.Out().size()) << strsignal(sig) << ": the pause follows the text";
    program.Type("\x13");  // Ctrl-S
    program.Signal(sig);
    ASSERT_TRUE(program.EndWithoutReading(std::chrono::seconds(10)))
        << strsignal(sig) << ": blocked on the held terminal";
    EXPECT_EQ(program.signal, sig);
    program.Type("\x11");  // Ctrl-Q
    ASSERT_TRUE(program.Finish());
    // What the handler could write at once, at most the undo and nothing after.
    const std::string after = program.Out().substr(pausedAt);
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
