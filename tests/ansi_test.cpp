// The ANSI operations at the edges of their arguments, in sequence with one
// another, and the colours beyond the examples of the table of operations
// (tests/common/operations.cpp, checked by operations_test), which holds a
// row for every operation.
#include <vtseq/Ansi.hpp>

#include <string>

#include "capture.hpp"
#include "emulator.hpp"
#include "op_table.hpp"

namespace vtseq::test {
namespace {

using Ansi::Attribute;
using Ansi::Color;

TEST(Ansi, CursorArgumentsWrittenUnchanged) {
  const OpRow rows[] = {
      WRITES(Ansi::Position(0, 0), "CSI 0 ; 0 H"),
      WRITES(Ansi::Position(4294967295u, 1), "CSI 4294967295 ; 1 H"),
      WRITES(Ansi::HVPosition(1, 4294967295u), "CSI 1 ; 4294967295 f"),
      WRITES(Ansi::Up(0), "CSI 0 A"),
      WRITES(Ansi::Left(4294967295u), "CSI 4294967295 D"),
      WRITES(Ansi::NextLine(1), "CSI 1 E"),
      WRITES(Ansi::PrevLine(0), "CSI 0 F"),
      WRITES(Ansi::ToColumn(20), "CSI 2 0 G"),
      WRITES(Ansi::ToColumn(4294967295u), "CSI 4 2 9 4 9 6 7 2 9 5 G"),
  };
  ExpectTable(rows);
}

TEST(Ansi, SaveAndRestoreInSequence) {
  const OpRow rows[] = {
      WRITES((Ansi::SaveDEC(), Ansi::RestoreDEC()), "ESC 7 ESC 8"),
      WRITES((Ansi::SaveSCO(), Ansi::RestoreSCO()), "ESC [ s ESC [ u"),
  };
  ExpectTable(rows);
}

// One byte each, with no line-end translation (LineFeed is not WriteLn's
// business, and CR stays CR).
TEST(Ansi, C0Controls) {
  const OpRow rows[] = {
      WRITES((Ansi::Bell(), Ansi::Backspace(), Ansi::HTab(), Ansi::LineFeed(), Ansi::VTab(), Ansi::FormFeed(),
              Ansi::CarriageReturn()),
             "BEL BS HT LF VT FF CR"),
  };
  ExpectTable(rows);
}

// The backgrounds that the table has no row for.
TEST(Ansi, NamedBackgroundColours) {
  const OpRow rows[] = {
      WRITES(Ansi::BG(Color::Red), "CSI 4 1 m"),           WRITES(Ansi::BG(Color::Green), "CSI 4 2 m"),
      WRITES(Ansi::BG(Color::Yellow), "CSI 4 3 m"),        WRITES(Ansi::BG(Color::Magenta), "CSI 4 5 m"),
      WRITES(Ansi::BG(Color::Cyan), "CSI 4 6 m"),          WRITES(Ansi::BG(Color::White), "CSI 4 7 m"),
      WRITES(Ansi::BG(Color::BrightBlack), "CSI 1 0 0 m"), WRITES(Ansi::BG(Color::BrightRed), "CSI 1 0 1 m"),
      WRITES(Ansi::BG(Color::BrightGreen), "CSI 1 0 2 m"), WRITES(Ansi::BG(Color::BrightYellow), "CSI 1 0 3 m"),
      WRITES(Ansi::BG(Color::BrightBlue), "CSI 1 0 4 m"),  WRITES(Ansi::BG(Color::BrightCyan), "CSI 1 0 6 m"),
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
      WRITES(Ansi::SetAttr(Attribute::Strike, Color::BrightWhite, Color::Black), "CSI 9 ; 9 7 ; 4 0 m"),
      WRITES(Ansi::SetAttr(Attribute::Inverse, Color::Black, Color::BrightWhite), "CSI 7 ; 3 0 ; 1 0 7 m"),
  };
  ExpectTable(rows);
}

TEST(Ansi, PaletteAndDirectColour) {
  const OpRow rows[] = {
      WRITES(Ansi::FG256(0), "CSI 3 8 ; 5 ; 0 m"),
      WRITES(Ansi::FG256(255), "CSI 3 8 ; 5 ; 2 5 5 m"),
      WRITES(Ansi::FG256(300), "CSI 3 8 ; 5 ; 3 0 0 m"),
      WRITES(Ansi::FG256(4294967295u), "CSI 3 8 ; 5 ; 4294967295 m"),
      WRITES(Ansi::BG256(0), "CSI 4 8 ; 5 ; 0 m"),
      WRITES(Ansi::BG256(255), "CSI 4 8 ; 5 ; 2 5 5 m"),
      WRITES(Ansi::BG256(300), "CSI 4 8 ; 5 ; 3 0 0 m"),
      WRITES(Ansi::BG256(4294967295u), "CSI 4 8 ; 5 ; 4294967295 m"),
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

TEST(Ansi, DosModeArgumentsAndScreenSaveInSequence) {
  const OpRow rows[] = {
      WRITES(Ansi::DosMode(0), "ESC [ = 0 h"),
      WRITES(Ansi::DosMode(4294967295u), "ESC [ = 4294967295 h"),
      WRITES(Ansi::DosModeReset(4294967295u), "ESC [ = 4294967295 l"),
      WRITES((Ansi::ScreenSave(), Ansi::ScreenRestore()), "ESC [ ? 4 7 h ESC [ ? 4 7 l"),
  };
  ExpectTable(rows);
}

// A title is cut before the first control character or byte that is not
// well-formed UTF-8, so that nothing in it can end the command early; the
// characters before it are kept whole.
TEST(Ansi, TitleCutBeforeAControlOrBrokenUtf8) {
  const OpRow rows[] = {
      WRITES(Ansi::SetWindowTitle(""), "ESC ] 2 ; ESC \\"),
      WRITES(Ansi::SetWindowTitle("caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"),
             "ESC ] 2 ; caf 0xC3 0xA9 \" \" 0xE2 0x9C 0x93 \" \" 0xF0 0x9F 0x98 0x80 ESC \\"),
      WRITES(Ansi::SetWindowTitle("a\x1b]0;b"), "ESC ] 2 ; a ESC \\"),  // ESC
      WRITES(Ansi::SetWindowTitle("a\x07"
                                  "b"),
             "ESC ] 2 ; a ESC \\"),  // BEL ends OSC in xterm
      WRITES(Ansi::SetWindowTitle(std::string_view("a\0b", 3)), "ESC ] 2 ; a ESC \\"),
      WRITES(Ansi::SetWindowTitle("a\x7f"
                                  "b"),
             "ESC ] 2 ; a ESC \\"),  // DEL
      WRITES(Ansi::SetWindowTitle("a\xc2\x9c"
                                  "b"),
             "ESC ] 2 ; a ESC \\"),  // U+009C, ST as a C1 control
      WRITES(Ansi::SetWindowTitle("a\xc2\xa0"
                                  "b"),
             "ESC ] 2 ; a 0xC2 0xA0 b ESC \\"),  // U+00A0 is no control
      WRITES(Ansi::SetWindowTitle("a\x9c"
                                  "b"),
             "ESC ] 2 ; a ESC \\"),                                 // a lone 8-bit ST
      WRITES(Ansi::SetWindowTitle("a\xc3"), "ESC ] 2 ; a ESC \\"),  // cut off at the end
      WRITES(Ansi::SetWindowTitle("a\xe2\x82"
                                  "b"),
             "ESC ] 2 ; a ESC \\"),                                                 // cut off inside
      WRITES(Ansi::SetWindowTitle("a\xc1\x9c"), "ESC ] 2 ; a ESC \\"),              // overlong form of U+005C
      WRITES(Ansi::SetWindowTitle("a\xe0\x82\x9c"), "ESC ] 2 ; a ESC \\"),          // overlong form of U+009C
      WRITES(Ansi::SetWindowTitle("a\xed\xa0\x80"), "ESC ] 2 ; a ESC \\"),          // a surrogate
      WRITES(Ansi::SetWindowTitle("a\xf4\x90\x80\x80"), "ESC ] 2 ; a ESC \\"),      // past U+10FFFF
      WRITES(Ansi::SetWindowTitle("a\xf8\x88\x80\x80\x80"), "ESC ] 2 ; a ESC \\"),  // no such lead byte
  };
  ExpectTable(rows);
  EXPECT_EQ(Ansi::TitleLength("ab\ncd"), 2u);
  EXPECT_EQ(Ansi::TitleLength("\xf0\x9f\x98\x80"), 4u);
}

// A hyperlink whose URI or id a control character (or, in the id, a
// parameter separator) would cut is not written: a cut address links
// somewhere else. The URI is ASCII; other characters come percent-encoded.
TEST(Ansi, HyperlinkNotWrittenWhenItWouldBeCut) {
  const OpRow rows[] = {
      WRITES(Ansi::Hyperlink("https://example.org/a b"), "ESC ] 8 ; ; \"https://example.org/a b\" ESC \\"),
      WRITES(Ansi::Hyperlink("https://example.org/%C3%A9"), "ESC ] 8 ; ; https://example.org/%C3%A9 ESC \\"),
      WRITES(Ansi::Hyperlink("", "x"), "ESC ] 8 ; id=x ; ESC \\"),
      WRITES(Ansi::Hyperlink("https://example.org/\xc3\xa9"), ""),
      WRITES(Ansi::Hyperlink("https://example.org/\x07"), ""),
      WRITES(Ansi::Hyperlink("https://example.org/\x9c"), ""),
      WRITES(Ansi::Hyperlink("https://example.org/", "a;b"), ""),
      WRITES(Ansi::Hyperlink("https://example.org/", "a:b"), ""),
      WRITES(Ansi::Hyperlink("https://example.org/", "a\x1b"), ""),
  };
  ExpectTable(rows);
}

// Base64 as RFC 4648 section 10 gives it, and data longer than the encoder's
// run on the stack.
TEST(Ansi, ClipboardDataBase64Encoded) {
  const OpRow rows[] = {
      WRITES(Ansi::SetClipboard(""), "ESC ] 5 2 ; c ; ESC \\"),
      WRITES(Ansi::SetClipboard("f"), "ESC ] 5 2 ; c ; Zg== ESC \\"),
      WRITES(Ansi::SetClipboard("fo"), "ESC ] 5 2 ; c ; Zm8= ESC \\"),
      WRITES(Ansi::SetClipboard("foo"), "ESC ] 5 2 ; c ; Zm9v ESC \\"),
      WRITES(Ansi::SetClipboard("foob"), "ESC ] 5 2 ; c ; Zm9vYg== ESC \\"),
      WRITES(Ansi::SetClipboard("fooba"), "ESC ] 5 2 ; c ; Zm9vYmE= ESC \\"),
      WRITES(Ansi::SetClipboard("foobar"), "ESC ] 5 2 ; c ; Zm9vYmFy ESC \\"),
      WRITES(Ansi::SetClipboard(std::string_view("\0\xff\xfe\x1b\x07", 5)), "ESC ] 5 2 ; c ; AP/+Gwc= ESC \\"),
      WRITES(Ansi::SetClipboard("x", static_cast<Ansi::Selection>(9)), ""),
  };
  ExpectTable(rows);
  const std::string ones(3 * 1000 + 1, '\xff');  // "////" for each three, "/w==" for the last
  std::string expected = "\x1b]52;c;";
  for (int i = 0; i < 1000; ++i) expected += "////";
  expected += "/w==\x1b\\";
  EXPECT_EQ(Escape(Capture([&] { Ansi::SetClipboard(ones); })), Escape(expected));
}

// The editing operations on a real terminal: libvterm's screen after each,
// from three lines of text with the cursor on the second line's third
// column. Tab stops are libvterm's default, every 8 columns.
TEST(Ansi, EditingOperationsOnLibvterm) {
  struct Case {
    const char* name;
    void (*op)();
    const char* rows[3];
  };
  const Case cases[] = {
      {"ICH", [] { Ansi::InsertChars(2); }, {"abcdefgh  ", "AB  CDEFGH", "12345678  "}},
      {"DCH", [] { Ansi::DeleteChars(2); }, {"abcdefgh  ", "ABEFGH    ", "12345678  "}},
      {"ECH", [] { Ansi::EraseChars(2); }, {"abcdefgh  ", "AB  EFGH  ", "12345678  "}},
      {"IL", [] { Ansi::InsertLines(1); }, {"abcdefgh  ", "          ", "ABCDEFGH  "}},
      {"DL", [] { Ansi::DeleteLines(1); }, {"abcdefgh  ", "12345678  ", "          "}},
      {"SU", [] { Ansi::ScrollUp(1); }, {"ABCDEFGH  ", "12345678  ", "          "}},
      {"SD", [] { Ansi::ScrollDown(2); }, {"          ", "          ", "abcdefgh  "}},
      {"REP", [] { (console::WriteChar('x'), Ansi::Repeat(3)); }, {"abcdefgh  ", "ABxxxxGH  ", "12345678  "}},
      {"VPA", [] { (Ansi::RowAbsolute(3), console::WriteChar('x')); }, {"abcdefgh  ", "ABCDEFGH  ", "12x45678  "}},
      {"HPA", [] { (Ansi::ColumnAbsolute(6), console::WriteChar('x')); }, {"abcdefgh  ", "ABCDExGH  ", "12345678  "}},
      {"CHT", [] { (Ansi::TabForward(1), console::WriteChar('x')); }, {"abcdefgh  ", "ABCDEFGHx ", "12345678  "}},
      {"CBT", [] { (Ansi::TabBackward(1), console::WriteChar('x')); }, {"abcdefgh  ", "xBCDEFGH  ", "12345678  "}},
  };
  for (const Case& c : cases) {
    Emulator terminal(3, 10);
    const std::string bytes = Capture([&] {
      console::WriteString("abcdefgh\r\nABCDEFGH\r\n12345678");
      Ansi::Position(2, 3);
      c.op();
    });
    vterm_input_write(terminal.vt, bytes.data(), bytes.size());
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(terminal.Text(row + 1, 1, 10), c.rows[row]) << c.name << ", row " << row + 1 << "\n" << terminal.Dump();
    }
  }
}

}  // namespace
}  // namespace vtseq::test
