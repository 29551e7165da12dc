// The ReGIS interpreter: the device control string around a picture, the
// reader that plays macrographs back in place of their calls, and one parser
// per command letter. Coordinates are kept as the picture gives them (16-bit
// values in the address window's units) and mapped to screen pixels only
// when something is drawn.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Raster.hpp"

namespace vtseq::RegisRender {

using detail::Mode;
using detail::Point;
using detail::WriteControls;

namespace {

constexpr int kEnd = -1;   // no more input
constexpr int kExit = -2;  // the device control string ended
constexpr std::size_t kMacroStorage = 65536;
constexpr std::size_t kMacroDepth = 16;
constexpr std::size_t kStackDepth = 16;
constexpr std::size_t kMaxVertices = 4096;

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int Upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
// Bytes that end a device control string wherever they stand.
bool EndsString(int c) { return c == 0x1B || c == 0x18 || c == 0x1A || c == 0x9C || c == 0x90; }

int Clamp16(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

// Pixel vector directions, y growing downwards: 0 right, 2 up, 4 left, 6 down.
constexpr int kPvX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kPvY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// One component of a bracketed position: absent, absolute or relative.
struct Component {
  bool present = false;
  bool relative = false;
  double value = 0;
  int Resolve(int base) const {
    if (!present) return base;
    return Clamp16(relative ? base + value : value);
  }
};
struct Coords {
  Component x, y;
  bool empty() const { return !x.present && !y.present; }
};

struct TextControls {
  int dispW = 9, dispH = 20, unitW = 8, unitH = 20;
  int spaceX = 9, spaceY = 0;
  int direction = 0, italic = 0;
};

std::string Format(const char* format, auto... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

struct Interpreter::State {
  explicit State(Options o) : options(std::move(o)), canvas(picture, options.workLimit) {}

  Options options;
  Picture picture;
  Stats stats;
  detail::Canvas canvas;

  // Input.
  struct Frame {
    std::string body;
    std::size_t pos = 0;
    int macro = 0;
  };
  std::string_view input;
  std::size_t inPos = 0;
  std::vector<Frame> frames;
  std::size_t expanded = 0;
  bool exited = false;
  enum class Where { kText, kRegis, kOtherString } where = Where::kText;

  // ReGIS state.
  int command = 0;  // the letter in force, 0 after ; or a new command level
  WriteControls write;
  std::optional<WriteControls> temporary;  // the command's temporary write controls
  TextControls text;
  std::optional<TextControls> savedText;
  double ax = 0, ay = 0, sx = 1, sy = 1;  // screen = (position - a) * s
  int curX = 0, curY = 0;
  std::vector<std::optional<std::pair<int, int>>> stack;  // nullopt: the dummy of (S)
  std::array<std::string, 26> macros;

  // The curve command's options, for the command in force.
  bool circleCentre = false;
  std::optional<int> arc;
  enum class Curve { kNone, kClosed, kOpen } curve = Curve::kNone;
  std::vector<std::pair<double, double>> curvePoints;

  // Polygon fill.
  bool filling = false;
  std::vector<Point> polygon;
  std::optional<WriteControls> fillWrite;

  // ---- Reading ----

  // The next byte without macrograph processing, or kEnd / kExit.
  int RawPeek() {
    if (exited) return kExit;
    while (!frames.empty() && frames.back().pos >= frames.back().body.size()) frames.pop_back();
    if (!frames.empty()) return static_cast<unsigned char>(frames.back().body[frames.back().pos]);
    if (inPos >= input.size()) return kEnd;
    const int c = static_cast<unsigned char>(input[inPos]);
    if (EndsString(c)) {
      exited = true;
      // ESC and a new DCS are left for the text scanner; CAN, SUB and ST end
      // the string and are consumed.
      if (c == 0x18 || c == 0x1A || c == 0x9C) ++inPos;
      return kExit;
    }
    return c;
  }
  void RawAdvance() {
    if (!frames.empty())
      ++frames.back().pos;
    else
      ++inPos;
  }
  int RawGet() {
    const int c = RawPeek();
    if (c >= 0) RawAdvance();
    return c;
  }
  // The byte after the next one in the same source, for the exponent of a
  // number; -1 when there is none.
  int PeekSecond() {
    if (RawPeek() < 0) return -1;
    if (!frames.empty()) {
      const Frame& f = frames.back();
      return f.pos + 1 < f.body.size() ? static_cast<unsigned char>(f.body[f.pos + 1]) : -1;
    }
    return inPos + 1 < input.size() ? static_cast<unsigned char>(input[inPos + 1]) : -1;
  }

  // The next byte of a command: control characters are dropped and
  // macrograph operations carried out, so the parsers never see an @.
  int Peek() {
    for (;;) {
      const int c = RawPeek();
      if (c < 0) return c;
      if (c < 0x20 || c == 0x7F) {
        RawAdvance();
        continue;
      }
      if (c == '@') {
        RawAdvance();
        Macrograph();
        continue;
      }
      return c;
    }
  }
  void Advance() { RawAdvance(); }
  int Get() {
    const int c = Peek();
    if (c >= 0) Advance();
    return c;
  }
  // Blanks and commas separate arguments and options.
  int PeekPast() {
    for (;;) {
      const int c = Peek();
      if (c != ' ' && c != ',') return c;
      Advance();
    }
  }
  void Skipped() { ++stats.skipped; }
  // The next letter of an option group whose opening parenthesis has been
  // read, consumed; false at the closing parenthesis (consumed too) or where
  // the command ends.
  bool NextInGroup(int& c) {
    c = PeekPast();
    if (c == ')') {
      Advance();
      return false;
    }
    if (c < 0 || c == ';') return false;
    Advance();
    return true;
  }
  // The next argument of a command, consumed; false at the next command
  // letter, at ; and, inside a fill, at the fill's closing parenthesis.
  bool NextArgument(int& c, bool inFill) {
    c = PeekPast();
    if (c < 0 || c == ';' || IsLetter(c) || (inFill && c == ')')) return false;
    Advance();
    return true;
  }

  void Macrograph() {
    const int c = RawPeek();
    if (c == ':') {
      RawAdvance();
      DefineMacrograph();
    } else if (c == '.') {
      RawAdvance();
      for (std::string& m : macros) m.clear();
      Trace('@', "clear all macrographs");
    } else if (c == ';') {
      RawAdvance();  // an end without a definition
      Skipped();
    } else if (IsLetter(c)) {
      RawAdvance();
      Invoke(Upper(c) - 'A');
    } else {
      Skipped();
    }
  }

  void DefineMacrograph() {
    const int letter = RawGet();
    const bool nested = !frames.empty();  // a definition inside a macrograph is not allowed
    const bool named = letter >= 0 && IsLetter(letter);
    std::string body;
    for (;;) {
      const int c = RawPeek();
      if (c < 0) {  // the string or the input ended first: nothing is defined
        Skipped();
        return;
      }
      RawAdvance();
      if (c == '@' && RawPeek() == ';') {
        RawAdvance();
        break;
      }
      body.push_back(static_cast<char>(c));
    }
    if (nested || !named) {
      Skipped();
      return;
    }
    std::string& slot = macros[Upper(letter) - 'A'];
    std::size_t used = 0;
    for (const std::string& m : macros) used += m.size();
    if (used - slot.size() + body.size() > kMacroStorage) {
      Skipped();
      return;
    }
    slot = std::move(body);
    Trace('@', Format("define macrograph %c, %zu bytes", Upper(letter), slot.size()));
  }

  void Invoke(int macro) {
    const std::string& body = macros[macro];
    if (body.empty()) return;  // an empty macrograph is no error
    const bool running = std::any_of(frames.begin(), frames.end(), [&](const Frame& f) { return f.macro == macro; });
    if (running || frames.size() >= kMacroDepth || body.size() > options.expansionLimit - expanded) {
      ++stats.macroRefused;
      return;
    }
    expanded += body.size();
    frames.push_back(Frame{body, 0, macro});
    Trace('@', Format("invoke macrograph %c", 'A' + macro));
  }

  // ---- Tracing ----

  void Trace(char letter, const std::string& what) {
    if (options.trace) options.trace(letter, what);
  }
  bool Tracing() const { return static_cast<bool>(options.trace); }

  // ---- Numbers and positions ----

  // A decimal number with an optional sign, fraction and exponent. Returns
  // false when there is none (the reader has not moved then).
  bool Number(double& value, bool* signedValue = nullptr) {
    int c = Peek();
    bool negative = false, sign = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      sign = true;
      Advance();
      c = Peek();
    }
    std::string digits;
    while (IsDigit(c) || c == '.') {
      digits.push_back(static_cast<char>(c));
      Advance();
      c = Peek();
    }
    if (digits.empty() && !sign) return false;
    double v = 0;
    if (!digits.empty() && digits != ".") v = std::strtod(digits.c_str(), nullptr);
    if ((c == 'E' || c == 'e') && !digits.empty()) {
      const int next = PeekSecond();
      if (IsDigit(next) || next == '+' || next == '-') {
        Advance();
        int e = 0;
        bool eNegative = false;
        c = Peek();
        if (c == '+' || c == '-') {
          eNegative = c == '-';
          Advance();
          c = Peek();
        }
        while (IsDigit(c)) {
          e = std::min(e * 10 + (c - '0'), 1000);
          Advance();
          c = Peek();
        }
        v *= std::pow(10.0, eNegative ? -e : e);
      }
    }
    value = negative ? -v : v;
    if (signedValue) *signedValue = sign;
    return true;
  }
  int Integer(int fallback) {
    double v;
    return Number(v) ? Clamp16(v) : fallback;
  }

  // [x,y] after its opening bracket has been read.
  Coords Bracket() {
    Coords coords;
    int index = 0;
    for (;;) {
      int c = Peek();
      if (c == ']') {
        Advance();
        return coords;
      }
      if (c < 0 || c == ';' || IsLetter(c) || c == '(' || c == ')') {
        Skipped();  // the bracket was never closed
        return coords;
      }
      if (c == ',') {
        Advance();
        ++index;
        continue;
      }
      if (c == ' ') {
        Advance();
        continue;
      }
      double v;
      bool sign = false;
      if (Number(v, &sign)) {
        if (index < 2) {
          Component& k = index == 0 ? coords.x : coords.y;
          k = {true, sign, v};
        } else {
          Skipped();  // a third value
        }
      } else {
        Advance();
        Skipped();
      }
    }
  }

  std::pair<int, int> Resolve(const Coords& c, int baseX, int baseY) const {
    return {c.x.Resolve(baseX), c.y.Resolve(baseY)};
  }

  double ToScreen(double v, double a, double s) const { return std::clamp((v - a) * s, -1e7, 1e7); }
  Point Screen(double x, double y) const {
    return {static_cast<int>(std::lround(ToScreen(x, ax, sx))), static_cast<int>(std::lround(ToScreen(y, ay, sy)))};
  }
  double Scale() const { return std::fabs(sx); }

  const WriteControls& Effective() const { return temporary ? *temporary : write; }

  // ---- Skipping ----

  void SkipString(int quote) {
    for (;;) {
      const int c = RawGet();
      if (c < 0) return;
      if (c == quote) {
        if (RawPeek() != quote) return;
        RawAdvance();
      }
    }
  }
  // The rest of a group whose opening parenthesis has been read.
  void SkipGroup() {
    int depth = 1;
    for (;;) {
      const int c = Peek();
      if (c < 0 || c == ';') return;
      Advance();
      if (c == '(')
        ++depth;
      else if (c == ')' && --depth == 0)
        return;
      else if (c == '\'' || c == '"')
        SkipString(c);
    }
  }
  // Whatever follows an option letter that is not understood: a number, a
  // bracket, a group or a string.
  void SkipOptionArgument() {
    int c = Peek();
    double v;
    if (c == '+' || c == '-' || IsDigit(c) || c == '.') {
      Number(v);
      c = Peek();
    }
    if (c == '[') {
      Advance();
      Bracket();
    } else if (c == '(') {
      Advance();
      SkipGroup();
    } else if (c == '\'' || c == '"') {
      Advance();
      SkipString(c);
    }
  }
  // The arguments of a command that is not understood, up to the next
  // command letter.
  void SkipArguments(bool inFill) {
    for (;;) {
      const int c = Peek();
      if (c < 0 || c == ';' || IsLetter(c) || (inFill && c == ')')) return;
      Advance();
      if (c == '(')
        SkipGroup();
      else if (c == '[')
        Bracket();
      else if (c == '\'' || c == '"')
        SkipString(c);
    }
  }

  // ---- Colours ----

  int Nearest(Rgb c) const {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kRegisters; ++i) {
      const Rgb& m = picture.map[i];
      const long dr = m.r - c.r, dg = m.g - c.g, db = m.b - c.b;
      const long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
  }

  static std::optional<Rgb> Letter(int c) {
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

  // A colour in parentheses, after the opening one: a letter, RGB
  // percentages, HLS, or a lightness alone.
  std::optional<Rgb> ColourSpec() {
    std::optional<Rgb> letter;
    int h = 0, l = 0, s = 0, r = 0, g = 0, b = 0;
    bool hls = false, rgb = false;
    for (int c; NextInGroup(c);) {
      const int u = Upper(c);
      if (u == 'A') continue;  // the colour part only: the VT340 has one map for both
      double v;
      const bool hasNumber = (IsDigit(Peek()) || Peek() == '+' || Peek() == '-' || Peek() == '.') && Number(v);
      const int n = hasNumber ? Clamp16(v) : 0;
      if (hasNumber && (u == 'H' || u == 'L' || u == 'S')) {
        (u == 'H' ? h : u == 'L' ? l : s) = n;
        hls = true;
      } else if (hasNumber && (u == 'R' || u == 'G' || u == 'B')) {
        (u == 'R' ? r : u == 'G' ? g : b) = n;
        rgb = true;
      } else if (!hasNumber && Letter(u)) {
        letter = Letter(u);
      } else {
        Skipped();
      }
    }
    if (hls) return FromHls(h, l, s);
    if (rgb) return FromPercent(std::clamp(r, 0, 100), std::clamp(g, 0, 100), std::clamp(b, 0, 100));
    return letter;
  }

  // I n or I(colour): a register.
  std::optional<int> Register() {
    const int c = PeekPast();
    if (c == '(') {
      Advance();
      if (const auto rgb = ColourSpec()) return Nearest(*rgb);
      Skipped();
      return std::nullopt;
    }
    double v;
    if (!Number(v)) {
      Skipped();
      return std::nullopt;
    }
    const int n = Clamp16(v);
    if (n < 0 || n >= kRegisters) {
      Skipped();
      return std::nullopt;
    }
    return n;
  }

  // ---- Write controls ----

  void SetPattern(std::uint8_t bits, WriteControls& w) { w.pattern = bits; }

  // The options of a write control group, after its opening parenthesis.
  void WriteOptions(WriteControls& w) {
    for (int c; NextInGroup(c);) {
      switch (Upper(c)) {
        case 'I':
          if (const auto r = Register()) w.foreground = *r;
          break;
        case 'V':
          w.mode = Mode::kOverlay;
          break;
        case 'R':
          w.mode = Mode::kReplace;
          break;
        case 'C':
          w.mode = Mode::kComplement;
          break;
        case 'E':
          w.mode = Mode::kErase;
          break;
        case 'P':
          PatternOption(w);
          break;
        case 'N':
          w.negative = Integer(0) != 0;
          break;
        case 'F':
          w.planes = Integer(15) & 15;
          break;
        case 'M':
          w.pvMultiplier = std::clamp(Integer(1), 0, 32767);
          break;
        case 'L': {
          // Line width is no option of the VT340, which draws every line one
          // pixel wide; wider lines are this renderer's extension.
          const int n = Integer(1);
          if (options.wideLines)
            w.lineWidth = std::clamp(n, 1, 16);
          else
            ++stats.ignored;
          break;
        }
        case 'S':
          ShadingOption(w);
          break;
        default:
          Skipped();
          SkipOptionArgument();
          break;
      }
    }
  }

  void PatternOption(WriteControls& w) {
    static constexpr std::uint8_t kStandard[10] = {0x00, 0xFF, 0xF0, 0xE4, 0xAA, 0xEA, 0x88, 0x84, 0xC8, 0x86};
    std::string digits;
    while (IsDigit(Peek())) {
      digits.push_back(static_cast<char>(Peek()));
      Advance();
    }
    if (digits.size() == 1) {
      SetPattern(kStandard[digits[0] - '0'], w);
    } else if (!digits.empty()) {
      if (digits.find_first_not_of("01") != std::string::npos) {
        Skipped();
      } else {
        // Only the last 8 bits count; fewer repeat as far as they go.
        const std::string bits = digits.size() > 8 ? digits.substr(digits.size() - 8) : digits;
        std::uint8_t p = 0;
        for (std::size_t i = 0; i < 8; ++i) p = static_cast<std::uint8_t>(p << 1 | (bits[i % bits.size()] == '1'));
        SetPattern(p, w);
      }
    }
    // The multiplier: P(M n), alone or after the pattern.
    if (Peek() == '(') {
      Advance();
      for (int c; NextInGroup(c);) {
        if (Upper(c) == 'M') {
          w.patternMultiplier = std::clamp(Integer(2), 1, 16);
        } else {
          Skipped();
          SkipOptionArgument();
        }
      }
    }
  }

  void ShadingOption(WriteControls& w) {
    for (;;) {
      const int c = Peek();
      if (IsDigit(c)) {
        const int on = Integer(0);
        w.shading = on != 0;
        if (w.shading) {
          w.shadeVertical = false;
          w.shadeRef = Screen(curX, curY).y;
          w.shadeChar = 0;
        }
      } else if (c == '[') {
        Advance();
        const Coords k = Bracket();
        const auto [x, y] = Resolve(k, curX, curY);
        w.shading = true;
        w.shadeRef = w.shadeVertical ? Screen(x, y).x : Screen(x, y).y;
      } else if (c == '(') {
        Advance();
        // (X): the reference line is vertical, given by the bracket that follows.
        const int k = PeekPast();
        if (Upper(k) == 'X') {
          Advance();
          w.shadeVertical = true;
          w.shadeRef = Screen(curX, curY).x;
          w.shading = true;
        } else {
          Skipped();
        }
        SkipGroup();
      } else if (c == '\'' || c == '"') {
        Advance();
        const int ch = RawGet();
        if (ch >= 0 && ch != c) {
          w.shadeChar = static_cast<unsigned char>(ch);
          SkipString(c);
        } else if (ch == c && RawPeek() == c) {
          RawAdvance();
          w.shadeChar = static_cast<unsigned char>(c);
          SkipString(c);
        } else {
          w.shadeChar = 0;
        }
        w.shading = true;
        if (!w.shadeVertical) w.shadeRef = Screen(curX, curY).y;
      } else {
        return;
      }
    }
  }

  // W(...) inside another command: temporary controls for the rest of it.
  void TemporaryWrite() {
    WriteControls t = write;
    WriteOptions(t);
    temporary = t;
    if (filling) fillWrite = t;
  }

  // ---- Drawing ----

  void AddVertex(Point p) {
    if (!polygon.empty() && polygon.back() == p) return;
    if (polygon.size() >= kMaxVertices) {
      if (polygon.size() == kMaxVertices) Skipped();
      return;
    }
    polygon.push_back(p);
  }

  void LineTo(int x, int y, char letter) {
    const Point a = Screen(curX, curY), b = Screen(x, y);
    if (filling) {
      AddVertex(a);
      AddVertex(b);
    } else {
      canvas.Line(a, b, Effective());
      if (Tracing()) Trace(letter, Format("vector [%d,%d] to [%d,%d]", curX, curY, x, y));
    }
    curX = x, curY = y;
  }

  void DotHere(char letter) {
    const Point p = Screen(curX, curY);
    if (filling) {
      AddVertex(p);
    } else {
      canvas.Dot(p, Effective());
      if (Tracing()) Trace(letter, Format("dot [%d,%d]", curX, curY));
    }
  }

  // A curve through points given in picture coordinates, drawn as vectors.
  // A curve passes through each point it is given, so unlike a vector it
  // lights its last point too (once: a closed curve ends where it began).
  void Polyline(const std::vector<std::pair<double, double>>& points) {
    Point previous{}, first{};
    bool started = false, drew = false;
    for (const auto& [x, y] : points) {
      const Point p = Screen(x, y);
      if (filling) {
        AddVertex(p);
      } else if (!started) {
        first = p;
      } else if (!(p == previous)) {
        canvas.Line(previous, p, Effective());
        drew = true;
      }
      previous = p;
      started = true;
      if (canvas.exhausted()) return;
    }
    if (started && !filling && (!drew || !(previous == first))) canvas.Dot(previous, Effective());
  }

  // The points of an arc in 1 degree steps: centre (cx, cy), from (px, py),
  // degrees counterclockwise (negative: clockwise).
  static std::vector<std::pair<double, double>> ArcPoints(double cx, double cy, double px, double py, int degrees) {
    const double r = std::hypot(px - cx, py - cy);
    const double start = std::atan2(-(py - cy), px - cx);
    const int steps = std::min(std::abs(degrees), 360);
    const int sign = degrees < 0 ? -1 : 1;
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    points.emplace_back(px, py);
    for (int k = 1; k <= steps; ++k) {
      const double t = start + sign * k * std::numbers::pi / 180.0;
      points.emplace_back(cx + r * std::cos(t), cy - r * std::sin(t));
    }
    return points;
  }

  void Circle(int cx, int cy, int px, int py) {
    const auto points = ArcPoints(cx, cy, px, py, 360);
    Polyline(points);
    if (Tracing() && !filling)
      Trace('C', Format("circle about [%d,%d] radius %.1f", cx, cy, std::hypot(px - cx, py - cy)));
  }

  void CurvePoint(const Coords& k) {
    if (curve != Curve::kNone) {
      const auto& last = curvePoints.back();
      const int bx = static_cast<int>(last.first), by = static_cast<int>(last.second);
      const auto [x, y] = k.empty() ? std::pair{bx, by} : Resolve(k, bx, by);
      if (curvePoints.size() < kMaxVertices) curvePoints.emplace_back(x, y);
      return;
    }
    const auto [x, y] = Resolve(k, curX, curY);
    if (arc) {
      if (circleCentre) {
        // From the current position about (x, y); the position follows.
        const auto points = ArcPoints(x, y, curX, curY, *arc);
        Polyline(points);
        if (Tracing() && !filling)
          Trace('C', Format("arc of %d degrees about [%d,%d] from [%d,%d]", *arc, x, y, curX, curY));
        curX = Clamp16(std::round(points.back().first));
        curY = Clamp16(std::round(points.back().second));
      } else {
        const auto points = ArcPoints(curX, curY, x, y, *arc);
        Polyline(points);
        if (Tracing() && !filling)
          Trace('C', Format("arc of %d degrees about [%d,%d] from [%d,%d]", *arc, curX, curY, x, y));
      }
    } else if (circleCentre) {
      Circle(x, y, curX, curY);
    } else {
      Circle(curX, curY, x, y);
    }
  }

  // Catmull-Rom segments through the points: the curve passes through each,
  // is the same drawn either way, and its slope at a point is that of the
  // line through its two neighbours.
  void Spline(const std::vector<std::pair<double, double>>& q, bool closed) {
    const std::size_t n = q.size();
    std::vector<std::pair<double, double>> out;
    const auto at = [&](std::ptrdiff_t i) -> const std::pair<double, double>& {
      const auto m = static_cast<std::ptrdiff_t>(n);
      return q[static_cast<std::size_t>(((i % m) + m) % m)];
    };
    const std::ptrdiff_t first = closed ? 0 : 1;
    const std::ptrdiff_t last = closed ? static_cast<std::ptrdiff_t>(n) : static_cast<std::ptrdiff_t>(n) - 2;
    for (std::ptrdiff_t i = first; i < last; ++i) {
      const auto &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
      const Point a = Screen(p1.first, p1.second), b = Screen(p2.first, p2.second);
      const int steps = std::clamp((std::abs(a.x - b.x) + std::abs(a.y - b.y)) / 4, 1, 64);
      if (out.empty()) out.push_back(p1);
      for (int s = 1; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
        const auto f = [&](double v0, double v1, double v2, double v3) {
          return 0.5 *
                 (2 * v1 + (v2 - v0) * t + (2 * v0 - 5 * v1 + 4 * v2 - v3) * t2 + (3 * v1 - v0 - 3 * v2 + v3) * t3);
        };
        out.emplace_back(f(p0.first, p1.first, p2.first, p3.first), f(p0.second, p1.second, p2.second, p3.second));
      }
    }
    if (!out.empty()) Polyline(out);
  }

  void EndCurve() {
    if (curve == Curve::kNone) {
      Skipped();
      return;
    }
    const bool closed = curve == Curve::kClosed;
    curve = Curve::kNone;
    const std::size_t specified = curvePoints.size() - 1;
    if ((closed && specified >= 2) || (!closed && specified >= 3)) {
      Spline(curvePoints, closed);
      if (Tracing() && !filling)
        Trace('C', Format("%s curve through %zu points", closed ? "closed" : "open", curvePoints.size()));
    }
    if (!closed && specified >= 1) {
      curX = static_cast<int>(curvePoints.back().first);
      curY = static_cast<int>(curvePoints.back().second);
    }
    curvePoints.clear();
  }

  // ---- Commands ----

  // A new command letter: the pattern starts again, temporary controls end.
  void BeginCommand() {
    temporary.reset();
    circleCentre = false;
    arc.reset();
    curve = Curve::kNone;
    curvePoints.clear();
    canvas.BeginPrimitive();
  }

  void PixelVector(int digit, int& dx, int& dy) const {
    const int m = Effective().pvMultiplier;
    dx = kPvX[digit] * m;
    dy = kPvY[digit] * m;
  }

  // Position stack options (B), (S), (E) of P and V, after the letter.
  void StackOption(int u, bool draw, char letter) {
    if (u == 'B' || u == 'S') {
      if (stack.size() >= kStackDepth) {
        Skipped();
        return;
      }
      if (u == 'B')
        stack.emplace_back(std::pair{curX, curY});
      else
        stack.emplace_back(std::nullopt);
    } else {  // E
      if (stack.empty()) {
        Skipped();
        return;
      }
      const auto saved = stack.back();
      stack.pop_back();
      if (!saved) return;
      if (draw)
        LineTo(saved->first, saved->second, letter);
      else
        curX = saved->first, curY = saved->second;
    }
  }

  // The options group of P, V or C, after its parenthesis.
  void MotionOptions(char letter) {
    for (int c; NextInGroup(c);) {
      const int u = Upper(c);
      if (u == 'W' && PeekPast() == '(') {
        Advance();
        TemporaryWrite();
      } else if (letter == 'C') {
        CurveOption(u);
      } else if (u == 'B' || u == 'S' || u == 'E') {
        StackOption(u, letter == 'V', letter);
      } else if (u == 'P' && letter == 'P') {
        Integer(0);  // the graphics page: one page here
        ++stats.ignored;
      } else {
        Skipped();
        SkipOptionArgument();
      }
    }
  }

  void CurveOption(int u) {
    switch (u) {
      case 'C':
        circleCentre = true;
        break;
      case 'A': {
        double v;
        arc = Number(v) ? static_cast<int>(std::clamp(std::round(v), -32768.0, 32767.0)) : 360;
        break;
      }
      case 'B':
      case 'S':
        curve = u == 'B' ? Curve::kClosed : Curve::kOpen;
        curvePoints.assign(1, {curX, curY});
        break;
      case 'E':
        EndCurve();
        break;
      default:
        Skipped();
        SkipOptionArgument();
        break;
    }
  }

  // The arguments of P, V or C up to the next command letter.
  void Motion(char letter, bool inFill) {
    for (int c; NextArgument(c, inFill);) {
      if (c == '(') {
        MotionOptions(letter);
      } else if (c == '[') {
        const Coords k = Bracket();
        if (letter == 'C') {
          CurvePoint(k);
        } else if (letter == 'V' && k.empty()) {
          DotHere(letter);
        } else {
          const auto [x, y] = Resolve(k, curX, curY);
          if (letter == 'V')
            LineTo(x, y, letter);
          else
            curX = x, curY = y;
        }
      } else if (c >= '0' && c <= '7') {
        int dx, dy;
        PixelVector(c - '0', dx, dy);
        const int x = Clamp16(curX + dx), y = Clamp16(curY + dy);
        if (letter == 'C') {
          Coords k;
          k.x = {true, true, static_cast<double>(dx)};
          k.y = {true, true, static_cast<double>(dy)};
          CurvePoint(k);
        } else if (letter == 'V') {
          LineTo(x, y, letter);
        } else {
          curX = x, curY = y;
        }
      } else if (c == '\'' || c == '"') {
        SkipString(c);
        Skipped();
      } else {
        Skipped();
      }
    }
  }

  // S: screen controls.
  void ScreenCommand(bool inFill) {
    for (int c; NextArgument(c, inFill);) {
      if (c == '(') {
        ScreenOptions();
      } else if (c == '[') {
        const Coords k = Bracket();
        const auto [x, y] = Resolve(k, 0, 0);
        ScrollTo(x, y);
      } else if (c >= '0' && c <= '7') {
        int dx, dy;
        PixelVector(c - '0', dx, dy);
        ScrollTo(dx, dy);
      } else {
        Skipped();
      }
    }
  }

  // The point (x, y) of the picture becomes the screen's upper-left corner.
  void ScrollTo(int x, int y) {
    const Point o = Screen(0, 0), p = Screen(x, y);
    canvas.Scroll(o.x - p.x, o.y - p.y);
    Trace('S', Format("scroll to [%d,%d]", x, y));
  }

  void ScreenOptions() {
    for (int c; NextInGroup(c);) {
      switch (Upper(c)) {
        case 'E':
          canvas.Erase();
          write.shading = false;
          stack.clear();
          Trace('S', Format("erase to register %d", canvas.background));
          break;
        case 'I':
          if (const auto r = Register()) {
            canvas.background = *r;
            Trace('S', Format("background register %d", *r));
          }
          break;
        case 'M':
          MapOption();
          break;
        case 'A':
          AddressOption();
          break;
        case 'W':
          if (PeekPast() == '(') {
            Advance();
            TemporaryWrite();
          }
          break;
        case 'H':
        case 'T':
        case 'C':
        case 'P':
          ++stats.ignored;  // hard copy, delay, cursor, page: nothing to draw
          SkipOptionArgument();
          while (PeekPast() == '[' || Peek() == '(') SkipOptionArgument();
          break;
        default:
          Skipped();
          SkipOptionArgument();
          break;
      }
    }
  }

  // M n(colour) n(colour) ...
  void MapOption() {
    for (;;) {
      int c = PeekPast();
      if (!IsDigit(c)) return;
      const int n = Integer(-1);
      c = PeekPast();
      if (c != '(') {
        Skipped();
        return;
      }
      Advance();
      const auto rgb = ColourSpec();
      if (!rgb || n < 0 || n >= kRegisters) {
        Skipped();
        continue;
      }
      picture.map[n] = *rgb;
      Trace('S', Format("register %d = #%02x%02x%02x", n, rgb->r, rgb->g, rgb->b));
    }
  }

  // A[x1,y1][x2,y2]: the picture's coordinates of the screen's upper-left
  // and lower-right corners. Squares stay square: one scale for both axes,
  // the one that fits the window into the screen.
  void AddressOption() {
    Coords corners[2];
    for (Coords& k : corners) {
      if (PeekPast() != '[') {
        Skipped();
        return;
      }
      Advance();
      k = Bracket();
    }
    const double x1 = corners[0].x.value, y1 = corners[0].y.value;
    const double x2 = corners[1].x.value, y2 = corners[1].y.value;
    if (!corners[0].x.present || !corners[0].y.present || !corners[1].x.present || !corners[1].y.present ||
        Clamp16(x1) == Clamp16(x2) || Clamp16(y1) == Clamp16(y2)) {
      Skipped();
      return;
    }
    const double w = std::fabs(Clamp16(x2) - Clamp16(x1)) + 1, h = std::fabs(Clamp16(y2) - Clamp16(y1)) + 1;
    const double s = std::min(kWidth / w, kHeight / h);
    ax = Clamp16(x1), ay = Clamp16(y1);
    sx = x2 > x1 ? s : -s;
    sy = y2 > y1 ? s : -s;
    Trace('S',
          Format("address window [%d,%d][%d,%d], scale %.3f", Clamp16(x1), Clamp16(y1), Clamp16(x2), Clamp16(y2), s));
  }

  // W: write controls.
  void WriteCommand(bool inFill) {
    for (int c; NextArgument(c, inFill);) {
      if (c == '(') {
        if (inFill) {
          TemporaryWrite();
        } else {
          WriteOptions(write);
          Trace('W', "write controls");
        }
      } else {
        Skipped();
        if (c == '[')
          Bracket();
        else if (c == '\'' || c == '"')
          SkipString(c);
      }
    }
  }

  // F(...): the figure traced inside, filled.
  void Fill() {
    if (PeekPast() != '(') {
      Skipped();
      SkipArguments(false);
      return;
    }
    Advance();
    const int savedX = curX, savedY = curY;
    filling = true;
    polygon.clear();
    fillWrite.reset();
    bool closed = false;
    for (;;) {
      const int c = PeekPast();
      if (c < 0 || c == ';') break;
      if (c == ')') {
        Advance();
        closed = true;
        break;
      }
      Advance();
      const int u = Upper(c);
      if (u == 'V' || u == 'C' || u == 'P') {
        BeginCommand();
        temporary = fillWrite;  // a W of the fill holds for its vectors and curves
        Motion(static_cast<char>(u), true);
        EndOpenCurve();
      } else if (u == 'W') {
        WriteCommand(true);
      } else {
        Skipped();
        if (c == '(')
          SkipGroup();
        else if (IsLetter(c))
          SkipArguments(true);
      }
    }
    filling = false;
    if (closed) {
      const WriteControls w = fillWrite ? *fillWrite : write;
      canvas.FillPolygon(polygon, w);
      if (Tracing()) Trace('F', Format("fill a polygon of %zu vertices", polygon.size()));
    }
    polygon.clear();
    temporary.reset();
    curX = savedX, curY = savedY;
  }

  // A curve sequence left open when its command ends is dropped.
  void EndOpenCurve() {
    curve = Curve::kNone;
    curvePoints.clear();
  }

  // T: text.
  void TextCommand(bool inFill) {
    for (int c; NextArgument(c, inFill);) {
      if (c == '(') {
        TextOptions();
      } else if (c == '\'' || c == '"') {
        String(c);
      } else if (c == '[') {
        const Coords k = Bracket();
        if (k.x.present) text.spaceX = Clamp16(k.x.value);
        if (k.y.present) text.spaceY = Clamp16(k.y.value);
      } else if (c >= '0' && c <= '7') {
        // Half a display cell in the direction, turned with the baseline.
        const double lx = kPvX[c - '0'] * text.dispW / 2.0, ly = kPvY[c - '0'] * text.dispH / 2.0;
        Move(lx, ly);
      } else {
        Skipped();
      }
    }
  }

  // Moves the position by (along, down) in the baseline's frame, in the
  // picture's units.
  void Move(double along, double down) {
    const double a = text.direction * std::numbers::pi / 180.0;
    const double dx = along * std::cos(a) + down * std::sin(a);
    const double dy = -along * std::sin(a) + down * std::cos(a);
    // Screen units are the picture's times the scale, with its signs.
    curX = Clamp16(std::round(curX + dx / (sx / Scale())));
    curY = Clamp16(std::round(curY + dy / (sy / Scale())));
  }

  void TextOptions() {
    bool direction = false;
    for (int c; NextInGroup(c);) {
      switch (Upper(c)) {
        case 'S':
          if (PeekPast() == '[') {
            Advance();
            const Coords k = Bracket();
            if (k.x.present) text.dispW = std::clamp(Clamp16(k.x.value), 0, 4096), text.spaceX = text.dispW;
            if (k.y.present) text.dispH = std::clamp(Clamp16(k.y.value), 0, 4096);
          } else {
            const int n = Integer(-1);
            if (n < 0 || n > 16) {
              Skipped();
            } else if (n <= 1) {
              text.dispW = 9, text.unitW = 8, text.spaceX = 9;
              text.dispH = text.unitH = n == 0 ? 10 : 20;
              text.spaceY = 0;
            } else {
              text.dispW = 9 * n, text.unitW = 8 * n, text.spaceX = 9 * n;
              text.dispH = text.unitH = 15 * n;
              text.spaceY = 0;
            }
          }
          break;
        case 'U':
        case 'M':
          if (PeekPast() == '[') {
            Advance();
            const Coords k = Bracket();
            if (Upper(c) == 'U') {
              if (k.x.present) text.unitW = std::clamp(Clamp16(k.x.value) / 8 * 8, 8, 4096);
              if (k.y.present) text.unitH = std::clamp(Clamp16(k.y.value) / 5 * 5, 5, 4096);
            } else {
              if (k.x.present) text.unitW = 8 * std::clamp(Clamp16(k.x.value), 1, 16);
              if (k.y.present) text.unitH = 10 * std::clamp(Clamp16(k.y.value), 1, 256);
            }
          } else {
            Skipped();
          }
          break;
        case 'H': {
          const int n = std::clamp(Integer(2), 1, 256);
          text.dispH = text.unitH = 10 * n;
          break;
        }
        case 'D': {
          const int n = Integer(0);
          if (direction) {
            ++stats.ignored;  // the characters' own tilt: they follow the string's
          } else {
            text.direction = ((static_cast<int>(std::lround(n / 45.0)) % 8 + 8) % 8) * 45;
            direction = true;
          }
          break;
        }
        case 'I': {
          const int n = Integer(0);
          text.italic = n <= -31 ? -45 : n < 0 ? -22 : n == 0 ? 0 : n <= 30 ? 22 : 45;
          break;
        }
        case 'B':
          savedText = text;
          break;
        case 'E':
          if (savedText)
            text = *savedText, savedText.reset();
          else
            Skipped();
          break;
        case 'W':
          if (PeekPast() == '(') {
            Advance();
            TemporaryWrite();
          } else {
            Skipped();
          }
          break;
        case 'A':
          ++stats.ignored;  // character sets: the built-in one only
          SkipOptionArgument();
          break;
        default:
          Skipped();
          SkipOptionArgument();
          break;
      }
    }
  }

  // A quoted string, after its opening quote: drawn character by character.
  void String(int quote) {
    std::string s;
    for (;;) {
      const int c = RawGet();
      if (c < 0) break;
      if (c == quote) {
        if (RawPeek() != quote) break;
        RawAdvance();
      }
      s.push_back(static_cast<char>(c));
    }
    const double scale = Scale();
    const double a = text.direction * std::numbers::pi / 180.0;
    const double dX = std::cos(a), dY = -std::sin(a), eX = std::sin(a), eY = std::cos(a);
    const Point start = Screen(curX, curY);
    double x = start.x, y = start.y;
    const double advX = (text.spaceX * dX + text.spaceY * eX) * scale,
                 advY = (text.spaceX * dY + text.spaceY * eY) * scale;
    const WriteControls& w = Effective();
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '\r') {
        // Back along the baseline to where the string started.
        const double along = (x - start.x) * dX + (y - start.y) * dY;
        x -= along * dX, y -= along * dY;
      } else if (c == '\n') {
        x += text.dispH * scale * eX, y += text.dispH * scale * eY;
      } else if (c == '\b') {
        x -= advX, y -= advY;
      } else if (c == '\t') {
        x += advX, y += advY;
      } else if (c >= 0x20 && c != 0x7F) {
        canvas.Glyph({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}, c,
                     static_cast<int>(std::lround(text.unitW * scale)),
                     static_cast<int>(std::lround(text.unitH * scale)),
                     static_cast<int>(std::lround(text.dispW * scale)),
                     static_cast<int>(std::lround(text.dispH * scale)), text.direction, text.italic, w);
        x += advX, y += advY;
      }
      x = std::clamp(x, -1e7, 1e7), y = std::clamp(y, -1e7, 1e7);
    }
    curX = Clamp16(std::round(x / sx + ax));
    curY = Clamp16(std::round(y / sy + ay));
    if (Tracing())
      Trace('T', "text '" + s + Format("' at [%d,%d]", static_cast<int>(start.x), static_cast<int>(start.y)));
  }

  // ---- The command loop ----

  void Commands() {
    for (;;) {
      const int c = PeekPast();
      if (c < 0) return;
      if (c == ';') {
        Advance();
        command = 0;
        temporary.reset();
        continue;
      }
      if (IsLetter(c)) {
        Advance();
        command = Upper(c);
        ++stats.commands;
        BeginCommand();
      } else if (command == 0 || c == ')' || c == ']') {
        Advance();
        Skipped();
        continue;
      }
      Arguments();
    }
  }

  void Arguments() {
    switch (command) {
      case 'P':
      case 'V':
      case 'C':
        Motion(static_cast<char>(command), false);
        break;
      case 'S':
        ScreenCommand(false);
        break;
      case 'W':
        WriteCommand(false);
        break;
      case 'T':
        TextCommand(false);
        break;
      case 'F':
        Fill();
        break;
      case 'R':
      case 'L':
        ++stats.ignored;  // reports draw nothing; loaded characters are not used
        SkipArguments(false);
        break;
      default:
        Skipped();
        SkipArguments(false);
        command = 0;
        break;
    }
  }

  // ---- Outside ReGIS ----

  void Feed(std::string_view bytes) {
    input = bytes;
    inPos = 0;
    while (inPos < input.size()) {
      if (where == Where::kRegis) {
        Commands();
        frames.clear();
        if (exited) {
          exited = false;
          where = Where::kText;
          temporary.reset();
        }
        continue;
      }
      const auto c = static_cast<unsigned char>(input[inPos]);
      if (where == Where::kOtherString) {
        if (EndsString(c)) where = Where::kText;
        if (c != 0x1B && c != 0x90) ++inPos;
        continue;
      }
      if (c == 0x1B) {
        if (inPos + 1 < input.size() && input[inPos + 1] == 'P') {
          inPos += 2;
          Introducer();
        } else if (inPos + 1 < input.size() && input[inPos + 1] == '\x1b') {
          ++inPos;  // ESC ESC: the second may start a string
        } else {
          inPos += 2;  // another escape sequence: its first byte after ESC goes, the rest is text
        }
      } else if (c == 0x90) {
        ++inPos;
        Introducer();
      } else {
        ++inPos;
      }
    }
  }

  // The parameters and final byte of a device control string.
  void Introducer() {
    int first = -1;
    bool firstDone = false;
    while (inPos < input.size()) {
      const auto c = static_cast<unsigned char>(input[inPos]);
      if (c >= '0' && c <= '9') {
        if (!firstDone) first = std::min((first < 0 ? 0 : first) * 10 + (c - '0'), 1000);
        ++inPos;
      } else if (c == ';') {
        firstDone = true;
        ++inPos;
      } else if (c >= 0x20 && c <= 0x2F) {
        ++inPos;  // intermediate bytes
      } else if (c >= 0x40 && c <= 0x7E) {
        ++inPos;
        if (c == 'p') {
          where = Where::kRegis;
          if (first == 1 || first == 3) command = 0;  // a new command; 0, 2 or none resume
        } else {
          where = Where::kOtherString;
        }
        return;
      } else {
        where = Where::kOtherString;  // a malformed introducer: skipped like another string
        return;
      }
    }
  }
};

Interpreter::Interpreter(Options options) : state_(std::make_unique<State>(std::move(options))) {}
Interpreter::~Interpreter() = default;

void Interpreter::Feed(std::string_view bytes) {
  state_->Feed(bytes);
  state_->stats.workExhausted = state_->canvas.exhausted();
}

const Picture& Interpreter::picture() const { return state_->picture; }
const Stats& Interpreter::stats() const { return state_->stats; }

Picture Render(std::string_view bytes, const Options& options) {
  Interpreter interpreter(options);
  interpreter.Feed(bytes);
  return interpreter.picture();
}

}  // namespace vtseq::RegisRender
