// Writes one full-screen redraw to standard output and ends: the program
// whose system calls output_cost_test counts.
#include <vtseq/console.hpp>

#include "redraw.hpp"

int main() {
  vtseq::test::Redraw();
  vtseq::console::Flush();
  return 0;
}
