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
#pragma once

#include <cstdint>
#include <span>

namespace vtseq::Regis {

// Entering and leaving ReGIS mode.
void Enter();        // ESC P 1 p  (new command level)
void EnterResume();  // ESC P p    (resume the last command level)
void Exit();         // ESC \      (7-bit string terminator)

// Screen erase and addressing.
void ScreenErase();  // S(E)
// S(A[x1,y1][x2,y2]): (x1, y1) upper-left, (x2, y2) lower-right corner.
void AddressWindow(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2);

// Positioning and drawing.
void MoveTo(std::uint32_t x, std::uint32_t y);   // P[x,y]
void MoveRel(std::int32_t dx, std::int32_t dy);  // P[dx,dy], each with its sign
void LineTo(std::uint32_t x, std::uint32_t y);   // V[x,y]
void LineRel(std::int32_t dx, std::int32_t dy);  // V[dx,dy], each with its sign
void Dot();                                      // V[]  (one point at the current position)
// Outline through (x1,y1) (x2,y1) (x2,y2) (x1,y2) and back to (x1,y1), where
// the current position ends: P[x1,y1]V[x2,y1]V[x2,y2]V[x1,y2]V[x1,y1].
void Rect(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2);
void Circle(std::uint32_t x, std::uint32_t y);        // C[x,y]     about the current position, through (x, y)
void CircleCenter(std::uint32_t x, std::uint32_t y);  // C(C)[x,y]  about (x, y), through the current position
// C(A angle)[x,y]: an arc of angle degrees about the current position,
// starting at (x, y).
void Arc(std::int32_t angle, std::uint32_t x, std::uint32_t y);
// F(V[x2,y2][x3,y3]): the filled triangle whose first corner is the current
// position.
void FillTriangle(std::uint32_t x2, std::uint32_t y2, std::uint32_t x3, std::uint32_t y3);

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
void TextSize(std::uint32_t size);                           // T(S size)
void TextSizeWH(std::uint32_t width, std::uint32_t height);  // T(S[width,height])
void TextDir(std::uint32_t direction);                       // T(D direction)
void TextSlant(std::uint32_t slant);                         // T(I slant)

// Colour.
void UseColor(std::uint32_t reg);  // W(I reg)
void ColorName(char letter);       // W(I(letter)), the letter written as itself
// S(M reg(R red G green B blue)): defines colour register reg.
void SetRGB(std::uint32_t reg, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
// S(M reg(H hue L lightness S saturation)): defines colour register reg.
void SetHLS(std::uint32_t reg, std::uint32_t hue, std::uint32_t lightness, std::uint32_t saturation);
void BgRegister(std::uint32_t reg);  // S(I reg)  background colour

// Writing controls.
void WriteOverlay();                  // W(V)
void WriteReplace();                  // W(R)
void WriteComplement();               // W(C)
void WriteErase();                    // W(E)
void Pattern(std::uint32_t pattern);  // W(P pattern), a standard pattern number
// W(P bits): the caller's pattern digits exactly as given, neither checked
// nor converted.
void PatternBits(std::span<const char> bits);
void LineWidth(std::uint32_t width);    // W(L width)
void PVMult(std::uint32_t multiplier);  // W(M multiplier)
void ShadeOn();                         // W(S1)
void ShadeOff();                        // W(S0)
void ShadeRefY(std::uint32_t y);        // W(S[,y])  shading towards the line at y

// Macrographs, named by one character written as itself. The body is
// whatever commands are written between MacroDef and MacroEnd.
void MacroDef(char name);  // @:name
void MacroEnd();           // @;
void MacroRun(char name);  // @name
void MacroClearAll();      // @.

// Report requests. Only the request is written; a caller that wants the
// answer reads it from standard input itself (see Unbuffered).
void ReportPosition();  // R(P)
void ReportError();     // R(E)

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::Regis
