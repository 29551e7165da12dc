/*
 * Pairs calls to the VT100, VT52, ANSI and ReGIS operations with the bytes expected of them, as
 * data for tests to walk through. OPERATION turns one call into both its source text and a lambda
 * that makes it, and adds the parameter names, the bytes in the notation of Bytes and a
 * description. Each dialect's table sits in its own namespace with its own using-directive, so
 * that shared names such as CursorUp or Identify find the right function. Building a table runs
 * none of the calls; output appears only when a row's lambda is invoked. Modules returns the
 * tables with their header paths.
 */
#include "operations.hpp"

#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>

namespace vtseq::test {

namespace {

// One row: the call is both shown and made, so that the two cannot differ.
// clang-format off
#define OPERATION(call, args, bytes, function) Operation{#call, [] { call; }, args, bytes, function}
// clang-format on

namespace vt100 {
using namespace vtseq::VT100;
// clang-format off
const Operation kOperations[] = {
    OPERATION(ResetAttributes(), "", "CSI 0 m", "SGR 0: all attributes off"),
    OPERATION(Bold(), "", "CSI 1 m", "SGR 1: bold"),
    OPERATION(Underline(), "", "CSI 4 m", "SGR 4: underscore"),
    OPERATION(Blink(), "", "CSI 5 m", "SGR 5: blink"),
    OPERATION(Reverse(), "", "CSI 7 m", "SGR 7: reverse video"),
    OPERATION(CursorHome(), "", "CSI H", "CUP without parameters: row 1, column 1"),
    OPERATION(CursorPosition(5, 10), "row, col", "CSI 5 ; 1 0 H", "CUP: cursor position"),
    OPERATION(HVPosition(7, 10), "row, col", "CSI 7 ; 1 0 f", "HVP: horizontal and vertical position"),
    OPERATION(CursorUp(1), "n", "CSI 1 A", "CUU: cursor up n lines"),
    OPERATION(CursorDown(2), "n", "CSI 2 B", "CUD: cursor down n lines"),
    OPERATION(CursorRight(5), "n", "CSI 5 C", "CUF: cursor forward n columns"),
    OPERATION(CursorLeft(2), "n", "CSI 2 D", "CUB: cursor backward n columns"),
    OPERATION(Index(), "", "ESC D", "IND: down one line, scrolling at the bottom margin"),
    OPERATION(ReverseIndex(), "", "ESC M", "RI: up one line, scrolling at the top margin"),
    OPERATION(NextLine(), "", "ESC E", "NEL: first column of the next line"),
    OPERATION(SaveCursor(), "", "ESC 7", "DECSC: save cursor and attributes"),
    OPERATION(RestoreCursor(), "", "ESC 8", "DECRC: restore cursor and attributes"),
    OPERATION(ClearLineRight(), "", "CSI K", "EL 0: erase from the cursor to the end of the line"),
    OPERATION(ClearLineLeft(), "", "CSI 1 K", "EL 1: erase from the start of the line to the cursor"),
    OPERATION(ClearLine(), "", "CSI 2 K", "EL 2: erase the whole line"),
    OPERATION(ClearScreenDown(), "", "CSI J", "ED 0: erase from the cursor to the end of the screen"),
    OPERATION(ClearScreenUp(), "", "CSI 1 J", "ED 1: erase from the start of the screen to the cursor"),
    OPERATION(ClearScreen(), "", "CSI 2 J", "ED 2: erase the whole screen; the cursor stays"),
    OPERATION(SetScrollRegion(1, 24), "top, bottom", "CSI 1 ; 2 4 r", "DECSTBM: top and bottom margins"),
    OPERATION(ResetScrollRegion(), "", "CSI r", "DECSTBM without margins: the whole screen, any height; cursor home"),
    OPERATION(TabSet(), "", "ESC H", "HTS: tab stop at the cursor column"),
    OPERATION(TabClear(), "", "CSI g", "TBC 0: clear the tab stop at the cursor column"),
    OPERATION(TabClearAll(), "", "CSI 3 g", "TBC 3: clear all tab stops"),
    OPERATION(DoubleHeightTop(), "", "ESC # 3", "DECDHL: top half of a double-height line"),
    OPERATION(DoubleHeightBottom(), "", "ESC # 4", "DECDHL: bottom half of a double-height line"),
    OPERATION(SingleWidth(), "", "ESC # 5", "DECSWL: single-width line"),
    OPERATION(DoubleWidth(), "", "ESC # 6", "DECDWL: double-width line"),
    OPERATION(ScreenAlign(), "", "ESC # 8", "DECALN: fill the screen with E"),
    OPERATION(SetNewLine(), "", "CSI 2 0 h", "LNM set: line feed also returns the carriage"),
    OPERATION(ResetNewLine(), "", "CSI 2 0 l", "LNM reset: line feed only"),
    OPERATION(SetAppCursorKeys(), "", "CSI ? 1 h", "DECCKM set: cursor keys send application sequences"),
    OPERATION(SetCursorKeys(), "", "CSI ? 1 l", "DECCKM reset: cursor keys send cursor-movement sequences"),
    OPERATION(SetANSI(), "", "CSI ? 2 h", "DECANM set: ANSI mode (a terminal in VT52 mode needs VT52::EnterAnsi)"),
    OPERATION(SetVT52(), "", "CSI ? 2 l", "DECANM reset: VT52 mode"),
    OPERATION(Set132Columns(), "", "CSI ? 3 h", "DECCOLM set: 132 columns"),
    OPERATION(Set80Columns(), "", "CSI ? 3 l", "DECCOLM reset: 80 columns"),
    OPERATION(SetSmoothScroll(), "", "CSI ? 4 h", "DECSCLM set: smooth scrolling"),
    OPERATION(SetJumpScroll(), "", "CSI ? 4 l", "DECSCLM reset: jump scrolling"),
    OPERATION(SetReverseScreen(), "", "CSI ? 5 h", "DECSCNM set: reverse-video screen"),
    OPERATION(SetNormalScreen(), "", "CSI ? 5 l", "DECSCNM reset: normal screen"),
    OPERATION(SetRelativeOrigin(), "", "CSI ? 6 h", "DECOM set: rows count from the top margin"),
    OPERATION(SetAbsoluteOrigin(), "", "CSI ? 6 l", "DECOM reset: rows count from the top of the screen"),
    OPERATION(SetAutoWrap(), "", "CSI ? 7 h", "DECAWM set: wrap at the right margin"),
    OPERATION(ResetAutoWrap(), "", "CSI ? 7 l", "DECAWM reset: no wrap"),
    OPERATION(SetAutoRepeat(), "", "CSI ? 8 h", "DECARM set: keys repeat"),
    OPERATION(ResetAutoRepeat(), "", "CSI ? 8 l", "DECARM reset: keys do not repeat"),
    OPERATION(SetInterlace(), "", "CSI ? 9 h", "DECINLM set: interlaced display"),
    OPERATION(ResetInterlace(), "", "CSI ? 9 l", "DECINLM reset: non-interlaced display"),
    OPERATION(SetAltKeypad(), "", "ESC =", "DECKPAM: keypad sends application sequences"),
    OPERATION(SetNumKeypad(), "", "ESC >", "DECKPNM: keypad sends its digits"),
    OPERATION(SetUK_G0(), "", "ESC ( A", "SCS: G0 is the United Kingdom set"),
    OPERATION(SetUS_G0(), "", "ESC ( B", "SCS: G0 is ASCII"),
    OPERATION(SetGraphics_G0(), "", "ESC ( 0", "SCS: G0 is the special graphics (line drawing) set"),
    OPERATION(SetAlt_G0(), "", "ESC ( 1", "SCS: G0 is the alternate ROM, standard characters"),
    OPERATION(SetAltGraph_G0(), "", "ESC ( 2", "SCS: G0 is the alternate ROM, special graphics"),
    OPERATION(SetUK_G1(), "", "ESC ) A", "SCS: G1 is the United Kingdom set"),
    OPERATION(SetUS_G1(), "", "ESC ) B", "SCS: G1 is ASCII"),
    OPERATION(SetGraphics_G1(), "", "ESC ) 0", "SCS: G1 is the special graphics set"),
    OPERATION(SetAlt_G1(), "", "ESC ) 1", "SCS: G1 is the alternate ROM, standard characters"),
    OPERATION(SetAltGraph_G1(), "", "ESC ) 2", "SCS: G1 is the alternate ROM, special graphics"),
    OPERATION(Shift2(), "", "ESC N", "SS2: the next character comes from G2"),
    OPERATION(Shift3(), "", "ESC O", "SS3: the next character comes from G3"),
    OPERATION(RequestDeviceStatus(), "", "CSI 5 n", "DSR 5: status report; the answer is CSI 0 n (ready) or CSI 3 n"),
    OPERATION(RequestCursorPosition(), "", "CSI 6 n", "DSR 6: cursor position report; the answer is CSI row ; col R"),
    OPERATION(Identify(), "", "CSI c", "DA: device attributes; the answer is CSI ? 1 ; options c"),
    OPERATION(Identify2(), "", "CSI 0 c", "DA with its parameter 0 written out"),
    OPERATION(ResetTerminal(), "", "ESC c", "RIS: reset to the initial state"),
    OPERATION(LedsOff(), "", "CSI 0 q", "DECLL 0: all four LEDs off"),
    OPERATION(Led1(), "", "CSI 1 q", "DECLL 1: LED 1 on"),
    OPERATION(Led2(), "", "CSI 2 q", "DECLL 2: LED 2 on"),
    OPERATION(Led3(), "", "CSI 3 q", "DECLL 3: LED 3 on"),
    OPERATION(Led4(), "", "CSI 4 q", "DECLL 4: LED 4 on"),
    OPERATION(TestPowerUp(), "", "CSI 2 ; 1 y", "DECTST: power-up self-test"),
    OPERATION(TestLoopback(), "", "CSI 2 ; 2 y", "DECTST: data loop-back test"),
    OPERATION(TestPowerRepeat(), "", "CSI 2 ; 9 y", "DECTST: power-up test, repeated until failure (1 + 8)"),
    OPERATION(TestLoopRepeat(), "", "CSI 2 ; 1 0 y", "DECTST: loop-back test, repeated until failure (2 + 8)"),
    OPERATION(Unbuffered(), "", "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
    OPERATION(Buffered(), "", "", "raw mode off: buffered again, saved attributes restored"),
};
// clang-format on
}  // namespace vt100

namespace vt52 {
using namespace vtseq::VT52;
// clang-format off
const Operation kOperations[] = {
    OPERATION(EnterAnsi(), "", "ESC <", "leave VT52 mode for ANSI mode"),
    OPERATION(SetAltKeypad(), "", "ESC =", "enter alternate keypad mode"),
    OPERATION(SetNumKeypad(), "", "ESC >", "exit alternate keypad mode"),
    OPERATION(SetGraphics(), "", "ESC F", "enter graphics mode (special graphics characters)"),
    OPERATION(SetAscii(), "", "ESC G", "exit graphics mode"),
    OPERATION(CursorUp(), "", "ESC A", "cursor up one line"),
    OPERATION(CursorDown(), "", "ESC B", "cursor down one line"),
    OPERATION(CursorRight(), "", "ESC C", "cursor right one column"),
    OPERATION(CursorLeft(), "", "ESC D", "cursor left one column"),
    OPERATION(CursorHome(), "", "0x1B 0x48", "cursor to row 1, column 1"),
    OPERATION(CursorPosition(5, 10), "row, col", "0x1B 0x59 0x24 0x29", "direct cursor address: row + 31 and col + 31 as one byte each"),
    OPERATION(CursorPosition(1, 1), "row, col", "0x1B 0x59 0x20 0x20", "direct cursor address of the top left corner"),
    OPERATION(CursorPosition(24, 80), "row, col", "0x1B 0x59 0x37 0x6F", "direct cursor address of the bottom right corner of 24 x 80"),
    OPERATION(ReverseFeed(), "", "ESC I", "reverse line feed: up one line, scrolling down at the top"),
    OPERATION(ClearToEndOfLine(), "", "ESC K", "erase from the cursor to the end of the line"),
    OPERATION(ClearToEndOfScreen(), "", "ESC J", "erase from the cursor to the end of the screen"),
    OPERATION(Identify(), "", "0x1B 0x5A", "identify: asks the terminal what it is"),
    OPERATION(IdentifyResponse(), "", "ESC / Z", "what a VT52 answers to Identify"),
    OPERATION(Unbuffered(), "", "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
    OPERATION(Buffered(), "", "", "raw mode off: buffered again, saved attributes restored"),
};
// clang-format on
}  // namespace vt52

namespace ansi {
using namespace vtseq::Ansi;
// SGRList's examples: bold, underlined, foreground 200 of the palette; and
// none at all.
constexpr SGRParams kBoldUnderlined200 = [] {
  // The list is filled inside a lambda that is run on the spot, because p has to change while it
  // is built and the finished object is constexpr. The whole build happens at compile time, so an
  // Add that could not be evaluated there would stop the compilation and not fail in a test run.
  SGRParams p;
  // The order matters: 38, 5 and 200 form one unit in SGR, where 38 announces an extended
  // foreground colour, 5 selects the palette and 200 is the index. A value put between them would
  // change what the later ones mean. The SGRList row expects exactly this order, "CSI 1 ; 4 ; 3 8
  // ; 5 ; 2 0 0 m", so a change here needs the same change there. The braces hold ints that are
  // converted one by one to std::uint8_t, so values have to stay within 0 to 255; 300 would become
  // 44 without an error.
  for (const std::uint8_t v : {1, 4, 38, 5, 200}) p.Add(v);
  // The result lives at namespace scope because the row that uses it needs it there: OPERATION
  // makes its lambda without captures, so a call in a row can name objects with static storage but
  // no local variables. The row's text shows the name of the constant and not its values, since
  // the macro turns the call into text as it is written.
  return p;
}();
// The empty list covers the edge where there is no number to write: the row expects "CSI m", the
// three bytes 1B 5B 6D, with neither a digit nor a semicolon. A terminal treats this like "CSI 0
// m", the reset that SGRReset writes, but the bytes differ, so the two rows cannot stand in for
// each other.
constexpr SGRParams kNoParams{};
// clang-format off
const Operation kOperations[] = {
    OPERATION(Home(), "", "CSI H", "CUP without parameters: row 1, column 1"),
    OPERATION(Position(10, 20), "row, col", "0x1B 0x5B 0x31 0x30 0x3B 0x32 0x30 0x48", "CUP: cursor position"),
    OPERATION(HVPosition(7, 10), "row, col", "ESC [ 7 ; 1 0 f", "HVP: horizontal and vertical position"),
    OPERATION(Up(1), "n", "CSI 1 A", "CUU: cursor up"),
    OPERATION(Down(2), "n", "CSI 2 B", "CUD: cursor down"),
    OPERATION(Right(5), "n", "CSI 5 C", "CUF: cursor forward"),
    OPERATION(Left(3), "n", "CSI 3 D", "CUB: cursor backward"),
    OPERATION(NextLine(2), "n", "CSI 2 E", "CNL: start of the n-th next line"),
    OPERATION(PrevLine(2), "n", "CSI 2 F", "CPL: start of the n-th preceding line"),
    OPERATION(ToColumn(40), "n", "CSI 4 0 G", "CHA: column n of the current line"),
    OPERATION(CursorUpScroll(), "", "ESC M", "RI: up one line, scrolling down at the top margin"),
    OPERATION(SaveDEC(), "", "ESC 7", "DECSC: save cursor (DEC form)"),
    OPERATION(RestoreDEC(), "", "ESC 8", "DECRC: restore cursor (DEC form)"),
    OPERATION(SaveSCO(), "", "CSI s", "SCOSC: save cursor position (SCO form)"),
    OPERATION(RestoreSCO(), "", "CSI u", "SCORC: restore cursor position (SCO form)"),
    OPERATION(RequestPosition(), "", "CSI 6 n", "DSR 6: cursor position report; the answer is CSI row ; col R"),
    OPERATION(RowAbsolute(12), "n", "CSI 1 2 d", "VPA: line position absolute, row n in the same column"),
    OPERATION(ColumnAbsolute(30), "n", "CSI 3 0 0x60", "HPA: character position absolute, column n in the same row"),
    OPERATION(TabForward(2), "n", "CSI 2 I", "CHT: forward to the n-th next tab stop"),
    OPERATION(TabBackward(1), "n", "CSI 1 Z", "CBT: back to the n-th preceding tab stop"),
    OPERATION(SetCursorShape(CursorShape::Default), "shape", "CSI 0 0x20 q", "DECSCUSR 0: the terminal's default cursor shape"),
    OPERATION(SetCursorShape(CursorShape::BlinkingBlock), "shape", "CSI 1 0x20 q", "DECSCUSR 1: blinking block"),
    OPERATION(SetCursorShape(CursorShape::SteadyBlock), "shape", "CSI 2 0x20 q", "DECSCUSR 2: steady block"),
    OPERATION(SetCursorShape(CursorShape::BlinkingUnderline), "shape", "CSI 3 0x20 q", "DECSCUSR 3: blinking underline"),
    OPERATION(SetCursorShape(CursorShape::SteadyUnderline), "shape", "CSI 4 0x20 q", "DECSCUSR 4: steady underline"),
    OPERATION(SetCursorShape(CursorShape::BlinkingBar), "shape", "CSI 5 0x20 q", "DECSCUSR 5: blinking bar"),
    OPERATION(SetCursorShape(CursorShape::SteadyBar), "shape", "CSI 6 0x20 q", "DECSCUSR 6: steady bar"),
    OPERATION(SetCursorShape(static_cast<CursorShape>(7)), "shape", "", "no shape: nothing is written"),
    OPERATION(EraseDown(), "", "CSI J", "ED 0: erase from the cursor to the end of the display"),
    OPERATION(EraseUp(), "", "CSI 1 J", "ED 1: erase from the start of the display to the cursor"),
    OPERATION(EraseScreen(), "", "CSI 2 J", "ED 2: erase the whole display"),
    OPERATION(EraseSavedLines(), "", "ESC [ 3 J", "ED 3: erase the saved (scrolled-off) lines"),
    OPERATION(EraseLineRight(), "", "CSI K", "EL 0: erase from the cursor to the end of the line"),
    OPERATION(EraseLineLeft(), "", "CSI 1 K", "EL 1: erase from the start of the line to the cursor"),
    OPERATION(EraseLine(), "", "CSI 2 K", "EL 2: erase the whole line"),
    OPERATION(InsertLines(3), "n", "CSI 3 L", "IL: insert n blank lines at the cursor line, the lines below move down"),
    OPERATION(DeleteLines(2), "n", "CSI 2 M", "DL: delete n lines from the cursor line, the lines below move up"),
    OPERATION(InsertChars(4), "n", "CSI 4 @", "ICH: insert n blank characters at the cursor, the rest of the line moves right"),
    OPERATION(DeleteChars(5), "n", "CSI 5 P", "DCH: delete n characters at the cursor, the rest of the line moves left"),
    OPERATION(EraseChars(10), "n", "CSI 1 0 X", "ECH: erase n characters from the cursor; nothing moves"),
    OPERATION(ScrollUp(1), "n", "CSI 1 S", "SU: scroll up n lines, blank lines at the bottom"),
    OPERATION(ScrollDown(2), "n", "CSI 2 T", "SD: scroll down n lines, blank lines at the top"),
    OPERATION(Repeat(79), "n", "CSI 7 9 b", "REP: repeat the preceding graphic character n times"),
    OPERATION(Bell(), "", "0x07", "BEL"),
    OPERATION(Backspace(), "", "0x08", "BS"),
    OPERATION(HTab(), "", "0x09", "HT: horizontal tab"),
    OPERATION(LineFeed(), "", "0x0A", "LF"),
    OPERATION(VTab(), "", "0x0B", "VT: vertical tab"),
    OPERATION(FormFeed(), "", "0x0C", "FF"),
    OPERATION(CarriageReturn(), "", "0x0D", "CR"),
    OPERATION(SGR(Attribute::Reset), "attribute", "CSI 0 m", "SGR 0: all attributes off"),
    OPERATION(SGR(Attribute::Bold), "attribute", "CSI 1 m", "SGR 1: bold"),
    OPERATION(SGR(Attribute::Dim), "attribute", "CSI 2 m", "SGR 2: dim"),
    OPERATION(SGR(Attribute::Italic), "attribute", "CSI 3 m", "SGR 3: italic"),
    OPERATION(SGR(Attribute::Underline), "attribute", "CSI 4 m", "SGR 4: underline"),
    OPERATION(SGR(Attribute::Blink), "attribute", "CSI 5 m", "SGR 5: blink"),
    OPERATION(SGR(Attribute::Inverse), "attribute", "CSI 7 m", "SGR 7: inverse"),
    OPERATION(SGR(Attribute::Hidden), "attribute", "CSI 8 m", "SGR 8: hidden"),
    OPERATION(SGR(Attribute::Strike), "attribute", "CSI 9 m", "SGR 9: crossed out"),
    OPERATION(SGR(static_cast<Attribute>(42)), "attribute", "", "no attribute: nothing is written"),
    OPERATION(SGRReset(), "", "CSI 0 m", "SGR 0: all attributes off"),
    OPERATION(SGRResetBoldDim(), "", "ESC [ 2 2 m", "SGR 22: neither bold nor dim"),
    OPERATION(SGRResetItalic(), "", "CSI 2 3 m", "SGR 23: not italic"),
    OPERATION(SGRResetUnderline(), "", "CSI 2 4 m", "SGR 24: not underlined"),
    OPERATION(SGRResetBlink(), "", "CSI 2 5 m", "SGR 25: not blinking"),
    OPERATION(SGRResetInverse(), "", "CSI 2 7 m", "SGR 27: not inverse"),
    OPERATION(SGRResetHidden(), "", "CSI 2 8 m", "SGR 28: not hidden"),
    OPERATION(SGRResetStrike(), "", "CSI 2 9 m", "SGR 29: not crossed out"),
    OPERATION(SetAttr(Attribute::Bold, Color::Red, Color::Blue), "attribute, fg, bg", "ESC [ 1 ; 3 1 ; 4 4 m", "SGR: attribute, foreground and background in one"),
    OPERATION(SetAttr(Attribute::Reset, Color::Default, Color::Default), "attribute, fg, bg", "ESC [ 0 ; 3 9 ; 4 9 m", "SGR 0 ; 39 ; 49: everything back to the default"),
    OPERATION(FG(Color::Black), "color", "CSI 3 0 m", "SGR 30: black foreground"),
    OPERATION(FG(Color::Red), "color", "CSI 3 1 m", "SGR 31: red foreground"),
    OPERATION(FG(Color::Green), "color", "CSI 3 2 m", "SGR 32: green foreground"),
    OPERATION(FG(Color::Yellow), "color", "CSI 3 3 m", "SGR 33: yellow foreground"),
    OPERATION(FG(Color::Blue), "color", "CSI 3 4 m", "SGR 34: blue foreground"),
    OPERATION(FG(Color::Magenta), "color", "CSI 3 5 m", "SGR 35: magenta foreground"),
    OPERATION(FG(Color::Cyan), "color", "CSI 3 6 m", "SGR 36: cyan foreground"),
    OPERATION(FG(Color::White), "color", "CSI 3 7 m", "SGR 37: white foreground"),
    OPERATION(FG(Color::Default), "color", "ESC [ 3 9 m", "SGR 39: default foreground"),
    OPERATION(FG(Color::BrightBlack), "color", "CSI 9 0 m", "SGR 90: bright black foreground"),
    OPERATION(FG(Color::BrightRed), "color", "CSI 9 1 m", "SGR 91: bright red foreground"),
    OPERATION(FG(Color::BrightGreen), "color", "CSI 9 2 m", "SGR 92: bright green foreground"),
    OPERATION(FG(Color::BrightYellow), "color", "CSI 9 3 m", "SGR 93: bright yellow foreground"),
    OPERATION(FG(Color::BrightBlue), "color", "CSI 9 4 m", "SGR 94: bright blue foreground"),
    OPERATION(FG(Color::BrightMagenta), "color", "CSI 9 5 m", "SGR 95: bright magenta foreground"),
    OPERATION(FG(Color::BrightCyan), "color", "CSI 9 6 m", "SGR 96: bright cyan foreground"),
    OPERATION(FG(Color::BrightWhite), "color", "CSI 9 7 m", "SGR 97: bright white foreground"),
    OPERATION(BG(Color::Black), "color", "CSI 4 0 m", "SGR 40: black background"),
    OPERATION(BG(Color::Blue), "color", "CSI 4 4 m", "SGR 44: blue background"),
    OPERATION(BG(Color::Default), "color", "ESC [ 4 9 m", "SGR 49: default background"),
    OPERATION(BG(Color::BrightMagenta), "color", "ESC [ 1 0 5 m", "SGR 105: bright magenta background"),
    OPERATION(BG(Color::BrightWhite), "color", "CSI 1 0 7 m", "SGR 107: bright white background"),
    OPERATION(FG256(200), "index", "ESC [ 3 8 ; 5 ; 2 0 0 m", "SGR 38 ; 5: foreground from the 256-colour palette"),
    OPERATION(BG256(100), "index", "ESC [ 4 8 ; 5 ; 1 0 0 m", "SGR 48 ; 5: background from the 256-colour palette"),
    OPERATION(FGRGB(255, 0, 128), "r, g, b", "ESC [ 3 8 ; 2 ; 2 5 5 ; 0 ; 1 2 8 m", "SGR 38 ; 2: direct-colour foreground"),
    OPERATION(BGRGB(0, 255, 64), "r, g, b", "ESC [ 4 8 ; 2 ; 0 ; 2 5 5 ; 6 4 m", "SGR 48 ; 2: direct-colour background"),
    OPERATION(SGRList(kBoldUnderlined200), "parameters", "CSI 1 ; 4 ; 3 8 ; 5 ; 2 0 0 m", "SGR with several parameters: bold, underline, palette foreground 200"),
    OPERATION(SGRList(kNoParams), "parameters", "CSI m", "SGR without parameters: all attributes off"),
    OPERATION(DosMode(3), "n", "ESC [ = 3 h", "DOS console: set mode n"),
    OPERATION(DosModeReset(3), "n", "ESC [ = 3 l", "DOS console: reset mode n"),
    OPERATION(WrapOn(), "", "ESC [ = 7 h", "DOS console mode 7 set: line wrapping on"),
    OPERATION(WrapOff(), "", "ESC [ = 7 l", "DOS console mode 7 reset: line wrapping off"),
    OPERATION(CursorInvisible(), "", "0x1B 0x5B 0x3F 0x32 0x35 0x6C", "DEC private mode 25 reset: hide the cursor"),
    OPERATION(CursorVisible(), "", "ESC [ ? 2 5 h", "DEC private mode 25 set: show the cursor"),
    OPERATION(ScreenSave(), "", "ESC [ ? 4 7 h", "private mode 47 set: alternate screen, the normal one kept"),
    OPERATION(ScreenRestore(), "", "ESC [ ? 4 7 l", "private mode 47 reset: back to the normal screen"),
    OPERATION(AltBufferOn(), "", "0x1B 0x5B 0x3F 0x31 0x30 0x34 0x39 0x68", "private mode 1049 set: save the cursor, cleared alternate screen"),
    OPERATION(AltBufferOff(), "", "ESC [ ? 1 0 4 9 l", "private mode 1049 reset: normal screen, cursor restored"),
    OPERATION(SyncOutputOn(), "", "CSI ? 2 0 2 6 h", "private mode 2026 set: synchronized output, the display held"),
    OPERATION(SyncOutputOff(), "", "CSI ? 2 0 2 6 l", "private mode 2026 reset: the held display shown"),
    OPERATION(PrintScreen(), "", "CSI i", "MC: print the screen"),
    OPERATION(PrintLine(), "", "0x1B 0x5B 0x31 0x69", "MC 1: print the cursor line"),
    OPERATION(StopLog(), "", "CSI 4 i", "MC 4: printer controller off"),
    OPERATION(StartLog(), "", "0x1B 0x5B 0x35 0x69", "MC 5: printer controller on"),
    OPERATION(Unbuffered(), "", "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
    OPERATION(Buffered(), "", "", "raw mode off: buffered again, saved attributes restored"),
};
// clang-format on
}  // namespace ansi

namespace regis {
using namespace vtseq::Regis;
// clang-format off
const Operation kOperations[] = {
    OPERATION(Enter(), "", "0x1B 0x50 0x31 0x70", "DCS 1 p: enter ReGIS at a new command level"),
    OPERATION(EnterResume(), "", "0x1B 0x50 0x70", "DCS p: enter ReGIS, resuming the last command level"),
    OPERATION(Exit(), "", "0x1B 0x5C", "ST: leave ReGIS"),
    OPERATION(ScreenErase(), "", "S ( E )", "screen command: erase the screen"),
    OPERATION(AddressWindow(0, 0, 799, 479), "x1, y1, x2, y2", "S ( A [ 0 , 0 ] [ 799 , 479 ] )", "screen command: addressing, upper-left and lower-right corner"),
    OPERATION(MoveTo(400, 240), "x, y", "P [ 400 , 240 ]", "position command: move to (x, y)"),
    OPERATION(MoveRel(-100, 0), "dx, dy (signed)", "0x50 0x5B 0x2D 0x31 0x30 0x30 0x2C 0x2B 0x30 0x5D", "position command, relative"),
    OPERATION(LineTo(600, 240), "x, y", "V [ 600 , 240 ]", "vector command: line to (x, y)"),
    OPERATION(LineRel(-1, 5), "dx, dy (signed)", "V [ -1 , +5 ]", "vector command, relative"),
    OPERATION(Dot(), "", "0x56 0x5B 0x5D", "vector command to the current position: one point"),
    OPERATION(Rect(50, 50, 750, 430), "x1, y1, x2, y2", "P [ 50 , 50 ] V [ 750 , 50 ] V [ 750 , 430 ] V [ 50 , 430 ] V [ 50 , 50 ]", "position and four vectors: the outline of a rectangle, ending at (x1, y1)"),
    OPERATION(Circle(500, 240), "x, y", "C [ 500 , 240 ]", "curve command: circle about the current position through (x, y)"),
    OPERATION(CircleCenter(400, 240), "x, y", "C ( C ) [ 400 , 240 ]", "curve command, centre option: circle about (x, y) through the current position"),
    OPERATION(Arc(180, 500, 240), "angle (signed), x, y", "0x43 0x28 0x41 0x31 0x38 0x30 0x29 0x5B 0x35 0x30 0x30 0x2C 0x32 0x34 0x30 0x5D", "curve command, arc option: angle degrees about the current position from (x, y)"),
    OPERATION(Arc(-90, 10, 20), "angle (signed), x, y", "C ( A -90 ) [ 10 , 20 ]", "the same with a negative angle: the arc runs the other way"),
    OPERATION(FillTriangle(300, 100, 500, 100), "x2, y2, x3, y3", "F ( V [ 300 , 100 ] [ 500 , 100 ] )", "fill command: triangle from the current position"),
    OPERATION(TextOut("ab"), "text", "0x54 0x27 0x61 0x62 0x27", "text command: the string at the current position"),
    OPERATION(TextOut("don't"), "text", "T ' \"don''t\" '", "text command; an apostrophe in the text is doubled"),
    OPERATION(TextSize(2), "size", "T ( S 2 )", "text command: standard character size"),
    OPERATION(TextSizeWH(9, 20), "width, height", "T ( S [ 9 , 20 ] )", "text command: character cell size"),
    OPERATION(TextDir(90), "degrees", "T ( D 90 )", "text command: string direction"),
    OPERATION(TextSlant(20), "degrees", "T ( I 20 )", "text command: italic angle"),
    OPERATION(UseColor(2), "register", "W ( I 2 )", "writing control: draw in the colour of a register"),
    OPERATION(ColorName('G'), "letter", "0x57 0x28 0x49 0x28 0x47 0x29 0x29", "writing control: draw in a colour named by its letter"),
    OPERATION(SetRGB(1, 100, 0, 0), "register, red, green, blue", "0x53 0x28 0x4D 0x31 0x28 0x52 0x31 0x30 0x30 0x47 0x30 0x42 0x30 0x29 0x29", "screen command, output map: define a register by RGB"),
    OPERATION(SetHLS(2, 120, 50, 100), "register, hue, lightness, saturation", "S ( M 2 ( H 120 L 50 S 100 ) )", "screen command, output map: define a register by HLS"),
    OPERATION(BgRegister(0), "register", "S ( I 0 )", "screen command: background in the colour of a register"),
    OPERATION(WriteOverlay(), "", "W ( V )", "writing mode overlay"),
    OPERATION(WriteReplace(), "", "W ( R )", "writing mode replace"),
    OPERATION(WriteComplement(), "", "W ( C )", "writing mode complement"),
    OPERATION(WriteErase(), "", "W ( E )", "writing mode erase"),
    OPERATION(Pattern(2), "pattern", "W ( P 2 )", "writing control: standard line pattern"),
    OPERATION(PatternBits("11110000"), "bits", "W ( P 11110000 )", "writing control: line pattern given as its digits, written as given"),
    OPERATION(LineWidth(3), "width", "W ( L 3 )", "writing control: line width"),
    OPERATION(PVMult(4), "multiplier", "W ( M 4 )", "writing control: pattern vector multiplier"),
    OPERATION(ShadeOn(), "", "W ( S 1 )", "writing control: shading on"),
    OPERATION(ShadeOff(), "", "W ( S 0 )", "writing control: shading off"),
    OPERATION(ShadeRefY(300), "y", "W ( S [ , 300 ] )", "writing control: shading towards the horizontal line at y"),
    OPERATION(MacroDef('B'), "name", "0x40 0x3A 0x42", "begin the definition of macrograph name"),
    OPERATION(MacroEnd(), "", "0x40 0x3B", "end of the macrograph definition"),
    OPERATION(MacroRun('B'), "name", "0x40 0x42", "invoke macrograph name"),
    OPERATION(MacroClearAll(), "", "0x40 0x2E", "clear all macrographs"),
    OPERATION(ReportPosition(), "", "0x52 0x28 0x50 0x29", "report command: the current position"),
    OPERATION(ReportError(), "", "0x52 0x28 0x45 0x29", "report command: the last error"),
    OPERATION(Unbuffered(), "", "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
    OPERATION(Buffered(), "", "", "raw mode off: buffered again, saved attributes restored"),
};
// clang-format on
}  // namespace regis

#undef OPERATION

}  // namespace

// Gives the tables in a fixed order, each with the header that declares its operations. Mnemonic
// uses that header path twice: as the key of its cache and, after VTSEQ_HEADER_DIR and a slash, as
// the file to read. The path must therefore be relative to that directory; one that cannot be
// opened raises no error there and gives an empty mnemonic for each operation. Mnemonic looks
// operations up by their bare name, so a row's text such as CursorUp(1) has to be cut at the
// parenthesis first.
std::span<const Module> Modules() {
  // The array is static because the function returns only a view of it; an ordinary local array
  // would be gone by the time the caller read it. It is set up on the first call, and later calls
  // give the same entries. The rows behind it follow the rules of Bytes, where a blank only
  // separates: the space in a cursor shape sequence has to be written 0x20, so "CSI 1 0x20 q"
  // stands for 1B 5B 31 20 71. An empty bytes text means that the call should write nothing, as
  // for Unbuffered or a cursor shape outside the enumeration.
  static const Module kModules[] = {
      {"VT100", "vtseq/VT100.hpp",
       "DEC VT100 control functions in ANSI mode: cursor, character attributes, erasing, scrolling region, tab stops, "
       "line size, set/reset modes, keypad modes, character sets, reports, LEDs and self-tests.",
       vt100::kOperations},
      {"VT52", "vtseq/VT52.hpp",
       "DEC VT52 escape sequences, which VT100-class terminals obey in VT52 mode (entered with VT100::SetVT52). "
       "No sequence carries a decimal number; the movements take no count.",
       vt52::kOperations},
      {"Ansi", "vtseq/Ansi.hpp",
       "ANSI X3.64 / ECMA-48 control functions with the DEC and SCO cursor saves, the DOS console modes and the "
       "extensions of modern terminal emulators (256-colour and direct colour, cursor visibility and shape, alternate "
       "screens, synchronized output), with ECMA-48's editing functions: lines and characters inserted, deleted and "
       "erased, scrolling, repetition.",
       ansi::kOperations},
      {"Regis", "vtseq/Regis.hpp",
       "DEC ReGIS graphics commands, written back to back inside one device control string that Enter opens and "
       "Exit closes. Absolute coordinates never carry a sign; relative offsets always do, +0 included.",
       regis::kOperations},
  };
  // The span takes its length from the array type, so a further entry above is counted without a
  // number to keep in step. Callers get read-only access and own nothing, and they may keep the
  // span between calls.
  return kModules;
}

}  // namespace vtseq::test
