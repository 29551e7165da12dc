// Runs a program as a child process and records what it does: every read of
// its standard output as a separate piece with the time it arrived, its
// standard error, and how it ended.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vtseq::test {

class Pacer;

struct Piece {
  std::string bytes;
  std::chrono::steady_clock::time_point at;
};

// A step of a program's paced time (Pacer): its line ("pause 300") and how
// much of standard output had come before it.
struct PacedStep {
  std::string line;
  std::size_t outAt;
};

struct Outcome {
  std::vector<Piece> pieces;                             // standard output, one entry per read
  std::vector<PacedStep> steps;                          // with Options::pacer, each step in order
  std::chrono::steady_clock::time_point started, ended;  // start; end of output
  std::string err;                                       // standard error
  int status = -1;                                       // exit status when the program exited, else -1
  int signal = 0;                                        // the signal that ended it, else 0

  std::string Out() const;
};

enum class StdOut { Pipe, DevFull, Closed };

struct Options {
  std::vector<std::string> args;  // after the program name
  StdOut out = StdOut::Pipe;
  std::string in;                             // standard input: these bytes, then end of file
  std::string inFile;                         // when set, standard input is this file instead
  bool inClosed = false;                      // standard input closed instead
  std::size_t readLimit = std::string::npos;  // the reader closes its end once this much has arrived
  bool ignoreSigpipe = false;                 // the program starts with SIGPIPE ignored (as under some services)
  std::vector<std::string> env;               // "NAME=value" settings added to the environment
  std::string signalAfter;                    // once standard output holds this text,
  int signal = 0;                             //   the program is sent this signal
  // When set, the program's time is paced (it is handed the pacer's program
  // end in VTSEQ_PACE_FD) and RunProgram ends each step at once, but that
  // the signal, when one is due, is sent at the first step after
  // signalAfter has come, and that step is left for the signal to end.
  Pacer* pacer = nullptr;
  double timeoutSeconds = 60;  // the child is killed after this
};

// Runs path; throws std::runtime_error when it cannot be started.
Outcome RunProgram(const std::string& path, const Options& options = {});

// Runs path with args under strace, watching write(2) and exit_group(2):
// the outcome, and the size each write to standard output returned (-1 for
// a failed one), in order, with the time strace saw each of those calls
// start, counted from the first call it saw, and the time the program
// called exit_group (when it did). strace takes each time while the program
// is held at the call's start, before the call runs, so the time between
// two calls is never less than what the program did between them (its
// pauses), however late strace itself runs on a loaded machine. trace holds
// strace's own log, for failure messages.
struct TracedWrites {
  Outcome run;
  std::vector<long> sizes;
  std::vector<std::chrono::microseconds> startedAt;  // one per entry of sizes
  std::chrono::microseconds exitAt{-1};
  std::string trace;
};
TracedWrites RunTracingWrites(const std::string& path, const std::vector<std::string>& args = {});

// The path of a demo program built beside the tests.
std::string DemoPath(const std::string& name);

}  // namespace vtseq::test
