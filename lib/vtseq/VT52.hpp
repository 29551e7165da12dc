// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// DEC VT52 escape sequences, as VT100-class terminals and many emulators obey
// them while in VT52 mode.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. None takes a
// count: each movement goes one line or column.
//
// The operations are inline, one line each that reads like the sequence it
// writes: each is one console::Sequence, so that a run of them compiles to
// plain stores into the console buffer with one capacity test per sequence.
// The VT52's escape sequences have no mnemonics of their own; the names of
// the operations say what each does.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>

namespace vtseq::VT52 {

/// What the operations share (not part of the interface).
namespace detail {
/// ESC, then the rest of the sequence, as one Sequence.
template <typename... Rest>
[[gnu::always_inline]] inline void Esc(const Rest&... rest) noexcept {
  console::WriteSequence('\x1b', rest...);
}
/// A row or column as the single byte the terminal decodes: value + 31, low
/// 8 bits of the 32-bit sum.
struct Address {
  static constexpr std::size_t kMaxBytes = 1;
  std::uint32_t value;
};
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, Address a) noexcept {
  s.WriteChar(static_cast<char>(static_cast<unsigned char>(a.value + 31u)));
}
}  // namespace detail

/// Leaves VT52 mode for ANSI mode. A terminal in ANSI mode ignores it.
inline void EnterAnsi() { detail::Esc('<'); }

/// Keypad and graphics-character modes.
inline void SetAltKeypad() { detail::Esc('='); }
inline void SetNumKeypad() { detail::Esc('>'); }  ///< ESC >: numeric keypad
inline void SetGraphics() { detail::Esc('F'); }   ///< ESC F: graphics characters
inline void SetAscii() { detail::Esc('G'); }      ///< ESC G: ASCII characters

/// Cursor movement.
inline void CursorUp() { detail::Esc('A'); }
inline void CursorDown() { detail::Esc('B'); }   ///< ESC B
inline void CursorRight() { detail::Esc('C'); }  ///< ESC C
inline void CursorLeft() { detail::Esc('D'); }   ///< ESC D
inline void CursorHome() { detail::Esc('H'); }   ///< ESC H
/// ESC Y, then row + 31 and col + 31 as one byte each (row and column count
/// from 1, so 1 is the blank). The sums are taken in 32 bits and only their
/// low 8 bits are written; nothing is checked, so 0 gives 0x1F and 225 wraps
/// to 0x00.
inline void CursorPosition(std::uint32_t row, std::uint32_t col) {
  detail::Esc('Y', detail::Address{row}, detail::Address{col});
}
inline void ReverseFeed() { detail::Esc('I'); }  ///< ESC I: reverse line feed

/// Erasing.
inline void ClearToEndOfLine() { detail::Esc('K'); }
inline void ClearToEndOfScreen() { detail::Esc('J'); }  ///< ESC J

/// Identification. The terminal's answer to Identify arrives on standard
/// input; this module never reads it.
inline void Identify() { detail::Esc('Z'); }
inline void IdentifyResponse() { detail::Esc('/', 'Z'); }  ///< what a VT52 answers

/// Raw-mode switch of this module (see console::RawModeSwitch).
VTSEQ_EXPORT void Unbuffered();
VTSEQ_EXPORT void Buffered();  ///< back to line mode, the saved attributes restored

}  // namespace vtseq::VT52

#endif
