// DEC VT52 escape sequences, as VT100-class terminals and many emulators obey
// them while in VT52 mode.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. None takes a
// count: each movement goes one line or column.
#pragma once

#include <cstdint>

namespace vtseq::VT52 {

// Leaves VT52 mode for ANSI mode (ESC <). A terminal in ANSI mode ignores it.
void EnterAnsi();

// Keypad and graphics-character modes.
void SetAltKeypad();  // ESC =
void SetNumKeypad();  // ESC >
void SetGraphics();   // ESC F
void SetAscii();      // ESC G

// Cursor movement.
void CursorUp();     // ESC A
void CursorDown();   // ESC B
void CursorRight();  // ESC C
void CursorLeft();   // ESC D
void CursorHome();   // ESC H
// ESC Y, then row + 31 and col + 31 as one byte each (row and column count
// from 1, so 1 is the blank). The sums are taken in 32 bits and only their
// low 8 bits are written; nothing is checked, so 0 gives 0x1F and 225 wraps
// to 0x00.
void CursorPosition(std::uint32_t row, std::uint32_t col);
void ReverseFeed();  // ESC I

// Erasing.
void ClearToEndOfLine();    // ESC K
void ClearToEndOfScreen();  // ESC J

// Identification. The terminal's answer to Identify arrives on standard
// input; this module never reads it.
void Identify();          // ESC Z
void IdentifyResponse();  // ESC / Z, what a VT52 answers

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::VT52
