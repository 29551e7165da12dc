// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// ANSI X3.64 / ECMA-48 control functions, with the DEC and SCO cursor saves,
// the DOS console modes and the extensions of modern terminal emulators.
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Numbers are
// written unchanged in decimal: no range check, no clamping, 0 is written as
// 0. The module keeps no record of the screen or of the modes it has set.
//
// The operations are inline, one line each that reads like the sequence it
// writes, with the control function's mnemonic beside it: each is one
// console::Sequence, so that a run of them compiles to plain stores into the
// console buffer with one capacity test per sequence.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace vtseq::Ansi {

/// The introducers shared by the operations (not part of the interface): each
/// writes its introducer and then the rest of the sequence, as one Sequence.
namespace detail {
template <typename... Rest>
[[gnu::always_inline]] inline void CSI(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[", rest...);
}
template <typename... Rest>
[[gnu::always_inline]] inline void CSIq(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[?", rest...);
}
template <typename... Rest>
[[gnu::always_inline]] inline void CSIe(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[=", rest...);
}
[[gnu::always_inline]] inline void ESC1(char ch) noexcept { console::WriteSequence('\x1b', ch); }
template <typename... Rest>
[[gnu::always_inline]] inline void CSIgt(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[>", rest...);
}
/// An operating system command of fixed shape: OSC, the rest, ST (ESC \).
template <typename... Rest>
[[gnu::always_inline]] inline void OSC(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b]", rest..., "\x1b\\");
}

/// A query of fixed shape: OSC, the rest, BEL. Queries end with BEL, which
/// every terminal that answers them takes (and answers in kind): tmux 3.3a
/// reads the ST after OSC 11 ; ? as the start of something else and loses
/// the request that follows.
template <typename... Rest>
[[gnu::always_inline]] inline void OSCQuery(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b]", rest..., '\a');
}

/// A byte as two lower-case hexadecimal digits, a piece of a Sequence (the
/// rgb:RR/GG/BB colours of OSC 4 and OSC 10 to 12).
struct Hex2 {
  static constexpr std::size_t kMaxBytes = 2;
  std::uint8_t value;
};
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, Hex2 hex) noexcept {
  constexpr char kDigits[] = "0123456789abcdef";
  s.WriteChar(kDigits[hex.value >> 4]);
  s.WriteChar(kDigits[hex.value & 0xf]);
}
}  // namespace detail

// ---- Cursor ----------------------------------------------------------------

/// Rows and columns count from 1; the row is written first. Counts are always
/// written, also when they are 1.
inline void Home() { detail::CSI('H'); }                                                           ///< CUP
inline void Position(std::uint32_t row, std::uint32_t col) { detail::CSI(row, ';', col, 'H'); }    ///< CUP
inline void HVPosition(std::uint32_t row, std::uint32_t col) { detail::CSI(row, ';', col, 'f'); }  ///< HVP

inline void Up(std::uint32_t n) { detail::CSI(n, 'A'); }        ///< CUU
inline void Down(std::uint32_t n) { detail::CSI(n, 'B'); }      ///< CUD
inline void Right(std::uint32_t n) { detail::CSI(n, 'C'); }     ///< CUF
inline void Left(std::uint32_t n) { detail::CSI(n, 'D'); }      ///< CUB
inline void NextLine(std::uint32_t n) { detail::CSI(n, 'E'); }  ///< CNL: start of the n-th next line
inline void PrevLine(std::uint32_t n) { detail::CSI(n, 'F'); }  ///< CPL: start of the n-th preceding line
inline void ToColumn(std::uint32_t n) { detail::CSI(n, 'G'); }  ///< CHA

inline void CursorUpScroll() { detail::ESC1('M'); }  ///< RI, reverse index
inline void SaveDEC() { detail::ESC1('7'); }         ///< DECSC
inline void RestoreDEC() { detail::ESC1('8'); }      ///< DECRC
inline void SaveSCO() { detail::CSI('s'); }          ///< SCOSC
inline void RestoreSCO() { detail::CSI('u'); }       ///< SCORC
/// Only sends the request; the answer, ESC [ row ; col R, arrives on standard
/// input for the caller to read (in raw mode, see Unbuffered).
inline void RequestPosition() { detail::CSI("6n"); }  ///< DSR 6

/// @name Absolute rows and columns, tab stops
/// Rows and columns count from 1. VPA moves to a row and keeps the column,
/// HPA to a column and keeps the row; CHT and CBT move to the n-th next or
/// preceding tab stop.
///@{
inline void RowAbsolute(std::uint32_t n) { detail::CSI(n, 'd'); }     ///< VPA: row n, same column
inline void ColumnAbsolute(std::uint32_t n) { detail::CSI(n, '`'); }  ///< HPA: column n, same row
inline void TabForward(std::uint32_t n) { detail::CSI(n, 'I'); }      ///< CHT: n tab stops forward
inline void TabBackward(std::uint32_t n) { detail::CSI(n, 'Z'); }     ///< CBT: n tab stops backward
///@}

/// The cursor shapes of DECSCUSR, by their parameter.
enum class CursorShape {
  Default,            ///< 0: the terminal's own default shape
  BlinkingBlock,      ///< 1
  SteadyBlock,        ///< 2
  BlinkingUnderline,  ///< 3
  SteadyUnderline,    ///< 4
  BlinkingBar,        ///< 5
  SteadyBar,          ///< 6
};

/// Sets the cursor shape; a value that is none of the enumerators writes
/// nothing.
inline void SetCursorShape(CursorShape shape) {  ///< DECSCUSR: CSI n SP q
  if (static_cast<unsigned>(shape) <= 6) detail::CSI(static_cast<std::uint32_t>(shape), " q");
}

// ---- Erasing ---------------------------------------------------------------

inline void EraseDown() { detail::CSI('J'); }         ///< ED 0
inline void EraseUp() { detail::CSI("1J"); }          ///< ED 1
inline void EraseScreen() { detail::CSI("2J"); }      ///< ED 2
inline void EraseSavedLines() { detail::CSI("3J"); }  ///< ED 3
inline void EraseLineRight() { detail::CSI('K'); }    ///< EL 0
inline void EraseLineLeft() { detail::CSI("1K"); }    ///< EL 1
inline void EraseLine() { detail::CSI("2K"); }        ///< EL 2

// ---- Editing ---------------------------------------------------------------

/// @name Inserting, deleting and scrolling
/// Counts are always written, also when they are 1. Lines are inserted and
/// deleted at the cursor line inside the scrolling region, characters at the
/// cursor within its line; SU and SD scroll the region's contents.
///@{
inline void InsertLines(std::uint32_t n) { detail::CSI(n, 'L'); }  ///< IL: n blank lines at the cursor line
inline void DeleteLines(std::uint32_t n) { detail::CSI(n, 'M'); }  ///< DL: n lines from the cursor line
inline void InsertChars(std::uint32_t n) { detail::CSI(n, '@'); }  ///< ICH: n blanks at the cursor
inline void DeleteChars(std::uint32_t n) { detail::CSI(n, 'P'); }  ///< DCH: n characters at the cursor
inline void EraseChars(std::uint32_t n) { detail::CSI(n, 'X'); }   ///< ECH: n characters blanked, cursor stays
inline void ScrollUp(std::uint32_t n) { detail::CSI(n, 'S'); }     ///< SU: contents up n lines
inline void ScrollDown(std::uint32_t n) { detail::CSI(n, 'T'); }   ///< SD: contents down n lines
inline void Repeat(std::uint32_t n) { detail::CSI(n, 'b'); }       ///< REP: the preceding character n times more
///@}

// ---- C0 controls (exactly one byte each) -----------------------------------

inline void Bell() { console::WriteChar('\x07'); }            ///< BEL
inline void Backspace() { console::WriteChar('\x08'); }       ///< BS
inline void HTab() { console::WriteChar('\x09'); }            ///< HT
inline void LineFeed() { console::WriteChar('\x0a'); }        ///< LF: the byte itself, not a console line end
inline void VTab() { console::WriteChar('\x0b'); }            ///< VT
inline void FormFeed() { console::WriteChar('\x0c'); }        ///< FF
inline void CarriageReturn() { console::WriteChar('\x0d'); }  ///< CR

// ---- Graphic rendition -----------------------------------------------------

/// Character attributes, each with its own SGR code (there is none for 6).
enum class Attribute {
  Reset,      ///< 0
  Bold,       ///< 1
  Dim,        ///< 2
  Italic,     ///< 3
  Underline,  ///< 4
  Blink,      ///< 5
  Inverse,    ///< 7
  Hidden,     ///< 8
  Strike,     ///< 9
};

/// Named colours with their foreground codes; a background code is always the
/// foreground code plus 10. Default is the ninth colour, not the last.
enum class Color {
  Black,          ///< 30
  Red,            ///< 31
  Green,          ///< 32
  Yellow,         ///< 33
  Blue,           ///< 34
  Magenta,        ///< 35
  Cyan,           ///< 36
  White,          ///< 37
  Default,        ///< 39
  BrightBlack,    ///< 90
  BrightRed,      ///< 91
  BrightGreen,    ///< 92
  BrightYellow,   ///< 93
  BrightBlue,     ///< 94
  BrightMagenta,  ///< 95
  BrightCyan,     ///< 96
  BrightWhite,    ///< 97
};

namespace detail {

/// The SGR codes of the attributes and the foreground codes of the colours,
/// one row per enumerator in enumeration order.
struct AttributeRow {
  Attribute attribute;
  std::uint8_t code;
};
struct ColorRow {
  Color color;
  std::uint8_t fg;
};

inline constexpr AttributeRow kAttributes[] = {
    {Attribute::Reset, 0},   {Attribute::Bold, 1},      {Attribute::Dim, 2},
    {Attribute::Italic, 3},  {Attribute::Underline, 4}, {Attribute::Blink, 5},
    {Attribute::Inverse, 7}, {Attribute::Hidden, 8},    {Attribute::Strike, 9},
};
inline constexpr ColorRow kColors[] = {
    {Color::Black, 30},        {Color::Red, 31},         {Color::Green, 32},         {Color::Yellow, 33},
    {Color::Blue, 34},         {Color::Magenta, 35},     {Color::Cyan, 36},          {Color::White, 37},
    {Color::Default, 39},      {Color::BrightBlack, 90}, {Color::BrightRed, 91},     {Color::BrightGreen, 92},
    {Color::BrightYellow, 93}, {Color::BrightBlue, 94},  {Color::BrightMagenta, 95}, {Color::BrightCyan, 96},
    {Color::BrightWhite, 97},
};

inline constexpr std::size_t kAttributeCount = std::extent_v<decltype(kAttributes)>;
inline constexpr std::size_t kColorCount = std::extent_v<decltype(kColors)>;

/// Rows are looked up by the enumerator's value, so row i must be enumerator i.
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

/// True for the enumerators themselves, false for any other value of the type.
constexpr bool Known(Attribute a) { return static_cast<unsigned>(a) < kAttributeCount; }
constexpr bool Known(Color c) { return static_cast<unsigned>(c) < kColorCount; }

/// Only for known values. A background code is the foreground code plus 10.
constexpr std::uint32_t AttrNum(Attribute a) { return kAttributes[static_cast<unsigned>(a)].code; }
constexpr std::uint32_t FGNum(Color c) { return kColors[static_cast<unsigned>(c)].fg; }
constexpr std::uint32_t BGNum(Color c) { return FGNum(c) + 10; }

/// Writes CSI n m: the one writer of SGR, SetAttr's single codes, FG and BG.
[[gnu::always_inline]] inline void SGRCode(std::uint32_t n) noexcept { CSI(n, 'm'); }

}  // namespace detail

/// An Attribute or Color that is none of the enumerators (an integer cast to
/// the type) is no rendition: SGR, SetAttr, FG and BG then write nothing at
/// all, rather than a code the caller did not name.
inline void SGR(Attribute attribute) {  ///< SGR: CSI code m
  if (detail::Known(attribute)) detail::SGRCode(detail::AttrNum(attribute));
}
inline void SGRReset() { detail::CSI("0m"); }                   ///< SGR 0
inline void SGRResetBoldDim() { detail::CSI("22m"); }           ///< SGR 22
inline void SGRResetItalic() { detail::CSI("23m"); }            ///< SGR 23
inline void SGRResetUnderline() { detail::CSI("24m"); }         ///< SGR 24
inline void SGRResetBlink() { detail::CSI("25m"); }             ///< SGR 25
inline void SGRResetInverse() { detail::CSI("27m"); }           ///< SGR 27
inline void SGRResetHidden() { detail::CSI("28m"); }            ///< SGR 28
inline void SGRResetStrike() { detail::CSI("29m"); }            ///< SGR 29
inline void SetAttr(Attribute attribute, Color fg, Color bg) {  ///< SGR: CSI code ; fg code ; bg code m
  if (!detail::Known(attribute) || !detail::Known(fg) || !detail::Known(bg)) return;
  detail::CSI(detail::AttrNum(attribute), ';', detail::FGNum(fg), ';', detail::BGNum(bg), 'm');
}
inline void FG(Color color) {  ///< SGR: CSI fg code m
  if (detail::Known(color)) detail::SGRCode(detail::FGNum(color));
}
inline void BG(Color color) {  ///< SGR: CSI bg code m
  if (detail::Known(color)) detail::SGRCode(detail::BGNum(color));
}

/// Palette index and direct colour; the numbers are not checked against the
/// 0 to 255 that terminals accept.
inline void FG256(std::uint32_t index) { detail::CSI("38;5;", index, 'm'); }  ///< SGR 38 ; 5
inline void BG256(std::uint32_t index) { detail::CSI("48;5;", index, 'm'); }  ///< SGR 48 ; 5
/// SGR 38 ; 2: the foreground in direct colour.
inline void FGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) { detail::CSI("38;2;", r, ';', g, ';', b, 'm'); }
/// SGR 48 ; 2: the background in direct colour.
inline void BGRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) { detail::CSI("48;2;", r, ';', g, ';', b, 'm'); }

