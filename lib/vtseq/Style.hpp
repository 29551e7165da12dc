// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
/**
 * @file
 * Styles that degrade to what the terminal can show: a foreground, a
 * background and attributes, written with one call as one SGR sequence, in
 * the colour the terminal has.
 *
 *   const Style::Style warning{Style::Color::Rgb(255, 140, 0), Style::Color::Default(), Style::kBold};
 *   const console::ColorLevel level = console::DetectColorLevel();
 *   Style::Write(warning, level);  ///< CSI 0 ; 1 ; 38 ; 2 ; 255 ; 140 ; 0 m, or ; 38 ; 5 ; 208, or ; 91
 *
 * An RGB colour goes to the nearest entry of the 256-colour palette where
 * the terminal has 256 colours, and to the nearest of the 16 where it has 16;
 * a palette entry past 15 goes to the nearest of the 16. Nearest means by
 * distance in CIELAB (CIE76, the sRGB values converted under D65), which
 * follows what the eye sees far better than the distance of each channel
 * (which takes a change of blue for as large as the same change of green,
 * and rounds each channel to the cube on its own, far from the greys). The
 * 256 palette's entries 16 to 255 have the same colour in every terminal
 * (the 6x6x6 cube of levels 0, 95, 135, 175, 215, 255 and the 24 greys from
 * 8 to 238), so an RGB colour is matched against those only; the 16 named
 * colours are the user's theme and match by xterm's defaults. Where there is
 * no colour at all (NO_COLOR, a dumb terminal, output that is no terminal:
 * ColorLevel::None) nothing is written, not even the attributes.
 *
 * Pure and allocation-free; the sequence is one console::Sequence.
 */
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstdint>

namespace vtseq::Style {

/// A colour: the terminal's default, an entry of the 256-colour palette
/// (0 to 7 the named colours, 8 to 15 their bright forms, 16 to 231 the
/// cube, 232 to 255 the greys) or a direct RGB colour.
struct Color {
  /// Which of the three the colour is.
  enum class Kind : std::uint8_t {
    Default,  ///< the terminal's default colour (SGR 39 / 49)
    Indexed,  ///< a palette entry
    Rgb,      ///< a direct colour
  };
  Kind kind = Kind::Default;  ///< which
  std::uint8_t index = 0;     ///< the entry, for Indexed
  std::uint8_t r = 0;         ///< red, for Rgb
  std::uint8_t g = 0;         ///< green, for Rgb
  std::uint8_t b = 0;         ///< blue, for Rgb

  /// The terminal's default colour.
  static constexpr Color Default() noexcept { return {}; }
  /// Palette entry i.
  static constexpr Color Indexed(std::uint8_t i) noexcept { return {Kind::Indexed, i, 0, 0, 0}; }
  /// A direct colour.
  static constexpr Color Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return {Kind::Rgb, 0, red, green, blue};
  }
  /// The same colour, field by field (the fields that do not belong to the
  /// kind are compared too: make colours with the functions above).
  friend constexpr bool operator==(const Color&, const Color&) noexcept = default;
};

/// @name Attributes, to be or-ed together
///@{
inline constexpr std::uint16_t kBold = 1 << 0;       ///< SGR 1
inline constexpr std::uint16_t kDim = 1 << 1;        ///< SGR 2
inline constexpr std::uint16_t kItalic = 1 << 2;     ///< SGR 3
inline constexpr std::uint16_t kUnderline = 1 << 3;  ///< SGR 4
inline constexpr std::uint16_t kBlink = 1 << 4;      ///< SGR 5
inline constexpr std::uint16_t kInverse = 1 << 5;    ///< SGR 7
inline constexpr std::uint16_t kHidden = 1 << 6;     ///< SGR 8
inline constexpr std::uint16_t kStrike = 1 << 7;     ///< SGR 9
///@}

/// A foreground, a background and attributes.
struct Style {
  Color fg;                 ///< the foreground
  Color bg;                 ///< the background
  std::uint16_t attrs = 0;  ///< the attributes, kBold | kItalic ...
  /// The same style.
  friend constexpr bool operator==(const Style&, const Style&) noexcept = default;
};

/// An RGB value.
struct Rgb {
  std::uint8_t r;  ///< red
  std::uint8_t g;  ///< green
  std::uint8_t b;  ///< blue
  /// The same value.
  friend constexpr bool operator==(const Rgb&, const Rgb&) noexcept = default;
};

/// The colour of palette entry i: the cube and the greys as every terminal
/// has them, the 16 named colours as xterm has them by default.
VTSEQ_EXPORT Rgb PaletteRgb(std::uint8_t i) noexcept;

/// The entry of the cube or the grey ramp (16 to 255) nearest to an RGB
/// colour.
VTSEQ_EXPORT std::uint8_t Nearest256(Rgb rgb) noexcept;
/// The one of the 16 named colours (0 to 15) nearest to an RGB colour.
VTSEQ_EXPORT std::uint8_t Nearest16(Rgb rgb) noexcept;

/// The colour as the level shows it: unchanged where it can, else the
/// nearest the level has; the default colour at ColorLevel::None.
VTSEQ_EXPORT Color Degrade(Color color, console::ColorLevel level) noexcept;
/// Both colours degraded; the attributes kept (also at None, where Write
/// writes nothing).
VTSEQ_EXPORT Style Degrade(const Style& style, console::ColorLevel level) noexcept;

/// Writes the style as one SGR sequence that sets everything (it starts
/// with 0): CSI 0 ; attributes ; foreground ; background m, each colour
/// left out when it is the default, entries 0 to 15 as 30-37 / 90-97
/// (40-47 / 100-107), the others as 38 ; 5 ; n, RGB as 38 ; 2 ; r ; g ; b,
/// degraded to the level first. Nothing at all at ColorLevel::None.
VTSEQ_EXPORT void Write(const Style& style, console::ColorLevel level) noexcept;

}  // namespace vtseq::Style

#endif
