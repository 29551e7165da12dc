// Each dialect module's raw-mode switch, its Unbuffered and Buffered: one
// console::RawModeSwitch per module, so that each module keeps its own
// saved attributes (one module's Buffered never undoes another's
// Unbuffered), all from one template.
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

namespace vtseq {

namespace {

enum class Module { VT100, VT52, Ansi, Regis };

template <Module>
constinit console::RawModeSwitch rawMode;

}  // namespace

void VT100::Unbuffered() { rawMode<Module::VT100>.Unbuffered(); }
void VT100::Buffered() { rawMode<Module::VT100>.Buffered(); }
void VT52::Unbuffered() { rawMode<Module::VT52>.Unbuffered(); }
void VT52::Buffered() { rawMode<Module::VT52>.Buffered(); }
void Ansi::Unbuffered() { rawMode<Module::Ansi>.Unbuffered(); }
void Ansi::Buffered() { rawMode<Module::Ansi>.Buffered(); }
void Regis::Unbuffered() { rawMode<Module::Regis>.Unbuffered(); }
void Regis::Buffered() { rawMode<Module::Regis>.Buffered(); }

}  // namespace vtseq
