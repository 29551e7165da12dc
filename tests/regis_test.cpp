// The ReGIS commands at the edges of their arguments and in sequence with
// one another, and the quoting of text. The table of operations
// (tests/common/operations.cpp, checked by operations_test) holds a row for
// every command.
#include <vtseq/Regis.hpp>

#include <cstdint>
#include <string>

#include "allocations.hpp"
#include "op_table.hpp"

namespace vtseq::test {
namespace {

TEST(Regis, ModeAndScreenInSequence) {
  const OpRow rows[] = {
      WRITES((Regis::Enter(), Regis::Exit()), "0x1B 0x50 0x31 0x70 0x1B 0x5C"),
      WRITES((Regis::Enter(), Regis::Enter()), "ESC P 1 p ESC P 1 p"),  // the module does not notice
      WRITES(Regis::AddressWindow(4294967295u, 1, 2, 3), "S ( A [ 4294967295 , 1 ] [ 2 , 3 ] )"),
  };
  ExpectTable(rows);
}

// Absolute coordinates never carry a sign; relative offsets always do, +0
// included, since a component without a sign would be taken as absolute.
TEST(Regis, PositionsAndLines) {
  const OpRow rows[] = {
      WRITES(Regis::MoveTo(0, 0), "P [ 0 , 0 ]"),
      WRITES(Regis::MoveTo(100, 240), "P [ 100 , 240 ]"),
      WRITES(Regis::MoveTo(4294967295u, 4294967295u), "P [ 4294967295 , 4294967295 ]"),
      WRITES(Regis::MoveRel(0, 0), "P [ +0 , +0 ]"),
      WRITES(Regis::MoveRel(INT32_MIN, INT32_MAX), "P [ -2147483648 , +2147483647 ]"),
      WRITES(Regis::LineTo(750, 50), "V [ 750 , 50 ]"),
      WRITES(Regis::LineTo(0, 4294967295u), "V [ 0 , 4294967295 ]"),
      WRITES(Regis::LineRel(0, -100), "V [ +0 , -100 ]"),
      WRITES(Regis::LineRel(INT32_MAX, INT32_MIN), "V [ +2147483647 , -2147483648 ]"),
      // Each call writes its own command letter.
      WRITES((Regis::LineTo(1, 2), Regis::LineTo(3, 4)), "V [ 1 , 2 ] V [ 3 , 4 ]"),
  };
  ExpectTable(rows);
}

// One position command, then four vectors: along x at y1, along y at x2,
// back along x at y2, and up to the start.
TEST(Regis, RectangleIsFiveCommandsInCornerOrder) {
  const OpRow rows[] = {
      WRITES(Regis::Rect(1, 2, 3, 4), "P [ 1 , 2 ] V [ 3 , 2 ] V [ 3 , 4 ] V [ 1 , 4 ] V [ 1 , 2 ]"),
      WRITES(Regis::Rect(10, 20, 10, 20), "P [ 10 , 20 ] V [ 10 , 20 ] V [ 10 , 20 ] V [ 10 , 20 ] V [ 10 , 20 ]"),
  };
  ExpectTable(rows);
  EXPECT_EQ(Capture([] { Regis::Rect(50, 50, 750, 430); }).size(), 44u);
}

// The arc angle has a minus sign when negative and no sign otherwise.
TEST(Regis, CurvesAndFill) {
  const OpRow rows[] = {
      WRITES(Regis::Circle(200, 240), "C [ 200 , 240 ]"),
      WRITES(Regis::CircleCenter(0, 0), "C ( C ) [ 0 , 0 ]"),
      WRITES(Regis::Arc(0, 10, 20), "C ( A 0 ) [ 10 , 20 ]"),
      WRITES(Regis::Arc(INT32_MIN, 0, 0), "C ( A -2147483648 ) [ 0 , 0 ]"),
      WRITES(Regis::Arc(INT32_MAX, 4294967295u, 0), "C ( A 2147483647 ) [ 4294967295 , 0 ]"),
      WRITES(Regis::FillTriangle(300, 350, 225, 200), "F ( V [ 300 , 350 ] [ 225 , 200 ] )"),
      WRITES(Regis::FillTriangle(0, 0, 0, 0), "F ( V [ 0 , 0 ] [ 0 , 0 ] )"),
  };
  ExpectTable(rows);
}

TEST(Regis, Text) {
  static const char withNul[] = "ab\0cd";
  static const char full[2] = {'o', 'k'};  // no NUL: the text is the whole array
  const OpRow rows[] = {
      WRITES(Regis::TextOut(""), "0x54 0x27 0x27"),
      WRITES(Regis::TextOut(withNul), "T ' ab '"),
      WRITES(Regis::TextOut(full), "T ' ok '"),
      WRITES(Regis::TextOut("color + pattern + fill"), "T ' \"color + pattern + fill\" '"),
      WRITES(Regis::TextSize(0), "T ( S 0 )"),
      WRITES(Regis::TextDir(0), "T ( D 0 )"),
      WRITES(Regis::TextDir(4294967295u), "T ( D 4294967295 )"),  // unsigned: never a sign
      WRITES(Regis::TextSlant(30), "T ( I 30 )"),
  };
  ExpectTable(rows);
}

// An apostrophe inside the text is written twice, so the terminal draws it
// and the string goes on; a text without one is written unchanged (above).
TEST(Regis, TextApostrophesAreDoubled) {
  static const char afterNul[] = "ok\0'";
  static const char full[3] = {'a', '\'', 'b'};
  const OpRow rows[] = {
      WRITES(Regis::TextOut("'"), "0x54 0x27 0x27 0x27 0x27"),
      WRITES(Regis::TextOut("it's Bob's"), "T ' \"it''s Bob''s\" '"),
      WRITES(Regis::TextOut("a''b"), "T ' \"a''''b\" '"),
      WRITES(Regis::TextOut("'''"), "T ' \"''''''\" '"),
      WRITES(Regis::TextOut("'edge'"), "T ' \"''edge''\" '"),
      WRITES(Regis::TextOut("x')S(E)T('y"), "T ' \"x'')S(E)T(''y\" '"),
      WRITES(Regis::TextOut(afterNul), "T ' ok '"),  // the text ends at the NUL
      WRITES(Regis::TextOut(full), "T ' a''b '"),
  };
  ExpectTable(rows);
}

// Reads T'...' the way a ReGIS terminal does: '' stands for one apostrophe,
// a single apostrophe ends the string. Returns the text drawn and sets end
// to the number of bytes the string took.
std::string ReadTextCommand(const std::string& bytes, std::size_t& end) {
  std::string text;
  end = 0;
  if (bytes.size() < 2 || bytes[0] != 'T' || bytes[1] != '\'') return text;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] != '\'') {
      text += bytes[i];
    } else if (i + 1 < bytes.size() && bytes[i + 1] == '\'') {
      text += '\'';
      ++i;
    } else {
      end = i + 1;
      break;
    }
  }
  return text;
}

