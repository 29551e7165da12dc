// Styles: the nearest palette entries against the table that
// tools/palette_nearest.py computed on its own from xterm's published palette
// (tests/data/palette_nearest.txt), and the one SGR sequence a style is
// written as at each colour level (codes from ECMA-48 and xterm's control
// sequences).
#include <gtest/gtest.h>
#include <vtseq/Style.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

using console::ColorLevel;
using Style::Color;

TEST(Style, NearestEntriesMatchTheIndependentTable) {
  std::ifstream file(std::string(VTSEQ_SOURCE_DIR) + "/tests/data/palette_nearest.txt");
  ASSERT_TRUE(file) << "tests/data/palette_nearest.txt";
  std::string line;
  int rows = 0, wrong = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "rgb") {
      std::string hex;
      unsigned n256 = 0, n16 = 0;
      in >> hex >> n256 >> n16;
      const unsigned long v = std::stoul(hex, nullptr, 16);
      const Style::Rgb rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v)};
      const bool right =
          Style::Nearest256(rgb) == n256 && Style::Nearest16(rgb) == n16 &&
          Style::Degrade(Color::Rgb(rgb.r, rgb.g, rgb.b), ColorLevel::Colors256) == Color::Indexed(n256) &&
          Style::Degrade(Color::Rgb(rgb.r, rgb.g, rgb.b), ColorLevel::Colors16) == Color::Indexed(n16);
      if (!right && ++wrong <= 10) {
        ADD_FAILURE() << hex << ": " << int{Style::Nearest256(rgb)} << " " << int{Style::Nearest16(rgb)} << ", want "
                      << n256 << " " << n16;
      }
    } else if (kind == "index") {
      unsigned index = 0, n16 = 0;
      in >> index >> n16;
      const Color got = Style::Degrade(Color::Indexed(static_cast<std::uint8_t>(index)), ColorLevel::Colors16);
      if (got != Color::Indexed(static_cast<std::uint8_t>(n16)) && ++wrong <= 10) {
        ADD_FAILURE() << "entry " << index << ": " << int{got.index} << ", want " << n16;
      }
    } else {
      ADD_FAILURE() << "bad line: " << line;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 18 * 18 * 18 + 240);  // 0, 15, ..., 255 in each channel; entries 16 to 255
  EXPECT_EQ(wrong, 0);
}

// What each level keeps: the default always, entries 0 to 15 wherever there
// is colour, entries past 15 with 256 colours, RGB with direct colour; no
// colour at all at None.
TEST(Style, DegradeKeepsWhatTheLevelShows) {
  const Color rgb = Color::Rgb(1, 2, 3), low = Color::Indexed(12), high = Color::Indexed(200);
  for (const ColorLevel level : {ColorLevel::None, ColorLevel::Colors16, ColorLevel::Colors256, ColorLevel::Direct}) {
    EXPECT_EQ(Style::Degrade(Color::Default(), level), Color::Default());
  }
  EXPECT_EQ(Style::Degrade(rgb, ColorLevel::Direct), rgb);
  EXPECT_EQ(Style::Degrade(high, ColorLevel::Direct), high);
  EXPECT_EQ(Style::Degrade(high, ColorLevel::Colors256), high);
  EXPECT_EQ(Style::Degrade(low, ColorLevel::Colors16), low);
  EXPECT_EQ(Style::Degrade(low, ColorLevel::None), Color::Default());
  EXPECT_EQ(Style::Degrade(rgb, ColorLevel::None), Color::Default());
  const Style::Style style{rgb, high, Style::kBold};
  EXPECT_EQ(Style::Degrade(style, ColorLevel::None), (Style::Style{Color::Default(), Color::Default(), Style::kBold}));
}

// One sequence that sets everything, starting with 0; the nearest entries
// of (255, 135, 0) are the cube's 208 and the named red 1 in the table
// above; (30, 30, 30) is the grey 234 and black.
TEST(Style, WrittenAsOneSgrAtEachLevel) {
  const OpRow rows[] = {
      WRITES(Style::Write({}, ColorLevel::Direct), "CSI 0 m"),
      WRITES(Style::Write({Color::Rgb(255, 135, 0), Color::Default(), Style::kBold}, ColorLevel::Direct),
             "CSI 0 ; 1 ; 3 8 ; 2 ; 2 5 5 ; 1 3 5 ; 0 m"),
      WRITES(Style::Write({Color::Rgb(255, 135, 0), Color::Default(), Style::kBold}, ColorLevel::Colors256),
             "CSI 0 ; 1 ; 3 8 ; 5 ; 2 0 8 m"),
      WRITES(Style::Write({Color::Rgb(255, 135, 0), Color::Default(), Style::kBold}, ColorLevel::Colors16),
             "CSI 0 ; 1 ; 3 1 m"),
      WRITES(Style::Write({Color::Rgb(255, 135, 0), Color::Default(), Style::kBold}, ColorLevel::None), ""),
      WRITES(Style::Write({Color::Default(), Color::Rgb(30, 30, 30), 0}, ColorLevel::Colors256),
             "CSI 0 ; 4 8 ; 5 ; 2 3 4 m"),
      WRITES(Style::Write({Color::Default(), Color::Rgb(30, 30, 30), 0}, ColorLevel::Colors16), "CSI 0 ; 4 0 m"),
      WRITES(Style::Write({Color::Indexed(3), Color::Indexed(4), 0}, ColorLevel::Colors16), "CSI 0 ; 3 3 ; 4 4 m"),
      WRITES(Style::Write({Color::Indexed(8), Color::Indexed(15), 0}, ColorLevel::Colors256), "CSI 0 ; 9 0 ; 1 0 7 m"),
      WRITES(Style::Write({Color::Indexed(196), Color::Default(), 0}, ColorLevel::Colors256),
             "CSI 0 ; 3 8 ; 5 ; 1 9 6 m"),
      WRITES(Style::Write({Color::Indexed(196), Color::Default(), 0}, ColorLevel::Colors16), "CSI 0 ; 9 1 m"),
      WRITES(Style::Write({Color::Default(), Color::Default(),
                           Style::kBold | Style::kDim | Style::kItalic | Style::kUnderline | Style::kBlink |
                               Style::kInverse | Style::kHidden | Style::kStrike},
                          ColorLevel::Colors16),
             "CSI 0 ; 1 ; 2 ; 3 ; 4 ; 5 ; 7 ; 8 ; 9 m"),
      // The longest there is.
      WRITES(Style::Write({Color::Rgb(255, 255, 255), Color::Rgb(255, 255, 255), 0xff}, ColorLevel::Direct),
             "CSI 0 ; 1 ; 2 ; 3 ; 4 ; 5 ; 7 ; 8 ; 9 ; 38 ; 2 ; 255 ; 255 ; 255 ; 48 ; 2 ; 255 ; 255 ; 255 m"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
