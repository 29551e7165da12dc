// What the demos leave behind on a terminal: libvterm at the other end of a
// pty of 80 x 24 and of 100 x 40 runs the demo and then takes what a shell
// would write next. The tab stops are the usual ones, the whole screen
// scrolls, and the answers to the request demos never show and are never
// left for the shell to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Size {
  unsigned short rows, cols;
};
const Size kSizes[] = {{24, 80}, {40, 100}};

// A demo run to its end on a pty of the given size with libvterm attached.
struct DemoRun {
  DemoRun(const char* demo, Size size)
      : name(std::string(demo) + " on " + std::to_string(size.cols) + "x" + std::to_string(size.rows)),
        emulator(size.rows, size.cols),
        program(DemoPath(demo), size.rows, size.cols) {
    program.Attach(emulator.vt);
    ended = program.Finish();
  }
  // True when it ended with status 0 and nothing on standard error.
  bool Clean() const { return ended && program.status == 0 && program.err.empty(); }
  std::string Outcome() const {
    return name + (ended ? "" : ": no end") + ", status " + std::to_string(program.status) + ", " + program.err;
  }

  std::string name;
  Emulator emulator;
  PtyProgram program;
  bool ended = false;
};

void Feed(Emulator& emulator, const std::string& bytes) { vterm_input_write(emulator.vt, bytes.data(), bytes.size()); }

// After demo_vt100_tabs, a Tab from column 1 goes to column 9 and then on
// every eighth column as far as the screen has one, and from the last stop to
// the last column; the cursor is back where the closing line left it.
TEST(DemoLeavesTheTerminal, TabStopsEveryEighthColumn) {
  for (const Size size : kSizes) {
    DemoRun run("demo_vt100_tabs", size);
    ASSERT_TRUE(run.Clean()) << run.Outcome();
    const std::string& name = run.name;
    Emulator& emulator = run.emulator;
    EXPECT_EQ(emulator.CursorRow(), 9) << name;
    EXPECT_EQ(emulator.CursorCol(), 1) << name;

    std::vector<int> want;
    for (int col = 9; col <= size.cols; col += 8) want.push_back(col);
    want.push_back(size.cols);
    std::vector<int> landed;
    for (std::size_t i = 0; i < want.size(); ++i) {
      Feed(emulator, "\t");
      landed.push_back(emulator.CursorCol());
    }
    EXPECT_EQ(landed, want) << name;
  }
}

// After demo_vt100_scroll, as many lines as the screen has rows scroll the
// whole screen: each row then holds the line after its own number.
TEST(DemoLeavesTheTerminal, WholeScreenScrolls) {
  for (const Size size : kSizes) {
    DemoRun run("demo_vt100_scroll", size);
    ASSERT_TRUE(run.Clean()) << run.Outcome();
    const std::string& name = run.name;
    Emulator& emulator = run.emulator;
    // Each region set homes the cursor, so the last labels are on rows 1 and
    // 2, and the closing line's end leaves the cursor on row 3.
    EXPECT_EQ(emulator.CursorRow(), 3) << name << ": the cursor is where the closing line left it";

    // Each line clears what is left of its row (CSI K).
    for (int line = 1; line <= size.rows; ++line) Feed(emulator, "line " + std::to_string(line) + "\x1b[K\r\n");
    for (int row = 1; row < size.rows; ++row) {
      const std::string want = "line " + std::to_string(row + 1);
      EXPECT_EQ(emulator.Text(row, 1, static_cast<int>(want.size()) + 1), want + " ") << name << ", row " << row << "\n"
                                                                                      << emulator.Dump();
    }
  }
}

// The three demos that send requests, and the rows of the screen around
// each request, counted from the row of the closing line: the rows where a
// request was written stay empty (an echoed answer would land there) and
// the labels are where the script puts them.
struct RequestDemo {
  const char* name;
  std::string closing;
  std::vector<std::pair<int, std::string>> rows;  // (row after the closing line's, its whole text)
  int pauseAfterClosing;                          // ms the script waits after its closing line
};
const RequestDemo kRequestDemos[] = {
    {"demo_vt100_reports",
     "--- end Reports ---",
     {{-10, "--- VT100 Reports test ---"},
      {-9, ""},
      {-8, "RequestDeviceStatus sent (ESC[5n)"},
      {-7, ""},
      {-6, "RequestCursorPosition sent (ESC[6n)"},
      {-5, ""},
      {-4, "Identify sent (ESC[c)"},
      {-3, ""},
      {-2, "Identify2 sent (ESC[0c)"},
      {-1, "ResetTerminal NOT executed here (would reset)."},
      {1, ""}},
     0},
    // ESC M moves up onto the row of "6n sent" before " ESC M" is written.
    {"demo_ansi_cursor", "--- end Cursor ---", {{-2, ""}, {-1, " ESC Mt"}, {1, ""}}, 500},
    {"demo_vt52_identify",
     "--- end Ident ---",
     {{-5, "--- VT52 Ident test ---"},
      {-4, ""},
      {-3, "Identify sent (ESC Z)"},
      {-2, ""},
      {-1, "IdentifyResponse sent (ESC / Z)"},
      {1, ""}},
     0},
};

