// The ReGIS interpreter's shared context (internal): the picture and the
// raster that draws into it, the byte reader, and the state that the
// commands share (write and text controls, position, position stack, the
// address window, and what an open curve or fill has gathered so far).
// Coordinates are kept as the picture gives them (16-bit values in the
// address window's units) and mapped to screen pixels only when something is
// drawn. Each command family reads its arguments in a file of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Raster.hpp"
#include "Reader.hpp"

namespace vtseq::RegisRender::detail {

inline constexpr std::size_t kStackDepth = 16;
// The command in force when its arguments are skipped up to the next letter.
inline constexpr int kSkipping = '?';
inline constexpr std::size_t kMaxVertices = 4096;

// A value of the picture, truncated and clamped to 16 bits; NaN is 0.
inline int Clamp16(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

// Pixel vector directions, y growing downwards: 0 right, 2 up, 4 left, 6 down.
inline constexpr int kPvX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr int kPvY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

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
  bool Empty() const { return !x.present && !y.present; }
};

struct TextControls {
  int dispW = 9, dispH = 20, unitW = 8, unitH = 20;
  // The spacing from one character to the next: the standard one, spaceX
  // along the baseline (it turns with the direction), or, once given as
  // [x,y], that offset on the screen whatever the direction.
  int spaceX = 9, spaceY = 0;
  bool explicitSpacing = false;
  int direction = 0, italic = 0;
  int set = 0;  // 0 the built-in set, 1 to 3 the loaded ones
};

// A character set loaded with L: up to 96 cells by their call letters.
struct LoadedSet {
  std::string name;
  std::array<std::optional<Glyph>, 128> cells;
};

// Where the L command is: the set it loads, and the cell whose rows its
// hex digits give (a row is one or two digits; a comma, or a third digit,
// starts the next).
struct LoadState {
  int set = 1;
  int cell = -1;  // the call letter of the cell being loaded, -1 none
  int row = 0;
  int digits = 0;  // of the row so far
};

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

struct Context {
  explicit Context(Options o)
      : options(std::move(o)), canvas(picture, options.workLimit, options.workPerByte), reader(options, stats) {
    canvas.CountInput(reader.Read());
  }

  Options options;
  Picture picture;
  Stats stats;
  Canvas canvas;
  Reader reader;

  int command = 0;  // the letter in force, 0 after ; or a new command level
  WriteControls write;
  std::optional<WriteControls> temporary;  // the command's temporary write controls
  TextControls text;
  std::optional<TextControls> savedText;
  double ax = 0, ay = 0, sx = 1, sy = 1;  // screen = (position - a) * s
  int curX = 0, curY = 0;
  std::vector<std::optional<std::pair<int, int>>> stack;  // nullopt: the dummy of (S)

  // The curve command's options, for the command in force.
  bool circleCentre = false;
  std::optional<int> arc;
  enum class Curve { kNone, kClosed, kOpen } curve = Curve::kNone;
  std::vector<std::pair<double, double>> curvePoints;

  // Character sets loaded with L, 1 to 3 (0 is the built-in set).
  std::array<LoadedSet, 4> sets;
  LoadState load;

  // Polygon fill.
  bool filling = false;
  std::vector<Point> polygon;
  std::optional<WriteControls> fillWrite;

  void Trace(char letter, const std::string& what) const {
    if (options.trace) options.trace(letter, what);
  }
  bool Tracing() const { return static_cast<bool>(options.trace); }
  void Skipped() { ++stats.skipped; }

  // The screen pixel of a point of the picture.
  Point Screen(double x, double y) const {
    const auto map = [](double v, double a, double s) { return std::lround(std::clamp((v - a) * s, -1e7, 1e7)); };
    return {static_cast<int>(map(x, ax, sx)), static_cast<int>(map(y, ay, sy))};
  }
  double Scale() const { return std::fabs(sx); }
  void MoveTo(int x, int y) {
    curX = x;
    curY = y;
  }
  const WriteControls& Effective() const { return temporary ? *temporary : write; }
};

// The command families, each in its file.
void BeginCommand(Context& cx);                      // Interpreter.cpp
void Motion(Context& cx, char letter, bool inFill);  // Position.cpp: P, V and the arguments of C
void PixelVector(const Context& cx, int digit, int& dx, int& dy);
void CurvePoint(Context& cx, const Coords& k);  // Curve.cpp
void CurveOption(Context& cx, int option);
void EndCurve(Context& cx);  // an open or closed curve ends as with (E)
void Fill(Context& cx);      // Fill.cpp
void AddVertex(Context& cx, Point p);
void TextCommand(Context& cx, bool inFill);  // Text.cpp
void LoadCommand(Context& cx);
bool LoadsHex(const Context& cx, int c);       // a hex digit of the cell being loaded, not a command letter
void ScreenCommand(Context& cx, bool inFill);  // Screen.cpp
void WriteCommand(Context& cx, bool inFill);   // Write.cpp
void TemporaryWrite(Context& cx);

}  // namespace vtseq::RegisRender::detail
