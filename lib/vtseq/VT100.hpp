// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// DEC VT100 control functions (ANSI mode).
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Arguments are
// written unchanged: no range check, no clamping, 0 is written as 0.
//
// The operations are inline: each is one console::Sequence, so that a run of
// them compiles to plain stores into the console buffer with one capacity
// test per sequence.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstdint>

namespace vtseq::VT100 {

// clang-format off

// The introducers shared by the operations (not part of the interface).
namespace detail {
using console::Sequence;
inline void CSI(Sequence& s) { s.WriteString("\x1b["); }
inline void CSIPriv(Sequence& s) { s.WriteString("\x1b[?"); }
inline void Esc(Sequence& s, char final) { s.WriteChar('\x1b'); s.WriteChar(final); }
}  // namespace detail

// Character attributes (SGR). They do not reset one another.
inline void ResetAttributes() { console::Sequence s; detail::CSI(s); s.WriteString("0m"); }
inline void Bold() { console::Sequence s; detail::CSI(s); s.WriteString("1m"); }
inline void Underline() { console::Sequence s; detail::CSI(s); s.WriteString("4m"); }
inline void Blink() { console::Sequence s; detail::CSI(s); s.WriteString("5m"); }
inline void Reverse() { console::Sequence s; detail::CSI(s); s.WriteString("7m"); }

// Cursor movement and saving. Rows and columns count from 1; the row is
// written first.
inline void CursorHome() { console::Sequence s; detail::CSI(s); s.WriteChar('H'); }
inline void CursorPosition(std::uint32_t row, std::uint32_t col) { console::Sequence s; detail::CSI(s); s.WriteCard(row, 1); s.WriteChar(';'); s.WriteCard(col, 1); s.WriteChar('H'); }
inline void HVPosition(std::uint32_t row, std::uint32_t col) { console::Sequence s; detail::CSI(s); s.WriteCard(row, 1); s.WriteChar(';'); s.WriteCard(col, 1); s.WriteChar('f'); }
inline void CursorUp(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('A'); }
inline void CursorDown(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('B'); }
inline void CursorRight(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('C'); }
inline void CursorLeft(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('D'); }
inline void Index() { console::Sequence s; detail::Esc(s, 'D'); }
inline void ReverseIndex() { console::Sequence s; detail::Esc(s, 'M'); }
inline void NextLine() { console::Sequence s; detail::Esc(s, 'E'); }
inline void SaveCursor() { console::Sequence s; detail::Esc(s, '7'); }
inline void RestoreCursor() { console::Sequence s; detail::Esc(s, '8'); }

// Erasing.
inline void ClearLineRight() { console::Sequence s; detail::CSI(s); s.WriteChar('K'); }
inline void ClearLineLeft() { console::Sequence s; detail::CSI(s); s.WriteString("1K"); }
inline void ClearLine() { console::Sequence s; detail::CSI(s); s.WriteString("2K"); }
inline void ClearScreenDown() { console::Sequence s; detail::CSI(s); s.WriteChar('J'); }
inline void ClearScreenUp() { console::Sequence s; detail::CSI(s); s.WriteString("1J"); }
inline void ClearScreen() { console::Sequence s; detail::CSI(s); s.WriteString("2J"); }  // the cursor does not move

// Scrolling region, tab stops, line size.
inline void SetScrollRegion(std::uint32_t top, std::uint32_t bottom) { console::Sequence s; detail::CSI(s); s.WriteCard(top, 1); s.WriteChar(';'); s.WriteCard(bottom, 1); s.WriteChar('r'); }
inline void TabSet() { console::Sequence s; detail::Esc(s, 'H'); }
inline void TabClear() { console::Sequence s; detail::CSI(s); s.WriteChar('g'); }
inline void TabClearAll() { console::Sequence s; detail::CSI(s); s.WriteString("3g"); }
inline void DoubleHeightTop() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("#3"); }
inline void DoubleHeightBottom() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("#4"); }
inline void SingleWidth() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("#5"); }
inline void DoubleWidth() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("#6"); }
inline void ScreenAlign() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("#8"); }

