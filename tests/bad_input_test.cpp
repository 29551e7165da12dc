// What the programs do when the outside world misbehaves: standard output
// that fails or goes away, standard input that ends, is closed or sends
// noise, replies of every bad shape, and signals while the cursor report
// waits in raw mode on a terminal. One table; each row says what must
// happen: the output, the message on standard error, the exit status or the
// signal that ends the program, and on a terminal that its attributes are as
// the program found them. Every run has a time limit, so a hang fails.
//
// A reader that quits early: the program dies of SIGPIPE, as Unix tools do,
// because the console leaves SIGPIPE at its default (and restores the
// terminal first when it holds saved attributes). When SIGPIPE is ignored,
// the failed write is reported and the program exits with status 1. Either
// way the loss is never silent.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

const std::string kHeading = "\"--- ANSI RequestPosition test ---\"";
const std::string kClosing = "\"--- end RequestPosition ---\"";
const std::string kEndOfInput = "demo_ansi_cursor_report: end of input before the cursor position report\n";

// The cursor report's output through a pipe, and on a pty (which turns each
// line end into CR LF).
std::string Request() { return Bytes(kHeading + " LF CSI 1 0 ; 2 0 H CSI 6 n"); }
std::string Answer(const std::string& rowCol) { return Bytes("\"" + rowCol + "\" LF " + kClosing + " LF"); }
std::string RequestOnPty() { return Bytes(kHeading + " CR LF CSI 1 0 ; 2 0 H CSI 6 n"); }
std::string AnswerOnPty(const std::string& rowCol) { return Bytes("\"" + rowCol + "\" CR LF " + kClosing + " CR LF"); }

// demo_vt100_cursor's output up to its pause.
std::string CursorDemoFirstStretch() { return Bytes("CSI 2 J CSI H \"--- VT100 Cursor test ---\" LF"); }

// Deterministic noise: size bytes of every value but those in excluded,
// then tail.
struct Noise {
  std::size_t size = 0;
  std::string excluded, tail;
};

std::string WriteNoise(const Noise& noise, const std::string& name) {
  std::string bytes;
  std::uint32_t x = 12345;
  while (bytes.size() < noise.size) {
    x = x * 1103515245u + 12345u;
    const char c = static_cast<char>(x >> 23);
    if (noise.excluded.find(c) == std::string::npos) bytes += c;
  }
  bytes += noise.tail;
  // A name of its own: the same row run at once by another build's tests
  // (the sanitizer build, another checkout) must not rewrite or remove it.
  std::string path = ::testing::TempDir() + "vtseq_noise_" + name + "_XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed for " + path);
  ::close(fd);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Row {
  const char* name;  // the test's name
  const char* program;
  bool onTerminal = false;
  Options pipe{};  // when not on a terminal
  Noise noise{};   // when its size is not 0: standard input is a file of it
  TerminalRun terminal{};
  std::string out{};  // standard output, exactly
  int status = 0;     // exit status, or -1 when a signal must end the program
  int signal = 0;     // that signal
  std::string err{};  // standard error, exactly
};

Options WithOut(StdOut out, std::string in = "") {
  Options o;
  o.out = out;
  o.in = std::move(in);
  o.timeoutSeconds = 20;
  return o;
}
Options WithIn(std::string in) { return WithOut(StdOut::Pipe, std::move(in)); }

const char kReport[] = "demo_ansi_cursor_report";

