// The event reader with standard input a pipe or a file (the test is the
// terminal and writes its bytes), and on a pty with libvterm at the other
// end (the emulator answers the queries, the test types through it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vtseq/Ansi.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"
#include "emulator.hpp"
#include "events.hpp"
#include "pacer.hpp"
#include "pipe_input.hpp"
#include "redirect.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace std::chrono_literals;
using Input::QueryStatus;
using Input::ReadStatus;

// Standard input is a pipe the test writes; the console's output (the
// requests) is collected.
class ReaderOnPipe : public PipeInputTest {
 protected:
  // What the console has written.
  static std::string Requests() {
    console::Flush();
    return written;
  }
};

using Events = std::vector<std::string>;

// A pipe and a file are decoded alike, up to their end and no further.
TEST_F(ReaderOnPipe, DecodesUntilTheEndAndStaysThere) {
  const std::string input = Bytes("a ESC [ A \"\xc3\xa9\" ESC [ 1 ; 5 C ESC");
  Send(input);
  EndInput();
  const int file = ::memfd_create("input", 0);
  ASSERT_EQ(::write(file, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(file, 0, SEEK_SET);
  for (const bool fromFile : {false, true}) {
    std::optional<Redirect> fileIn;
    if (fromFile) fileIn.emplace(0, file);
    Input::Reader reader;
    std::vector<std::string> got;
    std::string bytes;
    Input::Event event;
    ReadStatus status;
    while ((status = reader.Next(event)) == ReadStatus::kEvent) {
      got.push_back(Describe(event));
      bytes += event.bytes;
    }
    // The ESC at the end is Escape at once: no more bytes can come.
    EXPECT_EQ(got, (Events{"Char a", "Up", "Char U+00E9", "Right Ctrl", "Escape"})) << (fromFile ? "file" : "pipe");
    EXPECT_EQ(Escape(bytes), Escape(input));
    EXPECT_EQ(status, ReadStatus::kEnd);
    EXPECT_EQ(reader.Next(event, 0), ReadStatus::kEnd);
    EXPECT_EQ(reader.Next(event), ReadStatus::kEnd);
  }
  ::close(file);
}

TEST_F(ReaderOnPipe, TimeOutWithNothingThereAndErrorsAreNoKeys) {
  Input::Reader reader;
  Input::Event event;
  EXPECT_EQ(reader.Next(event, 0), ReadStatus::kTimeout);
  EXPECT_EQ(reader.Next(event, 20), ReadStatus::kTimeout);
  const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
  const Redirect fromDirectory(0, dir);
  ::close(dir);
  EXPECT_EQ(reader.Next(event), ReadStatus::kError);
  EXPECT_EQ(reader.Error(), EISDIR);
}

// A started sequence waits for its next byte for the escape delay: with
// nothing more it is taken as it stands, and a time-out of 0 never waits
// for it.
TEST_F(ReaderOnPipe, EscapeAloneIsDecidedAfterTheDelay) {
  Input::Reader reader;
  EXPECT_EQ(reader.EscapeDelay(), 25);
  Input::Event event;
  Send(Bytes("ESC"));
  EXPECT_EQ(reader.Next(event, 0), ReadStatus::kTimeout) << "a time-out of 0 does not wait for the delay";
  ASSERT_EQ(reader.Next(event, 5000), ReadStatus::kEvent);
  EXPECT_EQ(Describe(event), "Escape");
  // ESC [ alone: Alt-[ once the delay has passed, then the A as a key.
  Send(Bytes("ESC ["));
  ASSERT_EQ(reader.Next(event, 5000), ReadStatus::kEvent);
  EXPECT_EQ(Describe(event), "Char [ Alt");
  Send("A");
  ASSERT_EQ(reader.Next(event, 5000), ReadStatus::kEvent);
  EXPECT_EQ(Describe(event), "Char A");
  // The delay settable, down to none at all.
  reader.SetEscapeDelay(0);
  Send(Bytes("ESC"));
  ASSERT_EQ(reader.Next(event, 5000), ReadStatus::kEvent);
  EXPECT_EQ(Describe(event), "Escape");
}

// Each byte that comes starts the delay again: a key's sequence that
// trickles in over a slow link, every gap as long as the delay, is one key
// even when the whole takes five times the delay. The console's time is
// paced: each wait for the next byte is a step, and the terminal sends the
// next byte at the step's end, so that each gap is the delay exactly.
TEST_F(ReaderOnPipe, TheDelayCountsFromTheLastByte) {
  Pacer pacer;
  console::PaceTime(pacer.ProgramEnd());
  Input::Reader reader;
  std::vector<std::string> waits;
  std::thread terminal([this, &pacer, &waits] {
    for (const char* piece : {"[", "1", ";", "5", "A"}) {
      const std::string step = pacer.Next();
      if (step.empty()) return;
      waits.push_back(step);
      Send(piece);
      pacer.Go();
    }
  });
  Send(Bytes("ESC"));
  Input::Event event;
  const ReadStatus status = reader.Next(event, 20000);
  console::PaceTime(-1);
  pacer.Release();  // ends the terminal's wait, if the reader gave up early
  terminal.join();
  ASSERT_EQ(status, ReadStatus::kEvent);
  EXPECT_EQ(Describe(event), "Up Ctrl");
  EXPECT_EQ(waits, std::vector<std::string>(5, "wait " + std::to_string(reader.EscapeDelay())));
}

// The queries write their requests (xterm: DSR 6 is CSI 6 n, DA1 is CSI c,
// DECRQM is CSI ? mode $ p) and read the answer: CPR CSI row ; col R, DA1
// CSI ? ... c, DECRPM CSI ? mode ; state $ y. What arrives before the
// answer is kept, in order, ahead of what comes after it.
TEST_F(ReaderOnPipe, QueriesKeepWhatArrivesBeforeTheAnswer) {
  Input::Reader reader;
  Send(Bytes("a ESC [ B ESC [ 1 0 ; 2 0 R ESC [ ? 1 ; 2 c b"));
  Input::Position at;
  ASSERT_EQ(reader.QueryCursorPosition(at), QueryStatus::kAnswered);
  EXPECT_EQ(at.row, 10u);
  EXPECT_EQ(at.col, 20u);
  EXPECT_EQ(Escape(Requests()), Escape(Bytes("CSI 6 n CSI c")));
  // The fence's answer (the ESC [ ? 1 ; 2 c) is dropped.
  EXPECT_EQ(Drain(reader), (Events{"Char a", "Down", "Char b"}));

  Send(Bytes("x ESC [ ? 1 0 0 4 ; 2 $ y ESC [ ? 2 0 0 4 ; 1 $ y ESC [ ? 6 2 ; 2 2 c y"));
  Input::ModeState state{};
  ASSERT_EQ(reader.QueryPrivateMode(2004, state), QueryStatus::kAnswered);
  EXPECT_EQ(state, Input::ModeState::kSet);
  // Another mode's report is no answer to this one: it is kept.
  EXPECT_EQ(Drain(reader), (Events{"Char x", "ModeReport ?1004;2", "Char y"}));

  Send(Bytes("z ESC [ ? 6 4 ; 1 ; 2 2 c"));
  Input::Event answer;
  ASSERT_EQ(reader.QueryPrimaryAttributes(answer), QueryStatus::kAnswered);
  EXPECT_EQ(Describe(answer), "PrimaryAttributes ?64;1;22");
  EXPECT_EQ(Drain(reader), (Events{"Char z"}));
  EXPECT_EQ(Escape(Requests()), Escape(Bytes("CSI 6 n CSI c CSI ? 2 0 0 4 $ p CSI c CSI c")));
}

// A terminal that answers the device attributes request after the question
// but not the question does not know it: the query says so without waiting
// for its time-out.
TEST_F(ReaderOnPipe, UnknownQuestionEndsAtTheFence) {
  Input::Reader reader;
  Send(Bytes("k ESC [ ? 1 ; 2 c"));
  Input::ModeState state = Input::ModeState::kSet;
  EXPECT_EQ(reader.QueryPrivateMode(2026, state, 60000), QueryStatus::kUnsupported);
  EXPECT_EQ(state, Input::ModeState::kSet) << "left as it was";
  Input::Position at;
  Send(Bytes("ESC [ ? 1 ; 2 c"));
  EXPECT_EQ(reader.QueryCursorPosition(at, 60000), QueryStatus::kUnsupported);
  EXPECT_EQ(Drain(reader), (Events{"Char k"}));
}

// An answer that comes after its query gave up is dropped, and so is the
// fence's; a later query of the same kind takes its own answer, not the
// stale one before it.
TEST_F(ReaderOnPipe, LateAnswersAreDropped) {
  Input::Reader reader;
  Input::Position at;
  EXPECT_EQ(reader.QueryCursorPosition(at, 30), QueryStatus::kTimeout);
  Send(Bytes("ESC [ 1 0 ; 2 0 R ESC [ ? 1 ; 2 c q"));
  EXPECT_EQ(Drain(reader), (Events{"Char q"}));

  EXPECT_EQ(reader.QueryCursorPosition(at, 30), QueryStatus::kTimeout);
  Send(Bytes("ESC [ 1 ; 1 R ESC [ ? 1 ; 2 c ESC [ 5 ; 6 R ESC [ ? 1 ; 2 c"));
  ASSERT_EQ(reader.QueryCursorPosition(at), QueryStatus::kAnswered);
  EXPECT_EQ(at.row, 5u);
  EXPECT_EQ(at.col, 6u);

  // A late mode report whose terminal did not know the mode: the fence
  // alone comes, and ends the wait for that question.
  Input::ModeState state{};
  EXPECT_EQ(reader.QueryPrivateMode(1004, state, 30), QueryStatus::kTimeout);
  Send(Bytes("ESC [ ? 1 ; 2 c ESC [ ? 1 0 0 4 ; 1 $ y"));
  EXPECT_EQ(Drain(reader), (Events{"ModeReport ?1004;1"})) << "the question was done with at its fence";
}

// CSI 1 ; 2 R is Shift-F3 unless a position report is awaited.
TEST_F(ReaderOnPipe, ShiftF3OrAPositionReport) {
  Input::Reader reader;
  Send(Bytes("ESC [ 1 ; 2 R"));
  EXPECT_EQ(Drain(reader), (Events{"F3 Shift"}));
  Send(Bytes("ESC [ 1 ; 2 R"));
  Input::Position at;
  ASSERT_EQ(reader.QueryCursorPosition(at), QueryStatus::kAnswered);
  EXPECT_EQ(at.row, 1u);
  EXPECT_EQ(at.col, 2u);
  // The fence's answer is due; after it, F3 again.
  Send(Bytes("ESC [ ? 1 ; 2 c ESC [ 1 ; 2 R"));
  EXPECT_EQ(Drain(reader), (Events{"F3 Shift"}));
}

// Shift-F3 (CSI 1 ; 2 R) typed while a position query waits is taken for
// the answer; when the terminal's real answer comes after it, before the
// fence, the key is handed back as the key it was and the real answer
// dropped.
TEST_F(ReaderOnPipe, ShiftF3TakenForTheAnswerIsHandedBackWhenTheAnswerComes) {
  Input::Reader reader;
  Send(Bytes("ESC [ 1 ; 2 R"));
  Input::Position at;
  ASSERT_EQ(reader.QueryCursorPosition(at), QueryStatus::kAnswered);
  Send(Bytes("ESC [ 5 ; 1 0 R ESC [ ? 1 ; 2 c x"));
  EXPECT_EQ(Drain(reader), (Events{"F3 Shift", "Char x"}));
  // A report of row 1 that is the real answer stays the answer.
  Send(Bytes("ESC [ 1 ; 3 R ESC [ ? 1 ; 2 c y"));
  ASSERT_EQ(reader.QueryCursorPosition(at), QueryStatus::kAnswered);
  EXPECT_EQ(at.col, 3u);
  EXPECT_EQ(Drain(reader), (Events{"Char y"}));
}

// What arrives while a query waits is kept, but not without bound: past
// Reader::kMaxHeldEvents events the query gives up (kTimeout, though it had
// no time-out), and everything is still given out in order, the kept events
// first. A writer sends far more than that and holds the input open.
TEST_F(ReaderOnPipe, AQueryGivesUpPastItsBoundAndLosesNothing) {
  const std::size_t keys = 4 * Input::Reader::kMaxHeldEvents;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const std::string typed(keys, 'k');
    for (std::size_t at = 0; at < typed.size();) {
      const ssize_t n = ::write(pipe_[1], typed.data() + at, typed.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    // Held open until the test is done, or long enough to show a query that
    // never gives up (it then ends with the input).
    for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(100ms);
    EndInput();
  });
  Input::Reader reader;
  Input::Position at;
  const QueryStatus status = reader.QueryCursorPosition(at, -1);
  std::size_t given = 0;
  bool inOrder = true;
  Input::Event event;
  while (given < keys && reader.Next(event, 10000) == ReadStatus::kEvent) {
    inOrder = inOrder && Describe(event) == "Char k";
    ++given;
  }
  done = true;
  writer.join();
  EXPECT_EQ(status, QueryStatus::kTimeout);
  EXPECT_EQ(given, keys);
  EXPECT_TRUE(inOrder);
}

// String answers (xterm: XTVERSION CSI > q answered by DCS > | name ST, the
// OSC 10 and 11 colour queries by OSC 1x ; rgb:... BEL or ST): keys before
// them, Alt-P among them, are kept; a string of another kind or another
// start is no answer and is kept too, its payload intact.
TEST_F(ReaderOnPipe, StringQueriesTakeTheirAnswer) {
  Input::Reader reader;
  Send(Bytes("a ESC P x ESC ] 1 0 ; r g b : 0 / 0 / 0 BEL ESC P > | X T e r m ( 3 7 9 ) ESC \\ ESC [ ? 1 ; 2 c b"));
  std::string answer;
  ASSERT_EQ(reader.QueryString(Bytes("CSI > q"), Input::kDcs, ">|", answer), QueryStatus::kAnswered);
  EXPECT_EQ(answer, ">|XTerm(379)");
  EXPECT_EQ(Escape(Requests()), Escape(Bytes("CSI > q CSI c")));
  EXPECT_EQ(Drain(reader),
            (Events{"Char a", "Char P Alt", "Char x", "Char ] Alt", "Char 1", "Char 0", "Char ;", "Char r", "Char g",
                    "Char b", "Char :", "Char 0", "Char /", "Char 0", "Char /", "Char 0", "Char g Ctrl", "Char b"}))
      << "no OSC awaited";

  const std::string clipboard(1000, 'Q');
  Send(Bytes("ESC ] 1 0 ; r g b : 0 / 0 / 0 BEL ESC ] 1 1 ; ") + clipboard + Bytes("ESC \\ ESC [ ? 1 ; 2 c"));
  ASSERT_EQ(reader.QueryString(Bytes("ESC ] 1 1 ; ? BEL"), Input::kOsc, "11;", answer), QueryStatus::kAnswered);
  EXPECT_EQ(answer, "11;" + clipboard) << "the pieces joined";
  EXPECT_EQ(Drain(reader), (Events{"String ] 10;rgb:0/0/0"}));

  Send(Bytes("ESC [ ? 1 ; 2 c"));
  EXPECT_EQ(reader.QueryString(Bytes("CSI = c"), Input::kDcs, "!|", answer, 60000), QueryStatus::kUnsupported);
  Send(Bytes("ESC P ! | 0 ESC \\"));
  EXPECT_EQ(Drain(reader, 20), (Events{"Char P Alt", "Char !", "Char |", "Char 0", "Char \\ Alt"}))
      << "no string awaited any more";
}

// A string answer that comes after its query gave up is dropped, all its
// pieces; once its fence has come, ESC P is Alt-P again.
TEST_F(ReaderOnPipe, LateStringAnswersAreDropped) {
  Input::Reader reader;
  std::string answer = "left";
  EXPECT_EQ(reader.QueryString(Bytes("CSI > q"), Input::kDcs, "", answer, 30), QueryStatus::kTimeout);
  EXPECT_EQ(answer, "left");
  Send(Bytes("ESC P > | ") + std::string(700, 'v') + Bytes("ESC \\ q ESC [ ? 1 ; 2 c ESC P z"));
  EXPECT_EQ(Drain(reader, 50), (Events{"Char q", "Char P Alt", "Char z"}));
}

// A caller that writes its own request awaits the answer for Next.
TEST_F(ReaderOnPipe, AwaitedStringsComeFromNext) {
  Input::Reader reader;
  reader.AwaitStrings(Input::kApc);
  Send(Bytes("ESC _ G i = 1 ; O K ESC \\"));
  EXPECT_EQ(Drain(reader), (Events{"String _ Gi=1;OK"}));
  reader.AwaitStrings(0);
  Send(Bytes("ESC _ x"));
  EXPECT_EQ(Drain(reader, 20), (Events{"Char _ Alt", "Char x"}));
}

// The end of input during a query ends it; what came before is still given.
TEST_F(ReaderOnPipe, EndOfInputDuringAQuery) {
  Input::Reader reader;
  Send("ab");
  EndInput();
  Input::Position at;
  EXPECT_EQ(reader.QueryCursorPosition(at), QueryStatus::kEnd);
  Input::Event event;
  std::vector<std::string> got;
  ReadStatus status;
  while ((status = reader.Next(event)) == ReadStatus::kEvent) got.push_back(Describe(event));
  EXPECT_EQ(got, (Events{"Char a", "Char b"}));
  EXPECT_EQ(status, ReadStatus::kEnd);
}

// A continue (SIGCONT, as fg sends) is one Resume event, however many came,
// after which the reader reads on; a size change at the same time comes
// first.
TEST_F(ReaderOnPipe, ContinuedIsOneResumeEvent) {
  Input::Reader reader;
  ::raise(SIGCONT);
  ::raise(SIGCONT);
  Send("a");
  EXPECT_EQ(Drain(reader), (Events{"Resume", "Char a"}));
  ::raise(SIGCONT);
  ::raise(SIGWINCH);
  Input::Event event;
  ASSERT_EQ(reader.Next(event, 0), ReadStatus::kEvent);
  EXPECT_EQ(event.type, Input::Type::Resize);
  EXPECT_EQ(Drain(reader), (Events{"Resume"}));
  EXPECT_EQ(Drain(reader), (Events{}));
}

// ---- On a pty, with libvterm at the other end ---------------------------------
//
// The reader runs in a child on the pty's slave side, in raw mode; it reports
// what it gets on standard error, one line each, which the test reads. The
// test types, resizes and lets libvterm answer.

void Report(const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(2, text.data(), text.size());
}

const char* StatusName(QueryStatus status) {
  switch (status) {
    case QueryStatus::kAnswered:
      return "answered";
    case QueryStatus::kUnsupported:
      return "unsupported";
    case QueryStatus::kTimeout:
      return "timeout";
    case QueryStatus::kEnd:
      return "end";
    case QueryStatus::kError:
      return "error";
  }
  return "?";
}

// Reports every event ("event <described>") until the one described as
// last; 1 when the input ended or failed first.
int ReportEventsUntil(Input::Reader& reader, std::string_view last) {
  for (Input::Event event;;) {
    if (reader.Next(event) != ReadStatus::kEvent) {
      Report("no more events");
      return 1;
    }
    Report("event " + Describe(event));
    if (Describe(event) == last) return 0;
  }
}

// The child's frame: raw mode for its body, the terminal as found after it.
int InRawMode(const std::function<int(Input::Reader&)>& body) {
  Ansi::Unbuffered();
  Input::Reader reader;
  const int status = body(reader);
  Ansi::Buffered();
  console::Flush();
  return status;
}

// A child that says it is ready and reports every event until q.
int ReadyThenEventsUntilQ() {
  return InRawMode([](Input::Reader& reader) {
    Report("ready");
    return ReportEventsUntil(reader, "Char q");
  });
}

// How long a child waits for libvterm's answer to a query: libvterm answers
// only when the test reads the request, which a loaded machine can hold up
// for longer than the reader's default time-out.
constexpr int kAnswerWithinMs = 60000;

int AskPositionThenReportEvents(Input::Reader& reader) {
  Ansi::Position(10, 20);
  Input::Position at;
  const QueryStatus status = reader.QueryCursorPosition(at, kAnswerWithinMs);
  Report(std::string(StatusName(status)) + " " + std::to_string(at.row) + ";" + std::to_string(at.col));
  Report("ready");
  return ReportEventsUntil(reader, "Char x");
}

// libvterm answers the position request; a screen smaller than the position
// asked for reports its last row. Its answer to the device attributes
// request that follows is dropped: the next event is the key typed after.
TEST(ReaderOnEmulator, PositionQueryAnswered) {
  struct Case {
    unsigned short rows, cols;
    const char* answer;
  } const cases[] = {{24, 80, "answered 10;20"}, {8, 40, "answered 8;20"}};
  for (const Case& c : cases) {
    Emulator emulator(c.rows, c.cols);
    PtyProgram program([] { return InRawMode(AskPositionThenReportEvents); }, c.rows, c.cols);
    program.Attach(emulator);
    ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
    program.Type("x");
    ASSERT_TRUE(program.Finish()) << program.err;
    EXPECT_EQ(program.err, std::string(c.answer) + "\nready\nevent Char x\n");
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
  }
}

// Keys typed before the query and while it waits come out after it, in the
// order they were typed, before those typed after the answer.
TEST(ReaderOnEmulator, KeysTypedBeforeAndDuringAQueryComeOutAfterInOrder) {
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  Emulator emulator(24, 80);
  PtyProgram program(
      [&go] {
        return InRawMode([&go](Input::Reader& reader) {
          Report("ready");
          char c;
          if (::read(go[0], &c, 1) != 1) return 2;
          return AskPositionThenReportEvents(reader);
        });
      },
      24, 80);
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  program.Type(Bytes("a b ESC [ B"));
  const auto typed = std::chrono::steady_clock::now();
  while (program.Unread() < 5) ASSERT_LT(std::chrono::steady_clock::now() - typed, 20s) << "the keys never arrived";
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ASSERT_TRUE(program.WaitFor("\x1b[6n")) << Escape(program.Out());
  program.Type("cd");
  program.Attach(emulator, /*replay=*/true);  // now libvterm reads the request and answers
  ASSERT_TRUE(program.WaitForErr("ready\n", 20s)) << program.err;
  program.Type("x");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err,
            "ready\nanswered 10;20\nready\n"
            "event Char a\nevent Char b\nevent Down\nevent Char c\nevent Char d\nevent Char x\n");
  ::close(go[0]);
  ::close(go[1]);
}

// A query from a program that left the terminal in line mode (a shell's
// prompt): the terminal is raw while the query waits, so neither answer (the
// position report, the device attributes after it) is echoed or left for
// the next line; then the terminal is as the program found it, and a line
// typed after is read as it is.
TEST(ReaderOnEmulator, PositionQueryFromLineMode) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        Input::Reader reader;
        const int status = AskPositionThenReportEvents(reader);
        console::Flush();
        return status;
      },
      24, 80);
  program.Attach(emulator);
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
  program.Type("x\r");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err, "answered 10;20\nready\nevent Char x\n");
  EXPECT_EQ(Escape(program.Out()), Escape(Bytes("CSI 1 0 ; 2 0 H CSI 6 n CSI c x CR LF")));
}

