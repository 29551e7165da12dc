// S: screen controls (erase, background, colour map, address window,
// scrolling).
#include <cmath>

#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

// The point (x, y) of the picture becomes the screen's upper-left corner.
void ScrollTo(Context& cx, int x, int y) {
  // The two points are converted separately and subtracted, so the address window's origin drops
  // out and its scale and signs remain. With a scale of 1, scrolling to [100,0] moves the canvas
  // content by -100, to the left.
  const Point o = cx.Screen(0, 0);
  const Point p = cx.Screen(x, y);
  cx.canvas.Scroll(o.x - p.x, o.y - p.y);
  cx.Trace('S', Format("scroll to [%d,%d]", x, y));
}

// M n(colour) n(colour) ...
void MapOption(Context& cx) {
  Reader& in = cx.reader;
  for (;;) {
    // The character is only peeked at, so whatever ends the list is still there for the option
    // loop that called.
    if (!IsDigit(in.PeekPast())) return;
    const int n = Integer(in, -1);
    if (in.PeekPast() != '(') {
      cx.Skipped();
      return;
    }
    in.Advance();
    const auto rgb = ColourSpec(cx);
    // The colour has been read by now even when the register is out of range, so a bad pair is
    // dropped whole and the next pair can still be used.
    if (!rgb || n < 0 || n >= kRegisters) {
      cx.Skipped();
      continue;
    }
    cx.picture.map[n] = *rgb;
    cx.Trace('S', Format("register %d = #%02x%02x%02x", n, rgb->r, rgb->g, rgb->b));
  }
}

// A[x1,y1][x2,y2]: the picture's coordinates of the screen's upper-left
// and lower-right corners. Squares stay square: one scale for both axes,
// the one that fits the window into the screen.
void AddressOption(Context& cx) {
  Coords corners[2];
  for (Coords& k : corners) {
    if (cx.reader.PeekPast() != '[') {
      cx.Skipped();
      return;
    }
    cx.reader.Advance();
    k = Bracket(cx);
  }
  // Both corners are read before anything in cx changes, so an incomplete window leaves the former
  // one in force.
  const bool complete = corners[0].x.present && corners[0].y.present && corners[1].x.present && corners[1].y.present;
  const int x1 = Clamp16(corners[0].x.value);
  const int y1 = Clamp16(corners[0].y.value);
  const int x2 = Clamp16(corners[1].x.value);
  const int y2 = Clamp16(corners[1].y.value);
  if (!complete || x1 == x2 || y1 == y2) {
    cx.Skipped();
    return;
  }
  // Both corners belong to the window, hence the + 1: rows 0 to 239 are 240 rows, which a height
  // of 480 would show at scale 2.
  const double w = std::abs(x2 - x1) + 1;
  const double h = std::abs(y2 - y1) + 1;
  const double s = std::min(kWidth / w, kHeight / h);
  cx.ax = x1;
  cx.ay = y1;
  // The scale's sign carries the axis direction: a second corner left of or above the first turns
  // that axis round. Equal corners, which have no direction, were refused above.
  cx.sx = x2 > x1 ? s : -s;
  cx.sy = y2 > y1 ? s : -s;
  cx.Trace('S', Format("address window [%d,%d][%d,%d], scale %.3f", x1, y1, x2, y2, s));
}

void ScreenOptions(Context& cx) {
  Reader& in = cx.reader;
  for (int c; NextInGroup(cx, c);) {
    switch (Upper(c)) {
      case 'E':
        // Options act in the order written, so a background register set earlier in the group is
        // the one erased to, and one set later is not.
        cx.canvas.Erase();
        cx.write.shading = false;
        cx.write.shadeVertical = false;
        cx.stack.clear();
        cx.Trace('S', Format("erase to register %d", cx.canvas.background));
        break;
      case 'I':
        if (const auto r = Register(cx)) {
          cx.canvas.background = *r;
          cx.Trace('S', Format("background register %d", *r));
        }
        break;
      case 'M':
        MapOption(cx);
        break;
      case 'A':
        AddressOption(cx);
        break;
      case 'W':
        if (in.PeekPast() == '(') {
          in.Advance();
          TemporaryWrite(cx);
        }
        break;
      case 'H':
      case 'T':
      case 'C':
      case 'P':
        ++cx.stats.ignored;  // hard copy, delay, cursor, page: nothing to draw
        // The arguments are read past here so that the option loop does not take them for options.
        SkipOptionArgument(cx);
        while (in.PeekPast() == '[' || in.Peek() == '(') SkipOptionArgument(cx);
        break;
      default:
        cx.Skipped();
        SkipOptionArgument(cx);
        break;
    }
  }
}

}  // namespace

void ScreenCommand(Context& cx, bool inFill) {
  for (int c; NextArgument(cx, c, inFill);) {
    if (c == '(') {
      ScreenOptions(cx);
    } else if (c == '[') {
      const Coords k = Bracket(cx);
      // A coordinate left out resolves to 0, not to the current position.
      ScrollTo(cx, k.x.Resolve(0), k.y.Resolve(0));
    } else if (c >= '0' && c <= '7') {
      int dx = 0;
      int dy = 0;
      PixelVector(cx, c - '0', dx, dy);
      ScrollTo(cx, dx, dy);
    } else {
      SkipArgument(cx, c);
    }
  }
}

}  // namespace vtseq::RegisRender::detail
