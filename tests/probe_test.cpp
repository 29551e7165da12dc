// The probe: against answers recorded from real terminals (tests/data/probe,
// each what that terminal sent for the probe's request, recorded under Xvfb),
// a silent terminal and one that answers only DA1, with standard input a
// pipe that the test writes; and vtseq-probe on a pty with libvterm
// answering.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vtseq/Probe.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"
#include "emulator.hpp"
#include "events.hpp"
#include "pipe_input.hpp"
#include "redirect.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using Input::ModeState;
using Input::QueryStatus;
using Input::ReadStatus;

std::string Recorded(const std::string& terminal) {
  std::ifstream file(std::string(VTSEQ_SOURCE_DIR) + "/tests/data/probe/" + terminal + ".bin", std::ios::binary);
  EXPECT_TRUE(file) << terminal;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Where the next answer starts at or after from: an ESC that is not the
// start of a string terminator, so that a key put there is between two
// answers, as a key typed meanwhile arrives.
std::size_t NextAnswer(const std::string& answers, std::size_t from) {
  std::size_t at = answers.find('\x1b', from);
  while (at != std::string::npos && at + 1 < answers.size() && answers[at + 1] == '\\')
    at = answers.find('\x1b', at + 1);
  return at == std::string::npos ? answers.size() : at;
}

// Standard input is a pipe the test writes; the console's output (the
// probe's request) is kept.
class ProbeOnPipe : public PipeInputTest {};

std::size_t ModeIndex(std::uint32_t mode) {
  for (std::size_t i = 0; i < Input::kProbedModeCount; ++i) {
    if (Input::kProbedModes[i] == mode) return i;
  }
  return Input::kProbedModeCount;
}

// The request, from xterm's control sequences and kitty's documentation, in
// one write.
TEST_F(ProbeOnPipe, AsksEverythingInOneWriteEndingWithDA1) {
  Send("\x1b[?1;2c");
  Input::Reader reader;
  Input::TerminalFacts facts;
  ASSERT_EQ(reader.Probe(facts, 1000), QueryStatus::kAnswered);
  EXPECT_EQ(Escape(written),
            Escape(Bytes("CSI > q CSI > c CSI = c ESC 7 CSI 3 8 ; 2 ; 1 ; 2 ; 3 m ESC P $ q m ESC \\ ESC 8 CSI ? u"
                         " CSI ? 2 5 $ p CSI ? 1 0 0 0 $ p CSI ? 1 0 0 2 $ p CSI ? 1 0 0 3 $ p CSI ? 1 0 0 4 $ p"
                         " CSI ? 1 0 0 6 $ p CSI ? 1 0 1 6 $ p CSI ? 1 0 4 9 $ p CSI ? 2 0 0 4 $ p CSI ? 2 0 2 6 $ p"
                         " CSI ? 2 0 2 7 $ p CSI ? 2 0 3 1 $ p CSI ? 2 0 4 8 $ p"
                         " CSI 6 n CSI 1 8 t CSI 1 4 t CSI 1 6 t ESC ] 1 0 ; ? BEL ESC ] 1 1 ; ? BEL CSI c")));
  EXPECT_EQ(Escape(written), Escape(Input::ProbeRequest()));
}

// What each terminal said, read into the facts. The recordings are the
// terminals' own bytes; the values here are read off them by hand.
TEST_F(ProbeOnPipe, RecordedAnswersOfRealTerminals) {
  struct Case {
    const char* terminal;
    std::vector<std::uint32_t> primary;
    int secondaryType;          // -1: no answer
    const char* version;        // nullptr: no answer
    const char* unitId;         // nullptr: no answer
    int keyboardFlags;          // -1: no answer
    int sync, paste, sgrMouse;  // DECRQM states of 2026, 2004, 1006; -1: no answer
    int rows, cols;             // CSI 18 t; 0: no answer
    int backgroundDark;         // -1: no answer
    int direct;                 // the direct colour read back: 1 kept, 0 not, -1 no answer
  };
  const Case cases[] = {
      {"xterm", {64, 1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28}, 41, "XTerm(379)", "00000000", -1, 0, 2, 2, 0, 0, 0, 1},
      {"xterm-vt100", {1, 2}, 0, "XTerm(379)", nullptr, -1, 0, 2, 2, 0, 0, 0, 1},
      {"xterm-vt340", {63, 1, 2, 4, 6, 9, 15, 16, 22, 28}, 19, "XTerm(379)", nullptr, -1, 0, 2, 2, 0, 0, 0, 1},
      {"urxvt", {1, 2}, 85, nullptr, nullptr, -1, 0, 2, 2, 24, 80, -1, -1},
      {"st", {6}, -1, nullptr, nullptr, -1, -1, -1, -1, 0, 0, 1, -1},
      {"kitty", {62, 0}, 1, "kitty(0.26.5)", nullptr, 0, 2, 2, 2, 22, 71, 1, 1},
      {"tmux", {1, 2}, 84, "tmux 3.3a", nullptr, -1, -1, -1, -1, 80, 23, -1, -1},  // tmux 3.3a swaps rows and columns
      {"libvterm", {1, 2}, 0, nullptr, nullptr, -1, 0, 2, 2, 0, 0, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    TearDown();
    SetUp();
    Send("a");  // typed before the answers
    const std::string answers = Recorded(c.terminal);
    const std::size_t half = NextAnswer(answers, answers.size() / 2);
    std::string bytes(answers, 0, half);  // and keys in the middle and after them
    bytes.append("b").append(answers, half).append("c");
    Send(bytes);
    Input::Reader reader;
    Input::TerminalFacts f;
    ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered);
    EXPECT_TRUE(f.complete);
    ASSERT_TRUE(f.primary.answered);
    EXPECT_EQ(std::vector<std::uint32_t>(f.primary.value.params, f.primary.value.params + f.primary.value.count),
              c.primary);
    EXPECT_EQ(f.secondary.answered ? static_cast<int>(f.secondary.value.type) : -1, c.secondaryType);
    EXPECT_EQ(f.version.answered ? std::string(f.version.value.view()) : "-", c.version ? c.version : "-");
    EXPECT_EQ(f.unitId.answered ? std::string(f.unitId.value.view()) : "-", c.unitId ? c.unitId : "-");
    EXPECT_EQ(f.keyboardFlags.answered ? static_cast<int>(f.keyboardFlags.value) : -1, c.keyboardFlags);
    const auto state = [&](std::uint32_t mode) {
      const auto& m = f.modes[ModeIndex(mode)];
      return m.answered ? static_cast<int>(m.value) : -1;
    };
    EXPECT_EQ(state(2026), c.sync);
    EXPECT_EQ(state(2004), c.paste);
    EXPECT_EQ(state(1006), c.sgrMouse);
    ASSERT_TRUE(f.cursor.answered);  // every one of them answers CPR
    EXPECT_EQ(f.cursor.value.row, 1u);
    EXPECT_EQ(f.cursor.value.col, 1u);
    EXPECT_EQ(f.textCells.answered ? static_cast<int>(f.textCells.value.rows) : 0, c.rows);
    EXPECT_EQ(f.textCells.answered ? static_cast<int>(f.textCells.value.cols) : 0, c.cols);
    EXPECT_EQ(f.background.answered ? static_cast<int>(f.background.value.Dark()) : -1, c.backgroundDark);
    EXPECT_EQ(f.directColor.answered ? static_cast<int>(f.directColor.value == Input::ColorReport::kDirect) : -1,
              c.direct);
    EXPECT_EQ(Drain(reader), (std::vector<std::string>{"Char a", "Char b", "Char c"}));
  }
}

// The colours and sizes as read: xterm's 16-bit channels, st's answer ended
// by BEL, kitty's pixel sizes (width and height as CSI 4 ; height ; width t
// has them).
TEST_F(ProbeOnPipe, ColoursAndPixelSizes) {
  {
    Send(Recorded("st"));
    Input::Reader reader;
    Input::TerminalFacts f;
    ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered);
    ASSERT_TRUE(f.foreground.answered && f.background.answered);
    EXPECT_EQ(f.foreground.value.r, 0xe5e5);
    EXPECT_EQ(f.foreground.value.b, 0xe5e5);
    EXPECT_EQ(f.background.value.g, 0);
  }
  TearDown();
  SetUp();
  Send(Recorded("kitty"));
  Input::Reader reader;
  Input::TerminalFacts f;
  ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered);
  ASSERT_TRUE(f.textPixels.answered && f.cellPixels.answered);
  EXPECT_EQ(f.textPixels.value.height, 396u);
  EXPECT_EQ(f.textPixels.value.width, 639u);
  EXPECT_EQ(f.cellPixels.value.height, 18u);
  EXPECT_EQ(f.cellPixels.value.width, 9u);
  EXPECT_EQ(f.foreground.value.g, 0xdddd);
  EXPECT_EQ(f.Mode(2026), ModeState::kReset);
  EXPECT_EQ(f.Mode(2027), ModeState::kNotRecognized);
  EXPECT_FALSE(f.primary.value.Has(Input::Feature::Sixel));
}

