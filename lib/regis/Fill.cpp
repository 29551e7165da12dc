// F: polygon fill. The vectors and curves inside F(...) trace a figure
// instead of drawing; at the closing parenthesis it is filled, closed back to
// its first corner, and the position returns to where it was before F.
#include "Arguments.hpp"

namespace vtseq::RegisRender::detail {

void AddVertex(Context& cx, Point p) {
  if (!cx.polygon.empty() && cx.polygon.back() == p) return;
  if (cx.polygon.size() >= kMaxVertices) {
    if (cx.polygon.size() == kMaxVertices) cx.Skipped();
    return;
  }
  cx.polygon.push_back(p);
}

void Fill(Context& cx) {
  Reader& in = cx.reader;
  // Nothing yet (the rest has not arrived, or the command ends here): no
  // figure, nothing to skip.
  const int first = in.PeekPast();
  if (first < 0 || first == ';' || IsLetter(first)) return;
  if (first != '(') {
    cx.Skipped();
    cx.command = kSkipping;
    SkipArguments(cx, false);
    return;
  }
  in.Advance();
  const int savedX = cx.curX;
  const int savedY = cx.curY;
  cx.filling = true;
  cx.polygon.clear();
  cx.fillWrite.reset();
  bool closed = false;
  for (;;) {
    const int c = in.PeekPast();
    if (c < 0 || c == ';') break;
    if (c == ')') {
      in.Advance();
      closed = true;
      break;
    }
    in.Advance();
    const int u = Upper(c);
    if (u == 'V' || u == 'C' || u == 'P') {
      BeginCommand(cx);
      cx.temporary = cx.fillWrite;  // a W of the fill holds for its vectors and curves
      Motion(cx, static_cast<char>(u), true);
      EndCurve(cx);
    } else if (u == 'W') {
      WriteCommand(cx, true);
    } else {
      cx.Skipped();
      if (!SkipOpened(cx, c) && IsLetter(c)) SkipArguments(cx, true);
    }
  }
  cx.filling = false;
  if (closed) {
    cx.canvas.FillPolygon(cx.polygon, cx.fillWrite ? *cx.fillWrite : cx.write);
    if (cx.Tracing()) cx.Trace('F', Format("fill a polygon of %zu vertices", cx.polygon.size()));
  }
  cx.polygon.clear();
  cx.temporary.reset();
  cx.MoveTo(savedX, savedY);
}

}  // namespace vtseq::RegisRender::detail
