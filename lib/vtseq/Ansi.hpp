// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// ANSI X3.64 / ECMA-48 control functions, with the DEC and SCO cursor saves,
// the DOS console modes and the extensions of modern terminal emulators.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Numbers are
// written unchanged in decimal: no range check, no clamping, 0 is written as
// 0. The module keeps no record of the screen or of the modes it has set.
//
// The operations are inline: each is one console::Sequence, so that a run of
// them compiles to plain stores into the console buffer with one capacity
// test per sequence.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vtseq::Ansi {

// clang-format off

// The introducers shared by the operations (not part of the interface).
namespace detail {
using console::Sequence;
inline void CSI(Sequence& s) { s.WriteString("\x1b["); }
inline void CSIq(Sequence& s) { s.WriteString("\x1b[?"); }
inline void CSIe(Sequence& s) { s.WriteString("\x1b[="); }
inline void ESC1(Sequence& s, char ch) { s.WriteChar('\x1b'); s.WriteChar(ch); }
}  // namespace detail

// ---- Cursor ----------------------------------------------------------------

// Rows and columns count from 1; the row is written first. Counts are always
// written, also when they are 1.
inline void Home() { console::Sequence s; detail::CSI(s); s.WriteChar('H'); }
inline void Position(std::uint32_t row, std::uint32_t col) { console::Sequence s; detail::CSI(s); s.WriteCard(row, 1); s.WriteChar(';'); s.WriteCard(col, 1); s.WriteChar('H'); }
inline void HVPosition(std::uint32_t row, std::uint32_t col) { console::Sequence s; detail::CSI(s); s.WriteCard(row, 1); s.WriteChar(';'); s.WriteCard(col, 1); s.WriteChar('f'); }
inline void Up(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('A'); }
inline void Down(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('B'); }
inline void Right(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('C'); }
inline void Left(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('D'); }
inline void NextLine(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('E'); }  // start of the n-th next line
inline void PrevLine(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('F'); }  // start of the n-th preceding line
inline void ToColumn(std::uint32_t n) { console::Sequence s; detail::CSI(s); s.WriteCard(n, 1); s.WriteChar('G'); }
inline void CursorUpScroll() { console::Sequence s; detail::ESC1(s, 'M'); }  // reverse index
inline void SaveDEC() { console::Sequence s; detail::ESC1(s, '7'); }
inline void RestoreDEC() { console::Sequence s; detail::ESC1(s, '8'); }
inline void SaveSCO() { console::Sequence s; detail::CSI(s); s.WriteChar('s'); }
inline void RestoreSCO() { console::Sequence s; detail::CSI(s); s.WriteChar('u'); }
// Only sends the request; the answer, ESC [ row ; col R, arrives on standard
// input for the caller to read (in raw mode, see Unbuffered).
inline void RequestPosition() { console::Sequence s; detail::CSI(s); s.WriteString("6n"); }

// ---- Erasing ---------------------------------------------------------------

inline void EraseDown() { console::Sequence s; detail::CSI(s); s.WriteChar('J'); }
inline void EraseUp() { console::Sequence s; detail::CSI(s); s.WriteString("1J"); }
inline void EraseScreen() { console::Sequence s; detail::CSI(s); s.WriteString("2J"); }
inline void EraseSavedLines() { console::Sequence s; detail::CSI(s); s.WriteString("3J"); }
inline void EraseLineRight() { console::Sequence s; detail::CSI(s); s.WriteChar('K'); }
inline void EraseLineLeft() { console::Sequence s; detail::CSI(s); s.WriteString("1K"); }
inline void EraseLine() { console::Sequence s; detail::CSI(s); s.WriteString("2K"); }

// ---- C0 controls (exactly one byte each) -----------------------------------

inline void Bell() { console::WriteChar('\x07'); }
inline void Backspace() { console::WriteChar('\x08'); }
inline void HTab() { console::WriteChar('\x09'); }
inline void LineFeed() { console::WriteChar('\x0a'); }  // the byte itself, not a console line end
inline void VTab() { console::WriteChar('\x0b'); }
inline void FormFeed() { console::WriteChar('\x0c'); }
inline void CarriageReturn() { console::WriteChar('\x0d'); }

