#include <vtseq/VT100.hpp>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

TEST(VT100, Attributes) {
  const OpRow rows[] = {
      OP(VT100::ResetAttributes(), "CSI 0 m"), OP(VT100::Bold(), "CSI 1 m"),    OP(VT100::Underline(), "CSI 4 m"),
      OP(VT100::Blink(), "CSI 5 m"),           OP(VT100::Reverse(), "CSI 7 m"),
  };
  ExpectTable(rows);
}

TEST(VT100, CursorMovementAndSaving) {
  const OpRow rows[] = {
      OP(VT100::CursorHome(), "CSI H"),
      OP(VT100::CursorPosition(5, 10), "CSI 5 ; 1 0 H"),
      OP(VT100::CursorPosition(0, 0), "CSI 0 ; 0 H"),
      OP(VT100::CursorPosition(4294967295u, 1), "CSI 4294967295 ; 1 H"),
      OP(VT100::HVPosition(7, 10), "CSI 7 ; 1 0 f"),
      OP(VT100::HVPosition(1, 4294967295u), "CSI 1 ; 4294967295 f"),
      OP(VT100::CursorUp(0), "CSI 0 A"),
      OP(VT100::CursorUp(1), "CSI 1 A"),
      OP(VT100::CursorDown(2), "CSI 2 B"),
      OP(VT100::CursorRight(5), "CSI 5 C"),
      OP(VT100::CursorLeft(4294967295u), "CSI 4294967295 D"),
      OP(VT100::CursorDown(0), "CSI 0 B"),
      OP(VT100::CursorRight(0), "CSI 0 C"),
      OP(VT100::CursorLeft(0), "CSI 0 D"),
      OP(VT100::Index(), "ESC D"),
      OP(VT100::ReverseIndex(), "ESC M"),
      OP(VT100::NextLine(), "ESC E"),
      OP(VT100::SaveCursor(), "ESC 7"),
      OP(VT100::RestoreCursor(), "ESC 8"),
  };
  ExpectTable(rows);
}

TEST(VT100, Erasing) {
  const OpRow rows[] = {
      OP(VT100::ClearLineRight(), "CSI K"),  OP(VT100::ClearLineLeft(), "CSI 1 K"), OP(VT100::ClearLine(), "CSI 2 K"),
      OP(VT100::ClearScreenDown(), "CSI J"), OP(VT100::ClearScreenUp(), "CSI 1 J"), OP(VT100::ClearScreen(), "CSI 2 J"),
  };
  ExpectTable(rows);
}

TEST(VT100, ScrollRegionTabsLineSize) {
  const OpRow rows[] = {
      OP(VT100::SetScrollRegion(1, 24), "CSI 1 ; 2 4 r"),
      OP(VT100::SetScrollRegion(15, 5), "CSI 1 5 ; 5 r"),  // unchecked: top below bottom
      OP(VT100::SetScrollRegion(0, 4294967295u), "CSI 0 ; 4294967295 r"),
      OP(VT100::TabSet(), "ESC H"),
      OP(VT100::TabClear(), "CSI g"),
      OP(VT100::TabClearAll(), "CSI 3 g"),
      OP(VT100::DoubleHeightTop(), "ESC # 3"),
      OP(VT100::DoubleHeightBottom(), "ESC # 4"),
      OP(VT100::SingleWidth(), "ESC # 5"),
      OP(VT100::DoubleWidth(), "ESC # 6"),
      OP(VT100::ScreenAlign(), "ESC # 8"),
  };
  ExpectTable(rows);
}

TEST(VT100, Modes) {
  const OpRow rows[] = {
      OP(VT100::SetNewLine(), "CSI 2 0 h"),        OP(VT100::ResetNewLine(), "CSI 2 0 l"),
      OP(VT100::SetAppCursorKeys(), "CSI ? 1 h"),  OP(VT100::SetCursorKeys(), "CSI ? 1 l"),
      OP(VT100::SetANSI(), "CSI ? 2 h"),           OP(VT100::SetVT52(), "CSI ? 2 l"),
      OP(VT100::Set132Columns(), "CSI ? 3 h"),     OP(VT100::Set80Columns(), "CSI ? 3 l"),
      OP(VT100::SetSmoothScroll(), "CSI ? 4 h"),   OP(VT100::SetJumpScroll(), "CSI ? 4 l"),
      OP(VT100::SetReverseScreen(), "CSI ? 5 h"),  OP(VT100::SetNormalScreen(), "CSI ? 5 l"),
      OP(VT100::SetRelativeOrigin(), "CSI ? 6 h"), OP(VT100::SetAbsoluteOrigin(), "CSI ? 6 l"),
      OP(VT100::SetAutoWrap(), "CSI ? 7 h"),       OP(VT100::ResetAutoWrap(), "CSI ? 7 l"),
      OP(VT100::SetAutoRepeat(), "CSI ? 8 h"),     OP(VT100::ResetAutoRepeat(), "CSI ? 8 l"),
      OP(VT100::SetInterlace(), "CSI ? 9 h"),      OP(VT100::ResetInterlace(), "CSI ? 9 l"),
  };
  ExpectTable(rows);
}

TEST(VT100, KeypadCharacterSetsShifts) {
  const OpRow rows[] = {
      OP(VT100::SetAltKeypad(), "ESC ="),     OP(VT100::SetNumKeypad(), "ESC >"),
      OP(VT100::SetUK_G0(), "ESC ( A"),       OP(VT100::SetUS_G0(), "ESC ( B"),
      OP(VT100::SetGraphics_G0(), "ESC ( 0"), OP(VT100::SetAlt_G0(), "ESC ( 1"),
      OP(VT100::SetAltGraph_G0(), "ESC ( 2"), OP(VT100::SetUK_G1(), "ESC ) A"),
      OP(VT100::SetUS_G1(), "ESC ) B"),       OP(VT100::SetGraphics_G1(), "ESC ) 0"),
      OP(VT100::SetAlt_G1(), "ESC ) 1"),      OP(VT100::SetAltGraph_G1(), "ESC ) 2"),
      OP(VT100::Shift2(), "ESC N"),           OP(VT100::Shift3(), "ESC O"),
  };
  ExpectTable(rows);
}

TEST(VT100, ReportsLedsSelfTests) {
  const OpRow rows[] = {
      OP(VT100::RequestDeviceStatus(), "CSI 5 n"),
      OP(VT100::RequestCursorPosition(), "CSI 6 n"),
      OP(VT100::Identify(), "CSI c"),
      OP(VT100::Identify2(), "CSI 0 c"),
      OP(VT100::ResetTerminal(), "ESC c"),
      OP(VT100::LedsOff(), "CSI 0 q"),
      OP(VT100::Led1(), "CSI 1 q"),
      OP(VT100::Led2(), "CSI 2 q"),
      OP(VT100::Led3(), "CSI 3 q"),
      OP(VT100::Led4(), "CSI 4 q"),
      OP(VT100::TestPowerUp(), "CSI 2 ; 1 y"),
      OP(VT100::TestLoopback(), "CSI 2 ; 2 y"),
      OP(VT100::TestPowerRepeat(), "CSI 2 ; 9 y"),
      OP(VT100::TestLoopRepeat(), "CSI 2 ; 1 0 y"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
