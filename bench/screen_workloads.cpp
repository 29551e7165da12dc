/*
 * Builds seven deterministic animations as lists of frames, all complete before any is drawn. Most
 * builders keep one Grid as the program's picture, change it for each frame, and have it turn
 * rectangles into the runs and exposed areas of a Frame; the runs own their text, so later changes
 * to the grid leave earlier frames alone. In those builders frame 0 is the whole grid and the loop
 * starts at 1, while Resize makes a new grid each time. Content depends on fixed seeds and the
 * frame number alone, so every library gets the same pictures.
 */
#include "screen_workloads.hpp"

#include <algorithm>
#include <cstdio>

namespace vtseq::bench::screen {

namespace {

using Screen::Color;
using Screen::Style;

// The program's own picture of the screen, from which it draws.
struct Grid {
  int rows, cols;
  // Row by row, with ch and style sharing one index: cell (2, 1) of an 80-column grid is at 80.
  std::vector<char> ch;
  std::vector<Style> style;
  // style takes its size from ch, so ch has to stay declared before it.
  Grid(int r, int c) : rows(r), cols(c), ch(static_cast<std::size_t>(r * c), ' '), style(ch.size()) {}
  void Set(int row, int col, char c, const Style& s) {
    // Cells off the grid are dropped, so Text is cut at the right edge instead of running into the
    // next row, and Fill may be given a rectangle that sticks out.
    if (row < 1 || row > rows || col < 1 || col > cols) return;
    const auto i = static_cast<std::size_t>((row - 1) * cols + col - 1);
    ch[i] = c;
    style[i] = s;
  }
  void Text(int row, int col, const std::string& text, const Style& s) {
    for (std::size_t i = 0; i < text.size(); ++i) Set(row, col + static_cast<int>(i), text[i], s);
  }
  void Fill(const Rect& r, char c, const Style& s) {
    for (int y = r.top; y < r.top + r.lines; ++y) {
      for (int x = r.left; x < r.left + r.cols; ++x) Set(y, x, c, s);
    }
  }
  // The cells of rect as runs of one style, row by row.
  void Draw(const Rect& r, Frame& frame) const {
    for (int y = std::max(1, r.top); y < r.top + r.lines && y <= rows; ++y) {
      int x = std::max(1, r.left);
      // The last column included: {24, 3, 1, 78} on 80 columns gives 3 to 80.
      const int end = std::min(cols, r.left + r.cols - 1);
      while (x <= end) {
        const auto i = static_cast<std::size_t>((y - 1) * cols + x - 1);
        Run run{y, x, {}, style[i]};
        // The first cell matches the style just taken from it, so x moves on by at least one and
        // the outer loop ends.
        while (x <= end && style[static_cast<std::size_t>((y - 1) * cols + x - 1)] == run.style) {
          run.text += ch[static_cast<std::size_t>((y - 1) * cols + x - 1)];
          ++x;
        }
        frame.runs.push_back(std::move(run));
      }
    }
    // Recorded as given, while the runs are clipped; the rectangles passed in here lie inside the
    // grid.
    frame.exposed.push_back(r);
  }
  Rect All() const { return {1, 1, rows, cols}; }
};

Frame Whole(const Grid& g) {
  Frame f(g.rows, g.cols);
  g.Draw(g.All(), f);
  return f;
}

const Style kPlain{};
const Style kHeader = Style().Fg(Color::Index(231)).Bg(Color::Index(24)).With(Screen::kBold);
const Style kDim = Style().Fg(Color::Index(244));

const char* const kWords[] = {"request",    "served", "cache", "miss", "from", "upstream", "in", "ms",  "retry",
                              "connection", "closed", "by",    "peer", "user", "login",    "ok", "GET", "/index.html"};

// Repeatable filler text: the seed picks a word, then steps by a linear congruence whose unsigned
// overflow wraps harmlessly. The text is cut to exactly length, mid-word if need be, so a longer
// text from the same seed begins with the shorter one.
std::string Sentence(unsigned seed, std::size_t length) {
  std::string s;
  while (s.size() < length) {
    s += kWords[seed % std::size(kWords)];
    s += ' ';
    seed = seed * 1103515245u + 12345u;
  }
  s.resize(length);
  return s;
}

// Typing into a line editor: a page of text above, one character a frame at
// the prompt, the cursor after it; a full line is cleared and typing begins
// again.
Workload Typing(int frames) {
  Grid g(24, 80);
  for (int r = 1; r <= 22; ++r) g.Text(r, 1, Sentence(static_cast<unsigned>(r), 70), kPlain);
  g.Text(23, 1, std::string(80, '-'), kDim);
  g.Text(24, 1, "> ", kHeader);
  Workload w{"typing", "a line editor: one character typed a frame", {Whole(g)}};
  w.frames[0].cursorRow = 24, w.frames[0].cursorCol = 3;
  // One character for each column from 3 to 76; the length and the limit in the loop must change
  // together, or the index col - 3 runs past the end.
  const std::string typed = Sentence(7, 74);
  int col = 3;
  for (int i = 1; i < frames; ++i) {
    Frame f(24, 80);
    // Frame 74 types in column 76 and leaves col at 77, so frame 75 only clears columns 3 to 80
    // and frame 76 types in column 3 again.
    if (col > 76) {
      g.Fill({24, 3, 1, 78}, ' ', kPlain);
      g.Draw({24, 3, 1, 78}, f);
      col = 3;
    } else {
      g.Set(24, col, typed[static_cast<std::size_t>(col - 3)], kPlain);
      g.Draw({24, col, 1, 1}, f);
      ++col;
    }
    f.cursorRow = 24, f.cursorCol = col;
    w.frames.push_back(std::move(f));
  }
  return w;
}

// A clock in a frame that changes a few cells a second.
Workload Clock(int frames) {
  Grid g(24, 80);
  g.Fill({1, 1, 1, 80}, ' ', kHeader);
  g.Text(1, 3, "world clock", kHeader);
  for (int r = 3; r <= 22; r += 2) g.Text(r, 5, Sentence(static_cast<unsigned>(r * 3), 60), kDim);
  auto time = [](int s) {
    char t[16];
    // Hours stay within 10 to 23, so the text is 8 characters wide, as the rectangle drawn below
    // expects.
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", 10 + s / 3600 % 14, s / 60 % 60, s % 60);
    return std::string(t);
  };
  const Style big = Style().Fg(Color::Index(214)).With(Screen::kBold);
  g.Text(12, 36, time(0), big);
  Workload w{"clock", "a clock: a few cells a second", {Whole(g)}};
  for (int i = 1; i < frames; ++i) {
    Frame f(24, 80);
    // Seven seconds a frame, so the seconds change each time: frame 9 is 63 s and shows 10:01:03.
    g.Text(12, 36, time(i * 7), big);
    g.Draw({12, 36, 1, 8}, f);
    w.frames.push_back(std::move(f));
  }
  return w;
}

// A log pane under a header, scrolling by one line a frame.
Workload Log(int frames) {
  Grid g(24, 80);
  g.Fill({1, 1, 1, 80}, ' ', kHeader);
  g.Text(1, 2, "service log", kHeader);
  g.Fill({24, 1, 1, 80}, ' ', kHeader);
  g.Text(24, 2, "q quit  / search  f follow", kHeader);
  const Style levels[] = {Style().Fg(Color::Index(2)), Style().Fg(Color::Index(3)).With(Screen::kBold),
                          Style().Fg(Color::Index(1)).With(Screen::kBold)};
  std::vector<std::pair<int, std::string>> lines;
  auto line = [&](int n) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "12:%02d:%02d ", n / 60 % 60, n % 60);
    return std::make_pair(n % 7 == 0   ? 2
                          : n % 3 == 0 ? 1
                                       : 0,
                          std::string(stamp) + Sentence(static_cast<unsigned>(n), 30 + n * 7 % 40));
  };
  auto paint = [&] {
    // The pane has 22 rows, 2 to 23, and shows the newest lines.
    const std::size_t first = lines.size() > 22 ? lines.size() - 22 : 0;
    for (int r = 2; r <= 23; ++r) {
      // Blanks the row first, or the tail of a longer line would stay behind a shorter one.
      g.Fill({r, 1, 1, 80}, ' ', kPlain);
      const std::size_t k = first + static_cast<std::size_t>(r - 2);
      if (k >= lines.size()) continue;
      g.Text(r, 1, lines[k].second.substr(0, 9), kDim);
      g.Text(r, 10, lines[k].second.substr(9), levels[lines[k].first]);
    }
  };
  for (int n = 0; n < 22; ++n) lines.push_back(line(n));
  paint();
  Workload w{"log", "a log pane scrolling by one line", {Whole(g)}};
  for (int i = 1; i < frames; ++i) {
    lines.push_back(line(22 + i));
    paint();
    Frame f(24, 80);
    // The program draws the pane again (a library that diffs finds the
    // scroll); one that is told (libtickit) scrolls and draws the new line.
    g.Draw({2, 1, 22, 80}, f);
    // Replaces the whole pane, which Draw has just recorded, with the bottom row: the scroll
    // supplies the other 21.
    f.exposed = {{23, 1, 1, 80}};
    f.scroll = 1;
    f.scrollRect = {2, 1, 22, 80};
    w.frames.push_back(std::move(f));
  }
  return w;
}

