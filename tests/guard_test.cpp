// Mode guards on a pty with a libvterm screen at the other end: the modes
// read back from the emulator after every way out, the sequences that put
// them back in reverse order of switching, and the attributes as found.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <string>

#include "bytes.hpp"
#include "emulator.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

// Switched in this order: alternate screen, hidden cursor, mouse drags.
const std::string kOn = Bytes("CSI ? 1 0 4 9 h CSI ? 2 5 l CSI ? 1 0 0 2 h CSI ? 1 0 0 6 h");
// Put back the other way round.
const std::string kOff = Bytes("CSI ? 1 0 0 6 l CSI ? 1 0 0 2 l CSI ? 2 5 h CSI ? 1 0 4 9 l");

struct Modes {
  bool alt, cursorVisible;
  int mouse;
};

Modes Read(const Emulator& e) { return {e.altScreen, e.cursorVisible, e.mouse}; }

void ExpectOn(const Modes& m, const char* when) {
  EXPECT_TRUE(m.alt) << when;
  EXPECT_FALSE(m.cursorVisible) << when;
  EXPECT_EQ(m.mouse, VTERM_PROP_MOUSE_DRAG) << when;
}

void ExpectOff(const Modes& m, const char* when) {
  EXPECT_FALSE(m.alt) << when;
  EXPECT_TRUE(m.cursorVisible) << when;
  EXPECT_EQ(m.mouse, VTERM_PROP_MOUSE_NONE) << when;
}

TEST(Guards, EveryWayOutPutsTheModesBackInReverseOrder) {
  struct Case {
    const char* name;
    const char* arg;
    int sig;             // sent once "ready" has arrived, or 0
    int status, signal;  // how the program ends
    const char* after;   // what follows the modes put back
  } const cases[] = {
      {"scope exit", "scope", 0, 0, 0, "done"},
      {"exit()", "exit", 0, 3, 0, ""},
      {"escaping exception", "throw", 0, -1, SIGABRT, ""},
      {"SIGINT", "wait", SIGINT, -1, SIGINT, ""},
      {"SIGTERM", "wait", SIGTERM, -1, SIGTERM, ""},
      {"SIGHUP", "wait", SIGHUP, -1, SIGHUP, ""},
  };
  for (const Case& c : cases) {
    Emulator emulator(24, 80);
    PtyProgram program(VTSEQ_GUARD_PROBE, 24, 80, {c.arg});
    program.Watch(emulator.vt);
    ASSERT_TRUE(program.WaitFor("ready")) << c.name << ": " << Escape(program.Out());
    if (c.sig != 0) program.Signal(c.sig);
    ASSERT_TRUE(program.Finish()) << c.name;
    EXPECT_EQ(program.status, c.status) << c.name;
    EXPECT_EQ(program.signal, c.signal) << c.name;
    EXPECT_EQ(Escape(program.Out()), Escape(kOn + "ready" + kOff + c.after)) << c.name;
    ExpectOff(Read(emulator), c.name);
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.name;
  }
}

// Ctrl-Z: while stopped the shell has its terminal back (modes and
// attributes); after SIGCONT everything is switched on again, in the order
// first switched, and the program goes on.
TEST(Guards, StopPutsTheModesBackAndContinueSwitchesThemAgain) {
  Emulator emulator(24, 80);
  PtyMode asAJob;
  asAJob.ownGroup = true;
  PtyProgram program(VTSEQ_GUARD_PROBE, 24, 80, {"wait"}, asAJob);
  program.Watch(emulator.vt);
  ASSERT_TRUE(program.WaitFor("ready")) << Escape(program.Out());
  ExpectOn(Read(emulator), "before the stop");
  const termios raw = program.Attributes();
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO));

  program.Signal(SIGTSTP);
  ASSERT_TRUE(program.WaitStopped());
  ExpectOff(Read(emulator), "while stopped");
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
  EXPECT_EQ(Escape(program.Out()), Escape(kOn + "ready" + kOff));

  program.Signal(SIGCONT);
  ASSERT_TRUE(program.WaitFor("ready" + kOff + kOn)) << Escape(program.Out());
  ExpectOn(Read(emulator), "after continuing");
  EXPECT_TRUE(SameAttributes(program.Attributes(), raw)) << "raw mode again";

  program.Type("x");  // the read ends, the guards go out of scope
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(Escape(program.Out()), Escape(kOn + "ready" + kOff + kOn + kOff + "done"));
  ExpectOff(Read(emulator), "at the end");
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

}  // namespace
}  // namespace vtseq::test
