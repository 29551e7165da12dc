// The raster side of the ReGIS renderer: the colour map, and every pixel
// that a command writes, under the writing mode, pattern, plane mask, line
// width and shading.
#include "Raster.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vtseq::RegisRender {

namespace {
std::uint8_t Channel(double fraction) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}
}  // namespace

Rgb FromPercent(int red, int green, int blue) {
  return {Channel(red / 100.0), Channel(green / 100.0), Channel(blue / 100.0)};
}

Rgb FromHls(int hue, int lightness, int saturation) {
  // DEC's hue circle starts at blue where the usual one starts at red: DEC's
  // 0 (blue) is the usual 240, DEC's 120 (red) the usual 0, DEC's 240 (green)
  // the usual 120.
  const double h = std::fmod(std::fmod(hue + 240.0, 360.0) + 360.0, 360.0) / 60.0;
  const double l = std::clamp(lightness, 0, 100) / 100.0;
  const double s = std::clamp(saturation, 0, 100) / 100.0;
  const double chroma = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
  const double second = chroma * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  // The hue's sextant orders the channels: the largest is the chroma, the
  // next the second, the third nothing.
  struct Channels {
    double r, g, b;
  };
  const Channels sextants[6] = {{chroma, second, 0}, {second, chroma, 0}, {0, chroma, second},
                                {0, second, chroma}, {second, 0, chroma}, {chroma, 0, second}};
  const Channels& c = sextants[std::clamp(static_cast<int>(h), 0, 5)];
  const double r = c.r;
  const double g = c.g;
  const double b = c.b;
  const double m = l - chroma / 2.0;
  return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

std::array<Rgb, kRegisters> DefaultMap() {
  // The manual's default colour map of the VT340, in percent.
  static constexpr int kPercent[kRegisters][3] = {
      {0, 0, 0},    {20, 20, 80}, {80, 13, 13}, {20, 80, 20}, {80, 20, 80}, {20, 80, 80}, {80, 80, 20}, {53, 53, 53},
      {26, 26, 26}, {33, 33, 60}, {60, 26, 26}, {33, 60, 33}, {60, 33, 60}, {33, 60, 60}, {60, 60, 33}, {80, 80, 80},
  };
  std::array<Rgb, kRegisters> map{};
  for (int i = 0; i < kRegisters; ++i) map[i] = FromPercent(kPercent[i][0], kPercent[i][1], kPercent[i][2]);
  return map;
}

}  // namespace vtseq::RegisRender