std::string RowText(const Emulator& emulator, int row, int cols) {
  std::string text = emulator.Text(row, 1, cols);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// libvterm answers a request when the test reads it; a run in which the
// machine held the test up until the demo had put the terminal back (the
// answers came too late for it to read) proves nothing and is made again.
TEST(DemoLeavesTheTerminal, AnswersAreNeitherShownNorLeftUnread) {
  for (const RequestDemo& demo : kRequestDemos) {
    for (const Size size : kSizes) {
      std::optional<DemoRun> made;
      for (int attempt = 0; attempt < 5; ++attempt) {
        made.emplace(demo.name, size);
        if (made->program.SentInStartingModes() == 0) break;
      }
      const DemoRun& run = *made;
      ASSERT_EQ(run.program.SentInStartingModes(), 0)
          << run.name << ": the machine never let libvterm answer while the demo was reading";
      ASSERT_TRUE(run.Clean()) << run.Outcome();
      const std::string& name = run.name;
      const Emulator& emulator = run.emulator;
      const PtyProgram& program = run.program;
      EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << name << ": modes not restored";
      EXPECT_EQ(program.Unread(), 0) << name << ": answers left for the shell";
      int closingRow = 0;
      for (int row = 1; row <= size.rows && closingRow == 0; ++row) {
        if (RowText(emulator, row, size.cols) == demo.closing) closingRow = row;
      }
      ASSERT_NE(closingRow, 0) << name << ": no closing line\n" << emulator.Dump();
      for (const auto& [offset, text] : demo.rows) {
        EXPECT_EQ(RowText(emulator, closingRow + offset, size.cols), text)
            << name << ", row " << closingRow + offset << "\n"
            << emulator.Dump();
      }
    }
  }
}

// A terminal that keeps sending does not keep the program: it ends about a
// second after its script, with the terminal as it found it. Answers that
// come late, each within 100 ms of the last, are dropped too.
TEST(DemoLeavesTheTerminal, RequestDemosEndWithinASecondAndDropLateAnswers) {
  for (const RequestDemo& demo : kRequestDemos) {
    {
      PtyProgram program(DemoPath(demo.name), 24, 80);
      ASSERT_TRUE(program.WaitFor(demo.closing)) << demo.name;
      const auto start = Clock::now();
      while (!program.Ended() && Clock::now() - start < 10s) {
        program.Type("x");
        program.ReadFor(20ms);
      }
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      ASSERT_TRUE(program.Finish(1s)) << demo.name << ": still running while input keeps coming";
      EXPECT_LE(took.count(), demo.pauseAfterClosing + 1000 + 700) << demo.name;
      EXPECT_EQ(program.status, 0) << demo.name << ": " << program.err;
      EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << demo.name;
    }
    // Five answers 30 ms apart keep the program waiting, each one within
    // 100 ms of the one before. A run in which the machine held the test up
    // for longer than that between two of them, or until the program had
    // put the terminal back before an answer was typed, proves nothing and
    // is made again.
    bool counted = false;
    for (int attempt = 0; attempt < 5 && !counted; ++attempt) {
      PtyProgram program(DemoPath(demo.name), 24, 80);
      ASSERT_TRUE(program.WaitFor(demo.closing)) << demo.name;
      auto last = Clock::now();
      auto longestGap = Clock::duration::zero();
      for (int late = 0; late < 5; ++late) {
        program.ReadFor(30ms);
        const auto now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        last = now;
        program.Type(Bytes("ESC [ ? 1 ; 2 c"));
      }
      ASSERT_TRUE(program.Finish()) << demo.name;
      if (longestGap >= 90ms || program.SentInStartingModes() > 0) continue;
      counted = true;
      EXPECT_EQ(program.status, 0) << demo.name << ": " << program.err;
      EXPECT_EQ(program.Unread(), 0) << demo.name << ": late answers left for the shell";
    }
    EXPECT_TRUE(counted) << demo.name << ": the machine never let the answers go 30 ms apart";
  }
}

}  // namespace
}  // namespace vtseq::test