// The level to write styles at: the environment's, raised to what the
// terminal showed it keeps, never above None (NO_COLOR, a dumb terminal).
TEST_F(ProbeOnPipe, ColourLevelFromTheDirectColourReadBack) {
  using console::ColorLevel;
  struct Case {
    const char* answer;  // the DECRQSS answer, then DA1
    ColorLevel detected, found;
  } const cases[] = {
      {"\x1bP1$r0;38:2::1:2:3m\x1b\\", ColorLevel::Colors16, ColorLevel::Direct},  // xterm's form
      {"\x1bP1$r38:2:1:2:3m\x1b\\", ColorLevel::Colors256, ColorLevel::Direct},    // kitty's
      {"\x1bP1$r0;38;2;1;2;3m\x1b\\", ColorLevel::Colors16, ColorLevel::Direct},
      {"\x1bP1$r0;38;5;16m\x1b\\", ColorLevel::Colors16, ColorLevel::Colors256},  // turned into an entry
      {"\x1bP1$r0;38;5;16m\x1b\\", ColorLevel::Direct, ColorLevel::Direct},
      {"\x1bP1$r0m\x1b\\", ColorLevel::Colors256, ColorLevel::Colors256},             // dropped
      {"\x1bP1$r0;38:2::1:2:30m\x1b\\", ColorLevel::Colors16, ColorLevel::Colors16},  // another colour
      {"\x1bP0$r\x1b\\", ColorLevel::Colors16, ColorLevel::Colors16},                 // not understood
      {"", ColorLevel::Colors16, ColorLevel::Colors16},                               // no answer
      {"\x1bP1$r0;38:2::1:2:3m\x1b\\", ColorLevel::None, ColorLevel::None},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Send(std::string(c.answer) + "\x1b[?1;2c");
    Input::Reader reader;
    Input::TerminalFacts f;
    ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered) << Escape(c.answer);
    EXPECT_EQ(f.ColorLevel(c.detected), c.found) << Escape(c.answer);
  }
}

