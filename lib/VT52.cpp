#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

namespace vtseq::VT52 {

using namespace console;
using std::uint32_t;

namespace {

constinit RawModeSwitch rawMode;

void Esc(char final) {
  WriteChar('\x1b');
  WriteChar(final);
}

// A row or column as the single byte the terminal decodes: value + 31, low
// 8 bits of the 32-bit sum.
void Address(uint32_t value) { WriteChar(static_cast<char>(static_cast<unsigned char>(value + 31u))); }

}  // namespace

// clang-format off
void EnterAnsi() { Esc('<'); }
void SetAltKeypad() { Esc('='); }
void SetNumKeypad() { Esc('>'); }
void SetGraphics() { Esc('F'); }
void SetAscii() { Esc('G'); }

void CursorUp() { Esc('A'); }
void CursorDown() { Esc('B'); }
void CursorRight() { Esc('C'); }
void CursorLeft() { Esc('D'); }
void CursorHome() { Esc('H'); }
void CursorPosition(uint32_t row, uint32_t col) { WriteChar('\x1b'); WriteChar('Y'); Address(row); Address(col); }
void ReverseFeed() { Esc('I'); }

void ClearToEndOfLine() { Esc('K'); }
void ClearToEndOfScreen() { Esc('J'); }

void Identify() { Esc('Z'); }
void IdentifyResponse() { WriteChar('\x1b'); WriteChar('/'); WriteChar('Z'); }
// clang-format on

void Unbuffered() { rawMode.Unbuffered(); }
void Buffered() { rawMode.Buffered(); }

}  // namespace vtseq::VT52
