// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
/**
 * @file
 * What the terminal is and can do, asked in one round trip rather than
 * guessed from TERM and COLORTERM (which lie across ssh, tmux and sudo).
 *
 *   vtseq::Input::Reader reader;
 *   vtseq::Input::TerminalFacts facts;
 *   if (reader.Probe(facts) == vtseq::Input::QueryStatus::kAnswered) {
 *     if (facts.Mode(2026) == vtseq::Input::ModeState::kReset) { ... synchronized output is there ... }
 *     if (facts.background.answered && facts.background.value.Dark()) { ... a dark theme ... }
 *   }
 *
 * Reader::Probe writes every request in one write, ending with the primary
 * device attributes request (CSI c), and reads until its answer. Every
 * terminal answers DA1, and answers in the order it was asked, so when the
 * DA1 answer comes everything else the terminal was going to say has come
 * before it, and nothing is waited for that will not come; a terminal that
 * answers nothing costs the one time-out. The requests, in order:
 *
 *   CSI > q (XTVERSION), answered by DCS > | name(version) ST: version
 *   CSI > c (DA2), by CSI > type ; version ; rom c: secondary
 *   CSI = c (DA3), by DCS ! | unit id ST: unitId
 *   ESC 7, CSI 38 ; 2 ; 1 ; 2 ; 3 m, DCS $ q m ST (DECRQSS), ESC 8: a
 *     direct colour set and the rendition asked back, by DCS 1 $ r ... m ST,
 *     then the rendition and cursor put back as they were: directColor
 *     (DECSC's saved cursor is used for it)
 *   CSI ? u (kitty's keyboard flags), by CSI ? flags u: keyboardFlags
 *   CSI ? mode $ p (DECRQM) for each of kProbedModes, by
 *     CSI ? mode ; state $ y: modes
 *   CSI 6 n (CPR), by CSI row ; col R: cursor
 *   CSI 18 t, CSI 14 t, CSI 16 t, by CSI 8 ; rows ; cols t,
 *     CSI 4 ; height ; width t, CSI 6 ; height ; width t: textCells,
 *     textPixels, cellPixels
 *   OSC 10 ; ? BEL, OSC 11 ; ? BEL, by OSC 10 ; rgb:r/g/b ST (or BEL):
 *     foreground, background
 *   CSI c (DA1), by CSI ? level ; features c: primary
 *
 * The colour queries end with BEL rather than ST, and come after the cursor
 * position request: tmux 3.3a takes the ST after OSC 11 ; ? for the start
 * of something else and loses the request that follows it.
 *
 * Keys typed during the probe are kept, in order, for the following Next
 * calls, as every query keeps them; answers that arrive after the probe
 * gave up (up to the DA1 answer) are dropped. The window's size in pixels
 * that the kernel knows (TIOCGWINSZ) is filled in too, without asking.
 */
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vtseq::Input {

/// One answer of the probe: whether the terminal gave it, and what it said.
template <class T>
struct Answered {
  bool answered = false;  ///< the terminal answered
  T value{};              ///< what it answered (when it did)
};

/// A short text of an answer, kept in place.
struct AnswerText {
  static constexpr std::size_t kCapacity = 64;  ///< longer answers are cut
  char bytes[kCapacity] = {};                   ///< the text
  std::uint8_t length = 0;                      ///< how much of bytes is text
  /// The text.
  std::string_view view() const noexcept { return {bytes, length}; }
};

/// The features of a DA1 answer (from the VT220 on: the parameters after
/// the conformance level).
enum class Feature : std::uint32_t {
  Columns132 = 1,            ///< 132 columns
  Printer = 2,               ///< printer port
  Regis = 3,                 ///< ReGIS graphics
  Sixel = 4,                 ///< sixel graphics
  SelectiveErase = 6,        ///< DECSCA and selective erase
  UserKeys = 8,              ///< user-defined keys
  NationalSets = 9,          ///< national replacement character sets
  Technical = 15,            ///< the technical character set
  Locator = 16,              ///< locator port
  TerminalState = 17,        ///< terminal state interrogation
  Windowing = 18,            ///< user windows
  HorizontalScrolling = 21,  ///< horizontal scrolling
  Color = 22,                ///< ANSI colour
  RectangularEditing = 28,   ///< rectangular area operations
  TextLocator = 29,          ///< ANSI text locator
};

/// The answer to DA1.
struct PrimaryAnswer {
  /// The first parameter: 1 a VT100 (its options follow: 2 the advanced
  /// video option), 6 a VT102, 62 to 65 the VT220 to VT500 levels.
  std::uint32_t level = 0;
  std::uint32_t params[kMaxParams] = {};  ///< every parameter, the level first
  std::uint8_t count = 0;                 ///< how many of params there are
  /// The feature is listed (a VT220-level answer and after).
  bool Has(Feature feature) const noexcept {
    if (level < 62) return false;
    for (std::uint8_t i = 1; i < count; ++i) {
      if (params[i] == static_cast<std::uint32_t>(feature)) return true;
    }
    return false;
  }
};

/// The answer to DA2.
struct SecondaryAnswer {
  std::uint32_t type = 0;     ///< the terminal type (0 VT100, 1 VT220, 41 VT420, ...; others use their own)
  std::uint32_t version = 0;  ///< the firmware or program version
  std::uint32_t rom = 0;      ///< the ROM cartridge number (0)
};

/// What a terminal did with a direct colour, as DECRQSS reported it back.
enum class ColorReport : std::uint8_t {
  kDirect,   ///< kept as given: the terminal shows direct colour
  kPalette,  ///< turned into a 256-colour palette entry
  kOther,    ///< anything else (dropped, or the request not understood)
};

/// A colour as a terminal reports it: 16 bits a channel (xterm's
/// rgb:RRRR/GGGG/BBBB; shorter forms scaled up).
struct ReportedColor {
  std::uint16_t r = 0;  ///< red
  std::uint16_t g = 0;  ///< green
  std::uint16_t b = 0;  ///< blue
  /// Darker than middle grey by relative luminance (a dark theme, when this
  /// is the background).
  bool Dark() const noexcept { return 0.2126 * r + 0.7152 * g + 0.0722 * b < 0.5 * 65535; }
};

/// A size in character cells.
struct CellSize {
  std::uint32_t rows = 0;  ///< rows
  std::uint32_t cols = 0;  ///< columns
};

/// A size in pixels.
struct PixelSize {
  std::uint32_t height = 0;  ///< height
  std::uint32_t width = 0;   ///< width
};

/// The DEC private modes the probe asks about: the cursor shown (25), mouse
/// reports (1000, 1002, 1003, SGR 1006, SGR pixels 1016), focus reports
/// (1004), the alternate screen (1049), bracketed paste (2004),
/// synchronized output (2026), grapheme clustering (2027), colour scheme
/// reports (2031) and in-band resize reports (2048).
inline constexpr std::uint32_t kProbedModes[] = {25,   1000, 1002, 1003, 1004, 1006, 1016,
                                                 1049, 2004, 2026, 2027, 2031, 2048};
/// How many modes the probe asks about.
inline constexpr std::size_t kProbedModeCount = sizeof kProbedModes / sizeof kProbedModes[0];

/// Everything the probe found; each field says whether the terminal
/// answered.
struct VTSEQ_EXPORT TerminalFacts {
  bool complete = false;                        ///< the DA1 answer came, so nothing more is coming
  Answered<PrimaryAnswer> primary;              ///< DA1
  Answered<SecondaryAnswer> secondary;          ///< DA2
  Answered<AnswerText> version;                 ///< XTVERSION: "XTerm(379)", "kitty(0.26.5)", "tmux 3.3a"
  Answered<AnswerText> unitId;                  ///< DA3: the unit id, in hexadecimal
  Answered<std::uint32_t> keyboardFlags;        ///< kitty's keyboard protocol: the flags in force
  Answered<ModeState> modes[kProbedModeCount];  ///< by kProbedModes, in its order
  Answered<Position> cursor;                    ///< the cursor position report
  Answered<CellSize> textCells;                 ///< CSI 18 t: the text area in cells
  Answered<PixelSize> textPixels;               ///< CSI 14 t: the text area in pixels
  Answered<PixelSize> cellPixels;               ///< CSI 16 t: a character cell in pixels
  Answered<ReportedColor> foreground;           ///< OSC 10: the default foreground
  Answered<ReportedColor> background;           ///< OSC 11: the default background
  Answered<ColorReport> directColor;            ///< a direct colour set and read back (DECRQSS)
  /// TIOCGWINSZ's pixel fields, not asked of the terminal: answered when
  /// the kernel knows them (not 0).
  Answered<PixelSize> windowPixels;

  /// The colour level to write at (for Style::Write): detected (what
  /// console::DetectColorLevel found from the environment, None for
  /// NO_COLOR, a dumb terminal or output that is no terminal, which stays
  /// None) raised to Direct when the terminal kept a direct colour, or to
  /// Colors256 when it turned it into a palette entry. TERM and COLORTERM
  /// often understate it (across ssh, sudo and tmux).
  console::ColorLevel ColorLevel(console::ColorLevel detected) const noexcept;

  /// The state of one of kProbedModes as answered (kNotRecognized when it
  /// was not answered, or is no probed mode).
  ModeState Mode(std::uint32_t mode) const noexcept {
    for (std::size_t i = 0; i < kProbedModeCount; ++i) {
      if (kProbedModes[i] == mode && modes[i].answered) return modes[i].value;
    }
    return ModeState::kNotRecognized;
  }
};

/// The probe's requests, as Reader::Probe writes them in one write.
VTSEQ_EXPORT std::string_view ProbeRequest() noexcept;

}  // namespace vtseq::Input

#endif
