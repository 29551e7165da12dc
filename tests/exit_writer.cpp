// Writes after main has returned: from the destructor of a global object and
// from an atexit handler, both set up before main, as a program's own guard
// that shows the cursor again at exit would be. This file comes before the
// library in the link, so its objects are made before the library's.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstdlib>

namespace {

struct ShowsTheCursorAtExit {
  ShowsTheCursorAtExit() {
    std::atexit([] { vtseq::console::WriteString("atexit"); });
  }
  ~ShowsTheCursorAtExit() { vtseq::Ansi::CursorVisible(); }
} showsTheCursor;

}  // namespace

int main() {
  vtseq::Ansi::CursorInvisible();
  vtseq::console::WriteString("main");
  return 0;
}
