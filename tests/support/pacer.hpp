// The other end of a program's paced time (console::PaceTime): at each of
// its pauses and timed waits the program tells the pacer ("pause 300",
// "wait 100") and stops until the test lets it go on, so that what the test
// does at a pause happens within it however slow the machine is.
#pragma once

#include <chrono>
#include <string>

namespace vtseq::test {

class Pacer {
 public:
  // The environment variable through which a demo is handed its end.
  static constexpr const char* kVariable = "VTSEQ_PACE_FD";

  Pacer();  // throws std::runtime_error when the socket pair cannot be made
  ~Pacer();
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  // The program's end: for console::PaceTime in this process, or for a
  // child (Options::pacer, PtyMode::pacer), which inherits it and is told
  // its number in kVariable. Not inherited otherwise (close-on-exec).
  int ProgramEnd() const { return program_; }
  // Once a child holds the program's end: the test's copy is closed, so
  // that the end of the child is the end of the steps.
  void Started();
  // The test's end, to poll beside other descriptors.
  int TestEnd() const { return test_; }

  // The line of the program's next step, without its line end, once the
  // program is in it; "" when the program's end closed (it ended) or limit
  // passed first.
  std::string Next(std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Whether a step's line has come (or the program's end closed), without
  // waiting.
  bool Ready() const;
  // Ends the step the program is in.
  void Go() const;
  // Closes the test's end: the step the program is in and every later wait
  // end at once, on the machine's clock again.
  void Release();

 private:
  int program_ = -1, test_ = -1;
};

}  // namespace vtseq::test