// A terminal that never answers: the query fails after its time-out and the
// program goes on. When the answer comes after all (libvterm reads the
// request late), it is dropped, not given as keys.
TEST(ReaderOnEmulator, SilentTerminalTimesOutAndTheLateAnswerIsDropped) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        return InRawMode([](Input::Reader& reader) {
          Input::Position at;
          Report(StatusName(reader.QueryCursorPosition(at, 200)));
          Report("ready");
          return ReportEventsUntil(reader, "Char k");
        });
      },
      24, 80);
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  program.Attach(emulator, /*replay=*/true);
  program.Type("k");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err, "timeout\nready\nevent Char k\n");
  EXPECT_EQ(program.status, 0);
}

// libvterm's answer delivered in three pieces 50 ms apart: with an escape
// delay longer than the gaps (as for a slow link; here far longer, so that
// the test's own hold-ups between the pieces stay within it), the pieces
// make one answer.
TEST(ReaderOnEmulator, AnswerSplitAcrossReads) {
  Emulator emulator(24, 80);
  PtyProgram program(
      [] {
        return InRawMode([](Input::Reader& reader) {
          reader.SetEscapeDelay(10000);
          return AskPositionThenReportEvents(reader);
        });
      },
      24, 80);
  ASSERT_TRUE(program.WaitFor("\x1b[6n\x1b[c")) << Escape(program.Out());
  const std::string answer = emulator.Ask(program.Out());
  ASSERT_EQ(Escape(answer), Escape(Bytes("CSI 1 0 ; 2 0 R CSI ? 1 ; 2 c")));
  for (const std::string_view piece : {answer.substr(0, 3), answer.substr(3, 3), answer.substr(6)}) {
    program.Type(piece);
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  program.Type("x");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err, "answered 10;20\nready\nevent Char x\n");
}