/// Up to kCapacity SGR parameters (each 0 to 255: every attribute, colour
/// code and colour component is), written by SGRList as one sequence, in the
/// order they were added; a parameter past the capacity is not kept.
struct SGRParams {
  /// How many parameters fit: 14 of at most three digits, with their
  /// separators, fill one console::Sequence.
  static constexpr std::size_t kCapacity = 14;
  /// The longest form: every parameter of three digits, separated by ';'.
  static constexpr std::size_t kMaxBytes = kCapacity * 4 - 1;
  std::uint8_t values[kCapacity] = {};  ///< the parameters, in order
  std::uint8_t count = 0;               ///< how many of values are set
  /// Adds v unless the list is full; false when it was full.
  constexpr bool Add(std::uint8_t v) noexcept {
    if (count == kCapacity) return false;
    values[count++] = v;
    return true;
  }
};

/// Writes the parameters of p separated by ';' (a piece of a sequence).
[[gnu::always_inline]] inline void WritePiece(console::Sequence& s, const SGRParams& p) noexcept {
  for (std::uint8_t i = 0; i < p.count; ++i) {
    if (i != 0) s.WriteChar(';');
    s.WriteCard(p.values[i]);
  }
}

/// SGR with several parameters in one sequence, so that a change of
/// attributes and colours costs one introducer; no parameter at all is
/// CSI m, which terminals take as 0 (all attributes off).
inline void SGRList(const SGRParams& params) { detail::CSI(params, 'm'); }  ///< SGR: CSI p1 ; p2 ; ... m

