// Runs a program on a pseudo-terminal, as a user's shell would: the pty is
// its controlling terminal, standard input and output, and standard error
// goes to a pipe. The test plays the user and the terminal through a list of
// steps (wait for output, type, send a signal, pause), then records how the
// program ended and whether the terminal's attributes are as it found them.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

namespace vtseq::test {

// Terminal attributes compared field by field.
bool SameAttributes(const termios& a, const termios& b);

// Puts fd's terminal into cooked mode with marks of its own that raw mode
// never sets (ECHONL, VMIN 7, VTIME 3), so that a restore is told apart from
// a mere switch back to line mode; returns the attributes then in force.
termios MarkCooked(int fd);

// A program started on a new pty (marked cooked, of the given size) as its
// controlling terminal, standard input and output; standard error on a pipe;
// no core dump. The caller owns the descriptors and the child.
//
// Keys typed ahead (printable characters only) are typed, and their echo
// read back, before the program starts: the pty's line discipline takes
// typed keys in on its own time, so without the wait the program could turn
// echo off before the keys were seen, and whether they were echoed would be
// a race.
struct PtyChild {
  int master = -1, slave = -1, err = -1;
  pid_t pid = -1;
  termios before{};    // the attributes the program started with
  std::string echoed;  // the echo of the keys typed ahead
};
// How the program starts besides.
struct PtyMode {
  bool nonBlocking = false;  // the pty's descriptors start with O_NONBLOCK set
  // In a process group of its own in the test's session, as a shell starts a
  // job, so that a stop signal stops it (a session leader's group is orphaned
  // and ignores them); the pty is then not its controlling terminal.
  bool ownGroup = false;
  // A descriptor the program inherits, its number in VTSEQ_PACE_FD: a
  // Pacer's program end, for a demo whose time the test paces.
  int paceFd = -1;
};
PtyChild StartOnPty(const std::string& path, unsigned short rows = 24, unsigned short cols = 80,
                    const std::string& typedAhead = "", const std::vector<std::string>& args = {},
                    const PtyMode& mode = {});
// The same with body run in the forked child in place of a program; what it
// returns is the child's exit status (no exit handlers run: body flushes
// what it writes).
PtyChild StartOnPty(const std::function<int()>& body, unsigned short rows = 24, unsigned short cols = 80,
                    const std::string& typedAhead = "", const PtyMode& mode = {});

struct TerminalStep {
  enum Kind { kWaitFor, kType, kSignal, kPause } kind;
  std::string text;  // kWaitFor: output to wait for; kType: the keys
  int number = 0;    // kSignal: the signal; kPause: milliseconds
};

inline TerminalStep WaitFor(std::string text) { return {TerminalStep::kWaitFor, std::move(text)}; }
inline TerminalStep Type(std::string keys) { return {TerminalStep::kType, std::move(keys)}; }
inline TerminalStep SendSignal(int sig) { return {TerminalStep::kSignal, {}, sig}; }
inline TerminalStep Pause(int ms) { return {TerminalStep::kPause, {}, ms}; }

struct TerminalRun {
  std::string typedAhead;  // keys typed before the program starts
  std::vector<TerminalStep> steps;
  double timeoutSeconds = 20;  // for the whole run; then the program is killed
};

struct TerminalOutcome {
  std::string out;        // everything the terminal received (the pty turns LF into CR LF)
  std::string err;        // standard error
  int status = -1;        // exit status when the program exited, else -1
  int signal = 0;         // the signal that ended it, else 0
  bool finished = false;  // false: a step's output never came or the program did not end in time
  bool restored = false;  // the attributes after the run are those it started with
  std::string stuck;      // what it was waiting for when it did not finish
};

// Starts path on a new pty in cooked mode (with marks of its own: ECHONL,
// VMIN 7, VTIME 3, so that a restore is told apart from a mere switch back
// to line mode) and runs the steps.
TerminalOutcome RunOnTerminal(const std::string& path, const TerminalRun& run);

}  // namespace vtseq::test
