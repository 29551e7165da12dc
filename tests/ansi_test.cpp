#include <vtseq/Ansi.hpp>

#include <string>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

using Ansi::Attribute;
using Ansi::Color;

TEST(Ansi, CursorPositionAndMovement) {
  const OpRow rows[] = {
      WRITES(Ansi::Home(), "CSI H"),
      WRITES(Ansi::Position(10, 20), "0x1B 0x5B 0x31 0x30 0x3B 0x32 0x30 0x48"),
      WRITES(Ansi::Position(0, 0), "CSI 0 ; 0 H"),
      WRITES(Ansi::Position(4294967295u, 1), "CSI 4294967295 ; 1 H"),
      WRITES(Ansi::HVPosition(7, 10), "ESC [ 7 ; 1 0 f"),
      WRITES(Ansi::HVPosition(1, 4294967295u), "CSI 1 ; 4294967295 f"),
      WRITES(Ansi::Up(0), "CSI 0 A"),
      WRITES(Ansi::Up(1), "CSI 1 A"),
      WRITES(Ansi::Down(2), "CSI 2 B"),
      WRITES(Ansi::Right(5), "CSI 5 C"),
      WRITES(Ansi::Left(4294967295u), "CSI 4294967295 D"),
      WRITES(Ansi::NextLine(1), "CSI 1 E"),
      WRITES(Ansi::PrevLine(0), "CSI 0 F"),
      WRITES(Ansi::ToColumn(20), "CSI 2 0 G"),
      WRITES(Ansi::ToColumn(4294967295u), "CSI 4 2 9 4 9 6 7 2 9 5 G"),
  };
  ExpectTable(rows);
}

TEST(Ansi, SaveRestoreReverseIndexRequest) {
  const OpRow rows[] = {
      WRITES(Ansi::CursorUpScroll(), "ESC M"),
      WRITES(Ansi::SaveDEC(), "ESC 7"),
      WRITES(Ansi::RestoreDEC(), "ESC 8"),
      WRITES((Ansi::SaveDEC(), Ansi::RestoreDEC()), "ESC 7 ESC 8"),
      WRITES(Ansi::SaveSCO(), "CSI s"),
      WRITES(Ansi::RestoreSCO(), "CSI u"),
      WRITES((Ansi::SaveSCO(), Ansi::RestoreSCO()), "ESC [ s ESC [ u"),
      WRITES(Ansi::RequestPosition(), "CSI 6 n"),
  };
  ExpectTable(rows);
}

TEST(Ansi, Erasing) {
  const OpRow rows[] = {
      WRITES(Ansi::EraseDown(), "CSI J"),      WRITES(Ansi::EraseUp(), "CSI 1 J"),
      WRITES(Ansi::EraseScreen(), "CSI 2 J"),  WRITES(Ansi::EraseSavedLines(), "ESC [ 3 J"),
      WRITES(Ansi::EraseLineRight(), "CSI K"), WRITES(Ansi::EraseLineLeft(), "CSI 1 K"),
      WRITES(Ansi::EraseLine(), "CSI 2 K"),
  };
  ExpectTable(rows);
}

// One byte each, with no line-end translation (LineFeed is not WriteLn's
// business, and CR stays CR).
TEST(Ansi, C0Controls) {
  const OpRow rows[] = {
      WRITES(Ansi::Bell(), "0x07"),
      WRITES(Ansi::Backspace(), "0x08"),
      WRITES(Ansi::HTab(), "0x09"),
      WRITES(Ansi::LineFeed(), "0x0A"),
      WRITES(Ansi::VTab(), "0x0B"),
      WRITES(Ansi::FormFeed(), "0x0C"),
      WRITES(Ansi::CarriageReturn(), "0x0D"),
      WRITES((Ansi::Bell(), Ansi::Backspace(), Ansi::HTab(), Ansi::LineFeed(), Ansi::VTab(), Ansi::FormFeed(),
              Ansi::CarriageReturn()),
             "BEL BS HT LF VT FF CR"),
  };
  ExpectTable(rows);
}

