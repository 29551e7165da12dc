// A screen that draws itself: a live table whose cells change in place, a
// log that scrolls under it, and text in several scripts with wide
// characters, drawn by vtseq::Screen for 40 frames (q ends it sooner). Each
// frame is one write of what changed: a few cells of the table, one line
// moved up by DL and the new line of the log. It follows the window's size
// and draws everything again after Ctrl-Z and fg.
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/Screen.hpp>

#include <cstdio>
#include <string>

#include "demos.hpp"

using namespace vtseq;

namespace {

constexpr int kFrames = 40;

using Screen::Color;
using Screen::Style;

const char* const kNames[] = {"resolver", "web", "worker 北京", "worker 東京", "cache", "queue", "backup", "mailer"};
const char* const kWords[] = {"served", "cached", "queued", "sent", "retried", "ok ✓", "slow", "δ 3 ms"};

// The log's n-th line.
std::string LogLine(int n) {
  char line[96];
  std::snprintf(line, sizeof line, "12:00:%02d  %-12s request %4d %s", n % 60, kNames[n % 8], 1000 + n * 37,
                kWords[n * 5 % 8]);
  return line;
}

void Draw(Screen::Canvas& canvas, int frame) {
  const auto cols = static_cast<int>(canvas.cols()), rows = static_cast<int>(canvas.rows());
  const Style bar = Style().Fg(Color::Index(231)).Bg(Color::Index(24)).With(Screen::kBold);
  canvas.Fill(1, 1, 1, cols, "", bar);
  canvas.Put(1, 2, "vtseq::Screen  a live table, a log, 世界 and ελληνικά  (q quits)", bar);
  char counter[32];
  std::snprintf(counter, sizeof counter, "frame %2d/%d", frame + 1, kFrames);
  canvas.Put(1, cols - 12, counter, bar);

  // The table: its numbers change in place; the load shows as a bar.
  canvas.Put(3, 2, "process        cpu%   mem%  load", Style().With(Screen::kUnderline));
  for (int i = 0; i < 8; ++i) {
    const int cpu = (i * 29 + frame * (i + 3) * 7) % 100;
    const Color heat = Color::Index(cpu > 80 ? 196 : cpu > 50 ? 214 : 70);
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%4d.%d %4d.%d  ", cpu, frame % 10, 10 + i * 3, i);
    canvas.Fill(4 + i, 2, 1, 14, "");
    canvas.Put(4 + i, 2, kNames[i]);  // by columns: the wide names are as wide as the others
    canvas.Put(4 + i, 16, numbers);
    canvas.Fill(4 + i, 35, 1, 20, "", Style());
    canvas.Fill(4 + i, 35, 1, cpu / 5, "", Style().Bg(heat));
    canvas.Put(4 + i, 57, cpu > 80 ? "hot" : "   ", Style().Fg(heat).With(Screen::kBold));
  }

  // The log: the newest line at the bottom, every line up by one a frame.
  canvas.Put(13, 2, "log", Style().With(Screen::kUnderline));
  for (int r = 14; r < rows; ++r) {
    const int n = frame + r - rows;
    canvas.Fill(r, 1, 1, cols, "");
    if (n >= 0) canvas.Put(r, 2, LogLine(n), Style().Fg(Color::Index(static_cast<std::uint8_t>(n % 6 + 1))));
  }
  canvas.Fill(rows, 1, 1, cols, "", Style().Bg(Color::Index(236)));
  canvas.Put(rows, 2, "one write a frame: what changed, and nothing else",
             Style().Bg(Color::Index(236)).With(Screen::kDim));
}

void Script() {
  // The reader first: it watches resizes and continues from before the
  // modes are on.
  Input::Reader reader;
  Guard::RawMode raw;
  Guard::AltScreen alt;
  Guard::HiddenCursor hidden;
  Screen::Canvas canvas;
  bool input = true;
  for (int frame = 0; frame < kFrames; ++frame) {
    Draw(canvas, frame);
    canvas.Present();
    demo::Pause(80);
    // What came meanwhile: a resize, fg after Ctrl-Z, q.
    for (Input::Event event; input;) {
      const Input::ReadStatus status = reader.Next(event, 0);
      if (status == Input::ReadStatus::kEnd || status == Input::ReadStatus::kError) input = false;
      if (status != Input::ReadStatus::kEvent) break;
      if (canvas.Handle(event)) continue;
      if (event.type == Input::Type::Key && event.key == Input::Key::Char && event.codepoint == 'q') return;
    }
  }
}

}  // namespace

const demo::Demo demo::demo_screen{.name = "demo_screen", .script = Script};
