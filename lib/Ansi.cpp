#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

namespace vtseq::Ansi {

using namespace console;
using std::uint32_t;

namespace {

constinit RawModeSwitch rawMode;

void CSI() {
  WriteChar('\x1b');
  WriteChar('[');
}

}  // namespace

// clang-format off
void Position(uint32_t row, uint32_t col) { CSI(); WriteCard(row, 1); WriteChar(';'); WriteCard(col, 1); WriteChar('H'); }
void RequestPosition() { CSI(); WriteString("6n"); }
// clang-format on

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::Ansi
