// C: circles, arcs and the interpolated curves through given points, drawn
// as short vectors (or, inside a fill, gathered as the polygon's corners).
#include <cmath>
#include <numbers>

#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

using Points = std::vector<std::pair<double, double>>;

// A curve through points given in picture coordinates, drawn as vectors.
// A curve passes through each point it is given, so unlike a vector it
// lights its last point too (once: a closed curve ends where it began).
void Polyline(Context& cx, const Points& points) {
  Point previous{};
  Point first{};
  bool started = false;
  bool drew = false;
  for (const auto& [x, y] : points) {
    const Point p = cx.Screen(x, y);
    if (cx.filling) {
      AddVertex(cx, p);
    } else if (!started) {
      first = p;
    } else if (!(p == previous)) {
      cx.canvas.Line(previous, p, cx.Effective());
      drew = true;
    }
    previous = p;
    started = true;
    if (cx.canvas.Exhausted()) return;
  }
  if (started && !cx.filling && (!drew || !(previous == first))) cx.canvas.Dot(previous, cx.Effective());
}

// The points of an arc in 1 degree steps: centre (cx, cy), from (px, py),
// degrees counterclockwise (negative: clockwise).
Points ArcPoints(double cx, double cy, double px, double py, int degrees) {
  const double r = std::hypot(px - cx, py - cy);
  const double start = std::atan2(-(py - cy), px - cx);
  const int steps = std::min(std::abs(degrees), 360);
  const int sign = degrees < 0 ? -1 : 1;
  Points points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  points.emplace_back(px, py);
  for (int k = 1; k <= steps; ++k) {
    const double t = start + sign * k * std::numbers::pi / 180.0;
    points.emplace_back(cx + r * std::cos(t), cy - r * std::sin(t));
  }
  return points;
}

void Circle(Context& cx, int centreX, int centreY, int px, int py) {
  const double radius = std::hypot(px - centreX, py - centreY) * cx.Scale();
  if (cx.filling || radius > Canvas::kMaxCircle) {
    // The corners of a filled circle, and a circle so large that most of it
    // lies off the screen: 360 chords.
    Polyline(cx, ArcPoints(centreX, centreY, px, py, 360));
  } else {
    // Counterclockwise in the picture is clockwise on the screen where the
    // address window mirrors one axis.
    cx.canvas.Circle(cx.Screen(centreX, centreY), static_cast<int>(std::lround(radius)), cx.Screen(px, py),
                     (cx.sx < 0) != (cx.sy < 0), cx.Effective());
  }
  if (cx.Tracing() && !cx.filling)
    cx.Trace('C', Format("circle about [%d,%d] radius %.1f", centreX, centreY, std::hypot(px - centreX, py - centreY)));
}

// Catmull-Rom segments through the points: the curve passes through each,
// is the same drawn either way, and its slope at a point is that of the
// line through its two neighbours.
void Spline(Context& cx, const Points& q, bool closed) {
  const std::size_t n = q.size();
  Points out;
  const auto at = [&](std::ptrdiff_t i) -> const std::pair<double, double>& {
    const auto m = static_cast<std::ptrdiff_t>(n);
    return q[static_cast<std::size_t>(((i % m) + m) % m)];
  };
  const std::ptrdiff_t first = closed ? 0 : 1;
  const std::ptrdiff_t last = closed ? static_cast<std::ptrdiff_t>(n) : static_cast<std::ptrdiff_t>(n) - 2;
  for (std::ptrdiff_t i = first; i < last; ++i) {
    const auto& p0 = at(i - 1);
    const auto& p1 = at(i);
    const auto& p2 = at(i + 1);
    const auto& p3 = at(i + 2);
    const Point a = cx.Screen(p1.first, p1.second);
    const Point b = cx.Screen(p2.first, p2.second);
    const int steps = std::clamp((std::abs(a.x - b.x) + std::abs(a.y - b.y)) / 4, 1, 64);
    if (out.empty()) out.push_back(p1);
    for (int s = 1; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      const double t2 = t * t;
      const double t3 = t2 * t;
      const auto f = [&](double v0, double v1, double v2, double v3) {
        return 0.5 * (2 * v1 + (v2 - v0) * t + (2 * v0 - 5 * v1 + 4 * v2 - v3) * t2 + (3 * v1 - v0 - 3 * v2 + v3) * t3);
      };
      out.emplace_back(f(p0.first, p1.first, p2.first, p3.first), f(p0.second, p1.second, p2.second, p3.second));
    }
  }
  if (!out.empty()) Polyline(cx, out);
}

}  // namespace