// X11 colour forms of one to four hexadecimal digits, scaled to 16 bits.
TEST_F(ProbeOnPipe, ShortColourFormsScaleUp) {
  Send("\x1b]10;rgb:f/80/abc\x1b\\\x1b]11;rgb:1234/0/ffff\x07\x1b[?1;2c");
  Input::Reader reader;
  Input::TerminalFacts f;
  ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered);
  ASSERT_TRUE(f.foreground.answered && f.background.answered);
  EXPECT_EQ(f.foreground.value.r, 0xffff);
  EXPECT_EQ(f.foreground.value.g, 0x8080);
  EXPECT_EQ(f.foreground.value.b, 0xabca);
  EXPECT_EQ(f.background.value.r, 0x1234);
  EXPECT_EQ(f.background.value.g, 0);
  EXPECT_EQ(f.background.value.b, 0xffff);
}

// A terminal that answers only DA1 ends the probe at once with everything
// else unanswered.
TEST_F(ProbeOnPipe, OnlyDA1) {
  Send("\x1b[?1;2c");
  Input::Reader reader;
  Input::TerminalFacts f;
  ASSERT_EQ(reader.Probe(f, 5000), QueryStatus::kAnswered);
  EXPECT_TRUE(f.complete && f.primary.answered);
  EXPECT_FALSE(f.secondary.answered || f.version.answered || f.cursor.answered || f.background.answered);
  for (const auto& m : f.modes) EXPECT_FALSE(m.answered);
}

// A silent terminal costs the time-out; what it sends after that, up to and
// including the DA1 answer, is dropped, keys are not, and a later query
// gets its own answer.
TEST_F(ProbeOnPipe, SilentThenLateAnswersAreDropped) {
  Input::Reader reader;
  Input::TerminalFacts f;
  EXPECT_EQ(reader.Probe(f, 30), QueryStatus::kTimeout);
  EXPECT_FALSE(f.complete || f.primary.answered || f.cursor.answered);
  const std::string late = Recorded("xterm");
  std::string bytes = "x";
  const std::size_t between = NextAnswer(late, 40);
  bytes.append(late, 0, between).append("y").append(late, between).append("z");
  Send(bytes);
  EXPECT_EQ(Drain(reader), (std::vector<std::string>{"Char x", "Char y", "Char z"}));
  Send("\x1b[?62;22c");
  Input::Event answer;
  ASSERT_EQ(reader.QueryPrimaryAttributes(answer, 1000), QueryStatus::kAnswered);
  EXPECT_EQ(answer.params[0], 62u);
}