namespace vtseq::RegisRender::detail {

namespace {

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

}  // namespace

bool Canvas::InStreamBudget(std::size_t n) const {
  const std::size_t read = read_ ? *read_ : 0;
  const std::size_t growth = perByte_ != 0 && read > SIZE_MAX / perByte_ ? SIZE_MAX : read * perByte_;
  const std::size_t all = growth > SIZE_MAX - limit_ ? SIZE_MAX : limit_ + growth;
  return allWork_ <= all && n <= all - allWork_;
}

bool Canvas::Fits(std::size_t n) const { return n <= limit_ - work_ && InStreamBudget(n); }

bool Canvas::Spend(std::size_t n) {
  if (exhausted_) return false;
  if (!Fits(n)) {
    exhausted_ = true;
    refused_ = true;
    return false;
  }
  work_ += n;
  allWork_ += n;
  return true;
}

void Canvas::BeginPrimitive() {
  // Only the words of marks_ that hold a mark are cleared: dirty_ has a bit
  // for each.
  for (std::size_t d = 0; d < dirty_.size(); ++d) {
    for (std::uint64_t bits = dirty_[d]; bits != 0; bits &= bits - 1)
      marks_[d * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = 0;
    dirty_[d] = 0;
  }
  step_ = 0;
}

[[gnu::always_inline]] inline bool Canvas::Marked(std::size_t i) const { return (marks_[i >> 6] >> (i & 63)) & 1; }

[[gnu::always_inline]] inline void Canvas::Mark(std::size_t i) {
  marks_[i >> 6] |= std::uint64_t{1} << (i & 63);
  dirty_[i >> 12] |= std::uint64_t{1} << ((i >> 6) & 63);
}

// Inlined into the loops of lines and circles, which call it for every point.
[[gnu::always_inline]] inline void Canvas::Write(int x, int y, bool on, const WriteControls& w) {
  if (!Inside(x, y)) return;
  const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
  if (Marked(i)) return;
  std::uint8_t& pixel = picture_.pixels[i];
  const auto planes = static_cast<std::uint8_t>(w.planes & 15);
  const auto set = [&](int value) { pixel = static_cast<std::uint8_t>((pixel & ~planes & 15) | (value & planes)); };
  if (w.mode == Mode::kErase) {
    // Erase ignores the pattern: every pixel of the figure takes the
    // background, or the foreground under the negative pattern.
    set(w.negative ? w.foreground : background);
    Mark(i);
    return;
  }
  if (w.negative) on = !on;
  switch (w.mode) {
    case Mode::kOverlay:
      if (on) set(w.foreground);
      break;
    case Mode::kReplace:
      set(on ? w.foreground : background);
      break;
    case Mode::kComplement:
      if (on) pixel = static_cast<std::uint8_t>(pixel ^ planes);
      break;
    case Mode::kErase:
      break;
  }
  if (on) Mark(i);
}

// The common case, worth a loop of its own: a thin line of the solid
// pattern in overlay, where every point sets the foreground's planes.
bool Canvas::SolidOverlay(const WriteControls& w) {
  return w.mode == Mode::kOverlay && !w.negative && w.pattern == 0xFF && w.lineWidth <= 1 && !w.shading;
}

// What the loop of SolidOverlay needs, in locals: through a member or the
// controls, each pixel's byte store (which may alias anything) would make
// the compiler load them again for the next point.
struct Canvas::Solid {
  std::uint8_t* pixels;
  std::uint64_t* marks;
  std::uint64_t* dirty;
  std::uint8_t keep, value;

  [[gnu::always_inline]] void operator()(int x, int y) const {
    if (static_cast<unsigned>(x) >= unsigned{kWidth} || static_cast<unsigned>(y) >= unsigned{kHeight}) return;
    const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if (marks[i >> 6] & bit) return;
    pixels[i] = static_cast<std::uint8_t>((pixels[i] & keep) | value);
    marks[i >> 6] |= bit;
    dirty[i >> 12] |= std::uint64_t{1} << ((i >> 6) & 63);
  }
};

Canvas::Solid Canvas::SolidPen(const WriteControls& w) {
  const auto planes = static_cast<std::uint8_t>(w.planes & 15);
  return {picture_.pixels.data(), marks_.data(), dirty_.data(), static_cast<std::uint8_t>(~planes & 15),
          static_cast<std::uint8_t>(w.foreground & planes)};
}

bool Canvas::PatternBit(const WriteControls& w) {
  // Bit (step / multiplier) mod 8 of the pattern, carried from one point to
  // the next; worked out afresh (one division) only where the step jumped
  // (a new primitive, a part clipped off) or the multiplier changed.
  const int m = std::max(1, w.patternMultiplier);
  if (m != patternMultiplier_ || patternStep_ != step_) {
    patternMultiplier_ = m;
    patternBit_ = static_cast<int>((step_ / static_cast<std::size_t>(m)) % 8);
    patternRepeat_ = static_cast<int>(step_ % static_cast<std::size_t>(m));
  }
  const bool on = (w.pattern >> (7 - patternBit_)) & 1;
  if (++patternRepeat_ == m) {
    patternRepeat_ = 0;
    patternBit_ = (patternBit_ + 1) & 7;
  }
  patternStep_ = ++step_;
  return on;
}

bool Canvas::Afford(std::size_t n) {
  if (exhausted_ || !Fits(n)) return false;
  work_ += n;
  allWork_ += n;
  return true;
}

void Canvas::Shade(int x, int y, const WriteControls& w) {
  // From the point to the reference line, both included; the pattern runs
  // down the rows (horizontal bars), whichever way the line lies.
  const auto bitAt = [&](int px, int py) -> bool {
    if (w.shadeChar) return (GlyphOf(w.shadeChar)[((py % 8) + 8) % 8] >> (7 - ((px % 8) + 8) % 8)) & 1;
    const int row = ((py / std::max(1, w.patternMultiplier)) % 8 + 8) % 8;
    return (w.pattern >> (7 - row)) & 1;
  };
  if (w.shadeVertical) {
    if (y < 0 || y >= kHeight || std::max(x, w.shadeRef) < 0 || std::min(x, w.shadeRef) >= kWidth) return;
    const int from = std::clamp(std::min(x, w.shadeRef), 0, kWidth - 1);
    const int to = std::clamp(std::max(x, w.shadeRef), 0, kWidth - 1);
    if (!Spend(static_cast<std::size_t>(to) - static_cast<std::size_t>(from) + 1)) return;
    for (int px = from; px <= to; ++px) Write(px, y, bitAt(px, y), w);
  } else {
    if (x < 0 || x >= kWidth || std::max(y, w.shadeRef) < 0 || std::min(y, w.shadeRef) >= kHeight) return;
    const int from = std::clamp(std::min(y, w.shadeRef), 0, kHeight - 1);
    const int to = std::clamp(std::max(y, w.shadeRef), 0, kHeight - 1);
    if (!Spend(static_cast<std::size_t>(to) - static_cast<std::size_t>(from) + 1)) return;
    for (int py = from; py <= to; ++py) Write(x, py, bitAt(x, py), w);
  }
}

void Canvas::Pen(int x, int y, bool on, const WriteControls& w) {
  const int width = std::clamp(w.lineWidth, 1, 16);
  if (!Spend(static_cast<std::size_t>(width) * width)) return;
  if (width == 1) {
    Write(x, y, on, w);
  } else {
    // A square pen centred on the point (one pixel more below and to the
    // right when the width is even).
    const int low = -(width - 1) / 2;
    for (int dy = low; dy < low + width; ++dy)
      for (int dx = low; dx < low + width; ++dx) Write(x + dx, y + dy, on, w);
  }
  if (w.shading) Shade(x, y, w);
}

void Canvas::Dot(Point p, const WriteControls& w) { Pen(p.x, p.y, PatternBit(w), w); }

void Canvas::Line(Point a, Point b, const WriteControls& w) {
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  // The point drawn to is not lit (the next vector starts there), except by
  // a vector of no length, which is the point itself.
  const std::int64_t last = n > 0 ? n - 1 : 0;
  // Clip to the screen widened by the pen (and, when shading, by the
  // screen's whole extent along the other axis, since a point off screen
  // may shade onto it) so that a long line costs only its visible part; the
  // pattern still runs over the clipped-off part.
  const double margin = std::clamp(w.lineWidth, 1, 16);
  double lo = 0.0, hi = 1.0;
  const auto clip = [&](double p, double q) {  // keep t with p * t <= q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0)
      lo = std::max(lo, t);
    else
      hi = std::min(hi, t);
    return lo <= hi;
  };
  const bool shadeX = w.shading && w.shadeVertical, shadeY = w.shading && !w.shadeVertical;
  const double xMin = shadeX ? -1e9 : -margin, xMax = shadeX ? 1e9 : kWidth - 1 + margin;
  const double yMin = shadeY ? -1e9 : -margin, yMax = shadeY ? 1e9 : kHeight - 1 + margin;
  const bool visible = clip(-static_cast<double>(dx), a.x - xMin) && clip(static_cast<double>(dx), xMax - a.x) &&
                       clip(-static_cast<double>(dy), a.y - yMin) && clip(static_cast<double>(dy), yMax - a.y);
  if (!visible) {
    step_ += static_cast<std::size_t>(last + 1);
    return;
  }
  const std::int64_t from =
      std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(lo * static_cast<double>(n))));
  const std::int64_t to = std::min(last, static_cast<std::int64_t>(std::ceil(hi * static_cast<double>(n))));
  if (from > to) {
    step_ += static_cast<std::size_t>(last + 1);
    return;
  }
  step_ += static_cast<std::size_t>(from);
  if (n == 0) {
    Pen(a.x, a.y, PatternBit(w), w);
    return;
  }
  // Point i is a + i (dx, dy) / n, each coordinate rounded to the nearest
  // pixel, halves away from zero. Along the major axis that is a step of
  // one a point; along the other the quotient and remainder of
  // (2 i |d| + n) / 2n are carried from point to point (the remainder grows
  // by 2 |d| <= 2n, so the quotient grows by at most one), with one division
  // for the first point and none after.
  const auto axis = [&](std::int64_t d) {
    struct Stepper {
      std::int64_t q, r, add, twoN;
      int sign;
      void Next() {
        r += add;
        if (r >= twoN) {
          r -= twoN;
          ++q;
        }
      }
    } st{};
    st.twoN = 2 * n;
    st.add = 2 * std::llabs(d);
    st.sign = d < 0 ? -1 : 1;
    const std::int64_t t = from * st.add + n;
    st.q = t / st.twoN;
    st.r = t % st.twoN;
    return st;
  };
  auto sx = axis(dx), sy = axis(dy);
  const auto count = static_cast<std::size_t>(to - from + 1);
  if (SolidOverlay(w) && Afford(count)) {
    const Solid put = SolidPen(w);
    // Whichever axis is the major one steps by one a point.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    auto minor = xMajor ? sy : sx;
    int x = a.x + sx.sign * static_cast<int>(sx.q), y = a.y + sy.sign * static_cast<int>(sy.q);
    const int major = xMajor ? sx.sign : sy.sign, base = xMajor ? a.y : a.x;
    for (std::int64_t i = from; i <= to; ++i) {
      put(x, y);
      minor.Next();
      if (xMajor) {
        x += major;
        y = base + minor.sign * static_cast<int>(minor.q);
      } else {
        y += major;
        x = base + minor.sign * static_cast<int>(minor.q);
      }
    }
    step_ += count;
  } else if (w.lineWidth <= 1 && !w.shading && Afford(count)) {
    // A thin line that the work limit affords whole: each point written.
    for (std::int64_t i = from; i <= to; ++i) {
      Write(a.x + sx.sign * static_cast<int>(sx.q), a.y + sy.sign * static_cast<int>(sy.q), PatternBit(w), w);
      sx.Next();
      sy.Next();
    }
  } else {
    for (std::int64_t i = from; i <= to; ++i) {
      Pen(a.x + sx.sign * static_cast<int>(sx.q), a.y + sy.sign * static_cast<int>(sy.q), PatternBit(w), w);
      if (exhausted_) return;
      sx.Next();
      sy.Next();
    }
  }
  step_ += static_cast<std::size_t>(std::max<std::int64_t>(0, last - to));
}