TEST(Ansi, AttributesAndPartialResets) {
  const OpRow rows[] = {
      WRITES(Ansi::SGR(Attribute::Reset), "CSI 0 m"),     WRITES(Ansi::SGR(Attribute::Bold), "CSI 1 m"),
      WRITES(Ansi::SGR(Attribute::Dim), "CSI 2 m"),       WRITES(Ansi::SGR(Attribute::Italic), "CSI 3 m"),
      WRITES(Ansi::SGR(Attribute::Underline), "CSI 4 m"), WRITES(Ansi::SGR(Attribute::Blink), "CSI 5 m"),
      WRITES(Ansi::SGR(Attribute::Inverse), "CSI 7 m"),   WRITES(Ansi::SGR(Attribute::Hidden), "CSI 8 m"),
      WRITES(Ansi::SGR(Attribute::Strike), "CSI 9 m"),    WRITES(Ansi::SGRReset(), "CSI 0 m"),
      WRITES(Ansi::SGRResetBoldDim(), "ESC [ 2 2 m"),     WRITES(Ansi::SGRResetItalic(), "CSI 2 3 m"),
      WRITES(Ansi::SGRResetUnderline(), "CSI 2 4 m"),     WRITES(Ansi::SGRResetBlink(), "CSI 2 5 m"),
      WRITES(Ansi::SGRResetInverse(), "CSI 2 7 m"),       WRITES(Ansi::SGRResetHidden(), "CSI 2 8 m"),
      WRITES(Ansi::SGRResetStrike(), "CSI 2 9 m"),
  };
  ExpectTable(rows);
}

TEST(Ansi, NamedColours) {
  const OpRow rows[] = {
      WRITES(Ansi::FG(Color::Black), "CSI 3 0 m"),         WRITES(Ansi::BG(Color::Black), "CSI 4 0 m"),
      WRITES(Ansi::FG(Color::Red), "CSI 3 1 m"),           WRITES(Ansi::BG(Color::Red), "CSI 4 1 m"),
      WRITES(Ansi::FG(Color::Green), "CSI 3 2 m"),         WRITES(Ansi::BG(Color::Green), "CSI 4 2 m"),
      WRITES(Ansi::FG(Color::Yellow), "CSI 3 3 m"),        WRITES(Ansi::BG(Color::Yellow), "CSI 4 3 m"),
      WRITES(Ansi::FG(Color::Blue), "CSI 3 4 m"),          WRITES(Ansi::BG(Color::Blue), "CSI 4 4 m"),
      WRITES(Ansi::FG(Color::Magenta), "CSI 3 5 m"),       WRITES(Ansi::BG(Color::Magenta), "CSI 4 5 m"),
      WRITES(Ansi::FG(Color::Cyan), "CSI 3 6 m"),          WRITES(Ansi::BG(Color::Cyan), "CSI 4 6 m"),
      WRITES(Ansi::FG(Color::White), "CSI 3 7 m"),         WRITES(Ansi::BG(Color::White), "CSI 4 7 m"),
      WRITES(Ansi::FG(Color::Default), "ESC [ 3 9 m"),     WRITES(Ansi::BG(Color::Default), "ESC [ 4 9 m"),
      WRITES(Ansi::FG(Color::BrightBlack), "CSI 9 0 m"),   WRITES(Ansi::BG(Color::BrightBlack), "CSI 1 0 0 m"),
      WRITES(Ansi::FG(Color::BrightRed), "CSI 9 1 m"),     WRITES(Ansi::BG(Color::BrightRed), "CSI 1 0 1 m"),
      WRITES(Ansi::FG(Color::BrightGreen), "CSI 9 2 m"),   WRITES(Ansi::BG(Color::BrightGreen), "CSI 1 0 2 m"),
      WRITES(Ansi::FG(Color::BrightYellow), "CSI 9 3 m"),  WRITES(Ansi::BG(Color::BrightYellow), "CSI 1 0 3 m"),
      WRITES(Ansi::FG(Color::BrightBlue), "CSI 9 4 m"),    WRITES(Ansi::BG(Color::BrightBlue), "CSI 1 0 4 m"),
      WRITES(Ansi::FG(Color::BrightMagenta), "CSI 9 5 m"), WRITES(Ansi::BG(Color::BrightMagenta), "ESC [ 1 0 5 m"),
      WRITES(Ansi::FG(Color::BrightCyan), "CSI 9 6 m"),    WRITES(Ansi::BG(Color::BrightCyan), "CSI 1 0 6 m"),
      WRITES(Ansi::FG(Color::BrightWhite), "CSI 9 7 m"),   WRITES(Ansi::BG(Color::BrightWhite), "CSI 1 0 7 m"),
  };
  ExpectTable(rows);
}

