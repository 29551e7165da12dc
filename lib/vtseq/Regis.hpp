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
// The commands of fixed shape are inline, one line each that reads like the
// command it writes (the command letter, then its option and points): each is
// one console::Sequence, so that a run of them compiles to plain stores into
// the console buffer with one capacity test per command. TextOut and
// PatternBits, whose text has no bound, go through the console's free
// writers.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

namespace vtseq::Regis {

/// What the commands share (not part of the interface).
namespace detail {
/// One command: its pieces, as one Sequence.
template <typename... Pieces>
[[gnu::always_inline]] inline void Command(const Pieces&... pieces) noexcept {
  console::WriteSequence(pieces...);
}
/// {±n}, a relative component: always signed, so that 0 is +0 (without a sign
/// ReGIS would take it as absolute).
struct Signed {
  static constexpr std::size_t kMaxBytes = 11;
  std::int32_t n;
};
/// [x,y]: an absolute point, never signed.
struct Pair {
  static constexpr std::size_t kMaxBytes = 23;
  std::uint32_t x, y;
};
/// [dx,dy]: a relative point.
struct PairRel {
  static constexpr std::size_t kMaxBytes = 25;
  std::int32_t dx, dy;
};
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, Signed v) noexcept {
  if (v.n < 0) {
    s.WriteInt(v.n);
  } else {
    s.WriteChar('+');
    s.WriteCard(static_cast<std::uint32_t>(v.n));
  }
}
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, Pair p) noexcept {
  console::WritePieces(s, '[', p.x, ',', p.y, ']');
}
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, PairRel p) noexcept {
  console::WritePieces(s, '[', Signed{p.dx}, ',', Signed{p.dy}, ']');
}
}  // namespace detail

/// Entering and leaving ReGIS mode.
inline void Enter() { detail::Command('\x1b', 'P', "1p"); }       ///< DCS 1 p: new command level
inline void EnterResume() { detail::Command('\x1b', 'P', 'p'); }  ///< DCS p: resume the last command level
inline void Exit() { detail::Command('\x1b', '\\'); }             ///< ST, 7-bit form

/// Screen erase and addressing.
inline void ScreenErase() { detail::Command('S', "(E)"); }
/// S(A[x1,y1][x2,y2]): (x1, y1) upper-left, (x2, y2) lower-right corner.
inline void AddressWindow(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) {
  detail::Command('S', "(A", detail::Pair{x1, y1}, detail::Pair{x2, y2}, ')');
}

/// Positioning and drawing.
inline void MoveTo(std::uint32_t x, std::uint32_t y) { detail::Command('P', detail::Pair{x, y}); }  ///< P[x,y]
inline void MoveRel(std::int32_t dx, std::int32_t dy) {
  detail::Command('P', detail::PairRel{dx, dy});
}  ///< P[+dx,+dy]
inline void LineTo(std::uint32_t x, std::uint32_t y) { detail::Command('V', detail::Pair{x, y}); }  ///< V[x,y]
inline void LineRel(std::int32_t dx, std::int32_t dy) {
  detail::Command('V', detail::PairRel{dx, dy});
}  ///< V[+dx,+dy]
inline void Dot() { detail::Command('V', "[]"); }  ///< one point at the current position
/// Outline through (x1,y1) (x2,y1) (x2,y2) (x1,y2) and back to (x1,y1), where
/// the current position ends: P[x1,y1]V[x2,y1]V[x2,y2]V[x1,y2]V[x1,y1].
inline void Rect(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) {
  MoveTo(x1, y1);
  LineTo(x2, y1);
  LineTo(x2, y2);
  LineTo(x1, y2);
  LineTo(x1, y1);
}
/// About the current position, through (x, y).
inline void Circle(std::uint32_t x, std::uint32_t y) { detail::Command('C', detail::Pair{x, y}); }
/// About (x, y), through the current position.
inline void CircleCenter(std::uint32_t x, std::uint32_t y) { detail::Command('C', "(C)", detail::Pair{x, y}); }
/// C(A angle)[x,y]: an arc of angle degrees about the current position,
/// starting at (x, y).
inline void Arc(std::int32_t angle, std::uint32_t x, std::uint32_t y) {
  detail::Command('C', "(A", angle, ')', detail::Pair{x, y});
}
/// F(V[x2,y2][x3,y3]): the filled triangle whose first corner is the current
/// position.
inline void FillTriangle(std::uint32_t x2, std::uint32_t y2, std::uint32_t x3, std::uint32_t y3) {
  detail::Command('F', "(V", detail::Pair{x2, y2}, detail::Pair{x3, y3}, ')');
}

