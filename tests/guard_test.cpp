// Mode guards on a pty with a libvterm screen at the other end: the modes
// read back from the emulator after every way out, the sequences that put
// them back in reverse order of switching, and the attributes as found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>
#include <vtseq/Guard.hpp>
#include <vtseq/console.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "bytes.hpp"
#include "capture.hpp"
#include "emulator.hpp"
#include "terminal.hpp"
#include "ways_out.hpp"

namespace vtseq::test {
namespace {

// Switched in this order: alternate screen, hidden cursor, mouse drags,
// bracketed paste, focus events, application cursor keys and keypad.
const std::string kOn = Bytes(
    "CSI ? 1 0 4 9 h CSI ? 2 5 l CSI ? 1 0 0 2 h CSI ? 1 0 0 6 h CSI ? 2 0 0 4 h CSI ? 1 0 0 4 h"
    " CSI ? 1 h ESC =");
// Put back the other way round.
const std::string kOff = Bytes(
    "ESC > CSI ? 1 l CSI ? 1 0 0 4 l CSI ? 2 0 0 4 l CSI ? 1 0 0 6 l CSI ? 1 0 0 2 l CSI ? 2 5 h"
    " CSI ? 1 0 4 9 l");

// The modes as the emulator shows them: its properties where it has one,
// else what it sends (paste marks, focus reports, the Up key, the keypad's 0).
struct Modes {
  bool alt, cursorVisible;
  int mouse;
  std::string paste, focus, up, keypad0;
};

Modes Read(Emulator& e) {
  return {e.altScreen,         e.cursorVisible,      e.mouse, e.PasteMarks(), e.FocusInOut(),
          e.Key(VTERM_KEY_UP), e.Key(VTERM_KEY_KP_0)};
}

void ExpectOn(const Modes& m, const char* when) {
  EXPECT_TRUE(m.alt) << when;
  EXPECT_FALSE(m.cursorVisible) << when;
  EXPECT_EQ(m.mouse, VTERM_PROP_MOUSE_DRAG) << when;
  EXPECT_EQ(Escape(m.paste), Escape(Bytes("CSI 2 0 0 ~ CSI 2 0 1 ~"))) << when;
  EXPECT_EQ(Escape(m.focus), Escape(Bytes("CSI I CSI O"))) << when;
  EXPECT_EQ(Escape(m.up), Escape(Bytes("ESC O A"))) << when;
  EXPECT_EQ(Escape(m.keypad0), Escape(Bytes("ESC O p"))) << when;
}

void ExpectOff(const Modes& m, const char* when) {
  EXPECT_FALSE(m.alt) << when;
  EXPECT_TRUE(m.cursorVisible) << when;
  EXPECT_EQ(m.mouse, VTERM_PROP_MOUSE_NONE) << when;
  EXPECT_EQ(Escape(m.paste), "") << when;
  EXPECT_EQ(Escape(m.focus), "") << when;
  EXPECT_EQ(Escape(m.up), Escape(Bytes("CSI A"))) << when;
  EXPECT_EQ(Escape(m.keypad0), "0") << when;
}

// On a dumb terminal the guards of sequences write nothing, neither when
// made nor at their end; any other TERM, unset too, gets the modes.
TEST(Guards, WriteNothingOnADumbTerminal) {
  const std::string modes = Bytes(
      "CSI ? 1 0 4 9 h CSI ? 2 5 l CSI ? 1 0 0 0 h CSI ? 1 0 0 6 h"
      " CSI ? 1 0 0 6 l CSI ? 1 0 0 0 l CSI ? 2 5 h CSI ? 1 0 4 9 l");
  struct Case {
    const char* term;
    std::string bytes;
  } const cases[] = {{"dumb", ""}, {"xterm-256color", modes}, {nullptr, modes}};
  const char* before = std::getenv("TERM");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  for (const Case& c : cases) {
    if (c.term)
      ::setenv("TERM", c.term, 1);
    else
      ::unsetenv("TERM");
    const std::string written = Capture([] {
      Guard::AltScreen alt;
      Guard::HiddenCursor hidden;
      Guard::Mouse mouse(Guard::MouseTracking::Clicks);
    });
    EXPECT_EQ(Escape(written), Escape(c.bytes)) << (c.term ? c.term : "unset");
  }
  if (saved)
    ::setenv("TERM", saved->c_str(), 1);
  else
    ::unsetenv("TERM");
}

TEST(Guards, EveryWayOutPutsTheModesBackInReverseOrder) {
  const WayOut ways[] = {
      {"scope exit", "scope", 0, 0, 0, "done"},
      {"exit()", "exit", 0, 3, 0, ""},
      {"escaping exception", "throw", 0, -1, SIGABRT, ""},
      {"SIGINT", "scope", SIGINT, -1, SIGINT, ""},
      {"SIGTERM", "scope", SIGTERM, -1, SIGTERM, ""},
      {"SIGHUP", "scope", SIGHUP, -1, SIGHUP, ""},
  };
  ExpectEveryWayOut(
      VTSEQ_GUARD_PROBE, ways, kOn, kOff, [](Emulator& e, const char* when) { ExpectOn(Read(e), when); },
      [](Emulator& e, const char* when) { ExpectOff(Read(e), when); });
}

// Ctrl-Z: while stopped the shell has its terminal back (modes and
// attributes); after SIGCONT everything is switched on again, in the order
// first switched, and the program goes on.
TEST(Guards, StopPutsTheModesBackAndContinueSwitchesThemAgain) {
  Emulator emulator(24, 80);
  PtyMode asAJob;
  asAJob.ownGroup = true;
  PtyProgram program(VTSEQ_GUARD_PROBE, 24, 80, {"scope"}, asAJob);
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

// Writes marker and waits for a key, so that the test reads the emulator
// at that point.
void Step(const char* marker) {
  console::WriteString(marker);
  console::Flush();
  char c;
  console::Read(c);
}

// A child made by fork() that leaves the guards' scope (and so destroys its
// copies of them) neither writes nor sets anything: the parent, which still
// holds them, keeps its terminal as it switched it.
TEST(Guards, AForkedChildLeavingTheScopeLeavesTheParentsTerminal) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        Guard::RawMode raw;
        Guard::AltScreen alt;
        Guard::HiddenCursor hidden;
        Guard::Mouse mouse(Guard::MouseTracking::Clicks);
        console::WriteString("switched");
        console::Flush();
        const pid_t child = ::fork();
        if (child == 0) return 0;  // the child's guards end here
        int status = 0;
        ::waitpid(child, &status, 0);
        Step("forked");
        return 0;
      },
      24, 80);
  program.Watch(emulator.vt);
  ASSERT_TRUE(program.WaitFor("forked")) << Escape(program.Out());
  const std::string out = program.Out();
  EXPECT_EQ(Escape(out.substr(out.find("switched"))), Escape("switchedforked")) << "the child wrote";
  EXPECT_TRUE(emulator.altScreen);
  EXPECT_FALSE(emulator.cursorVisible);
  EXPECT_EQ(emulator.mouse, VTERM_PROP_MOUSE_CLICK);
  const termios now = program.Attributes();
  EXPECT_FALSE(now.c_lflag & (ICANON | ECHO)) << "the parent's raw mode was undone";
  program.Type("x");
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_FALSE(emulator.altScreen);
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

// A mode stays on while any guard holds it, whatever order they end in;
// mouse levels nest, each inner one ending back at the level outside it.
TEST(Guards, NestedGuardsOfOneKindHoldUntilTheLastEnds) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        Guard::RawMode raw;
        {
          Guard::Mouse drags(Guard::MouseTracking::Drags);
          {
            Guard::Mouse clicks(Guard::MouseTracking::Clicks);
            Step("[clicks]");
            {
              Guard::Mouse motion(Guard::MouseTracking::Motion);
              Step("[motion]");
            }
            Step("[clicks again]");
          }
          Step("[drags again]");
        }
        Step("[no mouse]");
        std::optional<Guard::AltScreen> outer, inner;
        std::optional<Guard::HiddenCursor> hiddenOuter, hiddenInner;
        outer.emplace();
        hiddenOuter.emplace();
        inner.emplace();
        hiddenInner.emplace();
        outer.reset();
        hiddenOuter.reset();
        Step("[outer released]");
        inner.reset();
        hiddenInner.reset();
        Step("[both released]");
        return 0;
      },
      24, 80);
  program.Watch(emulator.vt);
  const struct {
    const char* marker;
    int mouse;
    bool alt, cursorVisible;
  } steps[] = {
      {"[clicks]", VTERM_PROP_MOUSE_CLICK, false, true},       {"[motion]", VTERM_PROP_MOUSE_MOVE, false, true},
      {"[clicks again]", VTERM_PROP_MOUSE_CLICK, false, true}, {"[drags again]", VTERM_PROP_MOUSE_DRAG, false, true},
      {"[no mouse]", VTERM_PROP_MOUSE_NONE, false, true},      {"[outer released]", VTERM_PROP_MOUSE_NONE, true, false},
      {"[both released]", VTERM_PROP_MOUSE_NONE, false, true},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(program.WaitFor(step.marker)) << Escape(program.Out());
    EXPECT_EQ(emulator.mouse, step.mouse) << step.marker;
    EXPECT_EQ(emulator.altScreen, step.alt) << step.marker;
    EXPECT_EQ(emulator.cursorVisible, step.cursorVisible) << step.marker;
    program.Type("x");
  }
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
}