void Canvas::Circle(Point centre, int radius, Point start, bool clockwise, const WriteControls& w) {
  radius = std::clamp(radius, 0, kMaxCircle);
  // One octant, from the top (0, r) to the diagonal, x rising by one a
  // point and y falling when the midpoint between the two candidates lies
  // outside the circle.
  octant_.clear();
  for (int x = 0, y = radius, d = 1 - radius; x <= y; ++x) {
    octant_.push_back({x, y});
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
  }
  if (SolidOverlay(w) && Afford(8 * octant_.size())) {
    // No pattern, so no order: each octant point's eight reflections (the
    // marks keep a pixel that two of them share from being written twice).
    const Solid put = SolidPen(w);
    const int cx = centre.x, cy = centre.y;
    for (const Point& q : octant_) {
      put(cx + q.x, cy - q.y);
      put(cx + q.y, cy - q.x);
      put(cx - q.x, cy - q.y);
      put(cx - q.y, cy - q.x);
      put(cx + q.x, cy + q.y);
      put(cx + q.y, cy + q.x);
      put(cx - q.x, cy + q.y);
      put(cx - q.y, cy + q.x);
    }
    step_ += 8 * octant_.size();
    return;
  }
  // The eight octants in turn counterclockwise from angle 0 (x right, y up
  // as in mathematics; the screen's y runs down), each point once.
  circle_.clear();
  const auto add = [&](int x, int y) {
    const Point p{centre.x + x, centre.y - y};
    if (circle_.empty() || !(circle_.back() == p)) circle_.push_back(p);
  };
  const auto m = static_cast<std::ptrdiff_t>(octant_.size());
  for (int o = 0; o < 8; ++o)
    for (std::ptrdiff_t k = 0; k < m; ++k) {
      // Octants 0, 2, 4, 6 walk the octant from its axis end, the others
      // back from its diagonal end.
      const Point q = octant_[static_cast<std::size_t>(o % 2 == 0 ? k : m - 1 - k)];
      switch (o) {
        case 0:
          add(q.y, q.x);
          break;
        case 1:
          add(q.x, q.y);
          break;
        case 2:
          add(-q.x, q.y);
          break;
        case 3:
          add(-q.y, q.x);
          break;
        case 4:
          add(-q.y, -q.x);
          break;
        case 5:
          add(-q.x, -q.y);
          break;
        case 6:
          add(q.x, -q.y);
          break;
        default:
          add(q.y, -q.x);
          break;
      }
    }
  while (circle_.size() > 1 && circle_.back() == circle_.front()) circle_.pop_back();
  // From the pixel nearest the start point.
  std::size_t first = 0;
  std::int64_t best = -1;
  for (std::size_t i = 0; i < circle_.size(); ++i) {
    const std::int64_t ex = circle_[i].x - std::int64_t{start.x}, ey = circle_[i].y - std::int64_t{start.y};
    const std::int64_t d = ex * ex + ey * ey;
    if (best < 0 || d < best) {
      best = d;
      first = i;
    }
  }
  const std::size_t n = circle_.size();
  const bool thin = w.lineWidth <= 1 && !w.shading && Afford(n);
  for (std::size_t k = 0, i = first; k < n; ++k) {
    const Point& p = circle_[i];
    if (thin) {
      Write(p.x, p.y, PatternBit(w), w);
    } else {
      Pen(p.x, p.y, PatternBit(w), w);
      if (exhausted_) return;
    }
    if (clockwise)
      i = i == 0 ? n - 1 : i - 1;
    else
      i = i + 1 == n ? 0 : i + 1;
  }
}