// For every colour, BG writes CSI {fg + 10} m where FG writes CSI {fg} m.
TEST(Ansi, BackgroundCodeIsForegroundCodePlusTen) {
  const std::string csi = Bytes("CSI");
  for (int value = 0; value <= static_cast<int>(Color::BrightWhite); ++value) {
    const Color color = static_cast<Color>(value);
    const std::string fg = Capture([&] { Ansi::FG(color); });
    ASSERT_GE(fg.size(), csi.size() + 2) << value;
    ASSERT_EQ(fg.substr(0, csi.size()), csi) << value;
    ASSERT_EQ(fg.back(), 'm') << value;
    const int code = std::stoi(fg.substr(csi.size(), fg.size() - csi.size() - 1));
    const std::string bg = Capture([&] { Ansi::BG(color); });
    EXPECT_EQ(Escape(bg), Escape(csi + std::to_string(code + 10) + "m")) << "colour " << value;
  }
}

TEST(Ansi, SetAttrWritesAttributeForegroundBackground) {
  const OpRow rows[] = {
      WRITES(Ansi::SetAttr(Attribute::Bold, Color::Red, Color::Blue), "ESC [ 1 ; 3 1 ; 4 4 m"),
      WRITES(Ansi::SetAttr(Attribute::Reset, Color::Default, Color::Default), "ESC [ 0 ; 3 9 ; 4 9 m"),
      WRITES(Ansi::SetAttr(Attribute::Strike, Color::BrightWhite, Color::Black), "CSI 9 ; 9 7 ; 4 0 m"),
      WRITES(Ansi::SetAttr(Attribute::Inverse, Color::Black, Color::BrightWhite), "CSI 7 ; 3 0 ; 1 0 7 m"),
  };
  ExpectTable(rows);
}

TEST(Ansi, PaletteAndDirectColour) {
  const OpRow rows[] = {
      WRITES(Ansi::FG256(200), "ESC [ 3 8 ; 5 ; 2 0 0 m"),
      WRITES(Ansi::BG256(100), "ESC [ 4 8 ; 5 ; 1 0 0 m"),
      WRITES(Ansi::FG256(0), "CSI 3 8 ; 5 ; 0 m"),
      WRITES(Ansi::FG256(255), "CSI 3 8 ; 5 ; 2 5 5 m"),
      WRITES(Ansi::FG256(300), "CSI 3 8 ; 5 ; 3 0 0 m"),
      WRITES(Ansi::FG256(4294967295u), "CSI 3 8 ; 5 ; 4294967295 m"),
      WRITES(Ansi::BG256(0), "CSI 4 8 ; 5 ; 0 m"),
      WRITES(Ansi::BG256(255), "CSI 4 8 ; 5 ; 2 5 5 m"),
      WRITES(Ansi::BG256(300), "CSI 4 8 ; 5 ; 3 0 0 m"),
      WRITES(Ansi::BG256(4294967295u), "CSI 4 8 ; 5 ; 4294967295 m"),
      WRITES(Ansi::FGRGB(255, 0, 128), "ESC [ 3 8 ; 2 ; 2 5 5 ; 0 ; 1 2 8 m"),
      WRITES(Ansi::BGRGB(0, 255, 64), "ESC [ 4 8 ; 2 ; 0 ; 2 5 5 ; 6 4 m"),
      WRITES(Ansi::FGRGB(0, 0, 0), "CSI 3 8 ; 2 ; 0 ; 0 ; 0 m"),
      WRITES(Ansi::FGRGB(300, 255, 4294967295u), "CSI 3 8 ; 2 ; 3 0 0 ; 2 5 5 ; 4294967295 m"),
      WRITES(Ansi::BGRGB(4294967295u, 300, 0), "CSI 4 8 ; 2 ; 4294967295 ; 3 0 0 ; 0 m"),
      WRITES(Ansi::BGRGB(255, 255, 255), "CSI 4 8 ; 2 ; 2 5 5 ; 2 5 5 ; 2 5 5 m"),
  };
  ExpectTable(rows);
}