// Guards released while the output is buffered (no raw mode, so nothing
// goes out at once), then a signal that ends the program: what they wrote
// to put their modes back still reaches the terminal.
TEST(Guards, ReleasedGuardsModesAreBackWhenASignalFollows) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        {
          Guard::AltScreen alt;
          Guard::HiddenCursor hidden;
          Guard::Mouse mouse(Guard::MouseTracking::Drags);
          console::Flush();
        }
        ::kill(::getpid(), SIGTERM);
        return 0;
      },
      24, 80);
  program.Watch(emulator.vt);
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.signal, SIGTERM);
  EXPECT_EQ(Escape(program.Out()), Escape(Bytes("CSI ? 1 0 4 9 h CSI ? 2 5 l CSI ? 1 0 0 2 h CSI ? 1 0 0 6 h"
                                                " CSI ? 1 0 0 6 l CSI ? 1 0 0 2 l CSI ? 2 5 h CSI ? 1 0 4 9 l")));
  EXPECT_FALSE(emulator.altScreen);
  EXPECT_TRUE(emulator.cursorVisible);
  EXPECT_EQ(emulator.mouse, VTERM_PROP_MOUSE_NONE);
}

// Says that the program holds its modes.
void SwitchEverything() {
  console::WriteString("ready");
  console::Flush();
}

