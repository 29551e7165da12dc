#include <vtseq/VT52.hpp>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

TEST(VT52, ModesAndIdentification) {
  const OpRow rows[] = {
      WRITES(VT52::EnterAnsi(), "ESC <"),          WRITES(VT52::SetAltKeypad(), "ESC ="),
      WRITES(VT52::SetNumKeypad(), "ESC >"),       WRITES(VT52::SetGraphics(), "ESC F"),
      WRITES(VT52::SetAscii(), "ESC G"),           WRITES(VT52::Identify(), "0x1B 0x5A"),
      WRITES(VT52::IdentifyResponse(), "ESC / Z"),
  };
  ExpectTable(rows);
}

TEST(VT52, CursorMovementAndErasing) {
  const OpRow rows[] = {
      WRITES(VT52::CursorUp(), "ESC A"),         WRITES(VT52::CursorDown(), "ESC B"),
      WRITES(VT52::CursorRight(), "ESC C"),      WRITES(VT52::CursorLeft(), "ESC D"),
      WRITES(VT52::CursorHome(), "0x1B 0x48"),   WRITES(VT52::ReverseFeed(), "ESC I"),
      WRITES(VT52::ClearToEndOfLine(), "ESC K"), WRITES(VT52::ClearToEndOfScreen(), "ESC J"),
  };
  ExpectTable(rows);
}

// Row and column go out as single bytes, value + 31, low 8 bits only.
TEST(VT52, CursorPositionWritesAddressBytes) {
  const OpRow rows[] = {
      WRITES(VT52::CursorPosition(1, 1), "0x1B 0x59 0x20 0x20"),
      WRITES(VT52::CursorPosition(24, 80), "0x1B 0x59 0x37 0x6F"),
      WRITES(VT52::CursorPosition(8, 1), "0x1B 0x59 0x27 0x20"),
      WRITES(VT52::CursorPosition(0, 0), "0x1B 0x59 0x1F 0x1F"),
      WRITES(VT52::CursorPosition(5, 10), "0x1B 0x59 0x24 0x29"),
      WRITES(VT52::CursorPosition(12, 30), "0x1B 0x59 0x2B 0x3D"),
      // 225 + 31 = 256 wraps to a NUL byte; 224 + 31 is the last unwrapped value.
      WRITES(VT52::CursorPosition(225, 224), "0x1B 0x59 NUL 0xFF"),
      WRITES(VT52::CursorPosition(300, 4294967295u), "0x1B 0x59 0x4B 0x1E"),  // 331 & 0xFF; (2^32 - 1 + 31) mod 2^32
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
