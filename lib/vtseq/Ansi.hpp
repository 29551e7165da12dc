// ANSI X3.64 / ECMA-48 control functions, with the DEC and SCO cursor saves,
// the DOS console modes and the extensions of modern terminal emulators.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Numbers are
// written unchanged in decimal: no range check, no clamping, 0 is written as
// 0. The module keeps no record of the screen or of the modes it has set.
#pragma once

#include <cstdint>

namespace vtseq::Ansi {

// ---- Cursor ----------------------------------------------------------------

// Rows and columns count from 1; the row is written first. Counts are always
// written, also when they are 1.
void Home();                                            // CSI H
void Position(std::uint32_t row, std::uint32_t col);    // CSI row ; col H
void HVPosition(std::uint32_t row, std::uint32_t col);  // CSI row ; col f
void Up(std::uint32_t n);                               // CSI n A
void Down(std::uint32_t n);                             // CSI n B
void Right(std::uint32_t n);                            // CSI n C
void Left(std::uint32_t n);                             // CSI n D
void NextLine(std::uint32_t n);                         // CSI n E (start of the n-th next line)
void PrevLine(std::uint32_t n);                         // CSI n F (start of the n-th preceding line)
void ToColumn(std::uint32_t n);                         // CSI n G
void CursorUpScroll();                                  // ESC M (reverse index)
void SaveDEC();                                         // ESC 7
void RestoreDEC();                                      // ESC 8
void SaveSCO();                                         // CSI s
void RestoreSCO();                                      // CSI u
// Only sends the request; the answer, ESC [ row ; col R, arrives on standard
// input for the caller to read (in raw mode, see Unbuffered).
void RequestPosition();  // CSI 6 n

// ---- Erasing ---------------------------------------------------------------

void EraseDown();        // CSI J
void EraseUp();          // CSI 1 J
void EraseScreen();      // CSI 2 J
void EraseSavedLines();  // CSI 3 J
void EraseLineRight();   // CSI K
void EraseLineLeft();    // CSI 1 K
void EraseLine();        // CSI 2 K

// ---- C0 controls (exactly one byte each) -----------------------------------

void Bell();            // 0x07
void Backspace();       // 0x08
void HTab();            // 0x09
void LineFeed();        // 0x0A (the byte itself, not a console line end)
void VTab();            // 0x0B
void FormFeed();        // 0x0C
void CarriageReturn();  // 0x0D

// ---- Graphic rendition -----------------------------------------------------

// Character attributes, each with its own SGR code (there is none for 6).
enum class Attribute {
  Reset,      // 0
  Bold,       // 1
  Dim,        // 2
  Italic,     // 3
  Underline,  // 4
  Blink,      // 5
  Inverse,    // 7
  Hidden,     // 8
  Strike,     // 9
};

// Named colours with their foreground codes; a background code is always the
// foreground code plus 10. Default is the ninth colour, not the last.
enum class Color {
  Black,          // 30
  Red,            // 31
  Green,          // 32
  Yellow,         // 33
  Blue,           // 34
  Magenta,        // 35
  Cyan,           // 36
  White,          // 37
  Default,        // 39
  BrightBlack,    // 90
  BrightRed,      // 91
  BrightGreen,    // 92
  BrightYellow,   // 93
  BrightBlue,     // 94
  BrightMagenta,  // 95
  BrightCyan,     // 96
  BrightWhite,    // 97
};

// An Attribute or Color that is none of the enumerators (an integer cast to
// the type) is no rendition: SGR, SetAttr, FG and BG then write nothing at
// all, rather than a code the caller did not name.
void SGR(Attribute attribute);                          // CSI code m
void SGRReset();                                        // CSI 0 m
void SGRResetBoldDim();                                 // CSI 22 m
void SGRResetItalic();                                  // CSI 23 m
void SGRResetUnderline();                               // CSI 24 m
void SGRResetBlink();                                   // CSI 25 m
void SGRResetInverse();                                 // CSI 27 m
void SGRResetHidden();                                  // CSI 28 m
void SGRResetStrike();                                  // CSI 29 m
void SetAttr(Attribute attribute, Color fg, Color bg);  // CSI code ; fg code ; bg code m
void FG(Color color);                                   // CSI fg code m
void BG(Color color);                                   // CSI bg code m

// Palette index and direct colour; the numbers are not checked against the
// 0 to 255 that terminals accept.
void FG256(std::uint32_t index);                                // CSI 38 ; 5 ; index m
void BG256(std::uint32_t index);                                // CSI 48 ; 5 ; index m
void FGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b);  // CSI 38 ; 2 ; r ; g ; b m
void BGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b);  // CSI 48 ; 2 ; r ; g ; b m

// ---- Modes, screen buffers, printing ---------------------------------------

// DOS console modes (ESC [ =); 7 is line wrapping.
void DosMode(std::uint32_t n);       // ESC [ = n h
void DosModeReset(std::uint32_t n);  // ESC [ = n l
void WrapOn();                       // ESC [ = 7 h
void WrapOff();                      // ESC [ = 7 l

// DEC private modes (ESC [ ?).
void CursorInvisible();  // ESC [ ? 25 l
void CursorVisible();    // ESC [ ? 25 h
void ScreenSave();       // ESC [ ? 47 h (alternate screen, normal one kept)
void ScreenRestore();    // ESC [ ? 47 l
void AltBufferOn();      // ESC [ ? 1049 h (save cursor, alternate screen, cleared)
void AltBufferOff();     // ESC [ ? 1049 l (normal screen, cursor restored)

// Media copy.
void PrintScreen();  // CSI i
void PrintLine();    // CSI 1 i
void StopLog();      // CSI 4 i (printer controller off)
void StartLog();     // CSI 5 i (printer controller on)

// ---- Raw-mode switch of this module (see console::RawModeSwitch) -----------

void Unbuffered();
void Buffered();

}  // namespace vtseq::Ansi