// A program on the pty that holds raw mode, the alternate screen, a hidden
// cursor and mouse reporting, after setting up what before does.
struct Held {
  Guard::RawMode raw;
  Guard::AltScreen alt;
  Guard::HiddenCursor hidden;
  Guard::Mouse mouse{Guard::MouseTracking::Drags};
};

void ExpectPutBack(PtyProgram& program, Emulator& emulator, const char* when) {
  EXPECT_FALSE(emulator.altScreen) << when;
  EXPECT_TRUE(emulator.cursorVisible) << when;
  EXPECT_EQ(emulator.mouse, VTERM_PROP_MOUSE_NONE) << when;
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << when;
}

volatile int deepest = 1 << 30;  // deeper than any stack

void Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth < deepest) Recurse(depth + 1);
  frame[1] = frame[0];  // not a tail call
}

// A sink's fault: throwing where its type promises not to.
[[gnu::noinline]] int Throw() { throw std::runtime_error("sink"); }

void ReadKeys() {
  for (char c; console::Read(c);) {
  }
}

// The ways out that come through a handler of the program's or of the
// kernel's: each ends the program, and the terminal is put back.
TEST(Guards, HandlersThatEndTheProgramPutTheTerminalBack) {
  struct Case {
    const char* name;
    int (*body)();
    int sig;     // sent once "ready" has come; 0 for none
    int again;   // sent once the program's handler said "handled"; 0 for none
    int endsBy;  // the signal that ends the program
  } const cases[] = {
      // A stack overflow is a SIGSEGV on a stack with no room left: the
      // handler runs on a stack of its own.
      {"stack overflow",
       [] {
         Held held;
         SwitchEverything();
         Recurse(0);
         return 0;
       },
       0, 0, SIGSEGV},
      // A handler of the program's that cleans up, puts the default action
      // back and raises the signal again, as the glibc manual shows.
      {"the program's handler re-raises with SIG_DFL",
       [] {
         struct sigaction cleanUp {};
         cleanUp.sa_handler = [](int sig) {
           [[maybe_unused]] const ssize_t n = ::write(2, "handled\n", 8);
           ::signal(sig, SIG_DFL);
           ::raise(sig);
         };
         ::sigaction(SIGTERM, &cleanUp, nullptr);
         Held held;
         SwitchEverything();
         ReadKeys();
         return 0;
       },
       SIGTERM, 0, SIGTERM},
      // A one-shot handler (SA_RESETHAND): the first SIGINT runs it and the
      // program goes on; the second has the default action and ends it.
      {"a one-shot handler",
       [] {
         struct sigaction once {};
         once.sa_handler = [](int) { [[maybe_unused]] const ssize_t n = ::write(2, "handled\n", 8); };
         once.sa_flags = SA_RESETHAND;
         ::sigaction(SIGINT, &once, nullptr);
         Held held;
         SwitchEverything();
         ReadKeys();
         return 0;
       },
       SIGINT, SIGINT, SIGINT},
      // A handler of the program's installed after switching, which replaces
      // the console's: it puts the terminal back itself before it ends.
      {"the program's handler installed after switching",
       [] {
         Held held;
         struct sigaction own {};
         own.sa_handler = [](int sig) {
           console::PutBackFromSignal();
           ::signal(sig, SIG_DFL);
           ::raise(sig);
         };
         ::sigaction(SIGHUP, &own, nullptr);
         SwitchEverything();
         ReadKeys();
         return 0;
       },
       SIGHUP, 0, SIGHUP},
  };
  for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler takes a stack overflow and ends the program.
    if (c.endsBy == SIGSEGV) continue;
#endif
    Emulator emulator(24, 80);
    PtyProgram program(c.body, 24, 80);
    program.Watch(emulator.vt);
    ASSERT_TRUE(program.WaitFor("ready")) << c.name << ": " << Escape(program.Out());
    if (c.sig != 0) program.Signal(c.sig);
    if (c.again != 0) {
      ASSERT_TRUE(program.WaitForErr("handled\n")) << c.name << ": " << program.err;
      EXPECT_FALSE(program.Ended()) << c.name;
      program.Signal(c.again);
    }
    ASSERT_TRUE(program.Finish(std::chrono::seconds(10))) << c.name << ": " << program.err;
    EXPECT_EQ(program.signal, c.endsBy) << c.name << ": " << program.err;
    ExpectPutBack(program, emulator, c.name);
  }
}

