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

struct Row {
  const char* call;      // the example call, as written in the code
  const char* args;      // what the arguments are
  const char* function;  // the control function the bytes are
  void (*run)();
};

struct Module {
  const char* name;
  const char* header;
  const char* intro;
  std::vector<Row> rows;
};

// One row: the call is both shown and made, so the two cannot differ.
// clang-format off
#define OP(call, args, function) Row{#call, args, function, [] { call; }}
// clang-format on

// clang-format off
Module VT100Rows() {
  using namespace vtseq::VT100;
  return {"VT100", "vtseq/VT100.hpp",
    "DEC VT100 control functions in ANSI mode: cursor, character attributes, erasing, scrolling region, tab stops, "
    "line size, set/reset modes, keypad modes, character sets, reports, LEDs and self-tests.",
    {
      OP(ResetAttributes(), "", "SGR 0: all attributes off"),
      OP(Bold(), "", "SGR 1: bold"),
      OP(Underline(), "", "SGR 4: underscore"),
      OP(Blink(), "", "SGR 5: blink"),
      OP(Reverse(), "", "SGR 7: reverse video"),
      OP(CursorHome(), "", "CUP without parameters: row 1, column 1"),
      OP(CursorPosition(5, 10), "row, col", "CUP: cursor position"),
      OP(HVPosition(7, 10), "row, col", "HVP: horizontal and vertical position"),
      OP(CursorUp(1), "n", "CUU: cursor up n lines"),
      OP(CursorDown(2), "n", "CUD: cursor down n lines"),
      OP(CursorRight(5), "n", "CUF: cursor forward n columns"),
      OP(CursorLeft(2), "n", "CUB: cursor backward n columns"),
      OP(Index(), "", "IND: down one line, scrolling at the bottom margin"),
      OP(ReverseIndex(), "", "RI: up one line, scrolling at the top margin"),
      OP(NextLine(), "", "NEL: first column of the next line"),
      OP(SaveCursor(), "", "DECSC: save cursor and attributes"),
      OP(RestoreCursor(), "", "DECRC: restore cursor and attributes"),
      OP(ClearLineRight(), "", "EL 0: erase from the cursor to the end of the line"),
      OP(ClearLineLeft(), "", "EL 1: erase from the start of the line to the cursor"),
      OP(ClearLine(), "", "EL 2: erase the whole line"),
      OP(ClearScreenDown(), "", "ED 0: erase from the cursor to the end of the screen"),
      OP(ClearScreenUp(), "", "ED 1: erase from the start of the screen to the cursor"),
      OP(ClearScreen(), "", "ED 2: erase the whole screen; the cursor stays"),
      OP(SetScrollRegion(1, 24), "top, bottom", "DECSTBM: top and bottom margins"),
      OP(TabSet(), "", "HTS: tab stop at the cursor column"),
      OP(TabClear(), "", "TBC 0: clear the tab stop at the cursor column"),
      OP(TabClearAll(), "", "TBC 3: clear all tab stops"),
      OP(DoubleHeightTop(), "", "DECDHL: top half of a double-height line"),
      OP(DoubleHeightBottom(), "", "DECDHL: bottom half of a double-height line"),
      OP(SingleWidth(), "", "DECSWL: single-width line"),
      OP(DoubleWidth(), "", "DECDWL: double-width line"),
      OP(ScreenAlign(), "", "DECALN: fill the screen with E"),
      OP(SetNewLine(), "", "LNM set: line feed also returns the carriage"),
      OP(ResetNewLine(), "", "LNM reset: line feed only"),
      OP(SetAppCursorKeys(), "", "DECCKM set: cursor keys send application sequences"),
      OP(SetCursorKeys(), "", "DECCKM reset: cursor keys send cursor-movement sequences"),
      OP(SetANSI(), "", "DECANM set: ANSI mode (a terminal in VT52 mode needs VT52::EnterAnsi)"),
      OP(SetVT52(), "", "DECANM reset: VT52 mode"),
      OP(Set132Columns(), "", "DECCOLM set: 132 columns"),
      OP(Set80Columns(), "", "DECCOLM reset: 80 columns"),
      OP(SetSmoothScroll(), "", "DECSCLM set: smooth scrolling"),
      OP(SetJumpScroll(), "", "DECSCLM reset: jump scrolling"),
      OP(SetReverseScreen(), "", "DECSCNM set: reverse-video screen"),
      OP(SetNormalScreen(), "", "DECSCNM reset: normal screen"),
      OP(SetRelativeOrigin(), "", "DECOM set: rows count from the top margin"),
      OP(SetAbsoluteOrigin(), "", "DECOM reset: rows count from the top of the screen"),
      OP(SetAutoWrap(), "", "DECAWM set: wrap at the right margin"),
      OP(ResetAutoWrap(), "", "DECAWM reset: no wrap"),
      OP(SetAutoRepeat(), "", "DECARM set: keys repeat"),
      OP(ResetAutoRepeat(), "", "DECARM reset: keys do not repeat"),
      OP(SetInterlace(), "", "DECINLM set: interlaced display"),
      OP(ResetInterlace(), "", "DECINLM reset: non-interlaced display"),
      OP(SetAltKeypad(), "", "DECKPAM: keypad sends application sequences"),
      OP(SetNumKeypad(), "", "DECKPNM: keypad sends its digits"),
      OP(SetUK_G0(), "", "SCS: G0 is the United Kingdom set"),
      OP(SetUS_G0(), "", "SCS: G0 is ASCII"),
      OP(SetGraphics_G0(), "", "SCS: G0 is the special graphics (line drawing) set"),
      OP(SetAlt_G0(), "", "SCS: G0 is the alternate ROM, standard characters"),
      OP(SetAltGraph_G0(), "", "SCS: G0 is the alternate ROM, special graphics"),
      OP(SetUK_G1(), "", "SCS: G1 is the United Kingdom set"),
      OP(SetUS_G1(), "", "SCS: G1 is ASCII"),
      OP(SetGraphics_G1(), "", "SCS: G1 is the special graphics set"),
      OP(SetAlt_G1(), "", "SCS: G1 is the alternate ROM, standard characters"),
      OP(SetAltGraph_G1(), "", "SCS: G1 is the alternate ROM, special graphics"),
      OP(Shift2(), "", "SS2: the next character comes from G2"),
      OP(Shift3(), "", "SS3: the next character comes from G3"),
      OP(RequestDeviceStatus(), "", "DSR 5: status report; the answer is CSI 0 n (ready) or CSI 3 n"),
      OP(RequestCursorPosition(), "", "DSR 6: cursor position report; the answer is CSI row ; col R"),
      OP(Identify(), "", "DA: device attributes; the answer is CSI ? 1 ; options c"),
      OP(Identify2(), "", "DA with its parameter 0 written out"),
      OP(ResetTerminal(), "", "RIS: reset to the initial state"),
      OP(LedsOff(), "", "DECLL 0: all four LEDs off"),
      OP(Led1(), "", "DECLL 1: LED 1 on"),
      OP(Led2(), "", "DECLL 2: LED 2 on"),
      OP(Led3(), "", "DECLL 3: LED 3 on"),
      OP(Led4(), "", "DECLL 4: LED 4 on"),
      OP(TestPowerUp(), "", "DECTST: power-up self-test"),
      OP(TestLoopback(), "", "DECTST: data loop-back test"),
      OP(TestPowerRepeat(), "", "DECTST: power-up test, repeated until failure (1 + 8)"),
      OP(TestLoopRepeat(), "", "DECTST: loop-back test, repeated until failure (2 + 8)"),
      OP(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      OP(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

Module VT52Rows() {
  using namespace vtseq::VT52;
  return {"VT52", "vtseq/VT52.hpp",
    "DEC VT52 escape sequences, which VT100-class terminals obey in VT52 mode (entered with VT100::SetVT52). "
    "No sequence carries a decimal number; the movements take no count.",
    {
      OP(EnterAnsi(), "", "leave VT52 mode for ANSI mode"),
      OP(SetAltKeypad(), "", "enter alternate keypad mode"),
      OP(SetNumKeypad(), "", "exit alternate keypad mode"),
      OP(SetGraphics(), "", "enter graphics mode (special graphics characters)"),
      OP(SetAscii(), "", "exit graphics mode"),
      OP(CursorUp(), "", "cursor up one line"),
      OP(CursorDown(), "", "cursor down one line"),
      OP(CursorRight(), "", "cursor right one column"),
      OP(CursorLeft(), "", "cursor left one column"),
      OP(CursorHome(), "", "cursor to row 1, column 1"),
      OP(CursorPosition(5, 10), "row, col", "direct cursor address: row + 31 and col + 31 as one byte each"),
      OP(CursorPosition(1, 1), "row, col", "direct cursor address of the top left corner"),
      OP(CursorPosition(24, 80), "row, col", "direct cursor address of the bottom right corner of 24 x 80"),
      OP(ReverseFeed(), "", "reverse line feed: up one line, scrolling down at the top"),
      OP(ClearToEndOfLine(), "", "erase from the cursor to the end of the line"),
      OP(ClearToEndOfScreen(), "", "erase from the cursor to the end of the screen"),
      OP(Identify(), "", "identify: asks the terminal what it is"),
      OP(IdentifyResponse(), "", "what a VT52 answers to Identify"),
      OP(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      OP(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

Module AnsiRows() {
  using namespace vtseq::Ansi;
  return {"Ansi", "vtseq/Ansi.hpp",
    "ANSI X3.64 / ECMA-48 control functions with the DEC and SCO cursor saves, the DOS console modes and the "
    "extensions of modern terminal emulators (256-colour and direct colour, cursor visibility, alternate screens).",
    {
      OP(Home(), "", "CUP without parameters: row 1, column 1"),
      OP(Position(10, 20), "row, col", "CUP: cursor position"),
      OP(HVPosition(7, 10), "row, col", "HVP: horizontal and vertical position"),
      OP(Up(1), "n", "CUU: cursor up"),
      OP(Down(2), "n", "CUD: cursor down"),
      OP(Right(5), "n", "CUF: cursor forward"),
      OP(Left(3), "n", "CUB: cursor backward"),
      OP(NextLine(2), "n", "CNL: start of the n-th next line"),
      OP(PrevLine(2), "n", "CPL: start of the n-th preceding line"),
      OP(ToColumn(40), "n", "CHA: column n of the current line"),
      OP(CursorUpScroll(), "", "RI: up one line, scrolling down at the top margin"),
      OP(SaveDEC(), "", "DECSC: save cursor (DEC form)"),
      OP(RestoreDEC(), "", "DECRC: restore cursor (DEC form)"),
      OP(SaveSCO(), "", "SCOSC: save cursor position (SCO form)"),
      OP(RestoreSCO(), "", "SCORC: restore cursor position (SCO form)"),
      OP(RequestPosition(), "", "DSR 6: cursor position report; the answer is CSI row ; col R"),
      OP(EraseDown(), "", "ED 0: erase from the cursor to the end of the display"),
      OP(EraseUp(), "", "ED 1: erase from the start of the display to the cursor"),
      OP(EraseScreen(), "", "ED 2: erase the whole display"),
      OP(EraseSavedLines(), "", "ED 3: erase the saved (scrolled-off) lines"),
      OP(EraseLineRight(), "", "EL 0: erase from the cursor to the end of the line"),
      OP(EraseLineLeft(), "", "EL 1: erase from the start of the line to the cursor"),
      OP(EraseLine(), "", "EL 2: erase the whole line"),
      OP(Bell(), "", "BEL"),
      OP(Backspace(), "", "BS"),
      OP(HTab(), "", "HT: horizontal tab"),
      OP(LineFeed(), "", "LF"),
      OP(VTab(), "", "VT: vertical tab"),
      OP(FormFeed(), "", "FF"),
      OP(CarriageReturn(), "", "CR"),
      OP(SGR(Attribute::Reset), "attribute", "SGR 0: all attributes off"),
      OP(SGR(Attribute::Bold), "attribute", "SGR 1: bold"),
      OP(SGR(Attribute::Dim), "attribute", "SGR 2: dim"),
      OP(SGR(Attribute::Italic), "attribute", "SGR 3: italic"),
      OP(SGR(Attribute::Underline), "attribute", "SGR 4: underline"),
      OP(SGR(Attribute::Blink), "attribute", "SGR 5: blink"),
      OP(SGR(Attribute::Inverse), "attribute", "SGR 7: inverse"),
      OP(SGR(Attribute::Hidden), "attribute", "SGR 8: hidden"),
      OP(SGR(Attribute::Strike), "attribute", "SGR 9: crossed out"),
      OP(SGR(static_cast<Attribute>(42)), "attribute", "no attribute: nothing is written"),
      OP(SGRReset(), "", "SGR 0: all attributes off"),
      OP(SGRResetBoldDim(), "", "SGR 22: neither bold nor dim"),
      OP(SGRResetItalic(), "", "SGR 23: not italic"),
      OP(SGRResetUnderline(), "", "SGR 24: not underlined"),
      OP(SGRResetBlink(), "", "SGR 25: not blinking"),
      OP(SGRResetInverse(), "", "SGR 27: not inverse"),
      OP(SGRResetHidden(), "", "SGR 28: not hidden"),
      OP(SGRResetStrike(), "", "SGR 29: not crossed out"),
      OP(SetAttr(Attribute::Bold, Color::Red, Color::Blue), "attribute, fg, bg", "SGR: attribute, foreground and background in one"),
      OP(SetAttr(Attribute::Reset, Color::Default, Color::Default), "attribute, fg, bg", "SGR 0 ; 39 ; 49: everything back to the default"),
      OP(FG(Color::Black), "color", "SGR 30: black foreground"),
      OP(FG(Color::Red), "color", "SGR 31: red foreground"),
      OP(FG(Color::Green), "color", "SGR 32: green foreground"),
      OP(FG(Color::Yellow), "color", "SGR 33: yellow foreground"),
      OP(FG(Color::Blue), "color", "SGR 34: blue foreground"),
      OP(FG(Color::Magenta), "color", "SGR 35: magenta foreground"),
      OP(FG(Color::Cyan), "color", "SGR 36: cyan foreground"),
      OP(FG(Color::White), "color", "SGR 37: white foreground"),
      OP(FG(Color::Default), "color", "SGR 39: default foreground"),
      OP(FG(Color::BrightBlack), "color", "SGR 90: bright black foreground"),
      OP(FG(Color::BrightRed), "color", "SGR 91: bright red foreground"),
      OP(FG(Color::BrightGreen), "color", "SGR 92: bright green foreground"),
      OP(FG(Color::BrightYellow), "color", "SGR 93: bright yellow foreground"),
      OP(FG(Color::BrightBlue), "color", "SGR 94: bright blue foreground"),
      OP(FG(Color::BrightMagenta), "color", "SGR 95: bright magenta foreground"),
      OP(FG(Color::BrightCyan), "color", "SGR 96: bright cyan foreground"),
      OP(FG(Color::BrightWhite), "color", "SGR 97: bright white foreground"),
      OP(BG(Color::Black), "color", "SGR 40: black background"),
      OP(BG(Color::Blue), "color", "SGR 44: blue background"),
      OP(BG(Color::Default), "color", "SGR 49: default background"),
      OP(BG(Color::BrightMagenta), "color", "SGR 105: bright magenta background"),
      OP(BG(Color::BrightWhite), "color", "SGR 107: bright white background"),
      OP(FG256(200), "index", "SGR 38 ; 5: foreground from the 256-colour palette"),
      OP(BG256(100), "index", "SGR 48 ; 5: background from the 256-colour palette"),
      OP(FGRGB(255, 0, 128), "r, g, b", "SGR 38 ; 2: direct-colour foreground"),
      OP(BGRGB(0, 255, 64), "r, g, b", "SGR 48 ; 2: direct-colour background"),
      OP(DosMode(3), "n", "DOS console: set mode n"),
      OP(DosModeReset(3), "n", "DOS console: reset mode n"),
      OP(WrapOn(), "", "DOS console mode 7 set: line wrapping on"),
      OP(WrapOff(), "", "DOS console mode 7 reset: line wrapping off"),
      OP(CursorInvisible(), "", "DEC private mode 25 reset: hide the cursor"),
      OP(CursorVisible(), "", "DEC private mode 25 set: show the cursor"),
      OP(ScreenSave(), "", "private mode 47 set: alternate screen, the normal one kept"),
      OP(ScreenRestore(), "", "private mode 47 reset: back to the normal screen"),
      OP(AltBufferOn(), "", "private mode 1049 set: save the cursor, cleared alternate screen"),
      OP(AltBufferOff(), "", "private mode 1049 reset: normal screen, cursor restored"),
      OP(PrintScreen(), "", "MC: print the screen"),
      OP(PrintLine(), "", "MC 1: print the cursor line"),
      OP(StopLog(), "", "MC 4: printer controller off"),
      OP(StartLog(), "", "MC 5: printer controller on"),
      OP(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      OP(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}

Module RegisRows() {
  using namespace vtseq::Regis;
  return {"Regis", "vtseq/Regis.hpp",
    "DEC ReGIS graphics commands, written back to back inside one device control string that Enter opens and "
    "Exit closes. Absolute coordinates never carry a sign; relative offsets always do, +0 included.",
    {
      OP(Enter(), "", "DCS 1 p: enter ReGIS at a new command level"),
      OP(EnterResume(), "", "DCS p: enter ReGIS, resuming the last command level"),
      OP(Exit(), "", "ST: leave ReGIS"),
      OP(ScreenErase(), "", "screen command: erase the screen"),
      OP(AddressWindow(0, 0, 799, 479), "x1, y1, x2, y2", "screen command: addressing, upper-left and lower-right corner"),
      OP(MoveTo(400, 240), "x, y", "position command: move to (x, y)"),
      OP(MoveRel(-100, 0), "dx, dy (signed)", "position command, relative"),
      OP(LineTo(600, 240), "x, y", "vector command: line to (x, y)"),
      OP(LineRel(-1, 5), "dx, dy (signed)", "vector command, relative"),
      OP(Dot(), "", "vector command to the current position: one point"),
      OP(Rect(50, 50, 750, 430), "x1, y1, x2, y2", "position and four vectors: the outline of a rectangle, ending at (x1, y1)"),
      OP(Circle(500, 240), "x, y", "curve command: circle about the current position through (x, y)"),
      OP(CircleCenter(400, 240), "x, y", "curve command, centre option: circle about (x, y) through the current position"),
      OP(Arc(180, 500, 240), "angle (signed), x, y", "curve command, arc option: angle degrees about the current position from (x, y)"),
      OP(Arc(-90, 10, 20), "angle (signed), x, y", "the same with a negative angle: the arc runs the other way"),
      OP(FillTriangle(300, 100, 500, 100), "x2, y2, x3, y3", "fill command: triangle from the current position"),
      OP(TextOut("ab"), "text", "text command: the string at the current position"),
      OP(TextOut("don't"), "text", "text command; an apostrophe in the text is doubled"),
      OP(TextSize(2), "size", "text command: standard character size"),
      OP(TextSizeWH(9, 20), "width, height", "text command: character cell size"),
      OP(TextDir(90), "degrees", "text command: string direction"),
      OP(TextSlant(20), "degrees", "text command: italic angle"),
      OP(UseColor(2), "register", "writing control: draw in the colour of a register"),
      OP(ColorName('G'), "letter", "writing control: draw in a colour named by its letter"),
      OP(SetRGB(1, 100, 0, 0), "register, red, green, blue", "screen command, output map: define a register by RGB"),
      OP(SetHLS(2, 120, 50, 100), "register, hue, lightness, saturation", "screen command, output map: define a register by HLS"),
      OP(BgRegister(0), "register", "screen command: background in the colour of a register"),
      OP(WriteOverlay(), "", "writing mode overlay"),
      OP(WriteReplace(), "", "writing mode replace"),
      OP(WriteComplement(), "", "writing mode complement"),
      OP(WriteErase(), "", "writing mode erase"),
      OP(Pattern(2), "pattern", "writing control: standard line pattern"),
      OP(PatternBits("11110000"), "bits", "writing control: line pattern given as its digits, written as given"),
      OP(LineWidth(3), "width", "writing control: line width"),
      OP(PVMult(4), "multiplier", "writing control: pattern vector multiplier"),
      OP(ShadeOn(), "", "writing control: shading on"),
      OP(ShadeOff(), "", "writing control: shading off"),
      OP(ShadeRefY(300), "y", "writing control: shading towards the horizontal line at y"),
      OP(MacroDef('B'), "name", "begin the definition of macrograph name"),
      OP(MacroEnd(), "", "end of the macrograph definition"),
      OP(MacroRun('B'), "name", "invoke macrograph name"),
      OP(MacroClearAll(), "", "clear all macrographs"),
      OP(ReportPosition(), "", "report command: the current position"),
      OP(ReportError(), "", "report command: the last error"),
      OP(Unbuffered(), "", "raw mode on: saves the terminal attributes, unbuffered input and output"),
      OP(Buffered(), "", "raw mode off: buffered again, saved attributes restored"),
    }};
}
// clang-format on

}  // namespace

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
  for (const Module& module : {VT100Rows(), VT52Rows(), AnsiRows(), RegisRows()}) {
    doc += "\n## ";
    doc += module.name;
    doc += "\n\n`#include <";
    doc += module.header;
    doc += ">`, namespace `vtseq::";
    doc += module.name;
    doc += "`. ";
    doc += module.intro;
    doc += "\n\n| Call | Arguments | Bytes written | Control function |\n|---|---|---|---|\n";
    for (const Row& row : module.rows) {
      const std::string bytes = vtseq::test::Capture(row.run);
      doc += "| `";
      doc += module.name;
      doc += "::";
      doc += row.call;
      doc += "` | ";
      doc += *row.args ? row.args : "none";
      doc += " | ";
      if (bytes.empty()) {
        doc += "nothing";
      } else {
        doc += '`';
        doc += vtseq::docs::Tokens(bytes);
        doc += '`';
      }
      doc += " | ";
      doc += row.function;
      doc += " |\n";
    }
  }
  if (vtseq::console::WriteError() != 0) {
    std::fputs("vtseq_sequences: a write failed\n", stderr);
    return 1;
  }
  if (argc > 1) {
    std::ofstream file(argv[1], std::ios::binary);
    file << doc;
    return file.flush() ? 0 : 1;
  }
  std::cout << doc;
  return std::cout.flush() ? 0 : 1;
}