// An htop-like table of 200 x 60 in which every row is recoloured each frame
// (the load bar and the highlight move), some numbers change.
Workload Table(int frames) {
  Grid g(60, 200);
  auto paint = [&](int t) {
    g.Fill({1, 1, 1, 200}, ' ', kHeader);
    g.Text(1, 2, "  PID USER       PRI  NI  VIRT   RES  CPU% MEM%   TIME+  Command", kHeader);
    for (int r = 2; r <= 60; ++r) {
      const int load = (r * 37 + t * 11) % 100;
      // Rows 2 to 60 are 59 consecutive numbers, so exactly one is selected in each frame: row 59
      // at t = 0, then 58, and from row 2 it returns to row 60.
      const bool selected = (r + t) % 59 == 0;
      const Style row = selected ? Style().Fg(Color::Index(16)).Bg(Color::Index(51))
                                 : Style().Fg(Color::Index(static_cast<std::uint8_t>(load > 80   ? 196
                                                                                     : load > 50 ? 214
                                                                                                 : 250)));
      char text[128];
      std::snprintf(text, sizeof text, "%5d %-10s %3d %3d %5dM %4dM %5.1f %4.1f %3d:%02d.%02d  ", 1000 + r * 13,
                    r % 3 ? "root" : "www-data", 20, 0, 100 + r * 7, 20 + r, load / 10.0, r / 10.0, r / 3, r % 60,
                    (r * 7 + t) % 100);
      std::string line(text);
      // The subtraction is unsigned, so the text must not exceed 200 characters; the 128-byte
      // buffer ensures that. Filling the full width also erases the previous frame's bar.
      line += Sentence(static_cast<unsigned>(r), 200 - line.size());
      g.Text(r, 1, line, row);
      // The load bar in the row's colour, in reverse.
      g.Text(r, 160, std::string(static_cast<std::size_t>(load / 3), ' '), row.With(Screen::kReverse));
    }
  };
  paint(0);
  Workload w{"table", "an htop-like table of 200 x 60, every row recoloured", {Whole(g)}};
  for (int i = 1; i < frames; ++i) {
    paint(i);
    Frame f = Whole(g);
    w.frames.push_back(std::move(f));
  }
  return w;
}

