// demo_keys on a pty with libvterm at the other end: the test types, moves
// and clicks the mouse, pastes and changes focus through libvterm, which
// sends what xterm sends in the modes the program switched on; the program
// prints a line for each event. On every way out the emulator's modes and
// the pty's attributes are as they were before the program started.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace std::chrono_literals;

const std::string kHeading = "--- Keys, mouse, paste and focus: q or Ctrl-C quits ---";
const std::string kClosing = "--- end keys ---";
// DECSET and DECRST of mouse reporting (drags, in SGR form), bracketed paste
// and focus events, set in this order and reset in the reverse one.
const std::string kModesOn = Bytes("CSI ? 1 0 0 2 h CSI ? 1 0 0 6 h CSI ? 2 0 0 4 h CSI ? 1 0 0 4 h");
const std::string kModesOff = Bytes("CSI ? 1 0 0 4 l CSI ? 2 0 0 4 l CSI ? 1 0 0 6 l CSI ? 1 0 0 2 l");
constexpr unsigned kModes[] = {1000, 1002, 1006, 2004, 1004};

// One line of the program: the event and its modifiers, each followed by
// blanks up to 40 and 16 columns (at least one), then its bytes as the
// program escapes them.
std::string Line(const std::string& event, const std::string& mods, const std::string& bytes) {
  const auto column = [](std::string text, std::size_t width) {
    text += ' ';
    if (text.size() < width) text.resize(width, ' ');
    return text;
  };
  return column(event, 40) + column(mods, 16) + bytes + "\r\n";
}

// The states libvterm reports for the program's modes (1 set, 2 reset).
std::vector<int> Modes(Emulator& emulator) {
  std::vector<int> states;
  for (unsigned mode : kModes) states.push_back(emulator.DecMode(mode));
  return states;
}
// 1000 stays reset: drags (1002) are presses and releases too.
const std::vector<int> kAllOn = {2, 1, 1, 1, 1};
const std::vector<int> kAllOff = {2, 2, 2, 2, 2};

std::string Started() { return kHeading + "\r\n" + kModesOn; }

// Keys, mouse, paste, focus and a resize, each sent once the line of the one
// before has come, so that each is one event (a paste read in two pieces
// would be two lines); then q. The console's raw mode leaves the pty's input
// translation on, so Enter's CR arrives as LF.
TEST(DemoKeys, OneLinePerEventThenQ) {
  Emulator emulator(24, 80);
  PtyProgram program(DemoPath("demo_keys"), 24, 80);
  program.Attach(emulator);
  ASSERT_TRUE(program.WaitFor(Started())) << Escape(program.Out());
  EXPECT_EQ(Modes(emulator), kAllOn);

  VTerm* vt = emulator.vt;
  struct Step {
    std::function<void()> send;
    std::string line;
  } const steps[] = {
      {[&] { vterm_keyboard_unichar(vt, 'a', VTERM_MOD_NONE); }, Line("Char a", "-", "a")},
      {[&] { vterm_keyboard_key(vt, VTERM_KEY_UP, VTERM_MOD_CTRL); }, Line("Up", "Ctrl", "\\e[1;5A")},
      {[&] { vterm_keyboard_unichar(vt, 'x', VTERM_MOD_ALT); }, Line("Char x", "Alt", "\\ex")},
      {[&] { vterm_keyboard_key(vt, static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)), VTERM_MOD_SHIFT); },
       Line("F5", "Shift", "\\e[15;2~")},
      {[&] { vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE); }, Line("Enter", "-", "\\n")},
      {[&] {
         vterm_mouse_move(vt, 4, 9, VTERM_MOD_NONE);
         vterm_mouse_button(vt, 1, true, VTERM_MOD_NONE);
       },
       Line("Mouse Left press row 5 col 10", "-", "\\e[<0;10;5M")},
      {[&] { vterm_mouse_move(vt, 5, 10, VTERM_MOD_NONE); },
       Line("Mouse Left motion row 6 col 11", "-", "\\e[<32;11;6M")},
      {[&] { vterm_mouse_button(vt, 1, false, VTERM_MOD_NONE); },
       Line("Mouse Left release row 6 col 11", "-", "\\e[<0;11;6m")},
      {[&] { vterm_mouse_button(vt, 4, true, VTERM_MOD_NONE); },
       Line("Mouse WheelUp press row 6 col 11", "-", "\\e[<64;11;6M")},
      {[&] { vterm_keyboard_start_paste(vt); }, Line("PasteStart", "-", "\\e[200~")},
      {[&] { vterm_keyboard_unichar(vt, 'p', VTERM_MOD_NONE); }, Line("PasteText", "-", "p")},
      {[&] { vterm_keyboard_end_paste(vt); }, Line("PasteEnd", "-", "\\e[201~")},
      {[&] { vterm_state_focus_out(vterm_obtain_state(vt)); }, Line("FocusOut", "-", "\\e[O")},
      {[&] { vterm_state_focus_in(vterm_obtain_state(vt)); }, Line("FocusIn", "-", "\\e[I")},
      {[&] { program.Resize(30, 90); }, Line("Resize rows 30 cols 90", "-", "-")},
  };
  std::string want = Started();
  for (const Step& step : steps) {
    step.send();
    want += step.line;
    ASSERT_TRUE(program.WaitFor(want)) << "wanted " << Escape(step.line) << "\ngot " << Escape(program.Out());
  }
  vterm_keyboard_unichar(vt, 'q', VTERM_MOD_NONE);
  ASSERT_TRUE(program.Finish()) << Escape(program.Out());
  want += Line("Char q", "-", "q") + kModesOff + kClosing + "\r\n";
  EXPECT_EQ(Escape(program.Out()), Escape(want));
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.err, "");
  EXPECT_EQ(Modes(emulator), kAllOff);
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

