#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

// The operations are inline in the header; what is left is the module's
// raw-mode switch.

namespace vtseq::Ansi {

namespace {

constinit console::RawModeSwitch rawMode;

}  // namespace

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::Ansi
