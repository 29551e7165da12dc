// T: text. Strings drawn character by character under the text controls
// (cell sizes, direction, slant, spacing, character set), which stay in
// force between commands, and the saved controls of (B)...(E). L: the
// character sets that T(A1) to T(A3) draw with.
#include <cmath>
#include <numbers>
#include <string>

#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

// Moves the position by (along, down) in the baseline's frame, in the
// picture's units.
void Move(Context& cx, double along, double down) {
  const TextAxes axes(cx.text.direction);
  const double dx = along * axes.dX + down * axes.eX;
  const double dy = along * axes.dY + down * axes.eY;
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
  t.explicitSpacing = false;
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
          // The display cell; the standard spacing follows its width, a
          // spacing given as [x,y] stays.
          if (k.x.present) {
            t.dispW = std::clamp(Clamp16(k.x.value), 0, 4096);
            if (!t.explicitSpacing) t.spaceX = t.dispW;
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
      case 'A': {
        // A0 to A3: the character set; A0(L"designator",R"designator")
        // names built-in sets for the two halves, which are read and do
        // not change the one set drawn here.
        const int n = Integer(in, -1);
        if (n >= 0 && n <= 3)
          t.set = n;
        else
          cx.Skipped();
        if (in.PeekPast() == '(') {
          in.Advance();
          SkipGroup(cx);
          ++cx.stats.ignored;
        }
        break;
      }
      default:
        cx.Skipped();
        SkipOptionArgument(cx);
        break;
    }
  }
}

// A quoted string, after its opening quote: drawn character by character.
void String(Context& cx, int quote) {
  const std::string s = QuotedString(cx.reader, quote);
  const TextControls& t = cx.text;
  const double scale = cx.Scale();
  const TextAxes axes(t.direction);
  const double dX = axes.dX;  // along the baseline
  const double dY = axes.dY;
  const double eX = axes.eX;  // down the character
  const double eY = axes.eY;
  const Point start = cx.Screen(cx.curX, cx.curY);
  double x = start.x;
  double y = start.y;
  // A spacing given as [x,y] is an offset in the picture's coordinates; the
  // standard one runs along the baseline.
  const double advX = t.explicitSpacing ? t.spaceX * cx.sx : t.spaceX * dX * scale;
  const double advY = t.explicitSpacing ? t.spaceY * cx.sy : t.spaceX * dY * scale;
  const LoadedSet* loaded = t.set > 0 ? &cx.sets[t.set] : nullptr;
  const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  const WriteControls& w = cx.Effective();
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      // Back along the baseline to where the string started.
      const double along = ((x - start.x) * dX + (y - start.y) * dY) / (dX * dX + dY * dY);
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
    } else if ((c >= 0x20 && c < 0x7F) || c >= 0xA0) {
      // The built-in set has ASCII in its left half and Latin-1 in its
      // right, as when ReGIS is entered; a loaded set, only what was loaded
      // (the rest, the solid block).
      const Glyph* glyph = &GlyphOf(c);
      if (loaded) glyph = c < 0x80 && loaded->cells[c] ? &*loaded->cells[c] : &BlockGlyph();
      cx.canvas.Glyph({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}, *glyph, scaled(t.unitW),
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
      // The spacing as an offset on the screen, whatever the direction (the
      // manual's figure 12-1 writes a label down the screen with
      // T[+0,+12](D270)).
      const Coords k = Bracket(cx);
      if (!cx.text.explicitSpacing) cx.text.spaceY = 0;
      cx.text.explicitSpacing = true;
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

namespace {

int HexValue(int c) {
  if (IsDigit(c)) return c - '0';
  const int u = Upper(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// L(A n), L(A'name'), L(A n'name').
void LoadOptions(Context& cx) {
  Reader& in = cx.reader;
  for (int c; NextInGroup(cx, c);) {
    if (Upper(c) != 'A') {
      cx.Skipped();
      SkipOptionArgument(cx);
      continue;
    }
    const int n = Integer(in, -1);
    if (n >= 1 && n <= 3) {
      cx.load.set = n;
      cx.load.cell = -1;
    } else if (n != -1)
      cx.Skipped();  // set 0 is built in and cannot be loaded
    const int q = in.PeekPast();
    if (q == '\'' || q == '"') {
      in.Advance();
      cx.sets[cx.load.set].name = QuotedString(in, q).substr(0, 10);
      cx.Trace('L', Format("character set %d named '%s'", cx.load.set, cx.sets[cx.load.set].name.c_str()));
    }
  }
}

}  // namespace

bool LoadsHex(const Context& cx, int c) { return cx.command == 'L' && cx.load.cell >= 0 && HexValue(c) >= 0; }

// L: each call letter in quotes starts a cell of the set selected; the hex
// digits after it give its rows from the top, two digits a row (the left
// four pixels first), a row of one digit the right four. Rows not given are
// blank. The digits are read one at a time, so a cell cut between two
// pieces of input is loaded the same.
void LoadCommand(Context& cx) {
  Reader& in = cx.reader;
  LoadState& l = cx.load;
  for (;;) {
    const int c = in.Peek();
    if (c < 0 || c == ';') return;
    const int hex = HexValue(c);
    if (hex >= 0 && l.cell >= 0) {
      in.Advance();
      if (l.digits == 2) {
        ++l.row;
        l.digits = 0;
      }
      auto& cell = cx.sets[l.set].cells[l.cell];
      if (l.row < 10) (*cell)[l.row] = static_cast<std::uint8_t>(l.digits == 0 ? hex : ((*cell)[l.row] << 4) | hex);
      ++l.digits;
      continue;
    }
    if (IsLetter(c)) return;  // the next command
    in.Advance();
    if (c == ',') {
      if (l.digits > 0) ++l.row;
      l.digits = 0;
    } else if (c == '(') {
      LoadOptions(cx);
    } else if (c == '\'' || c == '"') {
      const std::string call = QuotedString(in, c);
      const auto letter = call.empty() ? 0 : static_cast<unsigned char>(call[0]);
      if (call.size() == 1 && letter >= 0x20 && letter < 0x7F) {
        l.cell = letter;
        l.row = 0;
        l.digits = 0;
        cx.sets[l.set].cells[letter] = Glyph{};
        cx.Trace('L', Format("load '%c' into character set %d", letter, l.set));
      } else {
        l.cell = -1;
        cx.Skipped();
      }
    } else if (c == '[') {
      Bracket(cx);
      cx.Skipped();
    } else if (c != ' ') {
      cx.Skipped();
    }
  }
}

}  // namespace vtseq::RegisRender::detail