// clang-format on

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

namespace detail {

// The SGR codes of the attributes and the foreground codes of the colours,
// one row per enumerator in enumeration order.
struct AttributeRow {
  Attribute attribute;
  std::uint8_t code;
};
struct ColorRow {
  Color color;
  std::uint8_t fg;
};

// clang-format off
inline constexpr AttributeRow kAttributes[] = {
    {Attribute::Reset, 0},     {Attribute::Bold, 1},    {Attribute::Dim, 2},
    {Attribute::Italic, 3},    {Attribute::Underline, 4}, {Attribute::Blink, 5},
    {Attribute::Inverse, 7},   {Attribute::Hidden, 8},  {Attribute::Strike, 9},
};
inline constexpr ColorRow kColors[] = {
    {Color::Black, 30},        {Color::Red, 31},           {Color::Green, 32},       {Color::Yellow, 33},
    {Color::Blue, 34},         {Color::Magenta, 35},       {Color::Cyan, 36},        {Color::White, 37},
    {Color::Default, 39},
    {Color::BrightBlack, 90},  {Color::BrightRed, 91},     {Color::BrightGreen, 92}, {Color::BrightYellow, 93},
    {Color::BrightBlue, 94},   {Color::BrightMagenta, 95}, {Color::BrightCyan, 96},  {Color::BrightWhite, 97},
};
// clang-format on

inline constexpr std::size_t kAttributeCount = std::extent_v<decltype(kAttributes)>;
inline constexpr std::size_t kColorCount = std::extent_v<decltype(kColors)>;

// Rows are looked up by the enumerator's value, so row i must be enumerator i.
template <typename Row, std::size_t N, typename Key>
constexpr bool Indexed(const Row (&rows)[N], Key Row::*key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].*key) != i) return false;
  }
  return true;
}
static_assert(Indexed(kAttributes, &AttributeRow::attribute) && kAttributeCount == 9);
static_assert(Indexed(kColors, &ColorRow::color) && kColorCount == 17);
static_assert(kAttributes[kAttributeCount - 1].attribute == Attribute::Strike);
static_assert(kColors[kColorCount - 1].color == Color::BrightWhite);

// True for the enumerators themselves, false for any other value of the type.
constexpr bool Known(Attribute a) { return static_cast<unsigned>(a) < kAttributeCount; }
constexpr bool Known(Color c) { return static_cast<unsigned>(c) < kColorCount; }

// Only for known values. A background code is the foreground code plus 10.
constexpr std::uint32_t AttrNum(Attribute a) { return kAttributes[static_cast<unsigned>(a)].code; }
constexpr std::uint32_t FGNum(Color c) { return kColors[static_cast<unsigned>(c)].fg; }
constexpr std::uint32_t BGNum(Color c) { return FGNum(c) + 10; }

// clang-format off
inline void SGRCode(std::uint32_t n) { Sequence s; CSI(s); s.WriteCard(n, 1); s.WriteChar('m'); }
inline void FGCode(std::uint32_t n) { Sequence s; CSI(s); s.WriteCard(n, 1); s.WriteChar('m'); }
// clang-format on

}  // namespace detail