// Whatever the text, the terminal draws exactly it and the string ends with
// the command: nothing of the text is left over to be read as commands. The
// long texts cross the output buffer's boundaries.
TEST(Regis, AnyTextIsDrawnAsTextAndEndsWithTheCommand) {
  std::string longText;
  for (int i = 0; i < 12000; ++i) longText += (i % 3 == 0) ? "'')" : "ab'c";
  const std::string texts[] = {"'", "'@:B'", "a'S(E)'b", "'''''", std::string(70000, '\''), longText};
  for (const std::string& text : texts) {
    const std::string out = Capture([&] { Regis::TextOut(text); });
    std::size_t end = 0;
    EXPECT_EQ(ReadTextCommand(out, end), text) << text.substr(0, 40);
    EXPECT_EQ(end, out.size()) << text.substr(0, 40);
  }
}

TEST(Regis, TextIsWrittenWithoutAllocating) {
  const std::string text = std::string(100000, 'x') + "'it''s'" + std::string(100, 'y');
  ASSERT_TRUE(AllocationCounterLive());
  long used = -1;
  Capture([&] { used = AllocationsOf([&] { Regis::TextOut(text); }); });
  EXPECT_EQ(used, 0);
}

TEST(Regis, Colour) {
  const OpRow rows[] = {
      WRITES(Regis::UseColor(1), "W ( I 1 )"),
      WRITES(Regis::UseColor(0), "W ( I 0 )"),
      WRITES(Regis::ColorName('1'), "W ( I ( 1 ) )"),  // the character, not its code
      WRITES(Regis::SetRGB(0, 0, 0, 0), "S ( M 0 ( R 0 G 0 B 0 ) )"),
      WRITES(Regis::SetRGB(3, 10, 20, 30), "S ( M 3 ( R 10 G 20 B 30 ) )"),
      WRITES(Regis::SetHLS(4294967295u, 1, 2, 3), "S ( M 4294967295 ( H 1 L 2 S 3 ) )"),
      WRITES(Regis::BgRegister(7), "S ( I 7 )"),
  };
  ExpectTable(rows);
}

TEST(Regis, WritingControls) {
  const OpRow rows[] = {
      WRITES(Regis::Pattern(0), "W ( P 0 )"),
      WRITES(Regis::PatternBits(""), "0x57 0x28 0x50 0x29"),
      WRITES(Regis::PatternBits("1x'9"), "W ( P 1x'9 )"),  // verbatim, unchecked
      WRITES(Regis::PVMult(4294967295u), "W ( M 4294967295 )"),
      WRITES(Regis::ShadeRefY(0), "W ( S [ , 0 ] )"),
      WRITES(Regis::ShadeRefY(479), "W ( S [ , 479 ] )"),
      WRITES((Regis::UseColor(2), Regis::Pattern(2)), "W ( I 2 ) W ( P 2 )"),
  };
  ExpectTable(rows);
}

TEST(Regis, MacrographNamesWrittenAsThemselves) {
  const OpRow rows[] = {
      WRITES(Regis::MacroDef('b'), "@ : b"),
      WRITES(Regis::MacroRun('7'), "@ 7"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
