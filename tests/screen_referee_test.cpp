// The screen's contract, with libvterm as the referee: after every Present
// of random frames (text in several scripts, wide and combining characters,
// emoji, every colour and attribute, fills, clears, bands of lines that
// scroll, resizes), libvterm fed with what the canvas wrote shows what the
// canvas holds, cell by cell. Sizes from 1x1 to 300x100; the seed of a run
// that fails is printed, and VTSEQ_SCREEN_SEED=<seed> runs that one alone.
#include <gtest/gtest.h>
#include <vtseq/Screen.hpp>

#include <cstdint>
#include <cstdlib>
#include <random>

#include "bytes.hpp"
#include "referee.hpp"
#include "screen_frames.hpp"

namespace vtseq::test {
namespace {

struct Session {
  std::uint32_t rows, cols, frames;
};

// One session: a canvas and a referee of one size (resized now and then),
// frames of random drawing, each Presented and compared. "" or what failed.
std::string RunSession(std::uint64_t seed, const Session& s, std::size_t& framesRun) {
  std::mt19937_64 random(seed);
  auto next = [&](std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); };
  Screen::Options options;
  options.repeat = false;  // libvterm 0.1.4 has no REP
  options.tabs = next(2) == 0;
  options.moveLines = next(4) != 0;
  options.sync = next(4) == 0;  // libvterm 0.1.4 takes the mode and shows no difference
  Referee referee(static_cast<int>(s.rows), static_cast<int>(s.cols));
  Screen::Canvas canvas(s.rows, s.cols, options);
  // Hyperlinks (OSC 8), which libvterm reads past and does not keep.
  const std::uint16_t links[] = {canvas.Link("https://example.org/"), canvas.Link("file:///tmp/a%20b")};
  for (std::uint32_t frame = 0; frame < s.frames; ++frame) {
    if (next(40) == 0) {
      const std::uint32_t rows = 1 + next(s.rows + 2), cols = 1 + next(s.cols + 2);
      referee.Resize(static_cast<int>(rows), static_cast<int>(cols));
      canvas.Resize(rows, cols);
    } else if (next(60) == 0) {
      canvas.Invalidate();
    }
    DrawRandomFrame(canvas, next, links);
    canvas.Present();
    ++framesRun;
    const std::string differs = referee.Compare(canvas);
    if (!differs.empty()) {
      return "frame " + std::to_string(frame) + " of " + std::to_string(canvas.rows()) + "x" +
             std::to_string(canvas.cols()) + ": " + differs + "\nthe frame's bytes: " + Escape(referee.last) +
             "\nafter: " + Escape(referee.before) + "\nlibvterm shows:\n" + referee.Dump();
    }
  }
  return "";
}

TEST(ScreenReferee, RandomFramesShowWhatTheGridHolds) {
  std::uint64_t base = std::random_device{}();
  base = base << 32 | std::random_device{}();
  const char* only = std::getenv("VTSEQ_SCREEN_SEED");
  std::size_t framesRun = 0;
  std::size_t sessions = 0;
  // Many small screens and fewer large ones: 100,000 frames in all.
  for (std::uint64_t i = 0; framesRun < 100000; ++i) {
    const std::uint64_t seed = only ? std::strtoull(only, nullptr, 10) : base + i;
    std::mt19937_64 sizes(seed ^ 0x5eed);
    Session s{};
    switch (sizes() % 10) {
      case 0:
        s = {static_cast<std::uint32_t>(1 + sizes() % 100), static_cast<std::uint32_t>(1 + sizes() % 300), 20};
        break;
      case 1:
        s = {static_cast<std::uint32_t>(1 + sizes() % 3), static_cast<std::uint32_t>(1 + sizes() % 3), 100};
        break;
      default:
        s = {static_cast<std::uint32_t>(1 + sizes() % 24), static_cast<std::uint32_t>(1 + sizes() % 80), 60};
        break;
    }
    if (i == 0 && !only) s = {100, 300, 20};
    const std::string failed = RunSession(seed, s, framesRun);
    ++sessions;
    ASSERT_EQ(failed, "") << "seed " << seed << " (VTSEQ_SCREEN_SEED=" << seed << "), " << s.rows << "x" << s.cols;
    if (only) break;
  }
  EXPECT_GE(framesRun, only ? 1u : 100000u);
  RecordProperty("sessions", static_cast<int>(sessions));
}

}  // namespace
}  // namespace vtseq::test
