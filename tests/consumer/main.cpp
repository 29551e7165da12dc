// A program of someone else's that uses vtseq: it prints the library's
// version on one line, then moves the cursor.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>
#include <vtseq/version.hpp>

int main() {
  using namespace vtseq;
  console::WriteString("vtseq ");
  console::WriteString(kVersion);
  console::WriteLn();
  VT100::CursorPosition(5, 10);
  return 0;
}
