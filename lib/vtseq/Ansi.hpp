// ANSI X3.64 / ECMA-48 control functions, with the DEC and SCO cursor saves,
// the DOS console modes and the extensions of modern terminal emulators.
#pragma once

#include <cstdint>

namespace vtseq::Ansi {

void Position(std::uint32_t row, std::uint32_t col);  // CSI row ; col H
void RequestPosition();                               // CSI 6 n

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::Ansi
