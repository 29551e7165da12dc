// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// How the canvas keeps a cell's glyph, shared by its drawing and its Present.
#pragma once

#include <vtseq/Screen.hpp>

#include <cstdint>

namespace vtseq::Screen::cells {

using Cell = Canvas::Cell;

// A glyph is a code point (its low 21 bits) or, with kCluster, the slot of
// a cluster of several code points (its low 24 bits); kWide marks a
// character two columns wide, kUncertain one whose width terminals do not
// agree on. A wide character's second cell holds kContinuation alone, with
// its owner's style. kUnknown is a cell of the terminal whose contents are
// not known: it equals no glyph a canvas draws.
inline constexpr std::uint32_t kContinuation = 0x80000000u;
inline constexpr std::uint32_t kCluster = 0x40000000u;
inline constexpr std::uint32_t kWide = 0x20000000u;
inline constexpr std::uint32_t kUncertain = 0x10000000u;
inline constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
inline constexpr std::uint32_t kValue = 0x00FFFFFFu;
inline constexpr std::uint32_t kBlank = U' ';

// The attributes that show on a blank: a blank without them looks the same
// whatever its foreground and other attributes are, so the canvas keeps it
// with neither.
inline constexpr std::uint16_t kShownOnBlank = kUnderline | kReverse | kStrike;

inline bool IsPlainBlank(const Cell& c) noexcept { return c.glyph == kBlank && (c.attrs & kShownOnBlank) == 0; }

// A cell of glyph in style, a blank that shows no attribute kept with its
// background and link alone.
inline Cell Make(std::uint32_t glyph, const Style& style) noexcept {
  Cell c{glyph, style.attrs, style.link, style.fg.bits(), style.bg.bits()};
  if (glyph == kBlank && (c.attrs & kShownOnBlank) == 0) {
    c.attrs = 0;
    c.fg = 0;
  }
  return c;
}

inline unsigned WidthOf(std::uint32_t glyph) noexcept {
  if (glyph == kContinuation) return 0;
  return (glyph & kWide) ? 2 : 1;
}

}  // namespace vtseq::Screen::cells
