#include <vtseq/Regis.hpp>
#include <vtseq/console.hpp>

namespace vtseq::Regis {

using namespace console;

namespace {

constinit RawModeSwitch rawMode;

}  // namespace

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::Regis
