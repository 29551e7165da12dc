// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// DEC ReGIS graphics commands.
//
// A picture is one device control string: Enter (or EnterResume) opens it,
// each operation writes one complete command (Rect writes five), and Exit
// closes it. Commands are written back to back, with no separator and no
// line end. The module keeps no state: it does not know whether ReGIS mode is
// entered and does not track the current position; the terminal holds both.
//
// Numbers are written unchanged, without range check or clamping:
// - absolute coordinates and all other unsigned arguments in decimal, never
//   with a sign ([x,y]);
// - relative offsets always with a sign, +0 included ([+100,+0], [-1,+5]):
//   a ReGIS component without a sign is absolute;
// - the arc angle with a minus sign when negative and no sign otherwise.
//
// Text arguments end at their first NUL or at the end of the array.
//
// The commands of fixed shape are inline: each is one console::Sequence, so
// that a run of them compiles to plain stores into the console buffer with
// one capacity test per command. TextOut and PatternBits, whose text has no
// bound, go through the console's free writers.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstdint>
#include <span>

namespace vtseq::Regis {

// clang-format off

// The coordinate helpers shared by the operations (not part of the
// interface).
namespace detail {
using console::Sequence;
// [x,y]: an absolute point, never signed.
inline void Pair(Sequence& s, std::uint32_t x, std::uint32_t y) { s.WriteChar('['); s.WriteCard(x, 1); s.WriteChar(','); s.WriteCard(y, 1); s.WriteChar(']'); }
// A relative component: always signed, so that 0 is +0 (without a sign
// ReGIS would take it as absolute).
inline void Signed(Sequence& s, std::int32_t n) {
  if (n < 0) { s.WriteInt(n, 1); } else { s.WriteChar('+'); s.WriteCard(static_cast<std::uint32_t>(n), 1); }
}
// [dx,dy]: a relative point.
inline void PairRel(Sequence& s, std::int32_t dx, std::int32_t dy) { s.WriteChar('['); Signed(s, dx); s.WriteChar(','); Signed(s, dy); s.WriteChar(']'); }
}  // namespace detail

// Entering and leaving ReGIS mode.
inline void Enter() { console::Sequence s; s.WriteChar('\x1b'); s.WriteChar('P'); s.WriteString("1p"); }  // new command level
inline void EnterResume() { console::Sequence s; s.WriteChar('\x1b'); s.WriteChar('P'); s.WriteChar('p'); }  // resume the last command level
inline void Exit() { console::Sequence s; s.WriteChar('\x1b'); s.WriteChar('\\'); }  // 7-bit string terminator

// Screen erase and addressing.
inline void ScreenErase() { console::Sequence s; s.WriteChar('S'); s.WriteString("(E)"); }
// S(A[x1,y1][x2,y2]): (x1, y1) upper-left, (x2, y2) lower-right corner.
inline void AddressWindow(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) { console::Sequence s; s.WriteChar('S'); s.WriteString("(A"); detail::Pair(s, x1, y1); detail::Pair(s, x2, y2); s.WriteChar(')'); }

// Positioning and drawing.
inline void MoveTo(std::uint32_t x, std::uint32_t y) { console::Sequence s; s.WriteChar('P'); detail::Pair(s, x, y); }
inline void MoveRel(std::int32_t dx, std::int32_t dy) { console::Sequence s; s.WriteChar('P'); detail::PairRel(s, dx, dy); }
inline void LineTo(std::uint32_t x, std::uint32_t y) { console::Sequence s; s.WriteChar('V'); detail::Pair(s, x, y); }
inline void LineRel(std::int32_t dx, std::int32_t dy) { console::Sequence s; s.WriteChar('V'); detail::PairRel(s, dx, dy); }
inline void Dot() { console::Sequence s; s.WriteChar('V'); s.WriteString("[]"); }  // one point at the current position
// Outline through (x1,y1) (x2,y1) (x2,y2) (x1,y2) and back to (x1,y1), where
// the current position ends: P[x1,y1]V[x2,y1]V[x2,y2]V[x1,y2]V[x1,y1].
inline void Rect(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) { MoveTo(x1, y1); LineTo(x2, y1); LineTo(x2, y2); LineTo(x1, y2); LineTo(x1, y1); }
inline void Circle(std::uint32_t x, std::uint32_t y) { console::Sequence s; s.WriteChar('C'); detail::Pair(s, x, y); }  // about the current position, through (x, y)
inline void CircleCenter(std::uint32_t x, std::uint32_t y) { console::Sequence s; s.WriteChar('C'); s.WriteString("(C)"); detail::Pair(s, x, y); }  // about (x, y), through the current position
// C(A angle)[x,y]: an arc of angle degrees about the current position,
// starting at (x, y).
inline void Arc(std::int32_t angle, std::uint32_t x, std::uint32_t y) { console::Sequence s; s.WriteChar('C'); s.WriteString("(A"); s.WriteInt(angle, 1); s.WriteChar(')'); detail::Pair(s, x, y); }
// F(V[x2,y2][x3,y3]): the filled triangle whose first corner is the current
// position.
inline void FillTriangle(std::uint32_t x2, std::uint32_t y2, std::uint32_t x3, std::uint32_t y3) { console::Sequence s; s.WriteChar('F'); s.WriteString("(V"); detail::Pair(s, x2, y2); detail::Pair(s, x3, y3); s.WriteChar(')'); }

// Text.
//
// TextOut writes T'text'. Every apostrophe inside the text is written twice
// (T'don''t'), which is how ReGIS quotes an apostrophe inside an
// apostrophe-quoted string: the terminal draws it as one apostrophe, so no
// text can end the string early and have its rest read as commands. A text
// without apostrophes is written unchanged. Other characters are not
// converted: a control character such as ESC still ends the device control
// string on the terminal, so the text should be printable.
void TextOut(std::span<const char> text);
inline void TextSize(std::uint32_t size) { console::Sequence s; s.WriteChar('T'); s.WriteString("(S"); s.WriteCard(size, 1); s.WriteChar(')'); }
inline void TextSizeWH(std::uint32_t width, std::uint32_t height) { console::Sequence s; s.WriteChar('T'); s.WriteString("(S"); detail::Pair(s, width, height); s.WriteChar(')'); }
inline void TextDir(std::uint32_t direction) { console::Sequence s; s.WriteChar('T'); s.WriteString("(D"); s.WriteCard(direction, 1); s.WriteChar(')'); }
inline void TextSlant(std::uint32_t slant) { console::Sequence s; s.WriteChar('T'); s.WriteString("(I"); s.WriteCard(slant, 1); s.WriteChar(')'); }

// Colour.
inline void UseColor(std::uint32_t reg) { console::Sequence s; s.WriteChar('W'); s.WriteString("(I"); s.WriteCard(reg, 1); s.WriteChar(')'); }
inline void ColorName(char letter) { console::Sequence s; s.WriteChar('W'); s.WriteString("(I("); s.WriteChar(letter); s.WriteString("))"); }  // the letter written as itself
// S(M reg(R red G green B blue)): defines colour register reg.
inline void SetRGB(std::uint32_t reg, std::uint32_t red, std::uint32_t green, std::uint32_t blue) { console::Sequence s; s.WriteChar('S'); s.WriteString("(M"); s.WriteCard(reg, 1); s.WriteString("(R"); s.WriteCard(red, 1); s.WriteChar('G'); s.WriteCard(green, 1); s.WriteChar('B'); s.WriteCard(blue, 1); s.WriteString("))"); }
// S(M reg(H hue L lightness S saturation)): defines colour register reg.
inline void SetHLS(std::uint32_t reg, std::uint32_t hue, std::uint32_t lightness, std::uint32_t saturation) { console::Sequence s; s.WriteChar('S'); s.WriteString("(M"); s.WriteCard(reg, 1); s.WriteString("(H"); s.WriteCard(hue, 1); s.WriteChar('L'); s.WriteCard(lightness, 1); s.WriteChar('S'); s.WriteCard(saturation, 1); s.WriteString("))"); }
inline void BgRegister(std::uint32_t reg) { console::Sequence s; s.WriteChar('S'); s.WriteString("(I"); s.WriteCard(reg, 1); s.WriteChar(')'); }  // background colour

// Writing controls.
inline void WriteOverlay() { console::Sequence s; s.WriteChar('W'); s.WriteString("(V)"); }
inline void WriteReplace() { console::Sequence s; s.WriteChar('W'); s.WriteString("(R)"); }
inline void WriteComplement() { console::Sequence s; s.WriteChar('W'); s.WriteString("(C)"); }
inline void WriteErase() { console::Sequence s; s.WriteChar('W'); s.WriteString("(E)"); }
inline void Pattern(std::uint32_t pattern) { console::Sequence s; s.WriteChar('W'); s.WriteString("(P"); s.WriteCard(pattern, 1); s.WriteChar(')'); }  // a standard pattern number
// W(P bits): the caller's pattern digits exactly as given, neither checked
// nor converted.
inline void PatternBits(std::span<const char> bits) { console::WriteChar('W'); console::WriteString("(P"); console::WriteString(bits); console::WriteChar(')'); }
inline void LineWidth(std::uint32_t width) { console::Sequence s; s.WriteChar('W'); s.WriteString("(L"); s.WriteCard(width, 1); s.WriteChar(')'); }
inline void PVMult(std::uint32_t multiplier) { console::Sequence s; s.WriteChar('W'); s.WriteString("(M"); s.WriteCard(multiplier, 1); s.WriteChar(')'); }
inline void ShadeOn() { console::Sequence s; s.WriteChar('W'); s.WriteString("(S1)"); }
inline void ShadeOff() { console::Sequence s; s.WriteChar('W'); s.WriteString("(S0)"); }
inline void ShadeRefY(std::uint32_t y) { console::Sequence s; s.WriteChar('W'); s.WriteString("(S[,"); s.WriteCard(y, 1); s.WriteString("])"); }  // shading towards the line at y

// Macrographs, named by one character written as itself. The body is
// whatever commands are written between MacroDef and MacroEnd.
inline void MacroDef(char name) { console::Sequence s; s.WriteChar('@'); s.WriteChar(':'); s.WriteChar(name); }
inline void MacroEnd() { console::Sequence s; s.WriteChar('@'); s.WriteChar(';'); }
inline void MacroRun(char name) { console::Sequence s; s.WriteChar('@'); s.WriteChar(name); }
inline void MacroClearAll() { console::Sequence s; s.WriteChar('@'); s.WriteChar('.'); }

// Report requests. Only the request is written; a caller that wants the
// answer reads it from standard input itself (see Unbuffered).
inline void ReportPosition() { console::Sequence s; s.WriteChar('R'); s.WriteString("(P)"); }
inline void ReportError() { console::Sequence s; s.WriteChar('R'); s.WriteString("(E)"); }

// clang-format on

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::Regis

#endif