// A sprite moving one column a frame across a filled screen.
Workload Sprite(int frames) {
  Grid g(24, 80);
  const Style ground = Style().Fg(Color::Index(28)).Bg(Color::Index(22));
  g.Fill(g.All(), '.', ground);
  const char* const shape[] = {" /\\_/\\ ", "( o.o )", " > ^ < ", "/|   |\\"};
  const Style body = Style().Fg(Color::Index(226)).Bg(Color::Index(22)).With(Screen::kBold);
  auto draw = [&](int at, bool show) {
    for (int k = 0; k < 4; ++k) {
      for (int x = 0; x < 7; ++x) {
        // Wraps at the right edge: at = 75 covers columns 76 to 80, then 1 and 2.
        const int col = (at + x) % 80 + 1;
        if (show) {
          g.Set(10 + k, col, shape[k][x], body);
        } else {
          g.Set(10 + k, col, '.', ground);
        }
      }
    }
  };
  draw(0, true);
  Workload w{"sprite", "a sprite moving across a filled screen", {Whole(g)}};
  for (int i = 1; i < frames; ++i) {
    // Erase before drawing: the two positions share six columns, which the erasing would otherwise
    // blank.
    draw(i - 1, false);
    draw(i, true);
    Frame f(24, 80);
    const int left = (i - 1) % 80 + 1;
    // The old and new positions together span 8 columns from left. From left = 74 they pass column
    // 80 and the area is split in two; the second part is a fixed 8 columns, enough for any wrap.
    if (left + 7 <= 80) {
      g.Draw({10, left, 4, 8}, f);
    } else {
      g.Draw({10, left, 4, 80 - left + 1}, f);
      g.Draw({10, 1, 4, 8}, f);
    }
    w.frames.push_back(std::move(f));
  }
  return w;
}