/// Text.
///
/// TextOut writes T'text'. Every apostrophe inside the text is written twice
/// (T'don''t'), which is how ReGIS quotes an apostrophe inside an
/// apostrophe-quoted string: the terminal draws it as one apostrophe, so no
/// text can end the string early and have its rest read as commands. A text
/// without apostrophes is written unchanged. Other characters are not
/// converted: a control character such as ESC still ends the device control
/// string on the terminal, so the text should be printable.
VTSEQ_EXPORT void TextOut(std::span<const char> text);
inline void TextSize(std::uint32_t size) { detail::Command('T', "(S", size, ')'); }  ///< T(S size): a standard size
/// T(S[width,height]): a cell size in pixels.
inline void TextSizeWH(std::uint32_t width, std::uint32_t height) {
  detail::Command('T', "(S", detail::Pair{width, height}, ')');
}
inline void TextDir(std::uint32_t direction) { detail::Command('T', "(D", direction, ')'); }  ///< T(D angle): direction
inline void TextSlant(std::uint32_t slant) { detail::Command('T', "(I", slant, ')'); }  ///< T(I angle): italic slant

/// Colour.
inline void UseColor(std::uint32_t reg) { detail::Command('W', "(I", reg, ')'); }
inline void ColorName(char letter) { detail::Command('W', "(I(", letter, "))"); }  ///< the letter written as itself
/// S(M reg(R red G green B blue)): defines colour register reg.
inline void SetRGB(std::uint32_t reg, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  detail::Command('S', "(M", reg, "(R", red, 'G', green, 'B', blue, "))");
}
/// S(M reg(H hue L lightness S saturation)): defines colour register reg.
inline void SetHLS(std::uint32_t reg, std::uint32_t hue, std::uint32_t lightness, std::uint32_t saturation) {
  detail::Command('S', "(M", reg, "(H", hue, 'L', lightness, 'S', saturation, "))");
}
inline void BgRegister(std::uint32_t reg) { detail::Command('S', "(I", reg, ')'); }  ///< background colour

/// Writing controls.
inline void WriteOverlay() { detail::Command('W', "(V)"); }
inline void WriteReplace() { detail::Command('W', "(R)"); }                               ///< W(R): replace mode
inline void WriteComplement() { detail::Command('W', "(C)"); }                            ///< W(C): complement mode
inline void WriteErase() { detail::Command('W', "(E)"); }                                 ///< W(E): erase mode
inline void Pattern(std::uint32_t pattern) { detail::Command('W', "(P", pattern, ')'); }  ///< a standard pattern number
/// W(P bits): the caller's pattern digits exactly as given, neither checked
/// nor converted.
inline void PatternBits(std::span<const char> bits) {
  console::WriteChar('W');
  console::WriteString("(P");
  console::WriteString(bits);
  console::WriteChar(')');
}
/// W(L n): line width, an extension of some ReGIS renderers; a VT340 has no
/// such option and draws one pixel whatever the width.
inline void LineWidth(std::uint32_t width) { detail::Command('W', "(L", width, ')'); }
inline void PVMult(std::uint32_t multiplier) {
  detail::Command('W', "(M", multiplier, ')');
}  ///< W(M n): pixel vector multiplier
inline void ShadeOn() { detail::Command('W', "(S1)"); }                            ///< W(S1): shading on
inline void ShadeOff() { detail::Command('W', "(S0)"); }                           ///< W(S0): shading off
inline void ShadeRefY(std::uint32_t y) { detail::Command('W', "(S[,", y, "])"); }  ///< shading towards the line at y

/// Macrographs, named by one character written as itself. The body is
/// whatever commands are written between MacroDef and MacroEnd.
inline void MacroDef(char name) { detail::Command('@', ':', name); }
inline void MacroEnd() { detail::Command('@', ';'); }            ///< @; ends the definition
inline void MacroRun(char name) { detail::Command('@', name); }  ///< @name runs it
inline void MacroClearAll() { detail::Command('@', '.'); }       ///< @. clears every macrograph

/// Report requests. Only the request is written; a caller that wants the
/// answer reads it from standard input itself (see Unbuffered).
inline void ReportPosition() { detail::Command('R', "(P)"); }
inline void ReportError() { detail::Command('R', "(E)"); }  ///< R(E): the last error

/// Raw-mode switch of this module (see console::RawModeSwitch).
VTSEQ_EXPORT void Unbuffered();
VTSEQ_EXPORT void Buffered();  ///< back to line mode, the saved attributes restored

}  // namespace vtseq::Regis

#endif
