// The guards of synchronized output, the titles, kitty's keyboard flags,
// modifyOtherKeys, the cursor shape and the terminal's colours, on a pty
// with a libvterm screen at the other end: put back in reverse order of
// switching on every way out, and around Ctrl-Z. libvterm shows the cursor
// shape, which is read back from it; it keeps none of the others (no title
// stack, no keyboard protocol, no colour commands), so those are checked by
// the bytes, which come from xterm's and kitty's documentation.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>
#include <vtseq/Guard.hpp>

#include <cstdlib>
#include <optional>
#include <string>

#include "bytes.hpp"
#include "capture.hpp"
#include "emulator.hpp"
#include "terminal.hpp"
#include "ways_out.hpp"

namespace vtseq::test {
namespace {

// Switched in this order; the inner cursor shape and modifyOtherKeys level
// end (each its reset, then the outer value again) before "ready".
const std::string kOn = Bytes(
    "CSI ? 2 0 2 6 h CSI 2 2 t CSI > 3 u CSI > 4 ; 2 m CSI 6 0x20 q"
    " CSI 3 0x20 q CSI > 4 ; 1 m CSI > 4 m CSI > 4 ; 2 m CSI 0 0x20 q CSI 6 0x20 q"
    " ESC ] 4 ; 1 ; rgb:12/34/56 ESC \\ ESC ] 1 0 ; rgb:ee/ee/ee ESC \\ ESC ] 1 1 ; rgb:11/11/11 ESC \\"
    " ESC ] 1 2 ; rgb:ff/00/00 ESC \\");
// Put back the other way round: the colours reset, the default shape,
// modifyOtherKeys as the terminal had it, the flags popped, the titles
// popped, the display no longer held.
const std::string kOff = Bytes(
    "ESC ] 1 1 2 ESC \\ ESC ] 1 1 1 ESC \\ ESC ] 1 1 0 ESC \\ ESC ] 1 0 4 ; 1 ESC \\"
    " CSI 0 0x20 q CSI > 4 m CSI < 1 u CSI 2 3 t CSI ? 2 0 2 6 l");
// What Ctrl-Z and fg write: everything put back, then switched on again in
// the order first switched (the inner guards are gone by then).
const std::string kOnAgain = Bytes(
    "CSI ? 2 0 2 6 h CSI 2 2 t CSI > 3 u CSI > 4 ; 2 m CSI 6 0x20 q"
    " ESC ] 4 ; 1 ; rgb:12/34/56 ESC \\ ESC ] 1 0 ; rgb:ee/ee/ee ESC \\ ESC ] 1 1 ; rgb:11/11/11 ESC \\"
    " ESC ] 1 2 ; rgb:ff/00/00 ESC \\");

void ExpectSteadyBar(const Emulator& e, const char* when) {
  EXPECT_EQ(e.cursorShape, VTERM_PROP_CURSORSHAPE_BAR_LEFT) << when;
  EXPECT_FALSE(e.cursorBlink) << when;
}
// DECSCUSR 0 is libvterm's blinking block, its shape at the start.
void ExpectDefaultShape(const Emulator& e, const char* when) {
  EXPECT_EQ(e.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK) << when;
  EXPECT_TRUE(e.cursorBlink) << when;
}

TEST(SettingGuards, EveryWayOutPutsThemBackInReverseOrder) {
  const WayOut ways[] = {
      {"scope exit", "scope", 0, 0, 0, "done"},
      {"exit()", "exit", 0, 3, 0, ""},
      {"escaping exception", "throw", 0, -1, SIGABRT, ""},
      {"SIGINT", "scope", SIGINT, -1, SIGINT, ""},
      {"SIGTERM", "scope", SIGTERM, -1, SIGTERM, ""},
      {"SIGHUP", "scope", SIGHUP, -1, SIGHUP, ""},
      {"SIGQUIT", "scope", SIGQUIT, -1, SIGQUIT, ""},
      {"SIGPIPE", "scope", SIGPIPE, -1, SIGPIPE, ""},
      {"SIGALRM", "scope", SIGALRM, -1, SIGALRM, ""},
      {"SIGUSR1", "scope", SIGUSR1, -1, SIGUSR1, ""},
  };
  ExpectEveryWayOut(VTSEQ_GUARD_SETTINGS_PROBE, ways, kOn, kOff, ExpectSteadyBar, ExpectDefaultShape);
}

// On a dumb terminal they write nothing, neither when made nor at their end.
TEST(SettingGuards, WriteNothingOnADumbTerminal) {
  const char* before = std::getenv("TERM");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TERM", "dumb", 1);
  const std::string written = Capture([] {
    Guard::SyncOutput sync;
    Guard::Title title;
    Guard::KittyKeyboard keyboard(1);
    Guard::ModifyOtherKeys otherKeys(2);
    Guard::CursorShape shape(Ansi::CursorShape::SteadyBar);
    Guard::PaletteColor red(1, 0x12, 0x34, 0x56);
    Guard::DefaultBackground background(0, 0, 0);
  });
  if (saved)
    ::setenv("TERM", saved->c_str(), 1);
  else
    ::unsetenv("TERM");
  EXPECT_EQ(Escape(written), "");
}

TEST(SettingGuards, StopPutsThemBackAndContinueSetsThemAgain) {
  Emulator emulator(24, 80);
  PtyMode asAJob;
  asAJob.ownGroup = true;
  PtyProgram program(VTSEQ_GUARD_SETTINGS_PROBE, 24, 80, {"scope"}, asAJob);
  program.Watch(emulator.vt);
  ASSERT_TRUE(program.WaitFor("ready")) << Escape(program.Out());

  program.Signal(SIGTSTP);
  ASSERT_TRUE(program.WaitStopped());
  ExpectDefaultShape(emulator, "while stopped");
  EXPECT_EQ(Escape(program.Out()), Escape(kOn + "ready" + kOff));

  program.Signal(SIGCONT);
  ASSERT_TRUE(program.WaitFor("ready" + kOff + kOnAgain)) << Escape(program.Out());
  ExpectSteadyBar(emulator, "after continuing");

  program.Type("x");
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(Escape(program.Out()), Escape(kOn + "ready" + kOff + kOnAgain + kOff + "done"));
  ExpectDefaultShape(emulator, "at the end");
}

}  // namespace
}  // namespace vtseq::test
