// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// A ReGIS renderer: reads a byte stream as a VT340 in ReGIS mode does and
// draws the picture into a raster of the VT340's geometry, 800 x 480 pixels,
// each holding one of 16 colour registers. The picture is written as PNG,
// SVG or sixel by the encoders below. The module is a pure library over bytes: it
// reads no file and writes nothing to standard output.
//
// Input. Bytes outside a device control string are ignored (the text a
// terminal would show around the picture is not drawn). ESC P <digits> p or
// the 8-bit DCS 0x90 <digits> p enter ReGIS: the parameters 1 and 3 start a
// new command, 0, 2 or none resume the command that was open when ReGIS was
// last left (2 and 3, command display mode, draw nothing extra). ESC \ or the
// 8-bit ST 0x9C leaves ReGIS; so does any other ESC, CAN or SUB. Another DCS
// (sixel, for instance) is skipped up to its terminator. The picture does
// not depend on how the stream is cut into Feed calls: a command, an option
// group, a string or a macrograph definition cut short is kept until the
// rest of it arrives.
//
// Commands, as DEC's VT330/VT340 graphics programming manual describes them
// (letters in either case; an argument without a command letter belongs to
// the last command; commas, blanks and control characters between arguments
// are ignored; `;` ends whatever command or option is open):
//   S  screen: (E) erase, (I n) or (I(colour)) background, (M n(colour)...) colour
//      registers by RGB percentages (R..G..B..), HLS (H..L..S.., DEC's hue
//      circle: 0 blue, 120 red, 240 green), lightness alone (L..) or a colour
//      letter (D R G B C Y M W, with or without A), (A[x1,y1][x2,y2]) address
//      window, [x,y] and pixel vectors: scroll. (H), (T), (C), (P), (W) are read
//      and have no effect on the picture.
//   W  write controls: (I n), (I(letter)), (I(HLS)) foreground, the nearest
//      register for a colour; (V) (R) (C) (E) overlay, replace, complement,
//      erase (every pixel of the figure, whatever the pattern, in the
//      background, or in the foreground with N1); (P0..9) standard patterns,
//      (P<bits>) 2 to 8 pattern bits (more: the last 8), (P..(M n)) pattern
//      multiplier 1 to 16, default 2; (N0/1) negative pattern; (F n) plane mask; (M n) pixel vector
//      multiplier; (L n) line width: read and ignored, as on the VT340, or,
//      with Options::wideLines (an extension), 1 to 16 pixels; (S0) (S1)
//      shading off and on towards the line at the current y, (S[,y]) towards
//      the horizontal line y, (S(X)[x]) towards the vertical line x (S0, S1,
//      S[,y] and S(E) make the line horizontal again), (S'c') shading with
//      the top 8 x 8 of a character.
//   P  position: [x,y] absolute, relative (a signed component) or mixed, [x],
//      [,y], pixel vectors 0 to 7 (0 right, 2 up, 4 left, 6 down), (B) (S) (E)
//      position stack (16 deep), (W(...)) temporary write controls.
//   V  vectors: the same arguments; [] draws a dot; (E) after (B) draws back
//      to the saved position. A vector lights the point it is drawn from,
//      not the point drawn to, as on the VT300 (the next vector starts there).
//   C  curves: [x,y] circle about the current position through the point,
//      (C) circle about the point through the current position, (A n) arc of
//      n degrees (positive counterclockwise) about the current position from
//      the point, (A n C) arc from the current position about the point,
//      (B)...(E) closed and (S)...(E) open interpolated curves through the
//      points (Catmull-Rom splines); the next command letter or ; ends a
//      curve sequence as (E) does, and after an open one the position is its
//      last point. Curves are drawn in 1 degree steps and, unlike vectors,
//      light their last point.
//   F  polygon fill: F(V.. C.. P.. W(..)) fills the figure that the vectors
//      and curves inside trace, closed back to its first corner, in the
//      foreground colour under the writing mode (solid; a shading character
//      tiles it); the position afterwards is the one before F.
//   T  text: 'string' or "string" (a doubled quote stands for itself; CR, LF,
//      BS, HT move as the manual says), (S n) standard size 0 to 16,
//      (S[w,h]) display cell, (U[w,h]) unit cell, (M[w,h]) size multiplier,
//      (H n) height multiplier, (D n) direction in steps of 45 degrees
//      ((D n S m D k): the character tilt is taken from the string's),
//      (I n) italic slant (22 or 45 degrees either way), [dx,dy] character
//      spacing (an offset on the screen whatever the direction; the standard
//      spacing of S n runs along the baseline, and S[w,h] keeps a spacing
//      given), pixel vectors (half-cell moves), (B)...(E) saved text
//      controls, (W(...)) temporary write controls, (A n) the character set:
//      0 the built-in one, 1 to 3 those loaded with L (the solid block for a
//      character not loaded); the designators of A0(L"..",R"..") are read
//      and change nothing.
//   @  macrographs: @:X...@; defines (26 letters, case-insensitive, 64 KiB in
//      all), @X invokes (the body is read in place of the call, 16 levels
//      deep, no macrograph calling itself), @. clears all.
//   R  reports: read; they draw nothing and no answer is produced.
//   L  load character set: (A n) the set 1 to 3 to load, (A'name') its name,
//      'c' followed by hex digits a cell: two digits a row of 8 pixels from
//      the top (a third starts the next row, a comma ends one, one digit
//      alone is the right half), 10 rows at most, the rest blank.
// Anything else, or an option a command does not have, is skipped up to the
// next command letter (an option: up to its closing parenthesis) and counted
// in Stats::skipped; the interpreter never fails.
//
// Text uses the module's own glyphs: 5 x 7 capitals and digits, lower case
// with descenders, in the manual's 8 x 10 character cell, scaled to the unit
// cell: ASCII in the left half and ISO Latin-1 supplemental in the right, as
// the terminal maps them when ReGIS is entered. Other control bytes in a
// string are ignored. At 45, 135, 225 and 315 degrees the characters are
// distorted as the manual describes (a cell unit is one pixel along each
// axis, so diagonal text is wider than upright text); at 90 and 270 they
// turn whole.
//
// Limits, so that any input ends in bounded time and memory: coordinates are
// 16-bit signed values (clamped), a polygon holds at most 4096 vertices (the
// VT340 takes 256, too few for a filled circle drawn in 1 degree steps),
// macrograph bodies read in place of calls and the pixel operations of
// drawing are bounded by the budgets of Options, which grow with the bytes
// read; a call past its budget is refused, and drawing past its budget
// stops until the next screen erase, and Stats says so.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vtseq::RegisRender {

