// The ReGIS renderer's raster operations (internal): writing one pixel under
// the write controls, lines with pattern, width and shading, polygon fill,
// glyphs. Coordinates here are screen pixels; the interpreter maps the
// picture's coordinates through the address window before calling in.
#pragma once

#include <vtseq/RegisRender.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vtseq::RegisRender::detail {

enum class Mode : std::uint8_t { kOverlay, kReplace, kComplement, kErase };

// The write controls of the W command, and of its temporary form inside
// other commands.
struct WriteControls {
  int foreground = 7;
  Mode mode = Mode::kOverlay;
  bool negative = false;
  int planes = 15;
  std::uint8_t pattern = 0xFF;  // bit 7 first
  int patternMultiplier = 2;
  int pvMultiplier = 1;
  int lineWidth = 1;
  bool shading = false;
  bool shadeVertical = false;   // reference line x = shadeRef instead of y = shadeRef
  int shadeRef = 0;             // in screen pixels
  unsigned char shadeChar = 0;  // 0: shade with the pattern
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The glyph of a character: 10 rows of 8 bits (bit 7 leftmost), the manual's
// stored character cell.
using Glyph = std::array<std::uint8_t, 10>;
// The built-in set: ASCII in the left half, ISO Latin-1 supplemental in the
// right; any other byte is the solid block.
const Glyph& GlyphOf(unsigned char c);
// The solid block, for a character the set in use lacks.
const Glyph& BlockGlyph();

// One unit of the character cell on the screen along the baseline (d) and
// down the character (e), for a direction in degrees (counterclockwise, a
// multiple of 45). At 90 and 270 degrees the cell turns whole; at 45, 135,
// 225 and 315 a unit is one pixel along each axis, a diagonal step 1.4
// pixels long, so that diagonal text comes out wider and taller than upright
// text: the distortion that DEC's manual describes, for which ReGIS does not
// compensate at these angles.
struct TextAxes {
  explicit TextAxes(int direction) {
    const int octant = ((direction / 45) % 8 + 8) % 8;
    static constexpr int kX[8] = {1, 1, 0, -1, -1, -1, 0, 1};  // cos, by its sign
    static constexpr int kY[8] = {0, 1, 1, 1, 0, -1, -1, -1};  // sin, by its sign
    dX = kX[octant];
    dY = -kY[octant];
    eX = kY[octant];
    eY = kX[octant];
  }
  double dX, dY, eX, eY;
};

class Canvas {
 public:
  // Drawing takes at most workLimit pixel operations from one erase to the
  // next, and workLimit + perByte for each byte of input read in all.
  Canvas(Picture& picture, std::size_t workLimit, std::size_t perByte)
      : picture_(picture),
        marks_((picture.pixels.size() + 63) / 64, 0),
        dirty_((marks_.size() + 63) / 64, 0),
        limit_(workLimit),
        perByte_(perByte) {}
  // The count of input bytes read, which the budget grows with.
  void CountInput(const std::size_t& read) { read_ = &read; }

  int background = 0;

  // A primitive writes each pixel at most once (so that complement does not
  // undo itself where a figure crosses or a pen overlaps), and its pattern
  // starts at the first bit.
  void BeginPrimitive();

  // A vector from a to b: a is lit, b is not (the next vector of a figure
  // starts there), the pattern running on from the previous line of the
  // primitive. A vector of no length lights its one point.
  void Line(Point a, Point b, const WriteControls& w);
  void Dot(Point p, const WriteControls& w);

  // The circle of radius pixels about centre, each of its pixels once
  // (midpoint circle: the pixels nearest the true circle, one step a
  // pixel), in turn counterclockwise on the screen (clockwise when
  // clockwise is set) from the one nearest start, the pattern running on
  // from there. Radii above kMaxCircle are for the caller to draw as chords.
  static constexpr int kMaxCircle = 4096;
  void Circle(Point centre, int radius, Point start, bool clockwise, const WriteControls& w);

  // Fills the polygon (closed back to its first vertex) and its outline.
  void FillPolygon(std::span<const Point> vertices, const WriteControls& w);

  // One character cell: the glyph scaled to unitW x unitH, clipped to the
  // display cell dispW x dispH, with its upper-left corner at origin, the
  // baseline turned by direction (degrees, counterclockwise, a multiple of
  // 45, along TextAxes) and slanted by italic degrees.
  void Glyph(Point origin, const detail::Glyph& g, int unitW, int unitH, int dispW, int dispH, int direction,
             int italic, const WriteControls& w);

  void Erase();
  void Scroll(int dx, int dy);

  // The budget is spent: nothing more is drawn until the next erase.
  bool Exhausted() const { return exhausted_; }
  // Some drawing was refused for want of budget.
  bool Refused() const { return refused_; }

 private:
  bool Spend(std::size_t n);
  bool InStreamBudget(std::size_t n) const;
  bool Fits(std::size_t n) const;  // n more pixel operations are within the budget
  bool Afford(std::size_t n);      // Spend, but false without ending the drawing
  void Write(int x, int y, bool on, const WriteControls& w);
  void Pen(int x, int y, bool on, const WriteControls& w);
  void Shade(int x, int y, const WriteControls& w);
  bool PatternBit(const WriteControls& w);
  static bool SolidOverlay(const WriteControls& w);
  struct Solid;
  Solid SolidPen(const WriteControls& w);

  bool Marked(std::size_t i) const;
  void Mark(std::size_t i);

  Picture& picture_;
  std::vector<Point> octant_, circle_;  // Circle's points, kept between calls
  // The pixels the primitive has written, a bit each, and the words of
  // marks_ that hold any, a bit each (so that a small primitive clears only
  // those).
  std::vector<std::uint64_t> marks_, dirty_;
  std::size_t work_ = 0;     // since the last erase
  std::size_t allWork_ = 0;  // in all
  std::size_t limit_;
  std::size_t perByte_;
  const std::size_t* read_ = nullptr;
  bool exhausted_ = false;
  bool refused_ = false;
  std::size_t step_ = 0;  // pattern position within the primitive
  // PatternBit's place in the pattern at patternStep_ for the multiplier.
  std::size_t patternStep_ = ~std::size_t{0};
  int patternMultiplier_ = 0, patternBit_ = 0, patternRepeat_ = 0;
};

}  // namespace vtseq::RegisRender::detail
