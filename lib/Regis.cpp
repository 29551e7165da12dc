/*
 * Writes ReGIS graphics commands as text: a key letter, then options in parentheses and points in
 * brackets. Enter or EnterResume has to come before them and Exit after, because outside that
 * device control string the terminal takes the letters as ordinary text. Shapes start from a
 * current position that the terminal keeps, so the order of calls matters. Numbers go out
 * unchecked, and only TextOut changes the text it is given.
 */
#include <vtseq/Regis.hpp>
#include <vtseq/console.hpp>

#include <algorithm>

namespace vtseq::Regis {

using namespace console;
using std::int32_t;
using std::uint32_t;

namespace {

// Separate from the other dialects' switches. If several hold saved attributes at exit, the
// console restores the newest first, so the terminal ends as the program found it.
constinit RawModeSwitch rawMode;

// [x,y]: an absolute point, never signed.
void Pair(uint32_t x, uint32_t y) {
  WriteChar('[');
  WriteCard(x, 1);
  WriteChar(',');
  WriteCard(y, 1);
  WriteChar(']');
}

// A relative component: always signed, so that 0 is +0 (without a sign
// ReGIS would take it as absolute).
void Signed(int32_t n) {
  if (n < 0) {
    // The minus sign comes from WriteInt, so only the other branch has to add a sign.
    WriteInt(n, 1);
  } else {
    WriteChar('+');
    WriteCard(static_cast<uint32_t>(n), 1);
  }
}

// [dx,dy]: a relative point.
void PairRel(int32_t dx, int32_t dy) {
  // PairRel(10, -4) gives [+10,-4], and PairRel(0, 5) gives [+0,+5].
  WriteChar('[');
  Signed(dx);
  WriteChar(',');
  Signed(dy);
  WriteChar(']');
}

// 'text' with every apostrophe in it doubled. The text goes out in the
// pieces between its apostrophes, straight from the caller's array.
void Quoted(std::span<const char> text) {
  WriteChar('\'');
  // Only the text counts, not the unused rest of the array. An empty text skips the loop and goes
  // out as two apostrophes.
  std::span<const char> rest = text.first(Length(text));
  while (!rest.empty()) {
    const auto quote = std::find(rest.begin(), rest.end(), '\'');
    if (quote == rest.end()) {
      WriteString(rest);
      break;
    }
    // Plus 1 takes in the apostrophe itself, and the next write doubles it. For it's, the
    // apostrophe is at 2, so three characters go out, then the extra one, and s is left: 'it''s'.
    const std::size_t through = static_cast<std::size_t>(quote - rest.begin()) + 1;
    WriteString(rest.first(through));
    WriteChar('\'');
    // After an apostrophe at the very end nothing is left, and the loop stops.
    rest = rest.subspan(through);
  }
  WriteChar('\'');
}

}  // namespace

// clang-format off
void Enter() { WriteChar('\x1b'); WriteChar('P'); WriteString("1p"); }
// Without the 1 that Enter sends, the terminal goes on where the last ReGIS command stopped and
// does not start a new one.
void EnterResume() { WriteChar('\x1b'); WriteChar('P'); WriteChar('p'); }
void Exit() { WriteChar('\x1b'); WriteChar('\\'); }

void ScreenErase() { WriteChar('S'); WriteString("(E)"); }
void AddressWindow(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) { WriteChar('S'); WriteString("(A"); Pair(x1, y1); Pair(x2, y2); WriteChar(')'); }

void MoveTo(uint32_t x, uint32_t y) { WriteChar('P'); Pair(x, y); }
void MoveRel(int32_t dx, int32_t dy) { WriteChar('P'); PairRel(dx, dy); }
void LineTo(uint32_t x, uint32_t y) { WriteChar('V'); Pair(x, y); }
void LineRel(int32_t dx, int32_t dy) { WriteChar('V'); PairRel(dx, dy); }
// Empty brackets mean the current position, so this draws one point there and does not move.
void Dot() { WriteChar('V'); WriteString("[]"); }
// The last line closes the outline and leaves the current position at (x1, y1).
void Rect(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) { MoveTo(x1, y1); LineTo(x2, y1); LineTo(x2, y2); LineTo(x1, y2); LineTo(x1, y1); }
// The centre is the current position and the given point lies on the circle; CircleCenter swaps
// the two roles.
void Circle(uint32_t x, uint32_t y) { WriteChar('C'); Pair(x, y); }
void CircleCenter(uint32_t x, uint32_t y) { WriteChar('C'); WriteString("(C)"); Pair(x, y); }
// The centre is the current position and the arc starts at (x, y). The sign of the angle gives the
// direction.
void Arc(int32_t angle, uint32_t x, uint32_t y) { WriteChar('C'); WriteString("(A"); WriteInt(angle, 1); WriteChar(')'); Pair(x, y); }
// The first corner is the current position, so a MoveTo to it has to come first.
void FillTriangle(uint32_t x2, uint32_t y2, uint32_t x3, uint32_t y3) { WriteChar('F'); WriteString("(V"); Pair(x2, y2); Pair(x3, y3); WriteChar(')'); }

void TextOut(std::span<const char> text) { WriteChar('T'); Quoted(text); }
void TextSize(uint32_t size) { WriteChar('T'); WriteString("(S"); WriteCard(size, 1); WriteChar(')'); }
void TextSizeWH(uint32_t width, uint32_t height) { WriteChar('T'); WriteString("(S"); Pair(width, height); WriteChar(')'); }
void TextDir(uint32_t direction) { WriteChar('T'); WriteString("(D"); WriteCard(direction, 1); WriteChar(')'); }
void TextSlant(uint32_t slant) { WriteChar('T'); WriteString("(I"); WriteCard(slant, 1); WriteChar(')'); }

void UseColor(uint32_t reg) { WriteChar('W'); WriteString("(I"); WriteCard(reg, 1); WriteChar(')'); }
void ColorName(char letter) { WriteChar('W'); WriteString("(I("); WriteChar(letter); WriteString("))"); }
// SetRGB(1, 100, 0, 0) sends S(M1(R100G0B0)).
void SetRGB(uint32_t reg, uint32_t red, uint32_t green, uint32_t blue) { WriteChar('S'); WriteString("(M"); WriteCard(reg, 1); WriteString("(R"); WriteCard(red, 1); WriteChar('G'); WriteCard(green, 1); WriteChar('B'); WriteCard(blue, 1); WriteString("))"); }
void SetHLS(uint32_t reg, uint32_t hue, uint32_t lightness, uint32_t saturation) { WriteChar('S'); WriteString("(M"); WriteCard(reg, 1); WriteString("(H"); WriteCard(hue, 1); WriteChar('L'); WriteCard(lightness, 1); WriteChar('S'); WriteCard(saturation, 1); WriteString("))"); }
void BgRegister(uint32_t reg) { WriteChar('S'); WriteString("(I"); WriteCard(reg, 1); WriteChar(')'); }

void WriteOverlay() { WriteChar('W'); WriteString("(V)"); }
void WriteReplace() { WriteChar('W'); WriteString("(R)"); }
void WriteComplement() { WriteChar('W'); WriteString("(C)"); }
void WriteErase() { WriteChar('W'); WriteString("(E)"); }
void Pattern(uint32_t pattern) { WriteChar('W'); WriteString("(P"); WriteCard(pattern, 1); WriteChar(')'); }
void PatternBits(std::span<const char> bits) { WriteChar('W'); WriteString("(P"); WriteString(bits); WriteChar(')'); }
void LineWidth(uint32_t width) { WriteChar('W'); WriteString("(L"); WriteCard(width, 1); WriteChar(')'); }
void PVMult(uint32_t multiplier) { WriteChar('W'); WriteString("(M"); WriteCard(multiplier, 1); WriteChar(')'); }
void ShadeOn() { WriteChar('W'); WriteString("(S1)"); }
void ShadeOff() { WriteChar('W'); WriteString("(S0)"); }
// The empty place before the comma leaves x out: ShadeRefY(240) sends W(S[,240]).
void ShadeRefY(uint32_t y) { WriteChar('W'); WriteString("(S[,"); WriteCard(y, 1); WriteString("])"); }

// What is written from here to MacroEnd is stored under the name and not drawn, so the two must be
// paired.
void MacroDef(char name) { WriteChar('@'); WriteChar(':'); WriteChar(name); }
void MacroEnd() { WriteChar('@'); WriteChar(';'); }
void MacroRun(char name) { WriteChar('@'); WriteChar(name); }
void MacroClearAll() { WriteChar('@'); WriteChar('.'); }

// The terminal answers on standard input; nothing here waits for the reply or reads it.
void ReportPosition() { WriteChar('R'); WriteString("(P)"); }
void ReportError() { WriteChar('R'); WriteString("(E)"); }
// clang-format on

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::Regis
