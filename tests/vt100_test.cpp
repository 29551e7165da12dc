#include <vtseq/VT100.hpp>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

TEST(VT100, Attributes) {
  const OpRow rows[] = {
      WRITES(VT100::ResetAttributes(), "CSI 0 m"), WRITES(VT100::Bold(), "CSI 1 m"),
      WRITES(VT100::Underline(), "CSI 4 m"),       WRITES(VT100::Blink(), "CSI 5 m"),
      WRITES(VT100::Reverse(), "CSI 7 m"),
  };
  ExpectTable(rows);
}

TEST(VT100, CursorMovementAndSaving) {
  const OpRow rows[] = {
      WRITES(VT100::CursorHome(), "CSI H"),
      WRITES(VT100::CursorPosition(5, 10), "CSI 5 ; 1 0 H"),
      WRITES(VT100::CursorPosition(0, 0), "CSI 0 ; 0 H"),
      WRITES(VT100::CursorPosition(4294967295u, 1), "CSI 4294967295 ; 1 H"),
      WRITES(VT100::HVPosition(7, 10), "CSI 7 ; 1 0 f"),
      WRITES(VT100::HVPosition(1, 4294967295u), "CSI 1 ; 4294967295 f"),
      WRITES(VT100::CursorUp(0), "CSI 0 A"),
      WRITES(VT100::CursorUp(1), "CSI 1 A"),
      WRITES(VT100::CursorDown(2), "CSI 2 B"),
      WRITES(VT100::CursorRight(5), "CSI 5 C"),
      WRITES(VT100::CursorLeft(4294967295u), "CSI 4294967295 D"),
      WRITES(VT100::CursorDown(0), "CSI 0 B"),
      WRITES(VT100::CursorRight(0), "CSI 0 C"),
      WRITES(VT100::CursorLeft(0), "CSI 0 D"),
      WRITES(VT100::Index(), "ESC D"),
      WRITES(VT100::ReverseIndex(), "ESC M"),
      WRITES(VT100::NextLine(), "ESC E"),
      WRITES(VT100::SaveCursor(), "ESC 7"),
      WRITES(VT100::RestoreCursor(), "ESC 8"),
  };
  ExpectTable(rows);
}

TEST(VT100, Erasing) {
  const OpRow rows[] = {
      WRITES(VT100::ClearLineRight(), "CSI K"),  WRITES(VT100::ClearLineLeft(), "CSI 1 K"),
      WRITES(VT100::ClearLine(), "CSI 2 K"),     WRITES(VT100::ClearScreenDown(), "CSI J"),
      WRITES(VT100::ClearScreenUp(), "CSI 1 J"), WRITES(VT100::ClearScreen(), "CSI 2 J"),
  };
  ExpectTable(rows);
}

TEST(VT100, ScrollRegionTabsLineSize) {
  const OpRow rows[] = {
      WRITES(VT100::SetScrollRegion(1, 24), "CSI 1 ; 2 4 r"),
      WRITES(VT100::SetScrollRegion(15, 5), "CSI 1 5 ; 5 r"),  // unchecked: top below bottom
      WRITES(VT100::SetScrollRegion(0, 4294967295u), "CSI 0 ; 4294967295 r"),
      WRITES(VT100::TabSet(), "ESC H"),
      WRITES(VT100::TabClear(), "CSI g"),
      WRITES(VT100::TabClearAll(), "CSI 3 g"),
      WRITES(VT100::DoubleHeightTop(), "ESC # 3"),
      WRITES(VT100::DoubleHeightBottom(), "ESC # 4"),
      WRITES(VT100::SingleWidth(), "ESC # 5"),
      WRITES(VT100::DoubleWidth(), "ESC # 6"),
      WRITES(VT100::ScreenAlign(), "ESC # 8"),
  };
  ExpectTable(rows);
}

