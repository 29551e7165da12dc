/*
 * Turns calls into terminal escape sequences and hands their bytes to the console writer, so that
 * they go out in order with the text written around them. A sequence function writes an
 * introducer, then its decimal parameters, then the final byte that names the action. Attributes
 * and colours pass through two tables whose layout is checked at compile time, and a value outside
 * the enumerations writes nothing. No terminal state is tracked here; the one variable is the
 * switch behind Unbuffered and Buffered.
 */
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <iterator>

namespace vtseq::Ansi {

using namespace console;
using std::uint32_t;

namespace {

// The first Unbuffered puts this object's address in the console's list of switches, which is
// walked at exit and in signal handlers, so it must live as long as the program.
constinit RawModeSwitch rawMode;

// The caller must go on to a final byte at once: until one arrives, the terminal takes what
// follows as part of the sequence.
void CSI() {
  WriteChar('\x1b');
  WriteChar('[');
}
// The ? selects the DEC private modes, which are numbered apart from the ANSI ones.
void CSIq() {
  WriteChar('\x1b');
  WriteString("[?");
}
// The = form is the one ANSI.SYS uses for its screen modes.
void CSIe() {
  WriteChar('\x1b');
  WriteString("[=");
}
void ESC1(char ch) {
  WriteChar('\x1b');
  WriteChar(ch);
}

// The SGR codes of the attributes and the foreground codes of the colours,
// one row per enumerator in enumeration order. A background code is the
// foreground code plus 10.
struct AttributeRow {
  Attribute attribute;
  std::uint8_t code;
};
struct ColorRow {
  Color color;
  std::uint8_t fg;
};

// clang-format off
constexpr AttributeRow kAttributes[] = {
    {Attribute::Reset, 0},     {Attribute::Bold, 1},    {Attribute::Dim, 2},
    {Attribute::Italic, 3},    {Attribute::Underline, 4}, {Attribute::Blink, 5},
    {Attribute::Inverse, 7},   {Attribute::Hidden, 8},  {Attribute::Strike, 9},
};
// The codes have gaps, hence a table and not 30 plus the enumerator: 38 introduces the extended
// colours, so Default is 39, and the bright colours start again at 90.
constexpr ColorRow kColors[] = {
    {Color::Black, 30},        {Color::Red, 31},           {Color::Green, 32},       {Color::Yellow, 33},
    {Color::Blue, 34},         {Color::Magenta, 35},       {Color::Cyan, 36},        {Color::White, 37},
    {Color::Default, 39},
    {Color::BrightBlack, 90},  {Color::BrightRed, 91},     {Color::BrightGreen, 92}, {Color::BrightYellow, 93},
    {Color::BrightBlue, 94},   {Color::BrightMagenta, 95}, {Color::BrightCyan, 96},  {Color::BrightWhite, 97},
};
// clang-format on

// Rows are looked up by the enumerator's value, so row i must be enumerator i.
template <typename Row, std::size_t N, typename Key>
constexpr bool Indexed(const Row (&rows)[N], Key Row::*key) {
  for (std::size_t i = 0; i < N; ++i) {
    // A swapped or skipped row shows up here and stops the build through the assertions below.
    if (static_cast<std::size_t>(rows[i].*key) != i) return false;
  }
  return true;
}
// The count catches rows missing at the end, which Indexed cannot see because it looks only at the
// rows present.
static_assert(Indexed(kAttributes, &AttributeRow::attribute) && std::size(kAttributes) == 9);
static_assert(Indexed(kColors, &ColorRow::color) && std::size(kColors) == 17);
// An enumerator added after the last one needs a row and a new count; until then Known rejects it
// and nothing is written for it.
static_assert(kAttributes[std::size(kAttributes) - 1].attribute == Attribute::Strike);
static_assert(kColors[std::size(kColors) - 1].color == Color::BrightWhite);

// True for the enumerators themselves, false for any other value of the type.
constexpr bool Known(Attribute a) { return static_cast<unsigned>(a) < std::size(kAttributes); }
// The cast to unsigned turns a negative value into a large one, so one comparison covers both
// ends.
constexpr bool Known(Color c) { return static_cast<unsigned>(c) < std::size(kColors); }

// Only for known values.
constexpr uint32_t AttrNum(Attribute a) { return kAttributes[static_cast<unsigned>(a)].code; }
constexpr uint32_t FGNum(Color c) { return kColors[static_cast<unsigned>(c)].fg; }
// BrightRed is 91 and gives 101; Default is 39 and gives 49.
constexpr uint32_t BGNum(Color c) { return FGNum(c) + 10; }

// Width 1 means no padding, as a number has at least one digit; a blank inside the sequence would
// spoil it.
void SGRCode(uint32_t n) {
  CSI();
  WriteCard(n, 1);
  WriteChar('m');
}
// Takes a finished code, so BG uses it too, with the 10 already added.
void FGCode(uint32_t n) {
  CSI();
  WriteCard(n, 1);
  WriteChar('m');
}

}  // namespace

// clang-format off
void Home() { CSI(); WriteChar('H'); }
// The row comes first and both count from 1: Position(3, 7) sends ESC [ 3 ; 7 H.
void Position(uint32_t row, uint32_t col) { CSI(); WriteCard(row, 1); WriteChar(';'); WriteCard(col, 1); WriteChar('H'); }
void HVPosition(uint32_t row, uint32_t col) { CSI(); WriteCard(row, 1); WriteChar(';'); WriteCard(col, 1); WriteChar('f'); }
// Zero is sent as it is, and terminals commonly move by one for it, so a caller with a computed
// distance should skip the call at 0.
void Up(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('A'); }
void Down(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('B'); }
void Right(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('C'); }
void Left(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('D'); }
void NextLine(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('E'); }
void PrevLine(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('F'); }
void ToColumn(uint32_t n) { CSI(); WriteCard(n, 1); WriteChar('G'); }
// At the top margin this scrolls the text down, where Up would stop.
void CursorUpScroll() { ESC1('M'); }
void SaveDEC() { ESC1('7'); }
void RestoreDEC() { ESC1('8'); }
void SaveSCO() { CSI(); WriteChar('s'); }
void RestoreSCO() { CSI(); WriteChar('u'); }
// The answer, ESC [ row ; column R, arrives on standard input, and the caller has to read it
// there.
void RequestPosition() { CSI(); WriteString("6n"); }

// A missing parameter counts as 0, from the cursor to the end; 1 is from the start to the cursor
// and 2 is everything.
void EraseDown() { CSI(); WriteChar('J'); }
void EraseUp() { CSI(); WriteString("1J"); }
void EraseScreen() { CSI(); WriteString("2J"); }
void EraseSavedLines() { CSI(); WriteString("3J"); }
void EraseLineRight() { CSI(); WriteChar('K'); }
void EraseLineLeft() { CSI(); WriteString("1K"); }
void EraseLine() { CSI(); WriteString("2K"); }

void Bell() { WriteChar('\x07'); }
void Backspace() { WriteChar('\x08'); }
void HTab() { WriteChar('\x09'); }
void LineFeed() { WriteChar('\x0a'); }
void VTab() { WriteChar('\x0b'); }
void FormFeed() { WriteChar('\x0c'); }
void CarriageReturn() { WriteChar('\x0d'); }

void SGR(Attribute attribute) { if (Known(attribute)) SGRCode(AttrNum(attribute)); }
void SGRReset() { CSI(); WriteString("0m"); }
// Code 22 ends bold and dim together, so to keep one of them it must be set again.
void SGRResetBoldDim() { CSI(); WriteString("22m"); }
void SGRResetItalic() { CSI(); WriteString("23m"); }
void SGRResetUnderline() { CSI(); WriteString("24m"); }
void SGRResetBlink() { CSI(); WriteString("25m"); }
void SGRResetInverse() { CSI(); WriteString("27m"); }
void SGRResetHidden() { CSI(); WriteString("28m"); }
void SGRResetStrike() { CSI(); WriteString("29m"); }
void SetAttr(Attribute attribute, Color fg, Color bg) {
  // All three values are checked before the first byte, so no partial sequence goes out. The
  // attribute leads because Reset, code 0, would wipe colours set before it: Reset, Red, Default
  // gives ESC [ 0;31;49 m.
  if (Known(attribute) && Known(fg) && Known(bg)) { CSI(); WriteCard(AttrNum(attribute), 1); WriteChar(';'); WriteCard(FGNum(fg), 1); WriteChar(';'); WriteCard(BGNum(bg), 1); WriteChar('m'); }
}
void FG(Color color) { if (Known(color)) FGCode(FGNum(color)); }
void BG(Color color) { if (Known(color)) FGCode(BGNum(color)); }
// The palette runs from 0 to 255; the index is sent unchecked.
void FG256(uint32_t index) { CSI(); WriteString("38;5;"); WriteCard(index, 1); WriteChar('m'); }
void BG256(uint32_t index) { CSI(); WriteString("48;5;"); WriteCard(index, 1); WriteChar('m'); }
void FGRGB(uint32_t r, uint32_t g, uint32_t b) { CSI(); WriteString("38;2;"); WriteCard(r, 1); WriteChar(';'); WriteCard(g, 1); WriteChar(';'); WriteCard(b, 1); WriteChar('m'); }
void BGRGB(uint32_t r, uint32_t g, uint32_t b) { CSI(); WriteString("48;2;"); WriteCard(r, 1); WriteChar(';'); WriteCard(g, 1); WriteChar(';'); WriteCard(b, 1); WriteChar('m'); }

void DosMode(uint32_t n) { CSIe(); WriteCard(n, 1); WriteChar('h'); }
void DosModeReset(uint32_t n) { CSIe(); WriteCard(n, 1); WriteChar('l'); }
void WrapOn() { CSIe(); WriteString("7h"); }
void WrapOff() { CSIe(); WriteString("7l"); }
void CursorInvisible() { CSIq(); WriteString("25l"); }
void CursorVisible() { CSIq(); WriteString("25h"); }
void ScreenSave() { CSIq(); WriteString("47h"); }
void ScreenRestore() { CSIq(); WriteString("47l"); }
// Unlike mode 47 above, 1049 also saves the cursor and clears the alternate screen; switching it
// off brings the cursor back.
void AltBufferOn() { CSIq(); WriteString("1049h"); }
void AltBufferOff() { CSIq(); WriteString("1049l"); }

void PrintScreen() { CSI(); WriteChar('i'); }
void PrintLine() { CSI(); WriteString("1i"); }
void StopLog() { CSI(); WriteString("4i"); }
void StartLog() { CSI(); WriteString("5i"); }
// clang-format on

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::Ansi