// An Attribute or Color that is none of the enumerators (an integer cast to
// the type) is no rendition: SGR, SetAttr, FG and BG then write nothing at
// all, rather than a code the caller did not name.
// clang-format off
inline void SGR(Attribute attribute) { if (detail::Known(attribute)) detail::SGRCode(detail::AttrNum(attribute)); }  // CSI code m
inline void SGRReset() { console::Sequence s; detail::CSI(s); s.WriteString("0m"); }
inline void SGRResetBoldDim() { console::Sequence s; detail::CSI(s); s.WriteString("22m"); }
inline void SGRResetItalic() { console::Sequence s; detail::CSI(s); s.WriteString("23m"); }
inline void SGRResetUnderline() { console::Sequence s; detail::CSI(s); s.WriteString("24m"); }
inline void SGRResetBlink() { console::Sequence s; detail::CSI(s); s.WriteString("25m"); }
inline void SGRResetInverse() { console::Sequence s; detail::CSI(s); s.WriteString("27m"); }
inline void SGRResetHidden() { console::Sequence s; detail::CSI(s); s.WriteString("28m"); }
inline void SGRResetStrike() { console::Sequence s; detail::CSI(s); s.WriteString("29m"); }
// CSI code ; fg code ; bg code m
inline void SetAttr(Attribute attribute, Color fg, Color bg) {
  if (detail::Known(attribute) && detail::Known(fg) && detail::Known(bg)) { console::Sequence s; detail::CSI(s); s.WriteCard(detail::AttrNum(attribute), 1); s.WriteChar(';'); s.WriteCard(detail::FGNum(fg), 1); s.WriteChar(';'); s.WriteCard(detail::BGNum(bg), 1); s.WriteChar('m'); }
}
inline void FG(Color color) { if (detail::Known(color)) detail::FGCode(detail::FGNum(color)); }  // CSI fg code m
inline void BG(Color color) { if (detail::Known(color)) detail::FGCode(detail::BGNum(color)); }  // CSI bg code m

// Palette index and direct colour; the numbers are not checked against the
// 0 to 255 that terminals accept.
inline void FG256(std::uint32_t index) { console::Sequence s; detail::CSI(s); s.WriteString("38;5;"); s.WriteCard(index, 1); s.WriteChar('m'); }
inline void BG256(std::uint32_t index) { console::Sequence s; detail::CSI(s); s.WriteString("48;5;"); s.WriteCard(index, 1); s.WriteChar('m'); }
inline void FGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) { console::Sequence s; detail::CSI(s); s.WriteString("38;2;"); s.WriteCard(r, 1); s.WriteChar(';'); s.WriteCard(g, 1); s.WriteChar(';'); s.WriteCard(b, 1); s.WriteChar('m'); }
inline void BGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) { console::Sequence s; detail::CSI(s); s.WriteString("48;2;"); s.WriteCard(r, 1); s.WriteChar(';'); s.WriteCard(g, 1); s.WriteChar(';'); s.WriteCard(b, 1); s.WriteChar('m'); }

// ---- Modes, screen buffers, printing ---------------------------------------

// DOS console modes (ESC [ =); 7 is line wrapping.
inline void DosMode(std::uint32_t n) { console::Sequence s; detail::CSIe(s); s.WriteCard(n, 1); s.WriteChar('h'); }
inline void DosModeReset(std::uint32_t n) { console::Sequence s; detail::CSIe(s); s.WriteCard(n, 1); s.WriteChar('l'); }
inline void WrapOn() { console::Sequence s; detail::CSIe(s); s.WriteString("7h"); }
inline void WrapOff() { console::Sequence s; detail::CSIe(s); s.WriteString("7l"); }

// DEC private modes (ESC [ ?).
inline void CursorInvisible() { console::Sequence s; detail::CSIq(s); s.WriteString("25l"); }
inline void CursorVisible() { console::Sequence s; detail::CSIq(s); s.WriteString("25h"); }
inline void ScreenSave() { console::Sequence s; detail::CSIq(s); s.WriteString("47h"); }  // alternate screen, normal one kept
inline void ScreenRestore() { console::Sequence s; detail::CSIq(s); s.WriteString("47l"); }
inline void AltBufferOn() { console::Sequence s; detail::CSIq(s); s.WriteString("1049h"); }  // save cursor, alternate screen, cleared
inline void AltBufferOff() { console::Sequence s; detail::CSIq(s); s.WriteString("1049l"); }  // normal screen, cursor restored

// Media copy.
inline void PrintScreen() { console::Sequence s; detail::CSI(s); s.WriteChar('i'); }
inline void PrintLine() { console::Sequence s; detail::CSI(s); s.WriteString("1i"); }
inline void StopLog() { console::Sequence s; detail::CSI(s); s.WriteString("4i"); }  // printer controller off
inline void StartLog() { console::Sequence s; detail::CSI(s); s.WriteString("5i"); }  // printer controller on
// clang-format on

// ---- Raw-mode switch of this module (see console::RawModeSwitch) -----------

void Unbuffered();
void Buffered();

}  // namespace vtseq::Ansi

#endif