// Output held by Ctrl-S, then a signal that ends the program: the handler
// restarts the output before it writes, so that the modes are put back once
// the user types Ctrl-Q, and does not wait.
TEST(Guards, HeldOutputIsRestartedForTheModesToGoBack) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        Held held;
        SwitchEverything();
        ReadKeys();
        return 0;
      },
      24, 80);
  program.Watch(emulator.vt);
  ASSERT_TRUE(program.WaitFor("ready")) << Escape(program.Out());
  program.Type("\x13");  // Ctrl-S
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.EndWithoutReading(std::chrono::seconds(10))) << "blocked on the held terminal";
  program.Type("\x11");  // Ctrl-Q
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.signal, SIGTERM);
  ExpectPutBack(program, emulator, "after Ctrl-Q");
}

// A sink that throws (its type says it never does) while a handler puts the
// terminal back: the abort that follows finds the handler already at work
// and ends the program, with the attributes put back, instead of entering it
// again and again until the stack runs out.
TEST(Guards, AHandlerIsNotEnteredAgainWhileItPutsTheTerminalBack) {
  PtyProgram program(
      [] {
        static bool armed = false;
        console::SetSink(
            [](void*, const char* data, std::size_t size) noexcept {
              if (armed) return Throw();
              return ::write(1, data, size) == static_cast<ssize_t>(size) ? 0 : EIO;
            },
            nullptr);
        Held held;
        SwitchEverything();
        armed = true;
        ::kill(::getpid(), SIGTERM);
        return 0;
      },
      24, 80);
  ASSERT_TRUE(program.Finish(std::chrono::seconds(10)));
  EXPECT_EQ(program.signal, SIGABRT) << program.err;
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

}  // namespace
}  // namespace vtseq::test
