// DEC VT52 escape sequences.
#pragma once

namespace vtseq::VT52 {

// Leaves VT52 mode for ANSI mode (ESC <). A terminal in ANSI mode ignores it.
void EnterAnsi();

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::VT52
