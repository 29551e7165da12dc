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
const Glyph& GlyphOf(unsigned char c);

class Canvas {
 public:
  Canvas(Picture& picture, std::size_t workLimit)
      : picture_(picture), touched_(picture.pixels.size(), 0), limit_(workLimit) {}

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

  // Fills the polygon (closed back to its first vertex) and its outline.
  void FillPolygon(std::span<const Point> vertices, const WriteControls& w);

  // One character cell: the glyph scaled to unitW x unitH, clipped to the
  // display cell dispW x dispH, with its upper-left corner at origin, the
  // baseline turned by direction (degrees, counterclockwise, a multiple of
  // 45) and slanted by italic degrees.
  void Glyph(Point origin, unsigned char c, int unitW, int unitH, int dispW, int dispH, int direction, int italic,
             const WriteControls& w);

  void Erase();
  void Scroll(int dx, int dy);

  bool exhausted() const { return exhausted_; }

 private:
  bool Spend(std::size_t n);
  void Write(int x, int y, bool on, const WriteControls& w);
  void Pen(int x, int y, bool on, const WriteControls& w);
  void Shade(int x, int y, const WriteControls& w);
  bool PatternBit(const WriteControls& w);

  Picture& picture_;
  std::vector<std::uint32_t> touched_;
  std::uint32_t generation_ = 0;
  std::size_t work_ = 0, limit_;
  bool exhausted_ = false;
  std::size_t step_ = 0;  // pattern position within the primitive
};

}  // namespace vtseq::RegisRender::detail
