// SVG of a ReGIS picture: exactly its pixels, as rectangles. The most common
// colour is one rectangle behind the rest; every other run of one colour
// along a row is a rectangle, and a run repeated in the rows below it grows
// into one taller rectangle.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <vtseq/RegisRender.hpp>

namespace vtseq::RegisRender {

namespace {

std::uint32_t Packed(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

struct Rect {
  int x, y, width, height;
  std::uint32_t colour;
};

}  // namespace

std::string EncodeSvg(const Picture& picture) {
  std::array<std::size_t, kRegisters> registers{};
  for (const std::uint8_t p : picture.pixels) ++registers[p & 15];
  std::map<std::uint32_t, std::size_t> counts;  // registers of one colour count together
  for (int i = 0; i < kRegisters; ++i) counts[Packed(picture.map[i])] += registers[i];
  std::uint32_t background = 0;
  std::size_t most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) {
      background = colour;
      most = n;
    }

  std::vector<Rect> rects;
  // The runs of the row above, by (x, width, colour), with their rectangle.
  std::map<std::tuple<int, int, std::uint32_t>, std::size_t> above, here;
  for (int y = 0; y < kHeight; ++y) {
    here.clear();
    for (int x = 0; x < kWidth;) {
      const std::uint32_t colour = Packed(picture.ColorAt(x, y));
      int end = x + 1;
      while (end < kWidth && Packed(picture.ColorAt(end, y)) == colour) ++end;
      if (colour != background) {
        const auto key = std::make_tuple(x, end - x, colour);
        const auto found = above.find(key);
        if (found != above.end()) {
          ++rects[found->second].height;
          here[key] = found->second;
        } else {
          here[key] = rects.size();
          rects.push_back({x, y, end - x, 1, colour});
        }
      }
      x = end;
    }
    std::swap(above, here);
  }

  std::string svg;
  char line[128];
  std::snprintf(line, sizeof line,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                "shape-rendering=\"crispEdges\">\n",
                kWidth, kHeight, kWidth, kHeight);
  svg += line;
  std::snprintf(line, sizeof line, "<rect width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n", kWidth, kHeight,
                static_cast<unsigned>(background));
  svg += line;
  for (const Rect& r : rects) {
    std::snprintf(line, sizeof line, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n", r.x, r.y,
                  r.width, r.height, static_cast<unsigned>(r.colour));
    svg += line;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace vtseq::RegisRender