// A value that is no enumerator writes nothing, and leaves nothing behind
// that could reach a later sequence.
TEST(Ansi, OutOfRangeEnumerationValuesWriteNothing) {
  const Attribute badAttribute[] = {static_cast<Attribute>(9), static_cast<Attribute>(-1),
                                    static_cast<Attribute>(1000)};
  const Color badColor[] = {static_cast<Color>(17), static_cast<Color>(-1), static_cast<Color>(1000)};
  for (const Attribute a : badAttribute) {
    EXPECT_EQ(Escape(Capture([&] { Ansi::SGR(a); })), "") << static_cast<int>(a);
    EXPECT_EQ(Escape(Capture([&] { Ansi::SetAttr(a, Color::Red, Color::Blue); })), "") << static_cast<int>(a);
  }
  for (const Color c : badColor) {
    EXPECT_EQ(Escape(Capture([&] { Ansi::FG(c); })), "") << static_cast<int>(c);
    EXPECT_EQ(Escape(Capture([&] { Ansi::BG(c); })), "") << static_cast<int>(c);
    EXPECT_EQ(Escape(Capture([&] { Ansi::SetAttr(Attribute::Bold, c, Color::Blue); })), "") << static_cast<int>(c);
    EXPECT_EQ(Escape(Capture([&] { Ansi::SetAttr(Attribute::Bold, Color::Red, c); })), "") << static_cast<int>(c);
  }
  const OpRow rows[] = {
      WRITES((Ansi::FG(static_cast<Color>(17)), Ansi::FG(Color::Red)), "CSI 3 1 m"),
      WRITES((Ansi::SGR(static_cast<Attribute>(9)), Ansi::SGR(Attribute::Strike)), "CSI 9 m"),
  };
  ExpectTable(rows);
}

TEST(Ansi, DosAndPrivateModes) {
  const OpRow rows[] = {
      WRITES(Ansi::DosMode(3), "ESC [ = 3 h"),
      WRITES(Ansi::DosModeReset(3), "ESC [ = 3 l"),
      WRITES(Ansi::DosMode(0), "ESC [ = 0 h"),
      WRITES(Ansi::DosMode(4294967295u), "ESC [ = 4294967295 h"),
      WRITES(Ansi::DosModeReset(4294967295u), "ESC [ = 4294967295 l"),
      WRITES(Ansi::WrapOn(), "ESC [ = 7 h"),
      WRITES(Ansi::WrapOff(), "ESC [ = 7 l"),
      WRITES(Ansi::CursorInvisible(), "0x1B 0x5B 0x3F 0x32 0x35 0x6C"),
      WRITES(Ansi::CursorVisible(), "ESC [ ? 2 5 h"),
      WRITES(Ansi::ScreenSave(), "ESC [ ? 4 7 h"),
      WRITES(Ansi::ScreenRestore(), "ESC [ ? 4 7 l"),
      WRITES((Ansi::ScreenSave(), Ansi::ScreenRestore()), "ESC [ ? 4 7 h ESC [ ? 4 7 l"),
      WRITES(Ansi::AltBufferOn(), "0x1B 0x5B 0x3F 0x31 0x30 0x34 0x39 0x68"),
      WRITES(Ansi::AltBufferOff(), "ESC [ ? 1 0 4 9 l"),
  };
  ExpectTable(rows);
}

TEST(Ansi, MediaCopy) {
  const OpRow rows[] = {
      WRITES(Ansi::PrintScreen(), "CSI i"),
      WRITES(Ansi::PrintLine(), "0x1B 0x5B 0x31 0x69"),
      WRITES(Ansi::StopLog(), "CSI 4 i"),
      WRITES(Ansi::StartLog(), "0x1B 0x5B 0x35 0x69"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