TEST(VT100, Modes) {
  const OpRow rows[] = {
      WRITES(VT100::SetNewLine(), "CSI 2 0 h"),        WRITES(VT100::ResetNewLine(), "CSI 2 0 l"),
      WRITES(VT100::SetAppCursorKeys(), "CSI ? 1 h"),  WRITES(VT100::SetCursorKeys(), "CSI ? 1 l"),
      WRITES(VT100::SetANSI(), "CSI ? 2 h"),           WRITES(VT100::SetVT52(), "CSI ? 2 l"),
      WRITES(VT100::Set132Columns(), "CSI ? 3 h"),     WRITES(VT100::Set80Columns(), "CSI ? 3 l"),
      WRITES(VT100::SetSmoothScroll(), "CSI ? 4 h"),   WRITES(VT100::SetJumpScroll(), "CSI ? 4 l"),
      WRITES(VT100::SetReverseScreen(), "CSI ? 5 h"),  WRITES(VT100::SetNormalScreen(), "CSI ? 5 l"),
      WRITES(VT100::SetRelativeOrigin(), "CSI ? 6 h"), WRITES(VT100::SetAbsoluteOrigin(), "CSI ? 6 l"),
      WRITES(VT100::SetAutoWrap(), "CSI ? 7 h"),       WRITES(VT100::ResetAutoWrap(), "CSI ? 7 l"),
      WRITES(VT100::SetAutoRepeat(), "CSI ? 8 h"),     WRITES(VT100::ResetAutoRepeat(), "CSI ? 8 l"),
      WRITES(VT100::SetInterlace(), "CSI ? 9 h"),      WRITES(VT100::ResetInterlace(), "CSI ? 9 l"),
  };
  ExpectTable(rows);
}

TEST(VT100, KeypadCharacterSetsShifts) {
  const OpRow rows[] = {
      WRITES(VT100::SetAltKeypad(), "ESC ="),     WRITES(VT100::SetNumKeypad(), "ESC >"),
      WRITES(VT100::SetUK_G0(), "ESC ( A"),       WRITES(VT100::SetUS_G0(), "ESC ( B"),
      WRITES(VT100::SetGraphics_G0(), "ESC ( 0"), WRITES(VT100::SetAlt_G0(), "ESC ( 1"),
      WRITES(VT100::SetAltGraph_G0(), "ESC ( 2"), WRITES(VT100::SetUK_G1(), "ESC ) A"),
      WRITES(VT100::SetUS_G1(), "ESC ) B"),       WRITES(VT100::SetGraphics_G1(), "ESC ) 0"),
      WRITES(VT100::SetAlt_G1(), "ESC ) 1"),      WRITES(VT100::SetAltGraph_G1(), "ESC ) 2"),
      WRITES(VT100::Shift2(), "ESC N"),           WRITES(VT100::Shift3(), "ESC O"),
  };
  ExpectTable(rows);
}

TEST(VT100, ReportsLedsSelfTests) {
  const OpRow rows[] = {
      WRITES(VT100::RequestDeviceStatus(), "CSI 5 n"),
      WRITES(VT100::RequestCursorPosition(), "CSI 6 n"),
      WRITES(VT100::Identify(), "CSI c"),
      WRITES(VT100::Identify2(), "CSI 0 c"),
      WRITES(VT100::ResetTerminal(), "ESC c"),
      WRITES(VT100::LedsOff(), "CSI 0 q"),
      WRITES(VT100::Led1(), "CSI 1 q"),
      WRITES(VT100::Led2(), "CSI 2 q"),
      WRITES(VT100::Led3(), "CSI 3 q"),
      WRITES(VT100::Led4(), "CSI 4 q"),
      WRITES(VT100::TestPowerUp(), "CSI 2 ; 1 y"),
      WRITES(VT100::TestLoopback(), "CSI 2 ; 2 y"),
      WRITES(VT100::TestPowerRepeat(), "CSI 2 ; 9 y"),
      WRITES(VT100::TestLoopRepeat(), "CSI 2 ; 1 0 y"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
