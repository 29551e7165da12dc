// The screen drawn by the fuzzer's choices: the first bytes choose the size
// (1 to 40 rows, 1 to 120 columns) and what Present may use (synchronized
// output, moved lines, tabs), the rest the drawing of frame after frame
// (text from a pool of clusters in several scripts, wide, combining, emoji,
// bytes that are not UTF-8, a hyperlink; fills, clears, bands of lines
// moved, the cursor, resizes, the terminal's contents lost). After every
// Present, libvterm fed what the canvas wrote must show what the canvas
// holds, cell by cell.
#include <vtseq/Screen.hpp>

#include <cstdint>
#include <string>

#include "check.hpp"
#include "input.hpp"
#include "referee.hpp"
#include "screen_frames.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vtseq::fuzz::Input in(data, size);
  auto rows = 1 + in.Below(40), cols = 1 + in.Below(120);
  const std::uint8_t switches = in.Byte();
  vtseq::Screen::Options options;
  options.repeat = false;  // libvterm 0.1.4 has no REP
  options.moveLines = (switches & 1) == 0;
  options.tabs = (switches & 2) == 0;
  vtseq::test::Referee referee(static_cast<int>(rows), static_cast<int>(cols));
  options.sync = (switches & 4) != 0;
  vtseq::Screen::Canvas canvas(rows, cols, options);
  const std::uint16_t links[] = {canvas.Link("https://example.org/")};
  auto next = [&](std::uint32_t bound) { return in.Below(bound); };
  for (int frame = 0; frame < 64 && !in.Empty(); ++frame) {
    const std::uint8_t life = in.Byte();
    if (life == 0xFF) {
      rows = 1 + in.Below(40), cols = 1 + in.Below(120);
      referee.Resize(static_cast<int>(rows), static_cast<int>(cols));
      canvas.Resize(rows, cols);
    } else if (life == 0xFE) {
      canvas.Invalidate();
    }
    vtseq::test::DrawRandomFrame(canvas, next, links);
    canvas.Present();
    const std::string differs = referee.Compare(canvas);
    FUZZ_CHECK(differs.empty(), "frame " + std::to_string(frame) + ": " + differs + "\nlibvterm shows:\n" +
                                    referee.Dump() + "the frame: " + vtseq::fuzz::Show(referee.last));
  }
  return 0;
}