// ESC [ A with the [ A a millisecond after the ESC is one key, Up: the
// reader waits for the rest of a started sequence for its escape delay,
// here one far longer than any hold-up of the test on a loaded machine, so
// that the [ A comes within it however late the test types it. Then, with
// the default delay (25 ms), an ESC with nothing after it is Escape: the
// [ A typed only after the reader has given the Escape are keys of their
// own.
TEST(ReaderOnEmulator, EscapeAloneOrTheStartOfAKey) {
  PtyProgram program(
      [] {
        return InRawMode([](Input::Reader& reader) {
          reader.SetEscapeDelay(10000);
          Report("ready");
          if (ReportEventsUntil(reader, "Up") != 0) return 1;
          reader.SetEscapeDelay(Input::Reader::kDefaultEscapeDelayMs);
          return ReportEventsUntil(reader, "Char q");
        });
      },
      24, 80);
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  program.Type("\x1b");
  std::this_thread::sleep_for(1ms);
  program.Type("[A");
  ASSERT_TRUE(program.WaitForErr("event Up\n")) << program.err;
  program.Type("\x1b");
  ASSERT_TRUE(program.WaitForErr("event Escape\n")) << program.err;
  program.Type("[Aq");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err, "ready\nevent Up\nevent Escape\nevent Char [\nevent Char A\nevent Char q\n");
}

