// The screen benchmark's workloads, written once for every library: each
// frame is what a program would draw for it (runs of text in one style, the
// changed part of the screen), the rectangles it would expose to a library
// that asks for them (libtickit), a scroll of a band of lines where the
// program knows one happened, and where the cursor is.
#pragma once

#include <vtseq/Screen.hpp>

#include <string>
#include <vector>

namespace vtseq::bench::screen {

// Rows and columns from 1.
struct Rect {
  int top, left, lines, cols;
};

struct Run {
  int row, col;
  std::string text;  // narrow characters only: termbox 1.x keeps no widths
  Screen::Style style;
};

struct Frame {
  Frame(int r, int c) : rows(r), cols(c) {}
  int rows, cols;             // the terminal's size for this frame
  bool resized = false;       // the size changed before this frame
  std::vector<Run> runs;      // what the program draws
  std::vector<Rect> exposed;  // what it exposes (covers the runs)
  int scroll = 0;             // lines scrollRect moves up (a log), 0 none
  Rect scrollRect{};
  int cursorRow = 0, cursorCol = 0;  // 0: the cursor hidden
};

struct Workload {
  const char* name;
  const char* what;
  std::vector<Frame> frames;  // the first draws the whole screen and is not counted
};

// typing, clock, log, table, sprite, repaint, resize.
std::vector<Workload> MakeWorkloads(int frames);

}  // namespace vtseq::bench::screen
