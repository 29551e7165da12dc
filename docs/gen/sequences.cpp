// Writes docs/sequences.md: for every operation of the four dialect modules,
// one example call, the bytes that call writes and the control function they
// are. The bytes are not typed in here: each call is made through the public
// API with standard output sent to a memory file, and what arrives there is
// what the table shows.
//
//   vtseq_sequences [file]    (standard output without a file)
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "capture.hpp"
#include "tokens.hpp"

namespace {

// One line of a reference table. Rows are built with REFERENCE_ROW, which fills the members by
// position, so their order here must match the order inside that macro. The three text members
// point at string literals, which live as long as the program, so a Row can be copied freely and
// owns nothing.
struct Row {
  // Comes from the preprocessor's # operator applied to the call, which escapes inner quotes, so
  // TextOut("ab") is printed with its quotes intact. Commas inside the call's own parentheses do
  // not split the macro argument, which is why CursorPosition(5, 10) can be passed as it stands; a
  // comma outside any parentheses would split it.
  const char* call;      // the example call, as written in the code
  // An empty string means that the call takes no arguments, and main then prints "none". It must
  // not be a null pointer, because main reads its first character without a check.
  const char* args;      // what the arguments are
  // Copied into a Markdown table cell as it is, as are the call and the arguments, so a vertical
  // bar in any of these texts would end the cell early and shift the columns.
  const char* function;  // the control function the bytes are
  // A plain function pointer without parameters. The lambda from REFERENCE_ROW converts to it only
  // because it captures nothing, so the example arguments have to be constants written inside the
  // call and cannot be local variables of the table function.
  void (*run)();
};

// One section of the document: a heading, an introduction and a table. The table functions fill it
// by position in a braced return, so a new or moved member means changing all four of them.
struct Module {
  // Used three times by main: as the section heading, as the last part of the namespace and as the
  // prefix of each call in the table. It therefore has to be the real namespace name, spelled
  // exactly, or the printed calls would not compile for a reader.
  const char* name;
  // The path as it stands between the angle brackets of the printed #include line. It is text
  // only, so the compiler does not notice when it no longer matches the includes at the top.
  const char* header;
  // Follows the namespace on the same line of the document, so it is written as running sentences
  // with no line break of its own.
  const char* intro;
  // Printed and run in this order. Order matters where one call undoes another: Unbuffered saves
  // the terminal attributes and Buffered restores them, so Unbuffered stands before Buffered at
  // the end of each of the four tables.
  std::vector<Row> rows;
};

// One row: the call is both shown and made, so the two cannot differ.
// clang-format off
#define REFERENCE_ROW(call, args, function) Row{#call, args, function, [] { call; }}
// clang-format on

// clang-format off
Module VT100Rows() {
  using namespace vtseq::VT100;
  // The using directive above is confined to this function because the modules share names:
  // SetAltKeypad and Identify, for example, exist in VT52 as well. Unqualified calls keep the
  // printed text short, and main puts the module name back in front. A new operation needs one
  // REFERENCE_ROW here; its bytes then appear in the document without being typed in.
  return {"VT100", "vtseq/VT100.hpp",
    "DEC VT100 control functions in ANSI mode: cursor, character attributes, erasing, scrolling region, tab stops, "
    "line size, set/reset modes, keypad modes, character sets, reports, LEDs and self-tests.",
    {
      REFERENCE_ROW(ResetAttributes(), "", "SGR 0: all attributes off"),
      REFERENCE_ROW(Bold(), "", "SGR 1: bold"),
      REFERENCE_ROW(Underline(), "", "SGR 4: underscore"),
      REFERENCE_ROW(Blink(), "", "SGR 5: blink"),
      REFERENCE_ROW(Reverse(), "", "SGR 7: reverse video"),
      REFERENCE_ROW(CursorHome(), "", "CUP without parameters: row 1, column 1"),
      REFERENCE_ROW(CursorPosition(5, 10), "row, col", "CUP: cursor position"),
      REFERENCE_ROW(HVPosition(7, 10), "row, col", "HVP: horizontal and vertical position"),
      REFERENCE_ROW(CursorUp(1), "n", "CUU: cursor up n lines"),
      REFERENCE_ROW(CursorDown(2), "n", "CUD: cursor down n lines"),
      REFERENCE_ROW(CursorRight(5), "n", "CUF: cursor forward n columns"),
      REFERENCE_ROW(CursorLeft(2), "n", "CUB: cursor backward n columns"),
      REFERENCE_ROW(Index(), "", "IND: down one line, scrolling at the bottom margin"),
      REFERENCE_ROW(ReverseIndex(), "", "RI: up one line, scrolling at the top margin"),
      REFERENCE_ROW(NextLine(), "", "NEL: first column of the next line"),
      REFERENCE_ROW(SaveCursor(), "", "DECSC: save cursor and attributes"),
      REFERENCE_ROW(RestoreCursor(), "", "DECRC: restore cursor and attributes"),
      REFERENCE_ROW(ClearLineRight(), "", "EL 0: erase from the cursor to the end of the line"),
      REFERENCE_ROW(ClearLineLeft(), "", "EL 1: erase from the start of the line to the cursor"),
      REFERENCE_ROW(ClearLine(), "", "EL 2: erase the whole line"),
      REFERENCE_ROW(ClearScreenDown(), "", "ED 0: erase from the cursor to the end of the screen"),
      REFERENCE_ROW(ClearScreenUp(), "", "ED 1: erase from the start of the screen to the cursor"),
      REFERENCE_ROW(ClearScreen(), "", "ED 2: erase the whole screen; the cursor stays"),
      REFERENCE_ROW(SetScrollRegion(1, 24), "top, bottom", "DECSTBM: top and bottom margins"),
      REFERENCE_ROW(TabSet(), "", "HTS: tab stop at the cursor column"),
      REFERENCE_ROW(TabClear(), "", "TBC 0: clear the tab stop at the cursor column"),
      REFERENCE_ROW(TabClearAll(), "", "TBC 3: clear all tab stops"),
      REFERENCE_ROW(DoubleHeightTop(), "", "DECDHL: top half of a double-height line"),
      REFERENCE_ROW(DoubleHeightBottom(), "", "DECDHL: bottom half of a double-height line"),
      REFERENCE_ROW(SingleWidth(), "", "DECSWL: single-width line"),
      REFERENCE_ROW(DoubleWidth(), "", "DECDWL: double-width line"),
      REFERENCE_ROW(ScreenAlign(), "", "DECALN: fill the screen with E"),
      REFERENCE_ROW(SetNewLine(), "", "LNM set: line feed also returns the carriage"),
      REFERENCE_ROW(ResetNewLine(), "", "LNM reset: line feed only"),
      REFERENCE_ROW(SetAppCursorKeys(), "", "DECCKM set: cursor keys send application sequences"),
      REFERENCE_ROW(SetCursorKeys(), "", "DECCKM reset: cursor keys send cursor-movement sequences"),
      REFERENCE_ROW(SetANSI(), "", "DECANM set: ANSI mode (a terminal in VT52 mode needs VT52::EnterAnsi)"),
      REFERENCE_ROW(SetVT52(), "", "DECANM reset: VT52 mode"),
      REFERENCE_ROW(Set132Columns(), "", "DECCOLM set: 132 columns"),
      REFERENCE_ROW(Set80Columns(), "", "DECCOLM reset: 80 columns"),
      REFERENCE_ROW(SetSmoothScroll(), "", "DECSCLM set: smooth scrolling"),
      REFERENCE_ROW(SetJumpScroll(), "", "DECSCLM reset: jump scrolling"),
      REFERENCE_ROW(SetReverseScreen(), "", "DECSCNM set: reverse-video screen"),
      REFERENCE_ROW(SetNormalScreen(), "", "DECSCNM reset: normal screen"),
      REFERENCE_ROW(SetRelativeOrigin(), "", "DECOM set: rows count from the top margin"),
      REFERENCE_ROW(SetAbsoluteOrigin(), "", "DECOM reset: rows count from the top of the screen"),
      REFERENCE_ROW(SetAutoWrap(), "", "DECAWM set: wrap at the right margin"),
      REFERENCE_ROW(ResetAutoWrap(), "", "DECAWM reset: no wrap"),
      REFERENCE_ROW(SetAutoRepeat(), "", "DECARM set: keys repeat"),
      REFERENCE_ROW(ResetAutoRepeat(), "", "DECARM reset: keys do not repeat"),
      REFERENCE_ROW(SetInterlace(), "", "DECINLM set: interlaced display"),
      REFERENCE_ROW(ResetInterlace(), "", "DECINLM reset: non-interlaced display"),
      REFERENCE_ROW(SetAltKeypad(), "", "DECKPAM: keypad sends application sequences"),
      REFERENCE_ROW(SetNumKeypad(), "", "DECKPNM: keypad sends its digits"),
      REFERENCE_ROW(SetUK_G0(), "", "SCS: G0 is the United Kingdom set"),
      REFERENCE_ROW(SetUS_G0(), "", "SCS: G0 is ASCII"),
      REFERENCE_ROW(SetGraphics_G0(), "", "SCS: G0 is the special graphics (line drawing) set"),
      REFERENCE_ROW(SetAlt_G0(), "", "SCS: G0 is the alternate ROM, standard characters"),
      REFERENCE_ROW(SetAltGraph_G0(), "", "SCS: G0 is the alternate ROM, special graphics"),
      REFERENCE_ROW(SetUK_G1(), "", "SCS: G1 is the United Kingdom set"),
      REFERENCE_ROW(SetUS_G1(), "", "SCS: G1 is ASCII"),
      REFERENCE_ROW(SetGraphics_G1(), "", "SCS: G1 is the special graphics set"),
      REFERENCE_ROW(SetAlt_G1(), "", "SCS: G1 is the alternate ROM, standard characters"),
      REFERENCE_ROW(SetAltGraph_G1(), "", "SCS: G1 is the alternate ROM, special graphics"),
      REFERENCE_ROW(Shift2(), "", "SS2: the next character comes from G2"),
      REFERENCE_ROW(Shift3(), "", "SS3: the next character comes from G3"),
      REFERENCE_ROW(RequestDeviceStatus(), "", "DSR 5: status report; the answer is CSI 0 n (ready) or CSI 3 n"),
      REFERENCE_ROW(RequestCursorPosition(), "", "DSR 6: cursor position report; the answer is CSI row ; col R"),
      REFERENCE_ROW(Identify(), "", "DA: device attributes; the answer is CSI ? 1 ; options c"),
      REFERENCE_ROW(Identify2(), "", "DA with its parameter 0 written out"),
      REFERENCE_ROW(ResetTerminal(), "", "RIS: reset to the initial state"),
      REFERENCE_ROW(LedsOff(), "", "DECLL 0: all four LEDs off"),
      REFERENCE_ROW(Led1(), "", "DECLL 1: LED 1 on"),
      REFERENCE_ROW(Led2(), "", "DECLL 2: LED 2 on"),
      REFERENCE_ROW(Led3(), "", "DECLL 3: LED 3 on"),
      REFERENCE_ROW(Led4(), "", "DECLL 4: LED 4 on"),
      REFERENCE_ROW(TestPowerUp(), "", "DECTST: power-up self-test"),
      REFERENCE_ROW(TestLoopback(), "", "DECTST: data loop-back test"),
      REFERENCE_ROW(TestPowerRepeat(), "", "DECTST: power-up test, repeated until failure (1 + 8)"),
      REFERENCE_ROW(TestLoopRepeat(), "", "DECTST: loop-back test, repeated until failure (2 + 8)"),
      REFERENCE_ROW(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      REFERENCE_ROW(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

// Builds the VT52 table in the same way as VT100Rows, but with the names looked up in vtseq::VT52.
// Building it only stores function pointers; no sequence is written until main passes a row to
// Capture.
Module VT52Rows() {
  using namespace vtseq::VT52;
  // CursorPosition has three rows because its arguments become single bytes and not decimal
  // digits. With 31 added, (5, 10) gives 36 and 41, the characters $ and ). (1, 1) gives 32 twice,
  // two blanks, which the document shows as 0x20. (24, 80) gives 55 and 111, the characters 7 and
  // o. The movements are called without a count, unlike those of VT100.
  return {"VT52", "vtseq/VT52.hpp",
    "DEC VT52 escape sequences, which VT100-class terminals obey in VT52 mode (entered with VT100::SetVT52). "
    "No sequence carries a decimal number; the movements take no count.",
    {
      REFERENCE_ROW(EnterAnsi(), "", "leave VT52 mode for ANSI mode"),
      REFERENCE_ROW(SetAltKeypad(), "", "enter alternate keypad mode"),
      REFERENCE_ROW(SetNumKeypad(), "", "exit alternate keypad mode"),
      REFERENCE_ROW(SetGraphics(), "", "enter graphics mode (special graphics characters)"),
      REFERENCE_ROW(SetAscii(), "", "exit graphics mode"),
      REFERENCE_ROW(CursorUp(), "", "cursor up one line"),
      REFERENCE_ROW(CursorDown(), "", "cursor down one line"),
      REFERENCE_ROW(CursorRight(), "", "cursor right one column"),
      REFERENCE_ROW(CursorLeft(), "", "cursor left one column"),
      REFERENCE_ROW(CursorHome(), "", "cursor to row 1, column 1"),
      REFERENCE_ROW(CursorPosition(5, 10), "row, col", "direct cursor address: row + 31 and col + 31 as one byte each"),
      REFERENCE_ROW(CursorPosition(1, 1), "row, col", "direct cursor address of the top left corner"),
      REFERENCE_ROW(CursorPosition(24, 80), "row, col", "direct cursor address of the bottom right corner of 24 x 80"),
      REFERENCE_ROW(ReverseFeed(), "", "reverse line feed: up one line, scrolling down at the top"),
      REFERENCE_ROW(ClearToEndOfLine(), "", "erase from the cursor to the end of the line"),
      REFERENCE_ROW(ClearToEndOfScreen(), "", "erase from the cursor to the end of the screen"),
      REFERENCE_ROW(Identify(), "", "identify: asks the terminal what it is"),
      REFERENCE_ROW(IdentifyResponse(), "", "what a VT52 answers to Identify"),
      REFERENCE_ROW(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      REFERENCE_ROW(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

// Builds the table for vtseq::Ansi, the longest of the four. The enumerators Attribute and Color
// are found through the using directive, so the printed calls carry the prefix Ansi:: on the
// function but not on the enumerators in its arguments.
Module AnsiRows() {
  using namespace vtseq::Ansi;
  // The foreground rows go through all the colours listed, while the background rows are a sample,
  // since a background code is the foreground code plus 10: blue is 34 and 44, default 39 and 49,
  // bright white 97 and 107. SGR(static_cast<Attribute>(42)) passes a value that is no attribute
  // on purpose, to record that such a call writes nothing; it is the case for which main needs its
  // branch for empty output.
  return {"Ansi", "vtseq/Ansi.hpp",
    "ANSI X3.64 / ECMA-48 control functions with the DEC and SCO cursor saves, the DOS console modes and the "
    "extensions of modern terminal emulators (256-colour and direct colour, cursor visibility, alternate screens).",
    {
      REFERENCE_ROW(Home(), "", "CUP without parameters: row 1, column 1"),
      REFERENCE_ROW(Position(10, 20), "row, col", "CUP: cursor position"),
      REFERENCE_ROW(HVPosition(7, 10), "row, col", "HVP: horizontal and vertical position"),
      REFERENCE_ROW(Up(1), "n", "CUU: cursor up"),
      REFERENCE_ROW(Down(2), "n", "CUD: cursor down"),
      REFERENCE_ROW(Right(5), "n", "CUF: cursor forward"),
      REFERENCE_ROW(Left(3), "n", "CUB: cursor backward"),
      REFERENCE_ROW(NextLine(2), "n", "CNL: start of the n-th next line"),
      REFERENCE_ROW(PrevLine(2), "n", "CPL: start of the n-th preceding line"),
      REFERENCE_ROW(ToColumn(40), "n", "CHA: column n of the current line"),
      REFERENCE_ROW(CursorUpScroll(), "", "RI: up one line, scrolling down at the top margin"),
      REFERENCE_ROW(SaveDEC(), "", "DECSC: save cursor (DEC form)"),
      REFERENCE_ROW(RestoreDEC(), "", "DECRC: restore cursor (DEC form)"),
      REFERENCE_ROW(SaveSCO(), "", "SCOSC: save cursor position (SCO form)"),
      REFERENCE_ROW(RestoreSCO(), "", "SCORC: restore cursor position (SCO form)"),
      REFERENCE_ROW(RequestPosition(), "", "DSR 6: cursor position report; the answer is CSI row ; col R"),
      REFERENCE_ROW(EraseDown(), "", "ED 0: erase from the cursor to the end of the display"),
      REFERENCE_ROW(EraseUp(), "", "ED 1: erase from the start of the display to the cursor"),
      REFERENCE_ROW(EraseScreen(), "", "ED 2: erase the whole display"),
      REFERENCE_ROW(EraseSavedLines(), "", "ED 3: erase the saved (scrolled-off) lines"),
      REFERENCE_ROW(EraseLineRight(), "", "EL 0: erase from the cursor to the end of the line"),
      REFERENCE_ROW(EraseLineLeft(), "", "EL 1: erase from the start of the line to the cursor"),
      REFERENCE_ROW(EraseLine(), "", "EL 2: erase the whole line"),
      REFERENCE_ROW(Bell(), "", "BEL"),
      REFERENCE_ROW(Backspace(), "", "BS"),
      REFERENCE_ROW(HTab(), "", "HT: horizontal tab"),
      REFERENCE_ROW(LineFeed(), "", "LF"),
      REFERENCE_ROW(VTab(), "", "VT: vertical tab"),
      REFERENCE_ROW(FormFeed(), "", "FF"),
      REFERENCE_ROW(CarriageReturn(), "", "CR"),
      REFERENCE_ROW(SGR(Attribute::Reset), "attribute", "SGR 0: all attributes off"),
      REFERENCE_ROW(SGR(Attribute::Bold), "attribute", "SGR 1: bold"),
      REFERENCE_ROW(SGR(Attribute::Dim), "attribute", "SGR 2: dim"),
      REFERENCE_ROW(SGR(Attribute::Italic), "attribute", "SGR 3: italic"),
      REFERENCE_ROW(SGR(Attribute::Underline), "attribute", "SGR 4: underline"),
      REFERENCE_ROW(SGR(Attribute::Blink), "attribute", "SGR 5: blink"),
      REFERENCE_ROW(SGR(Attribute::Inverse), "attribute", "SGR 7: inverse"),
      REFERENCE_ROW(SGR(Attribute::Hidden), "attribute", "SGR 8: hidden"),
      REFERENCE_ROW(SGR(Attribute::Strike), "attribute", "SGR 9: crossed out"),
      REFERENCE_ROW(SGR(static_cast<Attribute>(42)), "attribute", "no attribute: nothing is written"),
      REFERENCE_ROW(SGRReset(), "", "SGR 0: all attributes off"),
      REFERENCE_ROW(SGRResetBoldDim(), "", "SGR 22: neither bold nor dim"),
      REFERENCE_ROW(SGRResetItalic(), "", "SGR 23: not italic"),
      REFERENCE_ROW(SGRResetUnderline(), "", "SGR 24: not underlined"),
      REFERENCE_ROW(SGRResetBlink(), "", "SGR 25: not blinking"),
      REFERENCE_ROW(SGRResetInverse(), "", "SGR 27: not inverse"),
      REFERENCE_ROW(SGRResetHidden(), "", "SGR 28: not hidden"),
      REFERENCE_ROW(SGRResetStrike(), "", "SGR 29: not crossed out"),
      REFERENCE_ROW(SetAttr(Attribute::Bold, Color::Red, Color::Blue), "attribute, fg, bg", "SGR: attribute, foreground and background in one"),
      REFERENCE_ROW(SetAttr(Attribute::Reset, Color::Default, Color::Default), "attribute, fg, bg", "SGR 0 ; 39 ; 49: everything back to the default"),
      REFERENCE_ROW(FG(Color::Black), "color", "SGR 30: black foreground"),
      REFERENCE_ROW(FG(Color::Red), "color", "SGR 31: red foreground"),
      REFERENCE_ROW(FG(Color::Green), "color", "SGR 32: green foreground"),
      REFERENCE_ROW(FG(Color::Yellow), "color", "SGR 33: yellow foreground"),
      REFERENCE_ROW(FG(Color::Blue), "color", "SGR 34: blue foreground"),
      REFERENCE_ROW(FG(Color::Magenta), "color", "SGR 35: magenta foreground"),
      REFERENCE_ROW(FG(Color::Cyan), "color", "SGR 36: cyan foreground"),
      REFERENCE_ROW(FG(Color::White), "color", "SGR 37: white foreground"),
      REFERENCE_ROW(FG(Color::Default), "color", "SGR 39: default foreground"),
      REFERENCE_ROW(FG(Color::BrightBlack), "color", "SGR 90: bright black foreground"),
      REFERENCE_ROW(FG(Color::BrightRed), "color", "SGR 91: bright red foreground"),
      REFERENCE_ROW(FG(Color::BrightGreen), "color", "SGR 92: bright green foreground"),
      REFERENCE_ROW(FG(Color::BrightYellow), "color", "SGR 93: bright yellow foreground"),
      REFERENCE_ROW(FG(Color::BrightBlue), "color", "SGR 94: bright blue foreground"),
      REFERENCE_ROW(FG(Color::BrightMagenta), "color", "SGR 95: bright magenta foreground"),
      REFERENCE_ROW(FG(Color::BrightCyan), "color", "SGR 96: bright cyan foreground"),
      REFERENCE_ROW(FG(Color::BrightWhite), "color", "SGR 97: bright white foreground"),
      REFERENCE_ROW(BG(Color::Black), "color", "SGR 40: black background"),
      REFERENCE_ROW(BG(Color::Blue), "color", "SGR 44: blue background"),
      REFERENCE_ROW(BG(Color::Default), "color", "SGR 49: default background"),
      REFERENCE_ROW(BG(Color::BrightMagenta), "color", "SGR 105: bright magenta background"),
      REFERENCE_ROW(BG(Color::BrightWhite), "color", "SGR 107: bright white background"),
      REFERENCE_ROW(FG256(200), "index", "SGR 38 ; 5: foreground from the 256-colour palette"),
      REFERENCE_ROW(BG256(100), "index", "SGR 48 ; 5: background from the 256-colour palette"),
      REFERENCE_ROW(FGRGB(255, 0, 128), "r, g, b", "SGR 38 ; 2: direct-colour foreground"),
      REFERENCE_ROW(BGRGB(0, 255, 64), "r, g, b", "SGR 48 ; 2: direct-colour background"),
      REFERENCE_ROW(DosMode(3), "n", "DOS console: set mode n"),
      REFERENCE_ROW(DosModeReset(3), "n", "DOS console: reset mode n"),
      REFERENCE_ROW(WrapOn(), "", "DOS console mode 7 set: line wrapping on"),
      REFERENCE_ROW(WrapOff(), "", "DOS console mode 7 reset: line wrapping off"),
      REFERENCE_ROW(CursorInvisible(), "", "DEC private mode 25 reset: hide the cursor"),
      REFERENCE_ROW(CursorVisible(), "", "DEC private mode 25 set: show the cursor"),
      REFERENCE_ROW(ScreenSave(), "", "private mode 47 set: alternate screen, the normal one kept"),
      REFERENCE_ROW(ScreenRestore(), "", "private mode 47 reset: back to the normal screen"),
      REFERENCE_ROW(AltBufferOn(), "", "private mode 1049 set: save the cursor, cleared alternate screen"),
      REFERENCE_ROW(AltBufferOff(), "", "private mode 1049 reset: normal screen, cursor restored"),
      REFERENCE_ROW(PrintScreen(), "", "MC: print the screen"),
      REFERENCE_ROW(PrintLine(), "", "MC 1: print the cursor line"),
      REFERENCE_ROW(StopLog(), "", "MC 4: printer controller off"),
      REFERENCE_ROW(StartLog(), "", "MC 5: printer controller on"),
      REFERENCE_ROW(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      REFERENCE_ROW(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

// Builds the table for vtseq::Regis. Each row is captured alone, so a drawing command shows just
// its own bytes, without the opening sequence of Enter or the closing one of Exit that surround it
// in real use.
Module RegisRows() {
  using namespace vtseq::Regis;
  // The rows are grouped for reading and do not form a working drawing: Exit comes third, ahead of
  // every drawing command. Several arguments are picked to show a rule of the notation.
  // MoveRel(-100, 0) shows a zero offset with its sign, LineRel(-1, 5) one offset of each sign,
  // the two Arc rows a positive and a negative angle, and TextOut("don't") the doubled apostrophe.
  return {"Regis", "vtseq/Regis.hpp",
    "DEC ReGIS graphics commands, written back to back inside one device control string that Enter opens and "
    "Exit closes. Absolute coordinates never carry a sign; relative offsets always do, +0 included.",
    {
      REFERENCE_ROW(Enter(), "", "DCS 1 p: enter ReGIS at a new command level"),
      REFERENCE_ROW(EnterResume(), "", "DCS p: enter ReGIS, resuming the last command level"),
      REFERENCE_ROW(Exit(), "", "ST: leave ReGIS"),
      REFERENCE_ROW(ScreenErase(), "", "screen command: erase the screen"),
      REFERENCE_ROW(AddressWindow(0, 0, 799, 479), "x1, y1, x2, y2", "screen command: addressing, upper-left and lower-right corner"),
      REFERENCE_ROW(MoveTo(400, 240), "x, y", "position command: move to (x, y)"),
      REFERENCE_ROW(MoveRel(-100, 0), "dx, dy (signed)", "position command, relative"),
      REFERENCE_ROW(LineTo(600, 240), "x, y", "vector command: line to (x, y)"),
      REFERENCE_ROW(LineRel(-1, 5), "dx, dy (signed)", "vector command, relative"),
      REFERENCE_ROW(Dot(), "", "vector command to the current position: one point"),
      REFERENCE_ROW(Rect(50, 50, 750, 430), "x1, y1, x2, y2", "position and four vectors: the outline of a rectangle, ending at (x1, y1)"),
      REFERENCE_ROW(Circle(500, 240), "x, y", "curve command: circle about the current position through (x, y)"),
      REFERENCE_ROW(CircleCenter(400, 240), "x, y", "curve command, centre option: circle about (x, y) through the current position"),
      REFERENCE_ROW(Arc(180, 500, 240), "angle (signed), x, y", "curve command, arc option: angle degrees about the current position from (x, y)"),
      REFERENCE_ROW(Arc(-90, 10, 20), "angle (signed), x, y", "the same with a negative angle: the arc runs the other way"),
      REFERENCE_ROW(FillTriangle(300, 100, 500, 100), "x2, y2, x3, y3", "fill command: triangle from the current position"),
      REFERENCE_ROW(TextOut("ab"), "text", "text command: the string at the current position"),
      REFERENCE_ROW(TextOut("don't"), "text", "text command; an apostrophe in the text is doubled"),
      REFERENCE_ROW(TextSize(2), "size", "text command: standard character size"),
      REFERENCE_ROW(TextSizeWH(9, 20), "width, height", "text command: character cell size"),
      REFERENCE_ROW(TextDir(90), "degrees", "text command: string direction"),
      REFERENCE_ROW(TextSlant(20), "degrees", "text command: italic angle"),
      REFERENCE_ROW(UseColor(2), "register", "writing control: draw in the colour of a register"),
      REFERENCE_ROW(ColorName('G'), "letter", "writing control: draw in a colour named by its letter"),
      REFERENCE_ROW(SetRGB(1, 100, 0, 0), "register, red, green, blue", "screen command, output map: define a register by RGB"),
      REFERENCE_ROW(SetHLS(2, 120, 50, 100), "register, hue, lightness, saturation", "screen command, output map: define a register by HLS"),
      REFERENCE_ROW(BgRegister(0), "register", "screen command: background in the colour of a register"),
      REFERENCE_ROW(WriteOverlay(), "", "writing mode overlay"),
      REFERENCE_ROW(WriteReplace(), "", "writing mode replace"),
      REFERENCE_ROW(WriteComplement(), "", "writing mode complement"),
      REFERENCE_ROW(WriteErase(), "", "writing mode erase"),
      REFERENCE_ROW(Pattern(2), "pattern", "writing control: standard line pattern"),
      REFERENCE_ROW(PatternBits("11110000"), "bits", "writing control: line pattern given as its digits, written as given"),
      REFERENCE_ROW(LineWidth(3), "width", "writing control: line width"),
      REFERENCE_ROW(PVMult(4), "multiplier", "writing control: pattern vector multiplier"),
      REFERENCE_ROW(ShadeOn(), "", "writing control: shading on"),
      REFERENCE_ROW(ShadeOff(), "", "writing control: shading off"),
      REFERENCE_ROW(ShadeRefY(300), "y", "writing control: shading towards the horizontal line at y"),
      REFERENCE_ROW(MacroDef('B'), "name", "begin the definition of macrograph name"),
      REFERENCE_ROW(MacroEnd(), "", "end of the macrograph definition"),
      REFERENCE_ROW(MacroRun('B'), "name", "invoke macrograph name"),
      REFERENCE_ROW(MacroClearAll(), "", "clear all macrographs"),
      REFERENCE_ROW(ReportPosition(), "", "report command: the current position"),
      REFERENCE_ROW(ReportError(), "", "report command: the last error"),
      REFERENCE_ROW(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      REFERENCE_ROW(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}
// clang-format on

}  // namespace

// Builds the whole document in memory, making every example call on the way, then writes it to the
// file named by the first argument or to standard output. Further arguments are ignored. It
// returns 0 when the document was written and 1 when an example call or the final output failed,
// so a build step or test can rely on the exit status.
int main(int argc, char** argv) {
  // The document is assembled first and written at the end, so that nothing
  // of it is in the way while the calls write to the redirected descriptor.
  std::string doc =
      "# Sequence reference\n"
      "\n"
      "Every operation of the four dialect modules, with one example call, the bytes that call writes and the\n"
      "control function they are. Generated by `docs/gen/sequences.cpp`, which makes each call through the public\n"
      "API and records what it writes; the test `sequences_doc` fails when this file differs from what the\n"
      "program writes now. Rebuild it with `cmake --build build/default --target sequences_md`.\n"
      "\n"
      "Bytes are blank-separated tokens, one per byte: `ESC` is 0x1B and `CSI` the two bytes ESC [; `BEL`, `BS`,\n"
      "`HT`, `LF`, `VT`, `FF`, `CR` are those C0 controls; `0xNN` is the byte of that hexadecimal value (used for\n"
      "the blank and other bytes that would not read as themselves); every other token is its own character.\n"
      "Numbers are written in decimal, one token per digit: `CSI 5 ; 1 0 H` is ESC [ 5 ; 1 0 H.\n"
      "\n"
      "Each operation writes its whole sequence before it returns and reports nothing. Arguments are written\n"
      "unchanged: no range check, no clamping, 0 is written as 0.\n";
  // The braced list holds the four modules for as long as the loop runs, so the reference stays
  // valid. All four tables are built, in the order written, before the first call is made, and the
  // sections appear in that same order.
  for (const Module& module : {VT100Rows(), VT52Rows(), AnsiRows(), RegisRows()}) {
    // The text before this ends in a single newline, whether it is the introduction or the last
    // table row. The newline put in front here makes the blank line that closes that table or
    // paragraph in Markdown before the heading begins.
    doc += "\n## ";
    doc += module.name;
    // Two newlines, so that the include line starts a paragraph of its own below the heading. The
    // backtick opened here is closed after the header name, which also keeps the angle brackets
    // from being read as HTML.
    doc += "\n\n`#include <";
    doc += module.header;
    doc += ">`, namespace `vtseq::";
    doc += module.name;
    doc += "`. ";
    doc += module.intro;
    // The blank line before the header row and the delimiter row after it are what make Markdown
    // read the following lines as a table. The four columns have to match the four cells that the
    // loop below writes for each row; adding a column means changing both places.
    doc += "\n\n| Call | Arguments | Bytes written | Control function |\n|---|---|---|---|\n";
    for (const Row& row : module.rows) {
      // Runs this row's call, and only this one, with standard output redirected, and takes what
      // it wrote. The document is not touched until the call has returned, and nothing may be
      // printed to standard output inside the captured function, or it would be recorded as part
      // of the sequence.
      const std::string bytes = vtseq::test::Capture(row.run);
      // Puts the module name back in front of the unqualified call, so that the cell reads, for
      // example, VT52::CursorPosition(5, 10). The backticks make it a code span, in which
      // characters such as the underscore in SetUK_G0 stay literal.
      doc += "| `";
      doc += module.name;
      doc += "::";
      doc += row.call;
      doc += "` | ";
      // Tests the first character, not the pointer: an empty text is replaced by "none", so the
      // cell is never blank.
      doc += *row.args ? row.args : "none";
      doc += " | ";
      // A pair of backticks with nothing between them is not a code span in Markdown and would
      // show up as two stray characters, so a call without output gets a plain word. The row with
      // attribute 42 in the Ansi table takes this branch.
      if (bytes.empty()) {
        doc += "nothing";
      } else {
        doc += '`';
        // Turns the raw bytes into readable tokens, since escape and other control bytes must not
        // land in the document themselves. VT100::CursorPosition(5, 10) writes ESC [ 5 ; 1 0 H,
        // which becomes CSI 5 ; 1 0 H: the first two bytes share one token and the rest have one
        // each.
        doc += vtseq::docs::Tokens(bytes);
        doc += '`';
      }
      doc += " | ";
      doc += row.function;
      doc += " |\n";
    }
  }
  // Asked once after all the calls and before any output is opened. If a write failed, the
  // captured bytes may be incomplete, so the document is dropped, and a file from an earlier run
  // keeps its contents because it has not been truncated yet.
  if (vtseq::console::WriteError() != 0) {
    // Goes to standard error, so the message cannot be taken for part of the document when
    // standard output is saved to a file.
    std::fputs("vtseq_sequences: a write failed\n", stderr);
    return 1;
  }
  if (argc > 1) {
    // Opening truncates an existing file. Binary mode keeps each newline as the single byte it is
    // in the string, so the result is the same on every platform and can be compared byte for
    // byte. A failed open throws nothing; it leaves the stream in a failed state, and the steps
    // below carry that through to the exit status.
    std::ofstream file(argv[1], std::ios::binary);
    file << doc;
    // The flush is explicit because the destructor would also write the buffered rest but could
    // not report a failure, such as a full disk. flush returns the stream, which tests false if
    // the open, the write or the flush failed.
    return file.flush() ? 0 : 1;
  }
  // Reaches the real standard output only because the redirection lasts no longer than each
  // Capture call. Writing this text any earlier, between the calls, would risk mixing it with the
  // captured bytes.
  std::cout << doc;
  // Flushed and tested here for the same reason as the file: a flush at program exit would come
  // after the status has been chosen, so a closed pipe or full disk would go unreported.
  return std::cout.flush() ? 0 : 1;
}