// A new size set on the pty (which signals SIGWINCH) comes out as one
// resize event with that size.
TEST(ReaderOnEmulator, ResizeEvent) {
  PtyProgram program(ReadyThenEventsUntilQ, 24, 80);
  ASSERT_TRUE(program.WaitForErr("ready\n")) << program.err;
  program.Resize(40, 100);
  ASSERT_TRUE(program.WaitForErr("event Resize 40x100\n")) << program.err;
  program.Type("q");
  ASSERT_TRUE(program.Finish()) << program.err;
  EXPECT_EQ(program.err, "ready\nevent Resize 40x100\nevent Char q\n");
}

// With standard input closed (and standard output too), the descriptors the
// library opens itself must not take their places: a size change is then no
// typed key, and a query's own request is never read back as input. A
// closed input is an end or an error, never input.
TEST(ReaderClosedDescriptors, AClosedInputIsNoInput) {
  for (const bool outputClosed : {false, true}) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      ::close(0);
      if (outputClosed) {
        ::close(1);
      } else {
        ::dup2(::open("/dev/null", O_WRONLY), 1);  // the requests go nowhere
      }
      std::string seen;
      {
        Input::Reader reader;
        ::kill(::getpid(), SIGWINCH);
        Input::Position at;
        seen += "query " + std::to_string(static_cast<int>(reader.QueryCursorPosition(at, 200))) + "\n";
        Input::Event event;
        for (int i = 0; i < 8; ++i) {
          const ReadStatus status = reader.Next(event, 200);
          if (status == ReadStatus::kEvent) {
            if (event.type != Input::Type::Resize) seen += "event " + Describe(event) + "\n";
          } else {
            seen += status == ReadStatus::kEnd ? "end\n" : status == ReadStatus::kError ? "error\n" : "timeout\n";
            if (status != ReadStatus::kError) break;
          }
        }
      }
      [[maybe_unused]] const ssize_t n = ::write(report[1], seen.data(), seen.size());
      ::_exit(0);
    }
    ::close(report[1]);
    const std::string seen = ReadToEnd(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    SCOPED_TRACE(outputClosed ? "input and output closed" : "input closed");
    EXPECT_EQ(seen.find("event"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("timeout"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("query 0"), std::string::npos) << "answered: " << seen;
    // An error that reading again cannot mend is given once (here to the
    // query); then the end.
    EXPECT_EQ(seen, "query " + std::to_string(static_cast<int>(QueryStatus::kError)) + "\nend\n");
  }
}

// After UseControllingTerminal the console reads the terminal, with standard
// input an idle pipe: a key typed on the terminal is read, also when the
// terminal's descriptor is non-blocking (Read then waits for it to have
// input, and must wait on the descriptor it reads).
TEST(ConsoleReadOnTheTerminal, ReadWaitsOnTheDescriptorItReads) {
  PtyProgram program(
      [] {
        int idle[2];
        if (::pipe(idle) != 0 || ::dup2(idle[0], 0) != 0) return 2;
        if (!console::UseControllingTerminal()) return 3;
        const int fd = console::InputFd();
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        vtseq::Guard::RawMode raw;
        console::WriteString("ready");
        char c = 0;
        const bool read = console::Read(c);
        console::WriteString(read ? "read " : "nothing ");
        console::WriteChar(c);
        console::Flush();
        return 0;
      },
      24, 80);
  ASSERT_TRUE(program.WaitFor("ready")) << Escape(program.Out());
  program.Type("k");
  ASSERT_TRUE(program.WaitFor("read k", 10s)) << Escape(program.Out());
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0);
}

}  // namespace
}  // namespace vtseq::test
