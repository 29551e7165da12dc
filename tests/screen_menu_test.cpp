// The menu example on a pty with libvterm at the other end: drawn in the
// middle of the screen, moved by a key, drawn again at the new size after a
// resize, and, after Ctrl-Z and fg, drawn again on the alternate screen
// that fg switched on afresh (a Resume event), with its choice kept.
#include <gtest/gtest.h>
#include <vterm.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include "bytes.hpp"
#include "emulator.hpp"

namespace vtseq::test {
namespace {

using std::chrono::milliseconds;

// Reads the program's output until done() holds, for at most 20 s.
bool ReadUntil(PtyProgram& program, const std::function<bool()>& done) {
  const auto deadline = PtyProgram::Clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (program.Ended() || PtyProgram::Clock::now() > deadline) return false;
    program.ReadFor(milliseconds(20));
  }
  return true;
}

bool Reverse(const Emulator& emulator, int row, int col) {
  VTermScreenCell cell;
  vterm_screen_get_cell(emulator.screen, VTermPos{row - 1, col - 1}, &cell);
  return cell.attrs.reverse != 0;
}

// The menu at its place for a screen of rows x cols, "Load game" chosen.
bool MenuShown(const Emulator& emulator, int rows, int cols) {
  const int top = rows / 2 - 2, left = cols / 2 - 5;
  return emulator.Text(top, left, 8) == "New game" && emulator.Text(top + 1, left, 9) == "Load game" &&
         emulator.Text(top + 3, left, 4) == "Quit" && Reverse(emulator, top + 1, left) && !Reverse(emulator, top, left);
}

TEST(ScreenMenu, FollowsResizeAndIsDrawnAgainAfterCtrlZAndFg) {
  Emulator emulator(24, 80);
  PtyMode asJob;
  asJob.ownGroup = true;  // a stop signal stops it, as a shell's job
  PtyProgram program(VTSEQ_EXAMPLE_MENU, 24, 80, {}, asJob);
  program.Attach(emulator);
  ASSERT_TRUE(program.WaitFor("Quit")) << Escape(program.Out());
  program.Type(emulator.Key(VTERM_KEY_DOWN));
  ASSERT_TRUE(ReadUntil(program, [&] { return MenuShown(emulator, 24, 80); })) << emulator.Dump();

  vterm_set_size(emulator.vt, 30, 100);
  program.Resize(30, 100);
  program.Signal(SIGWINCH);  // (its own process group is not the terminal's foreground one, which the kernel tells)
  ASSERT_TRUE(ReadUntil(program, [&] { return MenuShown(emulator, 30, 100); })) << emulator.Dump();

  program.Signal(SIGTSTP);
  ASSERT_TRUE(program.WaitStopped()) << Escape(program.Out());
  EXPECT_FALSE(emulator.altScreen);
  EXPECT_FALSE(MenuShown(emulator, 30, 100)) << "the shell's screen while stopped";
  program.Signal(SIGCONT);
  ASSERT_TRUE(ReadUntil(program, [&] { return emulator.altScreen && MenuShown(emulator, 30, 100); }))
      << emulator.Dump();

  program.Type(emulator.Key(VTERM_KEY_ENTER));
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
  EXPECT_NE(program.Out().find("chosen: Load game"), std::string::npos) << Escape(program.Out());
  EXPECT_FALSE(emulator.altScreen);
}

}  // namespace
}  // namespace vtseq::test