void Canvas::FillPolygon(std::span<const Point> vertices, const WriteControls& w) {
  std::vector<Point> v;
  v.reserve(vertices.size());
  for (const Point& p : vertices)
    if (v.empty() || !(v.back() == p)) v.push_back(p);
  while (v.size() > 1 && v.back() == v.front()) v.pop_back();
  if (v.size() < 3) return;
  BeginPrimitive();
  WriteControls fill = w;
  fill.shading = false;
  fill.lineWidth = 1;
  fill.pattern = 0xFF;
  const auto bit = [&](int x, int y) -> bool {
    return w.shadeChar ? (GlyphOf(w.shadeChar)[y % 8] >> (7 - x % 8)) & 1 : true;
  };
  int top = v[0].y, bottom = v[0].y;
  for (const Point& p : v) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, kHeight - 1);
  std::vector<double> crossings;
  for (int y = top; y <= bottom; ++y) {
    if (!Spend(v.size())) return;
    crossings.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Point p = v[i], q = v[(i + 1) % v.size()];
      if (p.y == q.y) continue;
      const int y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
      if (y < y0 || y >= y1) continue;
      crossings.push_back(p.x + (static_cast<double>(y) - p.y) * (q.x - p.x) / (q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = std::max(0, static_cast<int>(std::ceil(crossings[i])));
      const int to = std::min(kWidth - 1, static_cast<int>(std::floor(crossings[i + 1])));
      if (to < from) continue;
      if (!Spend(static_cast<std::size_t>(to) - static_cast<std::size_t>(from) + 1)) return;
      for (int x = from; x <= to; ++x) Write(x, y, bit(x, y), fill);
    }
  }
  // The outline too, so that the edges that the half-open rows leave out
  // (the lowest row, the right-hand edges) are filled like the rest.
  if (!w.shadeChar)
    for (std::size_t i = 0; i < v.size(); ++i) Line(v[i], v[(i + 1) % v.size()], fill);
}