// Answers that began before the time-out and ended after it: what came is
// in the facts, the rest is dropped.
TEST_F(ProbeOnPipe, PartlyAnsweredBeforeTheTimeOut) {
  const std::string answers = Recorded("kitty");
  const std::size_t cut = answers.find("\x1b[1;1R");
  ASSERT_NE(cut, std::string::npos);
  Send(answers.substr(0, cut));
  Input::Reader reader;
  Input::TerminalFacts f;
  EXPECT_EQ(reader.Probe(f, 30), QueryStatus::kTimeout);
  EXPECT_FALSE(f.complete);
  EXPECT_TRUE(f.version.answered && f.keyboardFlags.answered);
  EXPECT_EQ(f.Mode(2026), ModeState::kReset);
  EXPECT_FALSE(f.cursor.answered || f.primary.answered);
  std::string rest(answers, cut);
  rest += 'q';
  Send(rest);
  EXPECT_EQ(Drain(reader), (std::vector<std::string>{"Char q"}));
}

// A dumb terminal would show the requests as text: nothing is asked.
TEST_F(ProbeOnPipe, NothingAskedOfADumbTerminal) {
  const char* before = std::getenv("TERM");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TERM", "dumb", 1);
  Send("\x1b[?1;2c");
  Input::Reader reader;
  Input::TerminalFacts f;
  const QueryStatus status = reader.Probe(f, 1000);
  if (saved)
    ::setenv("TERM", saved->c_str(), 1);
  else
    ::unsetenv("TERM");
  EXPECT_EQ(status, QueryStatus::kUnsupported);
  console::Flush();
  EXPECT_EQ(Escape(written), "");
  EXPECT_FALSE(f.primary.answered);
}

// A flood of keys while the probe waits: past what a query keeps it gives
// up, as every query does; every key still comes, in order, and the
// answers after that are dropped as late.
TEST_F(ProbeOnPipe, GivesUpPastWhatAQueryKeeps) {
  const std::size_t keys = Input::Reader::kMaxHeldEvents + 10;
  Send(std::string(keys, 'x'));
  Send(Recorded("xterm"));
  Input::Reader reader;
  Input::TerminalFacts f;
  EXPECT_EQ(reader.Probe(f, 5000), QueryStatus::kTimeout);
  EXPECT_FALSE(f.complete);
  std::size_t got = 0;
  Input::Event event;
  while (reader.Next(event, 0) == ReadStatus::kEvent) {
    ASSERT_EQ(Describe(event), "Char x") << got;
    ++got;
  }
  EXPECT_EQ(got, keys);
}

TEST_F(ProbeOnPipe, EndOfInputEndsIt) {
  Send("\x1bP>|XTerm(379)\x1b\\");
  EndInput();
  Input::Reader reader;
  Input::TerminalFacts f;
  EXPECT_EQ(reader.Probe(f, 5000), QueryStatus::kEnd);
  EXPECT_TRUE(f.version.answered);
  EXPECT_FALSE(f.complete);
}

// Answers cut short or with bytes changed (a fixed seed): the probe takes
// what it can read and never reads past what it was given (the sanitizer
// build watches), and a cut answer costs no more than the time-out.
TEST_F(ProbeOnPipe, DamagedAnswersAreReadSafely) {
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (const char* terminal : {"xterm", "kitty", "urxvt", "st"}) {
    const std::string answers = Recorded(terminal);
    for (int round = 0; round < 40; ++round) {
      std::string bytes = answers.substr(0, next() % (answers.size() + 1));
      for (int flips = static_cast<int>(next() % 4); flips > 0 && !bytes.empty(); --flips) {
        bytes[next() % bytes.size()] = static_cast<char>(next() >> 8);
      }
      TearDown();
      SetUp();
      Send(bytes);
      Input::Reader reader;
      Input::TerminalFacts f;
      const QueryStatus status = reader.Probe(f, 0);
      EXPECT_TRUE(status == QueryStatus::kAnswered || status == QueryStatus::kTimeout) << terminal << " " << round;
      EXPECT_LE(f.version.value.length, Input::AnswerText::kCapacity);
      Drain(reader);
    }
  }
}

// vtseq-probe on a pty with libvterm answering: the report of what it said.
TEST(ProbeTool, ReportsWhatLibvtermAnswered) {
  Emulator emulator(40, 100);
  PtyProgram program(VTSEQ_PROBE_TOOL, 40, 100);
  program.Attach(emulator);
  ASSERT_TRUE(program.Finish()) << Escape(program.Out());
  EXPECT_EQ(program.status, 0) << program.err;
  const std::string& out = program.Out();
  for (const char* line : {"yes: the DA1 answer came last", "CSI ? 1 ; 2 c", "type 0, version 100, rom 0",
                           "mode 2004 bracketed paste", "row 1, column 1"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("XTerm"), std::string::npos);
}

}  // namespace
}  // namespace vtseq::test
