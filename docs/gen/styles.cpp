// docs/gallery.sh: one picture of styles written at a colour level, so that
// the gallery shows the same picture at each level. The level is the
// argument: direct, 256, 16 or none.
#include <vtseq/Ansi.hpp>
#include <vtseq/Style.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace vtseq;

namespace {

// A colour of the hue circle (0 to 1) at a lightness (0 black, 1 white), at
// full saturation (HSL).
Style::Color Hue(double hue, double light) {
  const double a = std::min(light, 1 - light);
  const auto channel = [&](double n) {
    const double k = std::fmod(n + hue * 12, 12.0);
    const double v = light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    return static_cast<std::uint8_t>(std::lround(255 * v));
  };
  return Style::Color::Rgb(channel(0), channel(8), channel(4));
}

void Blanks(int n) {
  for (int i = 0; i < n; ++i) console::WriteChar(' ');
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "direct";
  console::ColorLevel level = console::ColorLevel::Direct;
  if (std::strcmp(name, "256") == 0) level = console::ColorLevel::Colors256;
  if (std::strcmp(name, "16") == 0) level = console::ColorLevel::Colors16;
  if (std::strcmp(name, "none") == 0) level = console::ColorLevel::None;

  Ansi::EraseScreen();
  Ansi::Home();
  console::WriteString("Style::Write at level ");
  console::WriteString(name);
  console::WriteLn();
  console::WriteLn();
  // The hue circle across, from dark to light down.
  for (int row = 0; row < 12; ++row) {
    console::WriteString("  ");
    for (int col = 0; col < 72; ++col) {
      Style::Write({Style::Color::Default(), Hue(col / 72.0, (row + 1) / 13.0), 0}, level);
      console::WriteChar(' ');
    }
    Style::Write({}, level);
    console::WriteLn();
  }
  // A grey ramp, black to white.
  console::WriteString("  ");
  for (int col = 0; col < 72; ++col) {
    const auto v = static_cast<std::uint8_t>(col * 255 / 71);
    Style::Write({Style::Color::Default(), Style::Color::Rgb(v, v, v), 0}, level);
    console::WriteChar(' ');
  }
  Style::Write({}, level);
  console::WriteLn();
  console::WriteLn();
  // Text styles.
  const Style::Style samples[] = {
      {Style::Color::Rgb(255, 135, 0), Style::Color::Default(), Style::kBold},
      {Style::Color::Rgb(80, 160, 255), Style::Color::Default(), Style::kItalic | Style::kUnderline},
      {Style::Color::Rgb(30, 30, 30), Style::Color::Rgb(240, 220, 120), 0},
      {Style::Color::Indexed(201), Style::Color::Default(), Style::kStrike},
      {Style::Color::Rgb(120, 220, 120), Style::Color::Rgb(20, 60, 20), Style::kInverse},
  };
  const char* labels[] = {" warning ", " link ", " note ", " removed ", " inverse "};
  console::WriteString("  ");
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    Style::Write(samples[i], level);
    console::WriteString(labels[i]);
    Style::Write({}, level);
    Blanks(2);
  }
  console::WriteLn();
  console::Flush();
  return 0;
}