void Canvas::Glyph(Point origin, const detail::Glyph& g, int unitW, int unitH, int dispW, int dispH, int direction,
                   int italic, const WriteControls& w) {
  if (unitW <= 0 || unitH <= 0 || dispW <= 0 || dispH <= 0) return;
  const TextAxes axes(direction);
  const double slant = std::tan(italic * std::numbers::pi / 180.0);
  // The cell's corners on the screen, for the box to scan.
  double minX = 1e18;
  double maxX = -1e18;
  double minY = 1e18;
  double maxY = -1e18;
  for (const double v : {0.0, static_cast<double>(dispH)})
    for (const double u : {0.0, static_cast<double>(dispW)}) {
      const double us = u - slant * (unitH - v);
      const double sx = origin.x + us * axes.dX + v * axes.eX;
      const double sy = origin.y + us * axes.dY + v * axes.eY;
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
  const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(maxX)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(maxY)) + 1);
  if (x1 < x0 || y1 < y0) return;
  if (!Spend(static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1))) return;
  BeginPrimitive();
  WriteControls text = w;
  text.shading = false;
  // The axes are at right angles and of one length, k: a screen offset q is
  // u units along the baseline and v down the character, u = q.d / k^2.
  const double k2 = axes.dX * axes.dX + axes.dY * axes.dY;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      const double qx = px + 0.5 - origin.x;
      const double qy = py + 0.5 - origin.y;
      const double v = (qx * axes.eX + qy * axes.eY) / k2;
      const double u = (qx * axes.dX + qy * axes.dY) / k2 + slant * (unitH - v);
      if (u < 0 || v < 0 || u >= dispW || v >= dispH) continue;
      bool on = false;
      if (u < unitW && v < unitH) {
        const int gx = static_cast<int>(u * 8 / unitW);
        const int gy = static_cast<int>(v * 10 / unitH);
        on = (g[gy] >> (7 - gx)) & 1;
      }
      // Outside replace mode only the character's own pixels are written.
      if (on || w.mode == Mode::kReplace) Write(px, py, on, text);
    }
}

void Canvas::Erase() {
  // A new picture, with a budget of its own. The erase counts against the
  // stream's budget only: a fill of memory, which takes about the time of a
  // sixteenth as many pixel operations.
  const std::size_t cost = picture_.pixels.size() / 16;
  work_ = 0;
  exhausted_ = !InStreamBudget(cost);
  if (exhausted_) {
    refused_ = true;
    return;
  }
  allWork_ += cost;
  std::fill(picture_.pixels.begin(), picture_.pixels.end(), static_cast<std::uint8_t>(background));
}

void Canvas::Scroll(int dx, int dy) {
  if (!Spend(picture_.pixels.size())) return;
  std::vector<std::uint8_t> moved(picture_.pixels.size(), static_cast<std::uint8_t>(background));
  for (int y = 0; y < kHeight; ++y) {
    const int from = y - dy;
    if (from < 0 || from >= kHeight) continue;
    for (int x = 0; x < kWidth; ++x) {
      const int fx = x - dx;
      if (fx >= 0 && fx < kWidth) moved[static_cast<std::size_t>(y) * kWidth + x] = picture_.At(fx, from);
    }
  }
  picture_.pixels = std::move(moved);
}

}  // namespace vtseq::RegisRender::detail
