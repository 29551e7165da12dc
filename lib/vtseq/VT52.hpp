// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// DEC VT52 escape sequences, as VT100-class terminals and many emulators obey
// them while in VT52 mode.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. None takes a
// count: each movement goes one line or column.
//
// The operations are inline: each is one console::Sequence, so that a run of
// them compiles to plain stores into the console buffer with one capacity
// test per sequence.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstdint>

namespace vtseq::VT52 {

// clang-format off

// The introducers shared by the operations (not part of the interface).
namespace detail {
using console::Sequence;
inline void Esc(Sequence& s, char final) { s.WriteChar('\x1b'); s.WriteChar(final); }
// A row or column as the single byte the terminal decodes: value + 31, low
// 8 bits of the 32-bit sum.
inline void Address(Sequence& s, std::uint32_t value) { s.WriteChar(static_cast<char>(static_cast<unsigned char>(value + 31u))); }
}  // namespace detail

// Leaves VT52 mode for ANSI mode (ESC <). A terminal in ANSI mode ignores it.
inline void EnterAnsi() { console::Sequence s; detail::Esc(s, '<'); }

// Keypad and graphics-character modes.
inline void SetAltKeypad() { console::Sequence s; detail::Esc(s, '='); }
inline void SetNumKeypad() { console::Sequence s; detail::Esc(s, '>'); }
inline void SetGraphics() { console::Sequence s; detail::Esc(s, 'F'); }
inline void SetAscii() { console::Sequence s; detail::Esc(s, 'G'); }

// Cursor movement.
inline void CursorUp() { console::Sequence s; detail::Esc(s, 'A'); }
inline void CursorDown() { console::Sequence s; detail::Esc(s, 'B'); }
inline void CursorRight() { console::Sequence s; detail::Esc(s, 'C'); }
inline void CursorLeft() { console::Sequence s; detail::Esc(s, 'D'); }
inline void CursorHome() { console::Sequence s; detail::Esc(s, 'H'); }
// ESC Y, then row + 31 and col + 31 as one byte each (row and column count
// from 1, so 1 is the blank). The sums are taken in 32 bits and only their
// low 8 bits are written; nothing is checked, so 0 gives 0x1F and 225 wraps
// to 0x00.
inline void CursorPosition(std::uint32_t row, std::uint32_t col) { console::Sequence s; s.WriteChar('\x1b'); s.WriteChar('Y'); detail::Address(s, row); detail::Address(s, col); }
inline void ReverseFeed() { console::Sequence s; detail::Esc(s, 'I'); }

// Erasing.
inline void ClearToEndOfLine() { console::Sequence s; detail::Esc(s, 'K'); }
inline void ClearToEndOfScreen() { console::Sequence s; detail::Esc(s, 'J'); }

// Identification. The terminal's answer to Identify arrives on standard
// input; this module never reads it.
inline void Identify() { console::Sequence s; detail::Esc(s, 'Z'); }
inline void IdentifyResponse() { console::Sequence s; s.WriteChar('\x1b'); s.WriteChar('/'); s.WriteChar('Z'); }  // what a VT52 answers

// clang-format on

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::VT52

#endif
