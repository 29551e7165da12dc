// Ways out of a program that writes:
//   (no argument) writes after main has returned: from the destructor of a
//     global object and from an atexit handler, both set up before main, as a
//     program's own guard that shows the cursor again at exit would be. This
//     file comes before the library in the link, so its objects are made
//     before the library's.
//   throw: switches to raw mode, writes, and lets an exception escape main,
//     with the terminal restored on terminate.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

struct ShowsTheCursorAtExit {
  ShowsTheCursorAtExit() {
    std::atexit([] { vtseq::console::WriteString("atexit"); });
  }
  ~ShowsTheCursorAtExit() { vtseq::Ansi::CursorVisible(); }
} showsTheCursor;

}  // namespace

// An exception escaping main is one of the ways out under test.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  if (argc > 1 && std::strcmp(argv[1], "throw") == 0) {
    vtseq::console::RestoreOnTerminate();
    vtseq::Ansi::Unbuffered();
    vtseq::console::BufferedMode(1, true);  // raw input, buffered output
    vtseq::console::WriteString("pending");
    throw std::runtime_error("escaped");
  }
  vtseq::Ansi::CursorInvisible();
  vtseq::console::WriteString("main");
  return 0;
}