void CurvePoint(Context& cx, const Coords& k) {
  if (cx.curve != Context::Curve::kNone) {
    const auto& last = cx.curvePoints.back();
    const int bx = static_cast<int>(last.first);
    const int by = static_cast<int>(last.second);
    if (cx.curvePoints.size() < kMaxVertices) cx.curvePoints.emplace_back(k.x.Resolve(bx), k.y.Resolve(by));
    return;
  }
  const int x = k.x.Resolve(cx.curX);
  const int y = k.y.Resolve(cx.curY);
  if (cx.arc) {
    const int degrees = *cx.arc;
    if (cx.circleCentre) {
      // From the current position about (x, y); the position follows.
      const Points points = ArcPoints(x, y, cx.curX, cx.curY, degrees);
      Polyline(cx, points);
      if (cx.Tracing() && !cx.filling)
        cx.Trace('C', Format("arc of %d degrees about [%d,%d] from [%d,%d]", degrees, x, y, cx.curX, cx.curY));
      cx.MoveTo(Clamp16(std::round(points.back().first)), Clamp16(std::round(points.back().second)));
    } else {
      Polyline(cx, ArcPoints(cx.curX, cx.curY, x, y, degrees));
      if (cx.Tracing() && !cx.filling)
        cx.Trace('C', Format("arc of %d degrees about [%d,%d] from [%d,%d]", degrees, cx.curX, cx.curY, x, y));
    }
  } else if (cx.circleCentre) {
    Circle(cx, x, y, cx.curX, cx.curY);
  } else {
    Circle(cx, cx.curX, cx.curY, x, y);
  }
}

void CurveOption(Context& cx, int option) {
  switch (option) {
    case 'C':
      cx.circleCentre = true;
      break;
    case 'A': {
      double v = 0;
      cx.arc = Number(cx.reader, v) ? static_cast<int>(std::clamp(std::round(v), -32768.0, 32767.0)) : 360;
      break;
    }
    case 'B':
    case 'S':
      cx.curve = option == 'B' ? Context::Curve::kClosed : Context::Curve::kOpen;
      cx.curvePoints.assign(1, {cx.curX, cx.curY});
      break;
    case 'E':
      if (cx.curve == Context::Curve::kNone)
        cx.Skipped();
      else
        EndCurve(cx);
      break;
    default:
      cx.Skipped();
      SkipOptionArgument(cx);
      break;
  }
}

// (E), or the next command letter or ; (the manual's figure 11-5 ends an
// open curve with a letter): the curve is drawn, and after an open one the
// position is its last point.
void EndCurve(Context& cx) {
  if (cx.curve == Context::Curve::kNone) return;
  const bool closed = cx.curve == Context::Curve::kClosed;
  cx.curve = Context::Curve::kNone;
  const std::size_t specified = cx.curvePoints.size() - 1;
  if ((closed && specified >= 2) || (!closed && specified >= 3)) {
    Spline(cx, cx.curvePoints, closed);
    if (cx.Tracing() && !cx.filling)
      cx.Trace('C', Format("%s curve through %zu points", closed ? "closed" : "open", cx.curvePoints.size()));
  }
  if (!closed && specified >= 1)
    cx.MoveTo(static_cast<int>(cx.curvePoints.back().first), static_cast<int>(cx.curvePoints.back().second));
  cx.curvePoints.clear();
}

}  // namespace vtseq::RegisRender::detail