std::vector<Row> Rows() {
  const std::string reply = Bytes("ESC [ 1 0 ; 2 0 R");

  Options inClosed = WithIn("");
  inClosed.inClosed = true;
  Options readerQuits = WithIn("");
  readerQuits.readLimit = CursorDemoFirstStretch().size();
  Options readerQuitsNoSigpipe = readerQuits;
  readerQuitsNoSigpipe.ignoreSigpipe = true;

  // The reply one byte at a time, with a pause before each.
  TerminalRun trickle;
  trickle.steps = {WaitFor(RequestOnPty())};
  for (char c : reply) trickle.steps.insert(trickle.steps.end(), {Pause(30), Type(std::string(1, c))});
  // Typed before the program starts, in line mode: echoed then, and read
  // once raw mode is on.
  TerminalRun typedAhead;
  typedAhead.typedAhead = "xy";
  typedAhead.steps = {WaitFor(RequestOnPty()), Type(reply)};
  const auto signalled = [](int sig) {
    TerminalRun run;
    run.steps = {WaitFor(RequestOnPty()), Pause(50), SendSignal(sig)};
    return run;
  };
  TerminalRun controlC;
  controlC.steps = {WaitFor(RequestOnPty()), Type("\x03")};

  return {
      // Standard output fails or goes away.
      {.name = "StdoutDevFull",
       .program = "demo_vt100_cursor",
       .pipe = WithOut(StdOut::DevFull),
       .status = 1,
       .err = "demo_vt100_cursor: write error: No space left on device\n"},
      {.name = "StdoutClosed",
       .program = "demo_split",
       .pipe = WithOut(StdOut::Closed),
       .status = 1,
       .err = "demo_split: write error: Bad file descriptor\n"},
      {.name = "StdoutDevFullWhileAReplyIsRead",
       .program = kReport,
       .pipe = WithOut(StdOut::DevFull, reply),
       .status = 1,
       .err = "demo_ansi_cursor_report: write error: No space left on device\n"},
      {.name = "ReaderQuitsAfterTheFirstStretch",
       .program = "demo_vt100_cursor",
       .pipe = readerQuits,
       .out = CursorDemoFirstStretch(),
       .status = -1,
       .signal = SIGPIPE},
      {.name = "ReaderQuitsWithSigpipeIgnored",
       .program = "demo_vt100_cursor",
       .pipe = readerQuitsNoSigpipe,
       .out = CursorDemoFirstStretch(),
       .status = 1,
       .err = "demo_vt100_cursor: write error: Broken pipe\n"},

      // Standard input ends, is closed, or sends what no terminal would.
      {.name = "StdinAtEndOfFile",
       .program = kReport,
       .pipe = WithIn(""),
       .out = Request(),
       .status = 1,
       .err = kEndOfInput},
      {.name = "StdinClosed", .program = kReport, .pipe = inClosed, .out = Request(), .status = 1, .err = kEndOfInput},
      {.name = "StdinFileOf64KiBNoiseWithoutR",
       .program = kReport,
       .pipe = WithIn(""),
       .noise = {65536, "R", ""},
       .out = Request(),
       .status = 1,
       .err = kEndOfInput},
      // No digit, no ';', no NUL and no R in the noise: neither field is a
      // number, and the R at the end of the file ends the reply.
      {.name = "StdinFileOfNoiseThenR",
       .program = kReport,
       .pipe = WithIn(""),
       .noise = {4096, std::string("0123456789;R") + '\0', "R"},
       .out = Request() + Answer("Row=0 Col=0")},
      // 32 characters are kept (ESC [ 1 0 ; 2 0 and 25 x); the R is lost and
      // the last x goes in its place.
      {.name = "MoreThan32Characters",
       .program = kReport,
       .pipe = WithIn(Bytes("ESC [ 1 0 ; 2 0") + std::string(40, 'x') + "R"),
       .out = Request() + Answer("Row=10 Col=20")},
      // 28 fields, all within the 32 characters.
      {.name = "MoreThan21Fields",
       .program = kReport,
       .pipe = WithIn(Bytes("ESC [ 7 ; 8") + std::string(26, ';') + "R"),
       .out = Request() + Answer("Row=7 Col=8")},
      {.name = "NulBytes",
       .program = kReport,
       .pipe = WithIn(Bytes("NUL ESC [ 1 NUL 0 ; 2 0 NUL R NUL")),
       .out = Request() + Answer("Row=10 Col=20")},
      // Keys before the report take the places of ESC and [.
      {.name = "TypedAheadKeys",
       .program = kReport,
       .pipe = WithIn("ab" + reply),
       .out = Request() + Answer("Row=0 Col=20")},
      {.name = "TypedAheadR",
       .program = kReport,
       .pipe = WithIn("R" + reply),
       .out = Request() + Answer("Row=0 Col=0")},

      // On a terminal, in raw mode.
      {.name = "ReplySplitAcrossManyReads",
       .program = kReport,
       .onTerminal = true,
       .terminal = trickle,
       .out = RequestOnPty() + AnswerOnPty("Row=10 Col=20")},
      {.name = "KeysTypedAheadOnTheTerminal",
       .program = kReport,
       .onTerminal = true,
       .terminal = typedAhead,
       .out = "xy" + RequestOnPty() + AnswerOnPty("Row=0 Col=20")},
      {.name = "SigintWhileWaiting",
       .program = kReport,
       .onTerminal = true,
       .terminal = signalled(SIGINT),
       .out = RequestOnPty(),
       .status = -1,
       .signal = SIGINT},
      {.name = "SigtermWhileWaiting",
       .program = kReport,
       .onTerminal = true,
       .terminal = signalled(SIGTERM),
       .out = RequestOnPty(),
       .status = -1,
       .signal = SIGTERM},
      {.name = "SighupWhileWaiting",
       .program = kReport,
       .onTerminal = true,
       .terminal = signalled(SIGHUP),
       .out = RequestOnPty(),
       .status = -1,
       .signal = SIGHUP},
      {.name = "SigquitWhileWaiting",
       .program = kReport,
       .onTerminal = true,
       .terminal = signalled(SIGQUIT),
       .out = RequestOnPty(),
       .status = -1,
       .signal = SIGQUIT},
      {.name = "ControlCTypedWhileWaiting",
       .program = kReport,
       .onTerminal = true,
       .terminal = controlC,
       .out = RequestOnPty(),
       .status = -1,
       .signal = SIGINT},
  };
}

// A row prints as its name, in test listings and failure messages.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, EndsAsItMust) {
  const Row& row = GetParam();
  std::string out, err;
  int status = -1, signal = 0;
  if (row.onTerminal) {
    const TerminalOutcome run = RunOnTerminal(DemoPath(row.program), row.terminal);
    ASSERT_TRUE(run.finished) << "still waiting for " << run.stuck << "; output " << Escape(run.out);
    EXPECT_TRUE(run.restored) << "the terminal's attributes are not as the program found them";
    out = run.out, err = run.err, status = run.status, signal = run.signal;
  } else {
    Options options = row.pipe;
    if (row.noise.size > 0) {
      ASSERT_NO_THROW(options.inFile = WriteNoise(row.noise, row.name));
    }
    Outcome run;
    ASSERT_NO_THROW(run = RunProgram(DemoPath(row.program), options));  // throws when it does not end in time
    out = run.Out(), err = run.err, status = run.status, signal = run.signal;
    if (!options.inFile.empty()) ::unlink(options.inFile.c_str());
  }
  EXPECT_EQ(Escape(out), Escape(row.out));
  EXPECT_EQ(err, row.err);
  if (row.status >= 0) {
    EXPECT_EQ(status, row.status) << "ended by signal " << signal;
    EXPECT_EQ(signal, 0);
  } else {
    EXPECT_EQ(signal, row.signal) << "exit status " << status;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vtseq::test
