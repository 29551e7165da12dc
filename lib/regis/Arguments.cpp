// The argument and option readers that the ReGIS commands share.
#include "Arguments.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vtseq::RegisRender::detail {

// A lone sign counts as a number: "+" or "-" gives 0 and returns true, with signedValue telling
// the caller that a sign stood there. That flag lets Bracket tell a relative coordinate from an
// absolute one.
bool Number(Reader& in, double& value, bool* signedValue) {
  int c = in.Peek();
  bool negative = false;
  bool sign = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    sign = true;
    in.Advance();
    c = in.Peek();
  }
  std::string digits;
  while (IsDigit(c) || c == '.') {
    digits.push_back(static_cast<char>(c));
    in.Advance();
    c = in.Peek();
  }
  if (digits.empty() && !sign) return false;
  double v = 0;
  // strtod stops at a second decimal point although the loop above has consumed the whole run, so
  // "1.2.3" reads as 1.2. A lone "." is 0.
  if (!digits.empty() && digits != ".") v = std::strtod(digits.c_str(), nullptr);
  if ((c == 'E' || c == 'e') && !digits.empty()) {
    // An E belongs to the number only when a digit or sign follows it. Otherwise it stays unread,
    // since it may be the next option or command letter, as in the curve option E.
    const int next = in.PeekSecond();
    if (IsDigit(next) || next == '+' || next == '-') {
      in.Advance();
      int e = 0;
      bool eNegative = false;
      c = in.Peek();
      if (c == '+' || c == '-') {
        eNegative = c == '-';
        in.Advance();
        c = in.Peek();
      }
      while (IsDigit(c)) {
        // The cap keeps e from overflowing on a long run of digits. A huge exponent can make the
        // value infinite, or NaN when the mantissa is 0; Clamp16 turns these into the limit and 0.
        e = std::min(e * 10 + (c - '0'), 1000);
        in.Advance();
        c = in.Peek();
      }
      v *= std::pow(10.0, eNegative ? -e : e);
    }
  }
  value = negative ? -v : v;
  if (signedValue) *signedValue = sign;
  return true;
}

// The fallback serves only where no number stands at all. A number out of range is clamped
// instead, so 99999 gives 32767.
int Integer(Reader& in, int fallback) {
  double v = 0;
  return Number(in, v) ? Clamp16(v) : fallback;
}

Coords Bracket(Context& cx) {
  Reader& in = cx.reader;
  Coords coords;
  int index = 0;
  for (;;) {
    const int c = in.Peek();
    if (c == ']') {
      in.Advance();
      return coords;
    }
    // The byte that ends an unclosed bracket is left unread, so a command letter or ; still takes
    // effect, and SkipGroup still sees a parenthesis that it has to count.
    if (c < 0 || c == ';' || IsLetter(c) || c == '(' || c == ')') {
      cx.Skipped();  // the bracket was never closed
      return coords;
    }
    if (c == ',') {
      in.Advance();
      // The comma alone moves on to the next component, so [,5] leaves x absent and sets y to 5.
      // Two numbers without a comma between them go to the same component, and the later one wins.
      ++index;
      continue;
    }
    if (c == ' ') {
      in.Advance();
      continue;
    }
    double v = 0;
    bool sign = false;
    if (Number(in, v, &sign)) {
      if (index < 2) {
        Component& k = index == 0 ? coords.x : coords.y;
        k = {true, sign, v};
      } else {
        cx.Skipped();  // a third value
      }
    } else {
      // Number has not moved here, so the byte must be consumed for the loop to get on.
      in.Advance();
      cx.Skipped();
    }
  }
}

bool NextInGroup(Context& cx, int& c) {
  Reader& in = cx.reader;
  for (;;) {
    c = in.PeekPast();
    if (c == ')') {
      in.Advance();
      return false;
    }
    if (c < 0 || c == ';') return false;
    in.Advance();
    // A string, bracket or group where an option letter belongs is skipped
    // whole.
    if (!SkipOpened(cx, c)) return true;
    cx.Skipped();
  }
}

bool NextArgument(Context& cx, int& c, bool inFill) {
  c = cx.reader.PeekPast();
  // The byte that ends the arguments is only peeked at, which leaves it for the caller. Outside a
  // fill a closing parenthesis is handed out as an argument like other bytes.
  if (c < 0 || c == ';' || IsLetter(c) || (inFill && c == ')')) return false;
  cx.reader.Advance();
  return true;
}

namespace {

// The rest of a quoted string, its text kept in text where there is one.
void ReadString(Reader& in, int quote, std::string* text) {
  // Only the quote or the end of input stops this loop, so a ; or a parenthesis inside the string
  // is plain text. With ' as the quote, 'it''s' gives it's. If the input ends first, the text read
  // so far is kept.
  for (;;) {
    const int c = in.RawGet();
    if (c < 0) return;
    if (c == quote) {
      if (in.RawPeek() != quote) return;
      in.RawAdvance();
    }
    if (text) text->push_back(static_cast<char>(c));
  }
}

}  // namespace

std::string QuotedString(Reader& in, int quote) {
  std::string s;
  ReadString(in, quote, &s);
  return s;
}

void SkipString(Reader& in, int quote) { ReadString(in, quote, nullptr); }