// Every cell of 200 x 60 changes each frame: text and colours.
Workload Repaint(int frames) {
  Grid g(60, 200);
  auto paint = [&](int t) {
    for (int r = 1; r <= 60; ++r) {
      for (int c = 1; c <= 200; ++c) {
        // From one column to the next v / 4 grows by 4 or 5, so neighbours differ in foreground
        // and each cell becomes a run of its own, 12000 a frame.
        const int v = r * 31 + c * 17 + t * 7;
        const Style s = Style()
                            .Fg(Color::Index(static_cast<std::uint8_t>(16 + (v / 4) % 216)))
                            .Bg(Color::Index(static_cast<std::uint8_t>(232 + (r + t) % 24)));
        // v + t grows by 8 a frame, never a multiple of 26, so each letter changes: cell (1, 1)
        // goes from w to e.
        g.Set(r, c, static_cast<char>('a' + (v + t) % 26), (c / 8) % 5 == 0 ? s.With(Screen::kBold) : s);
      }
    }
  };
  paint(0);
  Workload w{"repaint", "a full repaint of 200 x 60, every cell new", {Whole(g)}};
  for (int i = 1; i < frames; ++i) {
    paint(i);
    w.frames.push_back(Whole(g));
  }
  return w;
}

// The window resized every frame, between 80 x 24 and 100 x 30, and the
// layout drawn again at its new size.
Workload Resize(int frames) {
  Workload w{"resize", "a resize between 80 x 24 and 100 x 30", {}};
  for (int i = 0; i < frames; ++i) {
    const int rows = i % 2 ? 30 : 24, cols = i % 2 ? 100 : 80;
    Grid g(rows, cols);
    g.Fill({1, 1, 1, cols}, ' ', kHeader);
    g.Text(1, 2, "editor - notes.txt", kHeader);
    for (int r = 2; r < rows; ++r)
      g.Text(r, 1, Sentence(static_cast<unsigned>(r), static_cast<std::size_t>(cols - 10)), kPlain);
    g.Fill({rows, 1, 1, cols}, ' ', kHeader);
    g.Text(rows, 2, "-- INSERT --", kHeader);
    Frame f = Whole(g);
    // Frame 0 sets the starting size, so it is not a resize; each later frame differs in size from
    // the one before.
    f.resized = i > 0;
    w.frames.push_back(std::move(f));
  }
  return w;
}

}  // namespace

std::vector<Workload> MakeWorkloads(int frames) {
  return {Typing(frames), Clock(frames), Log(frames), Table(frames), Sprite(frames), Repaint(frames), Resize(frames)};
}

}  // namespace vtseq::bench::screen