// ---- Modes, screen buffers, printing ---------------------------------------

/// DOS console modes (ESC [ =); 7 is line wrapping.
inline void DosMode(std::uint32_t n) { detail::CSIe(n, 'h'); }       ///< SM, DOS console form
inline void DosModeReset(std::uint32_t n) { detail::CSIe(n, 'l'); }  ///< RM, DOS console form
inline void WrapOn() { detail::CSIe("7h"); }                         ///< SM 7, DOS console form
inline void WrapOff() { detail::CSIe("7l"); }                        ///< RM 7, DOS console form

/// DEC private modes (ESC [ ?). These write their sequence and nothing more:
/// a mode switched on with them stays on when the program ends, by Ctrl-C
/// too. To have it put back on every way out, switch it with a guard:
/// Guard::HiddenCursor, Guard::AltScreen (see <vtseq/Guard.hpp>).
inline void CursorInvisible() { detail::CSIq("25l"); }  ///< DECTCEM reset; see Guard::HiddenCursor
inline void CursorVisible() { detail::CSIq("25h"); }    ///< DECTCEM set
inline void ScreenSave() { detail::CSIq("47h"); }       ///< DECSET 47: alternate screen, normal one kept
inline void ScreenRestore() { detail::CSIq("47l"); }    ///< DECRST 47
/// DECSET 1049: save cursor, alternate screen, cleared; see Guard::AltScreen.
inline void AltBufferOn() { detail::CSIq("1049h"); }
inline void AltBufferOff() { detail::CSIq("1049l"); }  ///< DECRST 1049: normal screen, cursor restored
/// @name Synchronized output
/// While mode 2026 is set the terminal holds its display, so that a frame
/// written between the two appears whole; a terminal without the mode
/// ignores both.
///@{
inline void SyncOutputOn() { detail::CSIq("2026h"); }   ///< DECSET 2026: hold the display
inline void SyncOutputOff() { detail::CSIq("2026l"); }  ///< DECRST 2026: show what was held
///@}

