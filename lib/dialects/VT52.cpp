#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

// The operations are inline in the header; what is left is the module's
// raw-mode switch.

namespace vtseq::VT52 {

namespace {

constinit console::RawModeSwitch rawMode;

}  // namespace

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::VT52