// Set and reset modes.
inline void SetNewLine() { console::Sequence s; detail::CSI(s); s.WriteString("20h"); }
inline void ResetNewLine() { console::Sequence s; detail::CSI(s); s.WriteString("20l"); }
inline void SetAppCursorKeys() { console::Sequence s; detail::CSIPriv(s); s.WriteString("1h"); }
inline void SetCursorKeys() { console::Sequence s; detail::CSIPriv(s); s.WriteString("1l"); }
inline void SetANSI() { console::Sequence s; detail::CSIPriv(s); s.WriteString("2h"); }  // a terminal in VT52 mode needs VT52::EnterAnsi
inline void SetVT52() { console::Sequence s; detail::CSIPriv(s); s.WriteString("2l"); }
inline void Set132Columns() { console::Sequence s; detail::CSIPriv(s); s.WriteString("3h"); }
inline void Set80Columns() { console::Sequence s; detail::CSIPriv(s); s.WriteString("3l"); }
inline void SetSmoothScroll() { console::Sequence s; detail::CSIPriv(s); s.WriteString("4h"); }
inline void SetJumpScroll() { console::Sequence s; detail::CSIPriv(s); s.WriteString("4l"); }
inline void SetReverseScreen() { console::Sequence s; detail::CSIPriv(s); s.WriteString("5h"); }
inline void SetNormalScreen() { console::Sequence s; detail::CSIPriv(s); s.WriteString("5l"); }
inline void SetRelativeOrigin() { console::Sequence s; detail::CSIPriv(s); s.WriteString("6h"); }
inline void SetAbsoluteOrigin() { console::Sequence s; detail::CSIPriv(s); s.WriteString("6l"); }
inline void SetAutoWrap() { console::Sequence s; detail::CSIPriv(s); s.WriteString("7h"); }
inline void ResetAutoWrap() { console::Sequence s; detail::CSIPriv(s); s.WriteString("7l"); }
inline void SetAutoRepeat() { console::Sequence s; detail::CSIPriv(s); s.WriteString("8h"); }
inline void ResetAutoRepeat() { console::Sequence s; detail::CSIPriv(s); s.WriteString("8l"); }
inline void SetInterlace() { console::Sequence s; detail::CSIPriv(s); s.WriteString("9h"); }
inline void ResetInterlace() { console::Sequence s; detail::CSIPriv(s); s.WriteString("9l"); }

// Keypad modes.
inline void SetAltKeypad() { console::Sequence s; detail::Esc(s, '='); }
inline void SetNumKeypad() { console::Sequence s; detail::Esc(s, '>'); }

// Character-set designation to G0 and G1.
inline void SetUK_G0() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("(A"); }
inline void SetUS_G0() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("(B"); }
inline void SetGraphics_G0() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("(0"); }
inline void SetAlt_G0() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("(1"); }
inline void SetAltGraph_G0() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString("(2"); }
inline void SetUK_G1() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString(")A"); }
inline void SetUS_G1() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString(")B"); }
inline void SetGraphics_G1() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString(")0"); }
inline void SetAlt_G1() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString(")1"); }
inline void SetAltGraph_G1() { console::Sequence s; s.WriteChar('\x1b'); s.WriteString(")2"); }

// Single shifts.
inline void Shift2() { console::Sequence s; detail::Esc(s, 'N'); }
inline void Shift3() { console::Sequence s; detail::Esc(s, 'O'); }

// Reports and reset. The answers arrive on standard input; this module
// neither reads nor discards them.
inline void RequestDeviceStatus() { console::Sequence s; detail::CSI(s); s.WriteString("5n"); }
inline void RequestCursorPosition() { console::Sequence s; detail::CSI(s); s.WriteString("6n"); }
inline void Identify() { console::Sequence s; detail::CSI(s); s.WriteChar('c'); }
inline void Identify2() { console::Sequence s; detail::CSI(s); s.WriteString("0c"); }
inline void ResetTerminal() { console::Sequence s; detail::Esc(s, 'c'); }

// Keyboard LEDs and confidence self-tests.
inline void LedsOff() { console::Sequence s; detail::CSI(s); s.WriteString("0q"); }
inline void Led1() { console::Sequence s; detail::CSI(s); s.WriteString("1q"); }
inline void Led2() { console::Sequence s; detail::CSI(s); s.WriteString("2q"); }
inline void Led3() { console::Sequence s; detail::CSI(s); s.WriteString("3q"); }
inline void Led4() { console::Sequence s; detail::CSI(s); s.WriteString("4q"); }
inline void TestPowerUp() { console::Sequence s; detail::CSI(s); s.WriteString("2;1y"); }
inline void TestLoopback() { console::Sequence s; detail::CSI(s); s.WriteString("2;2y"); }
inline void TestPowerRepeat() { console::Sequence s; detail::CSI(s); s.WriteString("2;9y"); }
inline void TestLoopRepeat() { console::Sequence s; detail::CSI(s); s.WriteString("2;10y"); }

// clang-format on

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::VT100

#endif