/// Media copy.
inline void PrintScreen() { detail::CSI('i'); }  ///< MC 0
inline void PrintLine() { detail::CSI("1i"); }   ///< MC 1
inline void StopLog() { detail::CSI("4i"); }     ///< MC 4: printer controller off
inline void StartLog() { detail::CSI("5i"); }    ///< MC 5: printer controller on

// ---- Title, hyperlinks, clipboard -----------------------------------------

/**
 * @name Text inside an operating system command
 * The title, hyperlink and clipboard operations carry text inside an
 * operating system command (OSC ... ST). A control character inside would
 * end the command early or break it, and what follows would be read as
 * sequences: a title taken from a file name could otherwise move the
 * cursor or answer with a report. So the titles are cut before the first
 * control character (C0, DEL, a C1 control in UTF-8, U+0080 to U+009F) or
 * byte that is not well-formed UTF-8 (which a terminal could read as a C1
 * control), and a hyperlink whose URI or id would be cut is not written at
 * all, since a cut address leads somewhere else. The clipboard's bytes are
 * base64-encoded and need no check.
 */
///@{

/// How many bytes at the start of text a title carries: the length of its
/// longest prefix of well-formed UTF-8 without a control character.
VTSEQ_EXPORT std::size_t TitleLength(std::string_view text) noexcept;