inline constexpr int kWidth = 800;     ///< the VT340's screen, in pixels across
inline constexpr int kHeight = 480;    ///< and down
inline constexpr int kRegisters = 16;  ///< colour registers

/// A colour, 0 to 255 each.
struct Rgb {
  std::uint8_t r = 0;  ///< red
  std::uint8_t g = 0;  ///< green
  std::uint8_t b = 0;  ///< blue
  /// Equal when all three are.
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A register's colour from the manual's percentages (0 to 100, rounded to
/// 0..255), and from HLS on DEC's hue circle (0 blue, 120 red, 240 green).
VTSEQ_EXPORT Rgb FromPercent(int red, int green, int blue);
VTSEQ_EXPORT Rgb FromHls(int hue, int lightness, int saturation);  ///< hue 0 to 360, the others 0 to 100

/// The VT340's colour map at power-up (the manual's default colour map).
VTSEQ_EXPORT std::array<Rgb, kRegisters> DefaultMap();

/// The screen: one colour register per pixel, row by row from the top left,
/// and the colour map in force. As on the VT340, redefining a register
/// recolours every pixel that holds it.
struct Picture {
  /// kWidth x kHeight registers, row by row.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight, 0);
  std::array<Rgb, kRegisters> map = DefaultMap();  ///< the colour of each register

  /// The register at (x, y); 0 <= x < kWidth, 0 <= y < kHeight.
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  /// The colour at (x, y).
  Rgb ColorAt(int x, int y) const { return map[At(x, y)]; }
};

/// What the interpreter read, counted.
struct Stats {
  std::size_t commands = 0;      ///< command letters read (macrograph bodies included)
  std::size_t skipped = 0;       ///< unknown commands, options and arguments skipped
  std::size_t ignored = 0;       ///< known options without effect on the picture (reports, cursor, line width, ...)
  std::size_t macroRefused = 0;  ///< invocations refused: self-call, 16 levels, expansion limit
  bool workExhausted = false;    ///< some drawing was left out for want of budget (Options::workLimit)
};

/// How the interpreter draws.
struct Options {
  /// Called once for each thing drawn or set: the command letter and a short
  /// description ("vector [50,50] to [750,50]"). Empty: no trace.
  std::function<void(char command, std::string_view what)> trace;
  /// Budgets that bound the time any input takes while a long stream still
  /// draws to its end: drawing takes at most workLimit pixel operations for
  /// each picture (from one screen erase to the next), and at most
  /// workLimit + workPerByte for each byte of ReGIS read in all; macrograph
  /// bodies read in place of their calls add up to at most expansionLimit +
  /// expansionPerByte for each byte read.
  std::size_t workLimit = std::size_t{1} << 30;
  std::size_t workPerByte = std::size_t{1} << 13;       ///< pixel operations a byte read adds to the budget
  std::size_t expansionLimit = std::size_t{1} << 24;    ///< bytes of macrograph bodies
  std::size_t expansionPerByte = std::size_t{1} << 10;  ///< bytes of macrograph bodies a byte read adds
  /// An extension: W(L n) draws lines n pixels wide (1 to 16, a square pen).
  /// The VT340 has no line width option and draws every line one pixel wide,
  /// which is what the renderer does when this is false.
  bool wideLines = false;
};

/// The state of one terminal: picture, registers, write and text controls,
/// position, macrographs. Feed may be called many times; the state carries
/// over, and the picture does not depend on how the input was split: a
/// command cut between two calls is kept until the rest of it arrives.
class VTSEQ_EXPORT Interpreter {
 public:
  /// A terminal at power-up: the screen erased, the default colour map.
  explicit Interpreter(Options options = {});
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  /// Reads more of the stream (see the top of this header for what it reads).
  void Feed(std::string_view bytes);
  /// The stream has ended: a ReGIS string left open is read as though it
  /// ended here (its last command, cut short, is drawn as far as it goes).
  void Finish();

  /// The picture drawn so far.
  const RegisRender::Picture& Picture() const;
  /// What was read, skipped and refused so far.
  const RegisRender::Stats& Stats() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Feeds bytes to a fresh interpreter and returns its picture.
VTSEQ_EXPORT Picture Render(std::string_view bytes, const Options& options = {});

/// PNG: an 800 x 480 image with a 16-entry palette (the colour map) and 4 bits
/// per pixel, compressed by zlib (at least as small as libpng's default level
/// makes it) or, with compress = false, in stored blocks. Empty only when
/// zlib cannot have its memory.
VTSEQ_EXPORT std::vector<std::uint8_t> EncodePng(const Picture& picture, bool compress = true);

/// The picture as sixel, for any terminal that shows sixel graphics (xterm
/// as a VT340, mlterm, foot, WezTerm, ...): one device control string,
/// `ESC P 9 ; 1 q`, raster attributes `"1;1;800;480` (square pixels, 800 x 480;
/// a VT340 would otherwise draw each sixel pixel twice as tall as wide), the
/// colour registers the picture uses as `#n;2;r;g;b` (the register's own
/// number, its colour in percentages: the exact values of a colour the
/// stream gave in percentages, the nearest otherwise), then 80 bands of six
/// rows, each colour of a band one run-length encoded line, and `ESC \`.
///
/// Background (the second parameter, 1: pixels not drawn keep what the
/// screen shows): every pixel is drawn in its own register, register 0
/// included, so that no pixel is left to the terminal's background colour
/// and the picture is the same on every terminal, whatever its background
/// and whatever it takes register 0 to be. Each
/// band starts with its commonest colour over the whole band and every other
/// colour paints its own pixels over that, which costs a few bytes a band.
VTSEQ_EXPORT std::string EncodeSixel(const Picture& picture);

/// SVG: the same pixels as rectangles (runs of one colour, rows of equal runs
/// merged), so that the SVG shows exactly what the PNG shows.
VTSEQ_EXPORT std::string EncodeSvg(const Picture& picture);

}  // namespace vtseq::RegisRender

#endif
