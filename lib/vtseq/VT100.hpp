// DEC VT100 control functions (ANSI mode).
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Arguments are
// written unchanged: no range check, no clamping, 0 is written as 0.
#pragma once

#include <cstdint>

namespace vtseq::VT100 {

// Character attributes (SGR). They do not reset one another.
void ResetAttributes();  // CSI 0 m
void Bold();             // CSI 1 m
void Underline();        // CSI 4 m
void Blink();            // CSI 5 m
void Reverse();          // CSI 7 m

// Cursor movement and saving. Rows and columns count from 1; the row is
// written first.
void CursorHome();                                          // CSI H
void CursorPosition(std::uint32_t row, std::uint32_t col);  // CSI row ; col H
void HVPosition(std::uint32_t row, std::uint32_t col);      // CSI row ; col f
void CursorUp(std::uint32_t n);                             // CSI n A
void CursorDown(std::uint32_t n);                           // CSI n B
void CursorRight(std::uint32_t n);                          // CSI n C
void CursorLeft(std::uint32_t n);                           // CSI n D
void Index();                                               // ESC D
void ReverseIndex();                                        // ESC M
void NextLine();                                            // ESC E
void SaveCursor();                                          // ESC 7
void RestoreCursor();                                       // ESC 8

// Erasing.
void ClearLineRight();   // CSI K
void ClearLineLeft();    // CSI 1 K
void ClearLine();        // CSI 2 K
void ClearScreenDown();  // CSI J
void ClearScreenUp();    // CSI 1 J
void ClearScreen();      // CSI 2 J (the cursor does not move)

// Scrolling region, tab stops, line size.
void SetScrollRegion(std::uint32_t top, std::uint32_t bottom);  // CSI top ; bottom r
void TabSet();                                                  // ESC H
void TabClear();                                                // CSI g
void TabClearAll();                                             // CSI 3 g
void DoubleHeightTop();                                         // ESC # 3
void DoubleHeightBottom();                                      // ESC # 4
void SingleWidth();                                             // ESC # 5
void DoubleWidth();                                             // ESC # 6
void ScreenAlign();                                             // ESC # 8

// Set and reset modes.
void SetNewLine();         // CSI 20 h
void ResetNewLine();       // CSI 20 l
void SetAppCursorKeys();   // CSI ? 1 h
void SetCursorKeys();      // CSI ? 1 l
void SetANSI();            // CSI ? 2 h (a terminal in VT52 mode needs VT52::EnterAnsi)
void SetVT52();            // CSI ? 2 l
void Set132Columns();      // CSI ? 3 h
void Set80Columns();       // CSI ? 3 l
void SetSmoothScroll();    // CSI ? 4 h
void SetJumpScroll();      // CSI ? 4 l
void SetReverseScreen();   // CSI ? 5 h
void SetNormalScreen();    // CSI ? 5 l
void SetRelativeOrigin();  // CSI ? 6 h
void SetAbsoluteOrigin();  // CSI ? 6 l
void SetAutoWrap();        // CSI ? 7 h
void ResetAutoWrap();      // CSI ? 7 l
void SetAutoRepeat();      // CSI ? 8 h
void ResetAutoRepeat();    // CSI ? 8 l
void SetInterlace();       // CSI ? 9 h
void ResetInterlace();     // CSI ? 9 l

// Keypad modes.
void SetAltKeypad();  // ESC =
void SetNumKeypad();  // ESC >

// Character-set designation to G0 and G1.
void SetUK_G0();        // ESC ( A
void SetUS_G0();        // ESC ( B
void SetGraphics_G0();  // ESC ( 0
void SetAlt_G0();       // ESC ( 1
void SetAltGraph_G0();  // ESC ( 2
void SetUK_G1();        // ESC ) A
void SetUS_G1();        // ESC ) B
void SetGraphics_G1();  // ESC ) 0
void SetAlt_G1();       // ESC ) 1
void SetAltGraph_G1();  // ESC ) 2

// Single shifts.
void Shift2();  // ESC N
void Shift3();  // ESC O

// Reports and reset. The answers arrive on standard input; this module
// neither reads nor discards them.
void RequestDeviceStatus();    // CSI 5 n
void RequestCursorPosition();  // CSI 6 n
void Identify();               // CSI c
void Identify2();              // CSI 0 c
void ResetTerminal();          // ESC c

// Keyboard LEDs and confidence self-tests.
void LedsOff();          // CSI 0 q
void Led1();             // CSI 1 q
void Led2();             // CSI 2 q
void Led3();             // CSI 3 q
void Led4();             // CSI 4 q
void TestPowerUp();      // CSI 2 ; 1 y
void TestLoopback();     // CSI 2 ; 2 y
void TestPowerRepeat();  // CSI 2 ; 9 y
void TestLoopRepeat();   // CSI 2 ; 10 y

// Raw-mode switch of this module (see console::RawModeSwitch).
void Unbuffered();
void Buffered();

}  // namespace vtseq::VT100