/// OSC 0 ; text ST: the window title and the icon (tab) title, cut as above.
VTSEQ_EXPORT void SetTitle(std::string_view text);
/// OSC 1 ; text ST: the icon title, the tab title in most terminals.
VTSEQ_EXPORT void SetIconTitle(std::string_view text);
/// OSC 2 ; text ST: the window title.
VTSEQ_EXPORT void SetWindowTitle(std::string_view text);
inline void PushTitle() { detail::CSI("22t"); }  ///< XTWINOPS 22: save both titles on the terminal's stack
inline void PopTitle() { detail::CSI("23t"); }   ///< XTWINOPS 23: both titles back from the stack

/// OSC 8 ; id=ID ; URI ST (OSC 8 ; ; URI ST without an id): the text
/// written after it, until HyperlinkEnd, links to uri. Cells with the same
/// id and URI are one link (a link broken across lines). The URI must be
/// printable ASCII (non-ASCII characters percent-encoded) and the id
/// printable ASCII without ':' or ';'; otherwise nothing is written.
VTSEQ_EXPORT void Hyperlink(std::string_view uri, std::string_view id = {});
inline void HyperlinkEnd() { detail::OSC("8;;"); }  ///< OSC 8 ; ; ST: the text after it links nowhere

/// The selections a terminal keeps, by their OSC 52 letter.
enum class Selection {
  Clipboard,  ///< c: the clipboard
  Primary,    ///< p: the primary selection (X11's middle-button paste)
};
/// OSC 52 ; c ; base64 ST: data, any bytes, into the clipboard (or the
/// primary selection), base64-encoded on the way without a copy. Empty
/// data empties it; a selection that is none of the enumerators writes
/// nothing. Many terminals ignore this unless the user allowed it.
VTSEQ_EXPORT void SetClipboard(std::string_view data, Selection selection = Selection::Clipboard);
/// OSC 52 ; c ; ? BEL: asks for the clipboard; the answer is a string
/// answer OSC 52 ; c ; base64 (ended by BEL), where the terminal allows
/// reading it.
inline void RequestClipboard() { detail::OSCQuery("52;c;?"); }  ///< OSC 52
///@}

