// What the demos leave behind on a terminal: libvterm at the other end of a
// pty of 80 x 24 and of 100 x 40 runs the demo and then takes what a shell
// would write next. The tab stops are the usual ones, the whole screen
// scrolls, and the answers to the request demos never show and are never
// left for the shell to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "pacer.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

struct Size {
  unsigned short rows, cols;
};
const Size kSizes[] = {{24, 80}, {40, 100}};

// A program whose time a pacer paces, on a pty of the given size.
PtyMode Paced(const Pacer& pacer) {
  PtyMode mode;
  mode.paceFd = pacer.ProgramEnd();
  return mode;
}

// A demo run to its end on a pty of the given size with libvterm attached.
// Its time is paced: at each pause and wait it stays until libvterm has
// read all it wrote before and answered, so the answers are there when it
// goes on, however slow the machine.
struct DemoRun {
  DemoRun(const char* demo, Size size)
      : name(std::string(demo) + " on " + std::to_string(size.cols) + "x" + std::to_string(size.rows)),
        emulator(size.rows, size.cols),
        program(DemoPath(demo), size.rows, size.cols, {}, Paced(pacer)) {
    pacer.Started();
    program.Attach(emulator.vt);
    while (!program.NextStep(pacer).empty()) pacer.Go();
    ended = program.Finish();
  }
  // True when it ended with status 0 and nothing on standard error.
  bool Clean() const { return ended && program.status == 0 && program.err.empty(); }
  std::string Outcome() const {
    return name + (ended ? "" : ": no end") + ", status " + std::to_string(program.status) + ", " + program.err;
  }

  std::string name;
  Pacer pacer;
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
      {1, ""}}},
    // ESC M moves up onto the row of "6n sent" before " ESC M" is written.
    {"demo_ansi_cursor", "--- end Cursor ---", {{-2, ""}, {-1, " ESC Mt"}, {1, ""}}},
    {"demo_vt52_identify",
     "--- end Ident ---",
     {{-5, "--- VT52 Ident test ---"},
      {-4, ""},
      {-3, "Identify sent (ESC Z)"},
      {-2, ""},
      {-1, "IdentifyResponse sent (ESC / Z)"},
      {1, ""}}},
};

std::string RowText(const Emulator& emulator, int row, int cols) {
  std::string text = emulator.Text(row, 1, cols);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// libvterm answers a request when the test reads it, which the demo's
// paced time waits for.
TEST(DemoLeavesTheTerminal, AnswersAreNeitherShownNorLeftUnread) {
  for (const RequestDemo& demo : kRequestDemos) {
    for (const Size size : kSizes) {
      const DemoRun run(demo.name, size);
      ASSERT_EQ(run.program.SentInStartingModes(), 0) << run.name << ": answers came after the demo's raw mode";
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

// A terminal that keeps sending does not keep the program: it ends a second
// after its script (ten waits of 100 ms, on its paced time), with the
// terminal as it found it. Answers that come late, each within 100 ms of
// the last, are dropped too, and the program ends at the first wait that
// nothing comes within.
TEST(DemoLeavesTheTerminal, RequestDemosEndWithinASecondAndDropLateAnswers) {
  for (const RequestDemo& demo : kRequestDemos) {
    // What comes at each wait for input after the closing line: typed keys
    // at every one, or five answers.
    for (const int answers : {-1, 5}) {
      const std::string what = std::string(demo.name) + (answers < 0 ? ", keys at every wait" : ", five late answers");
      Pacer pacer;
      PtyProgram program(DemoPath(demo.name), 24, 80, {}, Paced(pacer));
      pacer.Started();
      int waits = 0;
      for (std::string step; !(step = program.NextStep(pacer)).empty(); pacer.Go()) {
        if (step.rfind("wait ", 0) != 0) continue;
        ASSERT_NE(program.Out().find(demo.closing), std::string::npos) << what << ": a wait before the closing line";
        ASSERT_EQ(step, "wait 100") << what;
        if (answers < 0 || waits < answers) program.Type(answers < 0 ? "x" : Bytes("ESC [ ? 1 ; 2 c"));
        ++waits;
      }
      ASSERT_TRUE(program.Finish()) << what;
      EXPECT_EQ(waits, answers < 0 ? 10 : answers + 1) << what;
      EXPECT_EQ(program.status, 0) << what << ": " << program.err;
      EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << what;
      EXPECT_EQ(program.Unread(), 0) << what << ": input left for the shell";
    }
  }
}

}  // namespace
}  // namespace vtseq::test
