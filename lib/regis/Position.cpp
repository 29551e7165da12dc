// P and V: positions and vectors (absolute, relative and mixed brackets,
// pixel vectors, the position stack), and the arguments that C shares with
// them.
#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

namespace {

// In a fill both ends become vertices, since a P may have moved the position after the last one.
// Where vectors join, AddVertex drops the repeated corner, so [0,0] to [9,0] to [9,9] gives three
// vertices, not four.
void LineTo(Context& cx, int x, int y, char letter) {
  const Point a = cx.Screen(cx.curX, cx.curY);
  const Point b = cx.Screen(x, y);
  if (cx.filling) {
    AddVertex(cx, a);
    AddVertex(cx, b);
  } else {
    cx.canvas.Line(a, b, cx.Effective());
    if (cx.Tracing()) cx.Trace(letter, Format("vector [%d,%d] to [%d,%d]", cx.curX, cx.curY, x, y));
  }
  cx.MoveTo(x, y);
}

void DotHere(Context& cx, char letter) {
  const Point p = cx.Screen(cx.curX, cx.curY);
  if (cx.filling) {
    AddVertex(cx, p);
  } else {
    cx.canvas.Dot(p, cx.Effective());
    if (cx.Tracing()) cx.Trace(letter, Format("dot [%d,%d]", cx.curX, cx.curY));
  }
}

// Position stack options (B), (S), (E) of P and V, after the letter.
void StackOption(Context& cx, int option, char letter) {
  // S pushes an empty entry, which takes a place on the stack like a B, so that the E matching it
  // pops that entry and not the position of an outer B.
  if (option == 'B' || option == 'S') {
    if (cx.stack.size() >= kStackDepth) {
      cx.Skipped();
      return;
    }
    if (option == 'B')
      cx.stack.emplace_back(std::pair{cx.curX, cx.curY});
    else
      cx.stack.emplace_back(std::nullopt);
    return;
  }
  if (cx.stack.empty()) {
    cx.Skipped();
    return;
  }
  const auto saved = cx.stack.back();
  cx.stack.pop_back();
  if (!saved) return;
  // After (B) at [100,50], the E of a V draws back to [100,50] and closes the figure; the E of a P
  // only moves there.
  if (letter == 'V')
    LineTo(cx, saved->first, saved->second, letter);
  else
    cx.MoveTo(saved->first, saved->second);
}

// The options group of P, V or C, after its parenthesis.
void MotionOptions(Context& cx, char letter) {
  for (int c; NextInGroup(cx, c);) {
    const int u = Upper(c);
    if (u == 'W' && cx.reader.PeekPast() == '(') {
      cx.reader.Advance();
      TemporaryWrite(cx);
    } else if (letter == 'C') {
      // C takes its other options here, before the stack test, so its B, S and E never touch the
      // position stack.
      CurveOption(cx, u);
    } else if (u == 'B' || u == 'S' || u == 'E') {
      StackOption(cx, u, letter);
    } else if (u == 'P' && letter == 'P') {
      Integer(cx.reader, 0);  // the graphics page: one page here
      ++cx.stats.ignored;
    } else {
      cx.Skipped();
      SkipOptionArgument(cx);
    }
  }
}

}  // namespace

// The digit indexes the tables unchecked and must be 0 to 7. A table step of -1 under multiplier 3
// gives -3.
void PixelVector(const Context& cx, int digit, int& dx, int& dy) {
  const int m = cx.Effective().pvMultiplier;
  dx = kPvX[digit] * m;
  dy = kPvY[digit] * m;
}

void Motion(Context& cx, char letter, bool inFill) {
  for (int c; NextArgument(cx, c, inFill);) {
    if (c == '(') {
      MotionOptions(cx, letter);
    } else if (c == '[') {
      const Coords k = Bracket(cx);
      if (letter == 'C') {
        CurvePoint(cx, k);
      } else if (letter == 'V' && k.Empty()) {
        DotHere(cx, letter);
      } else {
        // Both coordinates are resolved before the position changes, so relative ones count from
        // the old point.
        const int x = k.x.Resolve(cx.curX);
        const int y = k.y.Resolve(cx.curY);
        if (letter == 'V')
          LineTo(cx, x, y, letter);
        else
          cx.MoveTo(x, y);
      }
    } else if (c >= '0' && c <= '7') {
      int dx = 0;
      int dy = 0;
      PixelVector(cx, c - '0', dx, dy);
      const int x = Clamp16(cx.curX + dx);
      const int y = Clamp16(cx.curY + dy);
      if (letter == 'C') {
        // A curve gets the offset itself, not the clamped x and y.
        Coords k;
        k.x = {true, true, static_cast<double>(dx)};
        k.y = {true, true, static_cast<double>(dy)};
        CurvePoint(cx, k);
      } else if (letter == 'V') {
        LineTo(cx, x, y, letter);
      } else {
        cx.MoveTo(x, y);
      }
    } else {
      // The digits 8 and 9 end up here too.
      SkipArgument(cx, c);
    }
  }
}

}  // namespace vtseq::RegisRender::detail