// Strings and brackets are passed whole, so that a parenthesis inside a string does not change the
// depth. A ; outside a string, or the end of input, stops the skipping at whatever depth and is
// left unread.
void SkipGroup(Context& cx) {
  Reader& in = cx.reader;
  int depth = 1;
  for (;;) {
    const int c = in.Peek();
    if (c < 0 || c == ';') return;
    in.Advance();
    if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return;
    else if (c == '[')
      Bracket(cx);
    else if (c == '\'' || c == '"')
      SkipString(in, c);
  }
}

void SkipOptionArgument(Context& cx) {
  Reader& in = cx.reader;
  int c = in.Peek();
  if (c == '+' || c == '-' || IsDigit(c) || c == '.') {
    double v = 0;
    Number(in, v);
    // Peek again, because a number may be followed directly by a bracket, group or string, which
    // is then skipped with it.
    c = in.Peek();
  }
  if (c == '[') {
    in.Advance();
    Bracket(cx);
  } else if (c == '(') {
    in.Advance();
    SkipGroup(cx);
  } else if (c == '\'' || c == '"') {
    in.Advance();
    SkipString(in, c);
  }
}

void SkipArguments(Context& cx, bool inFill) {
  Reader& in = cx.reader;
  for (;;) {
    const int c = in.Peek();
    if (c < 0 || c == ';' || IsLetter(c) || (inFill && c == ')')) return;
    // The opening byte has to be consumed before SkipOpened, whose helpers all start just after
    // it. A byte that opens nothing is simply passed over.
    in.Advance();
    SkipOpened(cx, c);
  }
}

bool SkipOpened(Context& cx, int c) {
  if (c == '\'' || c == '"')
    SkipString(cx.reader, c);
  else if (c == '[')
    Bracket(cx);
  else if (c == '(')
    SkipGroup(cx);
  else
    return false;
  return true;
}

void SkipArgument(Context& cx, int c) {
  cx.Skipped();
  SkipOpened(cx, c);
}

namespace {

int Nearest(const Picture& picture, Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < kRegisters; ++i) {
    const Rgb& m = picture.map[i];
    const long dr = m.r - c.r;
    const long dg = m.g - c.g;
    const long db = m.b - c.b;
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison gives a tie to the lowest register. A negative bestDistance means that
    // none has been measured yet.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<Rgb> Letter(int c) {
  // Dark, the three primaries, their mixtures and white, in percent.
  static constexpr struct {
    char letter;
    int r, g, b;
  } kLetters[] = {{'D', 0, 0, 0},     {'R', 100, 0, 0},   {'G', 0, 100, 0},   {'B', 0, 0, 100},
                  {'C', 0, 100, 100}, {'Y', 100, 100, 0}, {'M', 100, 0, 100}, {'W', 100, 100, 100}};
  for (const auto& l : kLetters)
    if (l.letter == Upper(c)) return FromPercent(l.r, l.g, l.b);
  return std::nullopt;
}

}  // namespace

// The kinds of colour rank by HLS, then RGB, then letter, whatever their order in the group.
// Components not given stay 0, so (L50) becomes hue 0, lightness 50, saturation 0. The result is
// empty when nothing usable was found.
std::optional<Rgb> ColourSpec(Context& cx) {
  Reader& in = cx.reader;
  std::optional<Rgb> letter;
  int hls[3] = {0, 0, 0};  // H, L, S
  int rgb[3] = {0, 0, 0};  // R, G, B
  bool isHls = false;
  bool isRgb = false;
  for (int c; NextInGroup(cx, c);) {
    const int u = Upper(c);
    if (u == 'A') continue;  // the colour part only: the VT340 has one map for both
    const int p = in.Peek();
    double v = 0;
    // The number decides what R, G and B mean: (G) is the letter green, while (G50) is a green
    // component of 50 percent.
    const bool hasNumber = (IsDigit(p) || p == '+' || p == '-' || p == '.') && Number(in, v);
    const int n = hasNumber ? Clamp16(v) : 0;
    if (hasNumber && (u == 'H' || u == 'L' || u == 'S')) {
      hls[u == 'H' ? 0 : u == 'L' ? 1 : 2] = n;
      isHls = true;
    } else if (hasNumber && (u == 'R' || u == 'G' || u == 'B')) {
      rgb[u == 'R' ? 0 : u == 'G' ? 1 : 2] = std::clamp(n, 0, 100);
      isRgb = true;
    } else if (!hasNumber && Letter(u)) {
      letter = Letter(u);
    } else {
      cx.Skipped();
    }
  }
  if (isHls) return FromHls(hls[0], hls[1], hls[2]);
  if (isRgb) return FromPercent(rgb[0], rgb[1], rgb[2]);
  return letter;
}

// A colour is matched against the map as it stands at this moment, and the result is an index that
// does not follow later changes to the map. Each failure is counted as skipped here, so a caller
// need not count it again.
std::optional<int> Register(Context& cx) {
  Reader& in = cx.reader;
  if (in.PeekPast() == '(') {
    in.Advance();
    if (const auto rgb = ColourSpec(cx)) return Nearest(cx.picture, *rgb);
    cx.Skipped();
    return std::nullopt;
  }
  double v = 0;
  if (!Number(in, v)) {
    cx.Skipped();
    return std::nullopt;
  }
  const int n = Clamp16(v);
  // The check follows truncation, so 3.7 names register 3. A number outside the map is refused
  // rather than clamped or wrapped.
  if (n < 0 || n >= kRegisters) {
    cx.Skipped();
    return std::nullopt;
  }
  return n;
}

}  // namespace vtseq::RegisRender::detail
