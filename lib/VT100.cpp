/*
 * Writes the VT100's control sequences through the console writer, so they keep their place among
 * the text. Modes come as pairs of functions that share a number and differ in the last byte, h to
 * set and l to reset. Nothing remembers which modes are set, so a caller that changes one must
 * undo it itself or through a guard. The requests only send a question; the reply arrives on
 * standard input.
 */
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

namespace vtseq::VT100 {

using namespace console;
using std::uint32_t;

namespace {

// Holds the terminal attributes from the first Unbuffered until Buffered; a second Unbuffered in
// between does not save again, so the original ones are kept.
constinit RawModeSwitch rawMode;

void CSI() {
  WriteChar('\x1b');
  WriteChar('[');
}
void CSIPriv() {
  WriteChar('\x1b');
  WriteString("[?");
}
// The same letter means something else after CSI: ESC D is Index, while ESC [ D moves the cursor
// left.
void Esc(char final) {
  WriteChar('\x1b');
  WriteChar(final);
}

}  // namespace

// clang-format off
void ResetAttributes() { CSI(); WriteString("0m"); }
void Bold() { CSI(); WriteString("1m"); }
void Underline() { CSI(); WriteString("4m"); }
void Blink() { CSI(); WriteString("5m"); }
void Reverse() { CSI(); WriteString("7m"); }

void CursorHome() { CSI(); WriteChar('H'); }
void CursorPosition(uint32_t row, uint32_t col) { CSI(); WriteCard(row, 1); WriteChar(';'); WriteCard(col, 1); WriteChar('H'); }
void HVPosition(uint32_t row, uint32_t col) { CSI(); WriteCard(row, 1); WriteChar(';'); WriteCard(col, 1); WriteChar('f'); }
void CursorUp(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('A'); }
void CursorDown(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('B'); }
void CursorRight(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('C'); }
void CursorLeft(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('D'); }
// At the bottom margin this scrolls the region up, where CursorDown would stop.
void Index() { Esc('D'); }
void ReverseIndex() { Esc('M'); }
void NextLine() { Esc('E'); }
// Saves the attributes and character sets along with the position, and RestoreCursor brings them
// all back.
void SaveCursor() { Esc('7'); }
void RestoreCursor() { Esc('8'); }

void ClearLineRight() { CSI(); WriteChar('K'); }
void ClearLineLeft() { CSI(); WriteString("1K"); }
void ClearLine() { CSI(); WriteString("2K"); }
void ClearScreenDown() { CSI(); WriteChar('J'); }
void ClearScreenUp() { CSI(); WriteString("1J"); }
void ClearScreen() { CSI(); WriteString("2J"); }

// Both lines belong to the region and count from 1. Setting it also sends the cursor home, so
// position the cursor afterwards.
void SetScrollRegion(uint32_t top, uint32_t bottom) { CSI(); WriteCard(top, 1); WriteChar(';'); WriteCard(bottom, 1); WriteChar('r'); }
// Sets the stop at the cursor's column, so move there first; TabClear works on that column too.
void TabSet() { Esc('H'); }
void TabClear() { CSI(); WriteChar('g'); }
void TabClearAll() { CSI(); WriteString("3g"); }
// A double-height line takes two rows: write the same text on both, the upper marked with this and
// the lower with DoubleHeightBottom.
void DoubleHeightTop() { WriteChar('\x1b'); WriteString("#3"); }
void DoubleHeightBottom() { WriteChar('\x1b'); WriteString("#4"); }
void SingleWidth() { WriteChar('\x1b'); WriteString("#5"); }
void DoubleWidth() { WriteChar('\x1b'); WriteString("#6"); }
void ScreenAlign() { WriteChar('\x1b'); WriteString("#8"); }

// Mode 20 is an ANSI mode and goes without the ? that the modes below need.
void SetNewLine() { CSI(); WriteString("20h"); }
void ResetNewLine() { CSI(); WriteString("20l"); }
void SetAppCursorKeys() { CSIPriv(); WriteString("1h"); }
void SetCursorKeys() { CSIPriv(); WriteString("1l"); }
void SetANSI() { CSIPriv(); WriteString("2h"); }
// From here on the terminal reads VT52 sequences, so the functions in this namespace no longer
// fit; EnterAnsi in the VT52 namespace leads back.
void SetVT52() { CSIPriv(); WriteString("2l"); }
// Changing the column count also clears the screen, in either direction.
void Set132Columns() { CSIPriv(); WriteString("3h"); }
void Set80Columns() { CSIPriv(); WriteString("3l"); }
void SetSmoothScroll() { CSIPriv(); WriteString("4h"); }
void SetJumpScroll() { CSIPriv(); WriteString("4l"); }
void SetReverseScreen() { CSIPriv(); WriteString("5h"); }
void SetNormalScreen() { CSIPriv(); WriteString("5l"); }
void SetRelativeOrigin() { CSIPriv(); WriteString("6h"); }
void SetAbsoluteOrigin() { CSIPriv(); WriteString("6l"); }
void SetAutoWrap() { CSIPriv(); WriteString("7h"); }
void ResetAutoWrap() { CSIPriv(); WriteString("7l"); }
void SetAutoRepeat() { CSIPriv(); WriteString("8h"); }
void ResetAutoRepeat() { CSIPriv(); WriteString("8l"); }
void SetInterlace() { CSIPriv(); WriteString("9h"); }
void ResetInterlace() { CSIPriv(); WriteString("9l"); }

void SetAltKeypad() { Esc('='); }
void SetNumKeypad() { Esc('>'); }

// The parenthesis picks the slot, ( for G0 and ) for G1, and the last character picks the set. A
// set put in G1 shows only once the SO control selects it.
void SetUK_G0() { WriteChar('\x1b'); WriteString("(A"); }
void SetUS_G0() { WriteChar('\x1b'); WriteString("(B"); }
void SetGraphics_G0() { WriteChar('\x1b'); WriteString("(0"); }
void SetAlt_G0() { WriteChar('\x1b'); WriteString("(1"); }
void SetAltGraph_G0() { WriteChar('\x1b'); WriteString("(2"); }
void SetUK_G1() { WriteChar('\x1b'); WriteString(")A"); }
void SetUS_G1() { WriteChar('\x1b'); WriteString(")B"); }
void SetGraphics_G1() { WriteChar('\x1b'); WriteString(")0"); }
void SetAlt_G1() { WriteChar('\x1b'); WriteString(")1"); }
void SetAltGraph_G1() { WriteChar('\x1b'); WriteString(")2"); }

// Applies to the next character only.
void Shift2() { Esc('N'); }
void Shift3() { Esc('O'); }

void RequestDeviceStatus() { CSI(); WriteString("5n"); }
void RequestCursorPosition() { CSI(); WriteString("6n"); }
void Identify() { CSI(); WriteChar('c'); }
void Identify2() { CSI(); WriteString("0c"); }
void ResetTerminal() { Esc('c'); }

// Led1 to Led4 each light one lamp and leave the others alone; only this puts them out.
void LedsOff() { CSI(); WriteString("0q"); }
void Led1() { CSI(); WriteString("1q"); }
void Led2() { CSI(); WriteString("2q"); }
void Led3() { CSI(); WriteString("3q"); }
void Led4() { CSI(); WriteString("4q"); }
void TestPowerUp() { CSI(); WriteString("2;1y"); }
void TestLoopback() { CSI(); WriteString("2;2y"); }
// Adding 8 to a test's number repeats it: power-up is 1, so 9 here, and loopback is 2, so 10
// below.
void TestPowerRepeat() { CSI(); WriteString("2;9y"); }
void TestLoopRepeat() { CSI(); WriteString("2;10y"); }

// clang-format on

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::VT100
