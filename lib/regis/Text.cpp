// T: text. Strings drawn character by character under the text controls
// (cell sizes, direction, slant, spacing), which stay in force between
// commands, and the saved controls of (B)...(E).
#include <cmath>
#include <numbers>
#include <string>

#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

// Moves the position by (along, down) in the baseline's frame, in the
// picture's units.
void Move(Context& cx, double along, double down) {
  const double a = cx.text.direction * std::numbers::pi / 180.0;
  const double dx = along * std::cos(a) + down * std::sin(a);
  const double dy = -along * std::sin(a) + down * std::cos(a);
  // Screen units are the picture's times the scale, with its signs.
  cx.MoveTo(Clamp16(std::round(cx.curX + dx / (cx.sx / cx.Scale()))),
            Clamp16(std::round(cx.curY + dy / (cx.sy / cx.Scale()))));
}

// S n: the standard sizes of the manual's table of character cells.
void StandardSize(TextControls& t, int n) {
  const int width = n <= 1 ? 9 : 9 * n;
  const int height = n == 0 ? 10 : n == 1 ? 20 : 15 * n;
  t.dispW = width;
  t.spaceX = width;
  t.unitW = n <= 1 ? 8 : 8 * n;
  t.dispH = height;
  t.unitH = height;
  t.spaceY = 0;
}

void TextOptions(Context& cx) {
  Reader& in = cx.reader;
  TextControls& t = cx.text;
  bool direction = false;
  for (int c; NextInGroup(cx, c);) {
    switch (Upper(c)) {
      case 'S':
        if (in.PeekPast() == '[') {
          in.Advance();
          const Coords k = Bracket(cx);
          if (k.x.present) {
            t.dispW = std::clamp(Clamp16(k.x.value), 0, 4096);
            t.spaceX = t.dispW;
          }
          if (k.y.present) t.dispH = std::clamp(Clamp16(k.y.value), 0, 4096);
        } else {
          const int n = Integer(in, -1);
          if (n < 0 || n > 16)
            cx.Skipped();
          else
            StandardSize(t, n);
        }
        break;
      case 'U':
      case 'M':
        if (in.PeekPast() == '[') {
          in.Advance();
          const Coords k = Bracket(cx);
          if (Upper(c) == 'U') {
            if (k.x.present) t.unitW = std::clamp(Clamp16(k.x.value) / 8 * 8, 8, 4096);
            if (k.y.present) t.unitH = std::clamp(Clamp16(k.y.value) / 5 * 5, 5, 4096);
          } else {
            if (k.x.present) t.unitW = 8 * std::clamp(Clamp16(k.x.value), 1, 16);
            if (k.y.present) t.unitH = 10 * std::clamp(Clamp16(k.y.value), 1, 256);
          }
        } else {
          cx.Skipped();
        }
        break;
      case 'H': {
        const int n = std::clamp(Integer(in, 2), 1, 256);
        t.dispH = 10 * n;
        t.unitH = 10 * n;
        break;
      }
      case 'D': {
        const int n = Integer(in, 0);
        if (direction) {
          ++cx.stats.ignored;  // the characters' own tilt: they follow the string's
        } else {
          t.direction = ((static_cast<int>(std::lround(n / 45.0)) % 8 + 8) % 8) * 45;
          direction = true;
        }
        break;
      }
      case 'I': {
        const int n = Integer(in, 0);
        t.italic = n <= -31 ? -45 : n < 0 ? -22 : n == 0 ? 0 : n <= 30 ? 22 : 45;
        break;
      }
      case 'B':
        cx.savedText = t;
        break;
      case 'E':
        if (cx.savedText) {
          t = *cx.savedText;
          cx.savedText.reset();
        } else {
          cx.Skipped();
        }
        break;
      case 'W':
        if (in.PeekPast() == '(') {
          in.Advance();
          TemporaryWrite(cx);
        } else {
          cx.Skipped();
        }
        break;
      case 'A':
        ++cx.stats.ignored;  // character sets: the built-in one only
        SkipOptionArgument(cx);
        break;
      default:
        cx.Skipped();
        SkipOptionArgument(cx);
        break;
    }
  }
}

// A quoted string, after its opening quote: drawn character by character.
void String(Context& cx, int quote) {
  Reader& in = cx.reader;
  std::string s;
  for (;;) {
    const int c = in.RawGet();
    if (c < 0) break;
    if (c == quote) {
      if (in.RawPeek() != quote) break;
      in.RawAdvance();
    }
    s.push_back(static_cast<char>(c));
  }
  const TextControls& t = cx.text;
  const double scale = cx.Scale();
  const double a = t.direction * std::numbers::pi / 180.0;
  const double dX = std::cos(a);  // along the baseline
  const double dY = -std::sin(a);
  const double eX = std::sin(a);  // down the character
  const double eY = std::cos(a);
  const Point start = cx.Screen(cx.curX, cx.curY);
  double x = start.x;
  double y = start.y;
  const double advX = (t.spaceX * dX + t.spaceY * eX) * scale;
  const double advY = (t.spaceX * dY + t.spaceY * eY) * scale;
  const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  const WriteControls& w = cx.Effective();
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      // Back along the baseline to where the string started.
      const double along = (x - start.x) * dX + (y - start.y) * dY;
      x -= along * dX;
      y -= along * dY;
    } else if (c == '\n') {
      x += t.dispH * scale * eX;
      y += t.dispH * scale * eY;
    } else if (c == '\b') {
      x -= advX;
      y -= advY;
    } else if (c == '\t') {
      x += advX;
      y += advY;
    } else if (c >= 0x20 && c != 0x7F) {
      cx.canvas.Glyph({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}, c, scaled(t.unitW),
                      scaled(t.unitH), scaled(t.dispW), scaled(t.dispH), t.direction, t.italic, w);
      x += advX;
      y += advY;
    }
    x = std::clamp(x, -1e7, 1e7);
    y = std::clamp(y, -1e7, 1e7);
  }
  cx.MoveTo(Clamp16(std::round(x / cx.sx + cx.ax)), Clamp16(std::round(y / cx.sy + cx.ay)));
  if (cx.Tracing())
    cx.Trace('T', "text '" + s + Format("' at [%d,%d]", static_cast<int>(start.x), static_cast<int>(start.y)));
}

}  // namespace

void TextCommand(Context& cx, bool inFill) {
  for (int c; NextArgument(cx, c, inFill);) {
    if (c == '(') {
      TextOptions(cx);
    } else if (c == '\'' || c == '"') {
      String(cx, c);
    } else if (c == '[') {
      const Coords k = Bracket(cx);
      if (k.x.present) cx.text.spaceX = Clamp16(k.x.value);
      if (k.y.present) cx.text.spaceY = Clamp16(k.y.value);
    } else if (c >= '0' && c <= '7') {
      // Half a display cell in the direction, turned with the baseline.
      Move(cx, kPvX[c - '0'] * cx.text.dispW / 2.0, kPvY[c - '0'] * cx.text.dispH / 2.0);
    } else {
      cx.Skipped();
    }
  }
}

}  // namespace vtseq::RegisRender::detail
