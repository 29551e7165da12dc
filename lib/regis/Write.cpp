// W: the write controls (foreground, writing mode, pattern and its
// multiplier, negative pattern, plane mask, pixel vector multiplier, line
// width, shading), and their temporary form inside other commands.
#include <string>

#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

void PatternOption(Context& cx, WriteControls& w) {
  static constexpr std::uint8_t kStandard[10] = {0x00, 0xFF, 0xF0, 0xE4, 0xAA, 0xEA, 0x88, 0x84, 0xC8, 0x86};
  Reader& in = cx.reader;
  std::string digits;
  while (IsDigit(in.Peek())) {
    digits.push_back(static_cast<char>(in.Peek()));
    in.Advance();
  }
  if (digits.size() == 1) {
    w.pattern = kStandard[digits[0] - '0'];
  } else if (!digits.empty()) {
    if (digits.find_first_not_of("01") != std::string::npos) {
      cx.Skipped();
    } else {
      // Only the last 8 bits count; fewer repeat as far as they go.
      const std::string bits = digits.size() > 8 ? digits.substr(digits.size() - 8) : digits;
      std::uint8_t p = 0;
      for (std::size_t i = 0; i < 8; ++i) p = static_cast<std::uint8_t>(p << 1 | (bits[i % bits.size()] == '1'));
      w.pattern = p;
    }
  }
  // The multiplier: P(M n), alone or after the pattern.
  if (in.Peek() == '(') {
    in.Advance();
    for (int c; NextInGroup(cx, c);) {
      if (Upper(c) == 'M') {
        w.patternMultiplier = std::clamp(Integer(in, 2), 1, 16);
      } else {
        cx.Skipped();
        SkipOptionArgument(cx);
      }
    }
  }
}

// S0, S1, S[,y] (a horizontal reference line), S(X)[x] (a vertical one),
// S'c' (shading with a character). The reference line is vertical only
// when (X) comes with it; S0, S1 and S[,y] make it horizontal again.
void ShadingOption(Context& cx, WriteControls& w) {
  Reader& in = cx.reader;
  bool vertical = false;
  for (;;) {
    const int c = in.Peek();
    if (IsDigit(c)) {
      w.shading = Integer(in, 0) != 0;
      w.shadeVertical = false;
      if (w.shading) {
        w.shadeRef = cx.Screen(cx.curX, cx.curY).y;
        w.shadeChar = 0;
      }
    } else if (c == '[') {
      in.Advance();
      const Coords k = Bracket(cx);
      const Point p = cx.Screen(k.x.Resolve(cx.curX), k.y.Resolve(cx.curY));
      w.shading = true;
      w.shadeVertical = vertical;
      w.shadeRef = vertical ? p.x : p.y;
    } else if (c == '(') {
      in.Advance();
      // (X): the reference line is vertical, given by the bracket that follows.
      if (Upper(in.PeekPast()) == 'X') {
        in.Advance();
        vertical = true;
        w.shadeVertical = true;
        w.shadeRef = cx.Screen(cx.curX, cx.curY).x;
        w.shading = true;
      } else {
        cx.Skipped();
      }
      SkipGroup(cx);
    } else if (c == '\'' || c == '"') {
      in.Advance();
      const int ch = in.RawGet();
      if (ch >= 0 && ch != c) {
        w.shadeChar = static_cast<unsigned char>(ch);
        SkipString(in, c);
      } else if (ch == c && in.RawPeek() == c) {
        in.RawAdvance();
        w.shadeChar = static_cast<unsigned char>(c);
        SkipString(in, c);
      } else {
        w.shadeChar = 0;
      }
      w.shading = true;
      if (!w.shadeVertical) w.shadeRef = cx.Screen(cx.curX, cx.curY).y;
    } else {
      return;
    }
  }
}

// The options of a write control group, after its opening parenthesis.
void WriteOptions(Context& cx, WriteControls& w) {
  Reader& in = cx.reader;
  for (int c; NextInGroup(cx, c);) {
    switch (Upper(c)) {
      case 'I':
        if (const auto r = Register(cx)) w.foreground = *r;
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
        PatternOption(cx, w);
        break;
      case 'N':
        w.negative = Integer(in, 0) != 0;
        break;
      case 'F':
        w.planes = Integer(in, 15) & 15;
        break;
      case 'M':
        w.pvMultiplier = std::clamp(Integer(in, 1), 0, 32767);
        break;
      case 'L': {
        // Line width is no option of the VT340, which draws every line one
        // pixel wide; wider lines are this renderer's extension.
        const int n = Integer(in, 1);
        if (cx.options.wideLines)
          w.lineWidth = std::clamp(n, 1, 16);
        else
          ++cx.stats.ignored;
        break;
      }
      case 'S':
        ShadingOption(cx, w);
        break;
      default:
        cx.Skipped();
        SkipOptionArgument(cx);
        break;
    }
  }
}

}  // namespace

void TemporaryWrite(Context& cx) {
  WriteControls t = cx.write;
  WriteOptions(cx, t);
  cx.temporary = t;
  if (cx.filling) cx.fillWrite = t;
}

void WriteCommand(Context& cx, bool inFill) {
  for (int c; NextArgument(cx, c, inFill);) {
    if (c == '(') {
      if (inFill) {
        TemporaryWrite(cx);
      } else {
        WriteOptions(cx, cx.write);
        cx.Trace('W', "write controls");
      }
    } else {
      SkipArgument(cx, c);
    }
  }
}

}  // namespace vtseq::RegisRender::detail