// q, Ctrl-C (the pty's interrupt key: SIGINT) and SIGTERM: the program ends
// (by the signal, for the signals) with every mode off again and the
// terminal's attributes as found.
TEST(DemoKeys, EveryWayOutLeavesTheTerminalAsFound) {
  struct Case {
    const char* name;
    const char* keys;  // typed, or else
    int sig;           // sent
    int status, signal;
  } const cases[] = {
      {"q", "q", 0, 0, 0},
      {"Ctrl-C", "\x03", 0, -1, SIGINT},
      {"SIGTERM", nullptr, SIGTERM, -1, SIGTERM},
  };
  for (const Case& c : cases) {
    Emulator emulator(24, 80);
    PtyProgram program(DemoPath("demo_keys"), 24, 80);
    program.Attach(emulator);
    ASSERT_TRUE(program.WaitFor(Started())) << c.name << ": " << Escape(program.Out());
    ASSERT_EQ(Modes(emulator), kAllOn) << c.name;
    if (c.keys != nullptr) {
      program.Type(c.keys);
    } else {
      program.Signal(c.sig);
    }
    ASSERT_TRUE(program.Finish()) << c.name;
    EXPECT_EQ(program.status, c.status) << c.name;
    EXPECT_EQ(program.signal, c.signal) << c.name;
    EXPECT_EQ(Modes(emulator), kAllOff) << c.name << ": " << Escape(program.Out());
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.name;
  }
}

// Ctrl-Z: while the program is stopped the modes are off and the attributes
// as found, for the shell; after fg they are on again, the program is told
// (a Resume event, after the modes) and reads on, until q.
TEST(DemoKeys, StoppedAndContinued) {
  Emulator emulator(24, 80);
  PtyMode asJob;
  asJob.ownGroup = true;  // else the stop would be discarded
  PtyProgram program(DemoPath("demo_keys"), 24, 80, {}, asJob);
  program.Attach(emulator);
  ASSERT_TRUE(program.WaitFor(Started())) << Escape(program.Out());
  const termios raw = program.Attributes();
  program.Signal(SIGTSTP);
  ASSERT_TRUE(program.WaitStopped()) << Escape(program.Out());
  EXPECT_EQ(Modes(emulator), kAllOff) << Escape(program.Out());
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));

  const std::size_t stoppedAt = program.Out().size();
  program.Signal(SIGCONT);
  ASSERT_TRUE(program.WaitFor(program.Out().substr(0, stoppedAt) + kModesOn)) << Escape(program.Out());
  EXPECT_EQ(Modes(emulator), kAllOn);
  EXPECT_TRUE(SameAttributes(program.Attributes(), raw)) << "raw mode again";
  ASSERT_TRUE(program.WaitFor(program.Out().substr(0, stoppedAt) + kModesOn + Line("Resume", "-", "-")))
      << Escape(program.Out());
  vterm_keyboard_unichar(emulator.vt, 'k', VTERM_MOD_NONE);
  ASSERT_TRUE(program.WaitFor(Line("Char k", "-", "k"))) << Escape(program.Out());
  vterm_keyboard_unichar(emulator.vt, 'q', VTERM_MOD_NONE);
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(Modes(emulator), kAllOff);
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

// Standard input a pipe: its bytes are decoded the same way, and its end
// ends the program, with the modes off again (read back from libvterm fed
// the output).
TEST(DemoKeys, EndOfInput) {
  Options options;
  options.in = Bytes("a ESC [ B");
  const Outcome run = RunProgram(DemoPath("demo_keys"), options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const auto lf = [](const std::string& line) { return line.substr(0, line.size() - 2) + "\n"; };
  EXPECT_EQ(Escape(run.Out()), Escape(kHeading + "\n" + kModesOn + lf(Line("Char a", "-", "a")) +
                                      lf(Line("Down", "-", "\\e[B")) + kModesOff + kClosing + "\n"));
  Emulator emulator(24, 80);
  vterm_input_write(emulator.vt, run.Out().data(), run.Out().size());
  EXPECT_EQ(Modes(emulator), kAllOff);
}

}  // namespace
}  // namespace vtseq::test
