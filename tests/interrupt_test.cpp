// A demo stopped by a signal at one of its pauses puts back the terminal
// modes that its script had changed and would only undo later, then ends by
// that signal. A demo that changes nothing writes nothing more.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <csignal>

#include "bytes.hpp"
#include "capture.hpp"
#include "expected.hpp"
#include "pacer.hpp"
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
      {"demo_vt100_scroll", "ScrollRegion 5..15 set\n", SIGINT, "ESC 7 CSI r ESC 8"},
      {"demo_vt100_modes", "Set132Columns\n", SIGTERM, "CSI ? 3 l CSI ? 5 l"},
      {"demo_vt100_modes", "SetReverseScreen\n", SIGINT, "CSI ? 3 l CSI ? 5 l"},
      {"demo_vt100_keypad", "SetAltKeypad (ESC=)\n", SIGHUP, "ESC >"},
      {"demo_ansi_modes", "CursorInvisible\n", SIGINT, "CSI ? 2 5 h CSI ? 1 0 4 9 l"},
      {"demo_ansi_modes", "AltBufferOn\n", SIGTERM, "CSI ? 2 5 h CSI ? 1 0 4 9 l"},
      {"demo_vt52_modes", "SetGraphics (ESC F)\n", SIGINT, "ESC > ESC G"},
      {"demo_vt100_cursor", "--- VT100 Cursor test ---\n", SIGINT, ""},
  };
  for (const Case& c : cases) {
    // The demo's time is paced: the signal comes at the first pause after
    // the text, while the demo waits there.
    const std::string next = LoadExpected(ExpectedPath(c.demo)).AfterThePauseFollowing(c.pausedAfter);
    ASSERT_FALSE(next.empty()) << c.demo << ": no pause with output after it follows " << Escape(c.pausedAfter);
    Pacer pacer;
    Options options;
    options.signalAfter = c.pausedAfter;
    options.signal = c.signal;
    options.pacer = &pacer;
    const Outcome run = RunProgram(DemoPath(c.demo), options);
    const std::string out = run.Out();
    const std::size_t at = out.find(c.pausedAfter);
    ASSERT_NE(at, std::string::npos) << c.demo;
    ASSERT_FALSE(run.steps.empty()) << c.demo;
    EXPECT_EQ(run.steps.back().outAt, at + std::string(c.pausedAfter).size())
        << c.demo << ": the pause follows the text";
    EXPECT_EQ(Escape(out.substr(run.steps.back().outAt)), Escape(Bytes(c.then)))
        << c.demo << " after " << Escape(c.pausedAfter);
    EXPECT_EQ(run.signal, c.signal) << c.demo;
    EXPECT_EQ(run.err, "") << c.demo;
  }
}

// A program with a handler of its own goes on after the signal, so its
// pending output must stay as it was and the undo must not be written.
TEST(Interrupt, NoUndoWhenTheProgramHandlesTheSignalItself) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    static volatile std::sig_atomic_t handled = 0;
    std::signal(SIGINT, [](int) { handled = 1; });
    console::SetInterruptUndo([] { console::WriteString("undo"); });
    console::WriteString("pending");
    ::kill(::getpid(), SIGINT);
    console::WriteString(" and more");
    console::SetInterruptUndo(nullptr);
    console::Flush();
    ::_exit(handled ? 0 : 2);
  }
  ::close(out[1]);
  const std::string got = ReadToEnd(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program's own handler must run";
  EXPECT_EQ(got, "pending and more");
}

}  // namespace
}  // namespace vtseq::test