// ---- Colours of the terminal itself ------------------------------------------

/// @name The palette and the default colours
/// A colour is set as rgb:RR/GG/BB. A request (ended by BEL, which tmux
/// 3.3a needs) is answered, where the terminal allows it, by a string
/// answer in the same form with the colour as the terminal holds it
/// (OSC 4 ; index ; rgb:RRRR/GGGG/BBBB BEL in xterm). The resets put back what the terminal started with.
///@{
inline void RequestPaletteColor(std::uint32_t index) { detail::OSCQuery("4;", index, ";?"); }  ///< OSC 4 ; index ; ?
inline void SetPaletteColor(std::uint32_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {  ///< OSC 4
  detail::OSC("4;", index, ";rgb:", detail::Hex2{r}, '/', detail::Hex2{g}, '/', detail::Hex2{b});
}
inline void ResetPaletteColor(std::uint32_t index) { detail::OSC("104;", index); }  ///< OSC 104 ; index
inline void ResetPalette() { detail::OSC("104"); }                                  ///< OSC 104: every entry

inline void RequestDefaultForeground() { detail::OSCQuery("10;?"); }                ///< OSC 10 ; ?
inline void SetDefaultForeground(std::uint8_t r, std::uint8_t g, std::uint8_t b) {  ///< OSC 10
  detail::OSC("10;rgb:", detail::Hex2{r}, '/', detail::Hex2{g}, '/', detail::Hex2{b});
}
inline void ResetDefaultForeground() { detail::OSC("110"); }                        ///< OSC 110
inline void RequestDefaultBackground() { detail::OSCQuery("11;?"); }                ///< OSC 11 ; ?
inline void SetDefaultBackground(std::uint8_t r, std::uint8_t g, std::uint8_t b) {  ///< OSC 11
  detail::OSC("11;rgb:", detail::Hex2{r}, '/', detail::Hex2{g}, '/', detail::Hex2{b});
}
inline void ResetDefaultBackground() { detail::OSC("111"); }                  ///< OSC 111
inline void RequestCursorColor() { detail::OSCQuery("12;?"); }                ///< OSC 12 ; ?
inline void SetCursorColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {  ///< OSC 12
  detail::OSC("12;rgb:", detail::Hex2{r}, '/', detail::Hex2{g}, '/', detail::Hex2{b});
}
inline void ResetCursorColor() { detail::OSC("112"); }  ///< OSC 112
///@}

// ---- Keyboard protocols ------------------------------------------------------

/// The flags of kitty's keyboard protocol, to be or-ed together.
namespace KeyboardFlags {
inline constexpr std::uint32_t kDisambiguate = 1;     ///< Escape, Alt and Ctrl keys as CSI u reports
inline constexpr std::uint32_t kReportEvents = 2;     ///< repeat and release too
inline constexpr std::uint32_t kAlternateKeys = 4;    ///< the shifted and base-layout keys too
inline constexpr std::uint32_t kAllKeysAsCodes = 8;   ///< every key as a report, typed text included
inline constexpr std::uint32_t kAssociatedText = 16;  ///< the text a key types, in its report
}  // namespace KeyboardFlags

/// How SetKeyboardFlags changes the flags in force.
enum class FlagChange {
  Replace = 1,  ///< the flags given, the others off
  Add = 2,      ///< the flags given on, the others unchanged
  Remove = 3,   ///< the flags given off, the others unchanged
};

/// @name kitty's keyboard protocol
/// The terminal keeps a stack of flag sets (one for each screen); a
/// program pushes its flags at the start and pops them at its end, so that
/// the shell gets back what it had. A terminal without the protocol ignores
/// all of these; RequestKeyboardFlags is answered by CSI ? flags u.
///@{
inline void PushKeyboardFlags(std::uint32_t flags) { detail::CSIgt(flags, 'u'); }  ///< CSI > flags u
inline void PopKeyboardFlags(std::uint32_t n) { detail::CSI('<', n, 'u'); }        ///< CSI < n u: n entries
inline void RequestKeyboardFlags() { detail::CSIq('u'); }                          ///< CSI ? u
///@}
/// CSI = flags ; mode u: changes the flags on top of the stack. A change
/// that is none of the enumerators writes nothing.
inline void SetKeyboardFlags(std::uint32_t flags, FlagChange change) {
  if (change == FlagChange::Replace || change == FlagChange::Add || change == FlagChange::Remove) {
    detail::CSIe(flags, ';', static_cast<std::uint32_t>(change), 'u');
  }
}

/// @name xterm's modifyOtherKeys
/// Level 1 reports the keys with modifiers that have no usual form (Ctrl
/// with a digit or a punctuation key) as CSI 27 ; mods ; code ~; level 2
/// reports every key with a modifier so, Ctrl-letters too; 0 is off.
///@{
inline void SetModifyOtherKeys(std::uint32_t level) { detail::CSIgt("4;", level, 'm'); }  ///< XTMODKEYS 4
inline void ResetModifyOtherKeys() { detail::CSIgt("4m"); }  ///< XTMODKEYS 4: back to the terminal's setting
///@}

// ---- Identity ----------------------------------------------------------------

/// @name What the terminal is
/// Requests only: the answers arrive as input, for the caller (or the
/// reader's queries) to read.
///@{
inline void RequestPrimaryAttributes() { detail::CSI('c'); }      ///< DA1: answered by CSI ? class ; features c
inline void RequestSecondaryAttributes() { detail::CSIgt('c'); }  ///< DA2: answered by CSI > type ; version ; rom c
inline void RequestTertiaryAttributes() { detail::CSIe('c'); }    ///< DA3: answered by DCS ! | unit id ST
inline void RequestVersion() { detail::CSIgt('q'); }              ///< XTVERSION: answered by DCS > | name ST
inline void RequestTextAreaCells() { detail::CSI("18t"); }        ///< XTWINOPS 18: CSI 8 ; rows ; cols t
inline void RequestTextAreaPixels() { detail::CSI("14t"); }       ///< XTWINOPS 14: CSI 4 ; height ; width t
inline void RequestCellPixels() { detail::CSI("16t"); }           ///< XTWINOPS 16: CSI 6 ; height ; width t
/// DECRQM: CSI ? mode $ p, answered by CSI ? mode ; state $ y.
inline void RequestPrivateMode(std::uint32_t mode) { detail::CSIq(mode, "$p"); }
///@}

// ---- Raw-mode switch of this module (see console::RawModeSwitch) -----------

/// Raw-mode switch of this module (see console::RawModeSwitch): raw mode.
VTSEQ_EXPORT void Unbuffered();
/// Back to line mode, the saved attributes restored.
VTSEQ_EXPORT void Buffered();

}  // namespace vtseq::Ansi

#endif
