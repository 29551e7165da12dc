// A demo stopped by a signal at one of its pauses puts back the terminal
// modes that its script had changed and would only undo later, then ends by
// that signal. A demo that changes nothing writes nothing more.
#include <gtest/gtest.h>

#include <csignal>

#include "bytes.hpp"
#include "process.hpp"

namespace vtseq::test {
namespace {

TEST(Interrupt, ADemoStoppedAtAPausePutsBackWhatItChanged) {
  struct Case {
    const char* demo;
    const char* pausedAfter;  // the last text before the pause
    int signal;
    const char* then;  // what must follow it, in byte tokens
  } const cases[] = {
      {"demo_vt100_scroll", "ScrollRegion 5..15 set\n", SIGINT, "CSI 1 ; 2 4 r"},
      {"demo_vt100_modes", "Set132Columns\n", SIGTERM, "CSI ? 3 l CSI ? 5 l"},
      {"demo_vt100_modes", "SetReverseScreen\n", SIGINT, "CSI ? 3 l CSI ? 5 l"},
      {"demo_vt100_keypad", "SetAltKeypad (ESC=)\n", SIGHUP, "ESC >"},
      {"demo_ansi_modes", "CursorInvisible\n", SIGINT, "CSI ? 2 5 h CSI ? 1 0 4 9 l"},
      {"demo_ansi_modes", "AltBufferOn\n", SIGTERM, "CSI ? 2 5 h CSI ? 1 0 4 9 l"},
      {"demo_vt52_modes", "SetGraphics (ESC F)\n", SIGINT, "ESC > ESC G"},
      {"demo_vt100_cursor", "--- VT100 Cursor test ---\n", SIGINT, ""},
  };
  for (const Case& c : cases) {
    Options options;
    options.signalAfter = c.pausedAfter;
    options.signal = c.signal;
    const Outcome run = RunProgram(DemoPath(c.demo), options);
    const std::string out = run.Out();
    const std::size_t at = out.find(c.pausedAfter);
    ASSERT_NE(at, std::string::npos) << c.demo;
    EXPECT_EQ(Escape(out.substr(at + std::string(c.pausedAfter).size())), Escape(Bytes(c.then)))
        << c.demo << " after " << Escape(c.pausedAfter);
    EXPECT_EQ(run.signal, c.signal) << c.demo;
    EXPECT_EQ(run.err, "") << c.demo;
  }
}

}  // namespace
}  // namespace vtseq::test
