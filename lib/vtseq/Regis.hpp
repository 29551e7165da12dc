// DEC ReGIS graphics commands.
#pragma once

namespace vtseq::Regis {

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::Regis
