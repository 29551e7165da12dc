// demo_screen on a pty: it ends by itself with status 0 and the terminal
// as it found it, and its last frame, read back from libvterm fed all it
// wrote before it left the alternate screen, shows what its script draws for
// frame 40: the title and the counter, the table's numbers, and the log's
// newest lines at the bottom, every line of it scrolled into place.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdio>
#include <string>

#include "bytes.hpp"
#include "emulator.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

// The script's names and words, and its log's n-th line (demos/demo_screen.cpp).
const char* const kNames[] = {"resolver", "web", "worker 北京", "worker 東京", "cache", "queue", "backup", "mailer"};
const char* const kWords[] = {"served", "cached", "queued", "sent", "retried", "ok ✓", "slow", "δ 3 ms"};
std::string LogLine(int n) {
  char line[96];
  std::snprintf(line, sizeof line, "12:00:%02d  %-12s request %4d %s", n % 60, kNames[n % 8], 1000 + n * 37,
                kWords[n * 5 % 8]);
  return line;
}

// The text of a row of the emulator from col, as UTF-8, without the blanks
// at its end.
std::string RowText(const Emulator& e, int row, int col) {
  std::string text;
  for (int c = col; c <= 80; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(e.screen, VTermPos{row - 1, c - 1}, &cell);
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // a wide character's second half
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
      char bytes[4];
      text.append(bytes, static_cast<std::size_t>(utf8proc_encode_char(static_cast<utf8proc_int32_t>(cell.chars[k]),
                                                                       reinterpret_cast<utf8proc_uint8_t*>(bytes))));
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(ScreenDemo, LastFrameShowsWhatTheScriptDraws) {
  Emulator emulator(24, 80);
  PtyProgram program(DemoPath("demo_screen"), 24, 80);
  program.Attach(emulator);
  ASSERT_TRUE(program.Finish(std::chrono::seconds(60))) << Escape(program.Out());
  EXPECT_EQ(program.status, 0) << program.err;
  EXPECT_FALSE(emulator.altScreen);
  EXPECT_TRUE(emulator.cursorVisible);
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));

  const std::string out = program.Out();
  const std::size_t leave = out.rfind(Bytes("CSI ? 1 0 4 9 l"));
  ASSERT_NE(leave, std::string::npos) << Escape(out);
  Emulator last(24, 80);
  vterm_input_write(last.vt, out.data(), leave);
  EXPECT_EQ(RowText(last, 1, 2), "vtseq::Screen  a live table, a log, 世界 and ελληνικά  (q quits)  frame 40/40");
  for (int i = 0; i < 8; ++i) {
    const int frame = 39, cpu = (i * 29 + frame * (i + 3) * 7) % 100;
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%4d.%d %4d.%d", cpu, frame % 10, 10 + i * 3, i);
    EXPECT_EQ(RowText(last, 4 + i, 2).substr(0, std::string(kNames[i]).size()), kNames[i]) << "table row " << i;
    EXPECT_EQ(RowText(last, 4 + i, 16).substr(0, std::string(numbers).size()), numbers) << "table row " << i;
  }
  for (int r = 14; r < 24; ++r) EXPECT_EQ(RowText(last, r, 2), LogLine(39 + r - 24)) << "log row " << r;
}

}  // namespace
}  // namespace vtseq::test
