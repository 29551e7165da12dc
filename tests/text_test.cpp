// Text for people: the console's formatted write, code points as UTF-8,
// bytes escaped, and the input events' names and one-line descriptions.
// UTF-8 from RFC 3629; the events from the bytes xterm sends for them.
#include <gtest/gtest.h>
#include <vtseq/EventText.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"

namespace vtseq::test {
namespace {

TEST(Text, WriteMixesTextAndNumbersOfEveryType) {
  const std::string name = "frame";
  // A null pointer writes nothing: in the expected text the array's "abcd" follows the "v"
  // directly.
  const char* none = nullptr;
  const char array[4] = {'a', 'b', 'c', 'd'};  // no NUL: the whole array
  EXPECT_EQ(Capture([&] {
              console::Write("row ", 10u, ", col ", -5, ' ', name, std::string_view(" v"), none, array);
              // The largest unsigned and the smallest signed 64-bit values, where a wrong
              // conversion would show. The unsigned char comes out as the number 7, not as a
              // control byte, while the char32_t comes out as its UTF-8 bytes.
              console::WriteLine(' ', std::uint64_t{18446744073709551615u}, ' ', std::int64_t{INT64_MIN}, ' ', true,
                                 ' ', static_cast<unsigned char>(7), ' ', U'\u00e9');
            }),
            "row 10, col -5 frame vabcd 18446744073709551615 -9223372036854775808 true 7 \xc3\xa9\n");
}

TEST(Text, WriteCardAndWriteIntTakeWidthOneUnlessGiven) {
  EXPECT_EQ(Capture([] {
              console::WriteCard(42);
              console::WriteChar('|');
              console::WriteInt(-42);
              console::WriteChar('|');
              // Width 5 pads 42 on the left with three spaces; the 7 that follows has the default
              // width and so adds none, giving "   427".
              console::WriteCard(42, 5);
              console::InOut::WriteCard(7);
            }),
            "42|-42|   427");
}

TEST(Text, CodePointsAsUtf8) {
  // The cases sit on both sides of each change of length: 0x7f and 0x80, 0x7ff and 0x800, 0xffff
  // and 0x10000. For 0xe9 the bits split into 00011 and 101001, which under the marks 110 and 10
  // give C3 A9.
  struct Case {
    char32_t codepoint;
    std::string_view bytes;
  } const cases[] = {
      {U'A', "A"},
      {0x7f, "\x7f"},
      {0x80, "\xc2\x80"},
      {0xe9, "\xc3\xa9"},
      {0x7ff, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0x20ac, "\xe2\x82\xac"},
      {0xffff, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x1f600, "\xf0\x9f\x98\x80"},
      {0x10ffff, "\xf4\x8f\xbf\xbf"},
      // Not carried by UTF-8: the replacement character instead.
      {0xd800, "\xef\xbf\xbd"},
      {0xdfff, "\xef\xbf\xbd"},
      {0x110000, "\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    // Both sides are escaped so that a failure prints readable bytes.
    EXPECT_EQ(Escape(Capture([&] { console::WriteUtf8(c.codepoint); })), Escape(c.bytes))
        << std::hex << static_cast<std::uint32_t>(c.codepoint);
  }
}

TEST(Text, BytesEscapedSoThatEachShows) {
  // The length is given because the text holds a NUL, at which a view made from the pointer alone
  // would stop; 18 counts every byte up to the tilde.
  EXPECT_EQ(Capture([] { console::WriteEscaped(std::string_view("a\\b\x1b[1;5A\r\n\t\x00\x7f\xc3\xa9 ~", 18)); }),
            "a\\\\b\\e[1;5A\\r\\n\\t\\x00\\x7F\\xC3\\xA9 ~");
  EXPECT_EQ(Capture([] { console::WriteEscaped(""); }), "");
}

// Each event decoded from what a terminal sends, then described.
TEST(Text, EventsDescribedOnOneLine) {
  // A modifier parameter is 1 plus the bits: 6 is 1 + Shift 1 + Ctrl 4, and 3 is 1 + Alt 2. In
  // "5:3" the 5 is Ctrl and the 3 a release. Mouse codes add up likewise: 24 is Alt 8 + Ctrl 16 on
  // the left button 0, and 35 is motion 32 + 3 for no button. The mouse bytes give the column
  // first, the description the row.
  struct Case {
    const char* bytes;
    std::string_view described;
  } const cases[] = {
      {"a", "Char a"},
      {"\xc3\xa9", "Char \xc3\xa9"},
      {" ", "Char U+0020"},
      {"\x01", "Char a Ctrl"},
      {"\x1b[1;6A", "Up Shift+Ctrl"},
      {"\x1b[15;3~", "F5 Alt"},
      {"\x1b[97;5:3u", "Char a release Ctrl"},
      {"\x1b[<0;10;5M", "Mouse Left press row 5 col 10"},
      {"\x1b[<24;3;4m", "Mouse Left release row 4 col 3 Alt+Ctrl"},
      {"\x1b[<35;1;2M", "Mouse None motion row 2 col 1"},
      {"\x1b[200~", "PasteStart"},
      {"\x1b[I", "FocusIn"},
      {"\x1b[O", "FocusOut"},
      {"\x1b[10;20R", "CursorPosition row 10 col 20"},
      {"\x1b[?1;2c", "PrimaryAttributes ?1;2"},
      {"\x1b[>41;320;0c", "SecondaryAttributes >41;320;0"},
      {"\x1b[0n", "DeviceStatus 0"},
      {"\x1b[?2004;2$y", "ModeReport ?2004;2"},
      {"\x1b[99z", "Unknown"},
  };
  for (const Case& c : cases) {
    // A new decoder for each case, so that no state left by one sequence reaches the next.
    Input::Decoder decoder;
    decoder.Feed(c.bytes);
    Input::Event event;
    ASSERT_TRUE(decoder.Next(event)) << c.bytes;
    EXPECT_EQ(Input::Describe(event).view(), c.described) << Escape(c.bytes);
  }
  // These events are built by hand instead of decoded, with just the fields their descriptions
  // show.
  Input::Event resize;
  resize.type = Input::Type::Resize;
  resize.row = 30;
  resize.col = 90;
  EXPECT_EQ(Input::Describe(resize).view(), "Resize rows 30 cols 90");
  Input::Event resume;
  resume.type = Input::Type::Resume;
  EXPECT_EQ(Input::Describe(resume).view(), "Resume");
  Input::Event vt52;
  vt52.type = Input::Type::VT52Identify;
  vt52.codepoint = 'Z';
  EXPECT_EQ(Input::Describe(vt52).view(), "VT52Identify Z");
}

TEST(Text, ModsJoinedInBitOrder) {
  EXPECT_EQ(Input::ModsText(0).view(), "");
  EXPECT_EQ(Input::ModsText(Input::kCtrl | Input::kShift).view(), "Shift+Ctrl");
  // All eight bits set, so every name appears once, from the lowest bit to the highest.
  EXPECT_EQ(Input::ModsText(0xff).view(), "Shift+Alt+Ctrl+Super+Hyper+Meta+CapsLock+NumLock");
}

// Every enumerator has a name of its own; a value outside the enumeration
// is "?", never a read past the table.
TEST(Text, EveryEnumeratorIsNamed) {
  // Takes count as the first value past the enumeration: with 5, the values 0 to 4 must have
  // different names and 5 must give "?". The enumerators must therefore run from 0 without gaps.
  const auto distinct = [](auto name, unsigned count) {
    std::vector<std::string_view> seen;
    for (unsigned i = 0; i < count; ++i) {
      const std::string_view n = name(i);
      EXPECT_NE(n, "?") << i;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), n), 0) << n;
      // Only the view is kept, so the name's characters must outlive the call that returned it.
      seen.push_back(n);
    }
    EXPECT_EQ(name(count), "?");
  };
  using namespace Input;
  // The count comes from the last enumerator, so one named after it makes the "?" check fail until
  // this line is changed.
  distinct([](unsigned i) { return TypeName(static_cast<Type>(i)); }, static_cast<unsigned>(Type::String) + 1);
  distinct([](unsigned i) { return ButtonName(static_cast<Button>(i)); }, static_cast<unsigned>(Button::Button11) + 1);
  distinct([](unsigned i) { return ActionName(static_cast<Action>(i)); }, static_cast<unsigned>(Action::Motion) + 1);
  distinct([](unsigned i) { return PieceName(static_cast<Piece>(i)); }, static_cast<unsigned>(Piece::Cut) + 1);
  // Here and in the three calls below the count is a plain number, to be kept in step with the
  // enumeration by hand.
  distinct([](unsigned i) { return ModeStateName(static_cast<ModeState>(i)); }, 5);
  distinct([](unsigned i) { return ReadStatusName(static_cast<ReadStatus>(i)); }, 4);
  distinct([](unsigned i) { return QueryStatusName(static_cast<QueryStatus>(i)); }, 5);
  distinct([](unsigned i) { return console::ColorLevelName(static_cast<console::ColorLevel>(i)); }, 4);
  // The checks above would pass with two names swapped; these two pin a name to its enumerator.
  EXPECT_EQ(TypeName(Type::Resume), "Resume");
  EXPECT_EQ(QueryStatusName(QueryStatus::kUnsupported), "Unsupported");
}

}  // namespace
}  // namespace vtseq::test
