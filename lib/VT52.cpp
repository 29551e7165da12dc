#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

namespace vtseq::VT52 {

using namespace console;

namespace {

constinit RawModeSwitch rawMode;

void Esc(char final) {
  WriteChar('\x1b');
  WriteChar(final);
}

}  // namespace

void EnterAnsi() { Esc('<'); }

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::VT52
