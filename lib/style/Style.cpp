/*
 * Writes a style as one SGR sequence, with its colours first reduced to what the given colour
 * level can show. Write runs the style through Degrade, then appends the attribute codes and both
 * colours to a single Sequence. Degrade swaps a colour the level lacks for the palette entry at
 * the smallest CIELAB distance. The palette's CIELAB values are the only shared state, built on
 * the first search and only read after that.
 */
#include <vtseq/Style.hpp>
#include <vtseq/console.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace vtseq::Style {

namespace {

// xterm's default colours for the 16 named entries.
constexpr Rgb kNamed[16] = {
    {0x00, 0x00, 0x00}, {0xcd, 0x00, 0x00}, {0x00, 0xcd, 0x00}, {0xcd, 0xcd, 0x00},
    {0x00, 0x00, 0xee}, {0xcd, 0x00, 0xcd}, {0x00, 0xcd, 0xcd}, {0xe5, 0xe5, 0xe5},
    {0x7f, 0x7f, 0x7f}, {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x00},
    {0x5c, 0x5c, 0xff}, {0xff, 0x00, 0xff}, {0x00, 0xff, 0xff}, {0xff, 0xff, 0xff},
};
constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

struct Lab {
  double l, a, b;
};

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double F(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  // Both branches give 6/29 at the threshold, so the curve has no jump there.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

// sRGB to CIELAB under D65.
Lab ToLab(Rgb rgb) {
  const double r = Linear(rgb.r), g = Linear(rgb.g), b = Linear(rgb.b);
  // Dividing x and z by the D65 white point brings white to about 1 on each axis, hence l = 100
  // and a = b = 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fy = F(y);
  return {116 * fy - 16, 500 * (F(x) - fy), 200 * (fy - F(z))};
}

// The palette in CIELAB, worked out once.
struct PaletteLab {
  Lab entries[256];
  PaletteLab() noexcept {
    // The counter is wider than a byte because a std::uint8_t would wrap at 255 and never end the
    // loop.
    for (std::size_t i = 0; i < 256; ++i) entries[i] = ToLab(PaletteRgb(static_cast<std::uint8_t>(i)));
  }
};

const Lab& EntryLab(std::size_t i) {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const PaletteLab palette;
  return palette.entries[i];
}

// The entry of [first, last] nearest to rgb (CIE76); the lowest on a tie.
std::uint8_t Nearest(Rgb rgb, std::size_t first, std::size_t last) {
  const Lab want = ToLab(rgb);
  std::size_t best = first;
  double bestDistance = INFINITY;
  for (std::size_t i = first; i <= last; ++i) {
    const Lab& e = EntryLab(i);
    const double dl = e.l - want.l, da = e.a - want.a, db = e.b - want.b;
    // The square root is left out, as it would not change which entry is nearest.
    const double distance = dl * dl + da * da + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// SGR's parameters for a colour: 30 + i / 90 + i - 8 for the 16 (plus 10
// for a background), 38 ; 5 ; n, 38 ; 2 ; r ; g ; b; nothing for the
// default.
void WriteColor(console::Sequence& s, const Color& c, std::uint32_t base) {
  switch (c.kind) {
    case Color::Kind::Default:
      return;
    case Color::Kind::Indexed:
      // The separator can come first because Write has already put a 0 in the sequence.
      s.WriteChar(';');
      if (c.index < 8) {
        s.WriteCard(base + c.index);
      } else if (c.index < 16) {
        // Index 9 as a background gives 40 + 60 + 9 - 8 = 101.
        s.WriteCard(base + 60 + c.index - 8);
      } else {
        s.WriteCard(base + 8);
        s.WriteString(";5;");
        s.WriteCard(c.index);
      }
      return;
    case Color::Kind::Rgb:
      s.WriteChar(';');
      s.WriteCard(base + 8);
      s.WriteString(";2;");
      s.WriteCard(c.r);
      s.WriteChar(';');
      s.WriteCard(c.g);
      s.WriteChar(';');
      s.WriteCard(c.b);
      return;
  }
}

}  // namespace

Rgb PaletteRgb(std::uint8_t i) noexcept {
  if (i < 16) return kNamed[i];
  if (i >= 232) {
    // The ramp runs from 8 at index 232 to 238 at index 255.
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (i - 232));
    return {grey, grey, grey};
  }
  // The offset is a three-digit base-6 number, red first: index 208 gives 192, digits 5, 2, 0, so
  // {255, 135, 0}.
  const unsigned cube = i - 16u;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

// The search starts at 16 because users often recolour the first 16 entries, so their real colours
// are uncertain.
std::uint8_t Nearest256(Rgb rgb) noexcept { return Nearest(rgb, 16, 255); }
std::uint8_t Nearest16(Rgb rgb) noexcept { return Nearest(rgb, 0, 15); }

Color Degrade(Color color, console::ColorLevel level) noexcept {
  using Level = console::ColorLevel;
  switch (color.kind) {
    case Color::Kind::Default:
      return color;
    case Color::Kind::Indexed:
      if (level == Level::None) return Color::Default();
      // Indexes below 16 pass through unchanged at this level.
      if (level == Level::Colors16 && color.index >= 16) return Color::Indexed(Nearest16(PaletteRgb(color.index)));
      return Color::Indexed(color.index);
    case Color::Kind::Rgb: {
      const Rgb rgb{color.r, color.g, color.b};
      if (level == Level::None) return Color::Default();
      if (level == Level::Colors16) return Color::Indexed(Nearest16(rgb));
      if (level == Level::Colors256) return Color::Indexed(Nearest256(rgb));
      return Color::Rgb(color.r, color.g, color.b);
    }
  }
  return Color::Default();
}

Style Degrade(const Style& style, console::ColorLevel level) noexcept {
  // Attributes are kept at every level, None included.
  return {Degrade(style.fg, level), Degrade(style.bg, level), style.attrs};
}

void Write(const Style& style, console::ColorLevel level) noexcept {
  // Without this return, level None would still emit the reset and the attributes.
  if (level == console::ColorLevel::None) return;
  const Style shown = Degrade(style, level);
  // The longest: CSI 0, eight attributes, two RGB colours, m (54 bytes).
  constexpr std::uint8_t kCodes[] = {1, 2, 3, 4, 5, 7, 8, 9};
  console::Sequence s;
  // The leading 0 clears earlier rendition, which is why a default colour needs no code of its
  // own.
  s.WriteString("\x1b[0");
  for (std::size_t i = 0; i < std::size(kCodes); ++i) {
    // Bit i selects kCodes[i], so bit 5 writes 7, as 6 is skipped.
    if (shown.attrs & (1u << i)) {
      s.WriteChar(';');
      s.WriteCard(kCodes[i]);
    }
  }
  WriteColor(s, shown.fg, 30);
  WriteColor(s, shown.bg, 40);
  s.WriteChar('m');
}

}  // namespace vtseq::Style
