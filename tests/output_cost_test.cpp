// What writing costs: the system calls that a full-screen redraw makes, the
// heap allocations of the whole output path (there are none), and whole
// sequences at the flush point and in unbuffered mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/Style.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "bytes.hpp"
#include "capture.hpp"
#include "process.hpp"
#include "redirect.hpp"
#include "redraw.hpp"

namespace vtseq::test {
namespace {

using namespace console;

// Standard output goes to /dev/null while a test runs.
class OutputCost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocationCounterLive());
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    toNull_.emplace(1, null);
    ::close(null);
  }
  void TearDown() override {
    BufferedMode(1, true);
    toNull_.reset();
  }
  std::optional<Redirect> toNull_;
};

// The counter is live: an allocation in the window is seen, whichever way it
// is made, so that a count of zero below means something.
TEST_F(OutputCost, TheCounterSeesAllocations) {
  const long seen = AllocationsOf([] {
    void* volatile block = std::malloc(32);
    std::free(block);
    int* volatile number = new int(7);
    delete number;
    std::string text(100, 'x');
    EXPECT_EQ(text.size(), 100u);
  });
  EXPECT_GE(seen, 3);
}

// Every writer, every dialect, buffer-fulls, strings and paddings longer
// than the buffer, the flush points and unbuffered output: no allocation.
TEST_F(OutputCost, NoHeapAllocationOnTheOutputPath) {
  const std::string big(200000, '.');  // made before counting starts
  const int other = ::dup(1);          // another descriptor on the same file
  const long seen = AllocationsOf([&] {
    Redraw();
    WriteChar('x');
    WriteLn();
    WriteString("short text");
    WriteString(big);
    WriteCard(4294967295u, 1);
    WriteCard(7, 100000);
    WriteInt(-2147483647 - 1, 1);
    WriteInt(-5, 70000);
    InOut::Write('a');
    InOut::WriteString("io");
    InOut::WriteLn();
    InOut::WriteCard(12345, 5);

    VT100::ClearScreen();
    VT100::CursorPosition(5, 10);
    VT100::SetScrollRegion(1, 24);
    VT100::Bold();
    VT52::CursorPosition(5, 10);
    VT52::Identify();
    Ansi::SetAttr(Ansi::Attribute::Bold, Ansi::Color::Red, Ansi::Color::Blue);
    Ansi::FG256(200);
    Ansi::BGRGB(0, 255, 64);
    Ansi::AltBufferOn();
    Ansi::SetWindowTitle(big);
    Ansi::Hyperlink("https://example.org/", "id");
    Ansi::SetClipboard(big);
    Ansi::SetPaletteColor(1, 255, 0, 0);
    Style::Write({Style::Color::Rgb(255, 135, 0), Style::Color::Indexed(200), Style::kBold}, ColorLevel::Colors16);
    Regis::Enter();
    Regis::Rect(50, 50, 750, 430);
    Regis::MoveRel(-100, 0);
    Regis::TextOut("don't");
    Regis::SetRGB(1, 100, 0, 0);
    Regis::Exit();

    Flush();
    Delay(0);
    UnBufferedMode(1, true);
    Ansi::Position(10, 20);
    WriteString("unbuffered");
    WriteCard(42, 6);
    BufferedMode(1, true);
    Flush();

    // The other targets: a descriptor, a sink, SendNow past the buffer.
    SetOutputFd(other);
    Ansi::Position(10, 20);
    Flush();
    SetSink([](void*, const char*, std::size_t) noexcept { return 0; }, nullptr);
    Ansi::Position(10, 20);
    Flush();
    SendNow("now", 3);
    SetOutputFd(1);
  });
  ::close(other);
  EXPECT_EQ(seen, 0);
}

// ---- Whole sequences --------------------------------------------------------

std::vector<std::string> drained;
int Keep(void* /*context*/, const char* data, std::size_t size) noexcept {
  drained.emplace_back(data, size);
  return 0;
}

std::vector<std::string> Escaped(const std::vector<std::string>& pieces) {
  std::vector<std::string> escaped;
  for (const std::string& piece : pieces) escaped.push_back(Escape(piece));
  return escaped;
}

// Unbuffered, each sequence reaches standard output in one write of its own,
// not one write per piece of it; a rectangle is its five commands.
TEST(OutputCostSequences, UnbufferedModeWritesEachSequenceWhole) {
  drained.clear();
  SetSink(Keep, nullptr);
  UnBufferedMode(1, true);
  Ansi::Position(10, 20);
  Ansi::FGRGB(255, 0, 128);
  VT100::SetScrollRegion(1, 24);
  VT52::CursorPosition(5, 10);
  Regis::Rect(50, 50, 750, 430);
  Regis::MoveRel(-100, 0);
  BufferedMode(1, true);
  SetSink(nullptr, nullptr);
  const std::vector<std::string> want = {
      Bytes("ESC [ 1 0 ; 2 0 H"), Bytes("CSI 38 ; 2 ; 255 ; 0 ; 128 m"),
      Bytes("CSI 1 ; 24 r"),      Bytes("ESC Y 0x24 0x29"),
      Bytes("P [ 50 , 50 ]"),     Bytes("V [ 750 , 50 ]"),
      Bytes("V [ 750 , 430 ]"),   Bytes("V [ 50 , 430 ]"),
      Bytes("V [ 50 , 50 ]"),     Bytes("P [ -100 , +0 ]"),
  };
  EXPECT_EQ(Escaped(drained), Escaped(want));
}

// Just below the flush point, the longest sequences there are still go out
// whole and in order: the flush comes at the end of the first sequence that
// passes the point, with everything before it, and the rest follows in the
// next flush. Every fill level from 60 bytes below the point up to it.
TEST(OutputCostSequences, SequencesAtTheFlushPointArriveWholeAndInOrder) {
  constexpr std::size_t kFlushPoint = detail::kBufferSize - detail::kSlack;
  const std::string sequences[] = {
      Bytes("S ( A [ 4294967295 , 4294967295 ] [ 4294967295 , 4294967295 ] )"),
      Bytes("CSI 10 ; 20 H"),
      Bytes("F ( V [ 4294967295 , 4294967295 ] [ 4294967295 , 4294967295 ] )"),
      Bytes("CSI 38 ; 2 ; 255 ; 0 ; 128 m"),
  };
  for (std::size_t fill = kFlushPoint - 60; fill <= kFlushPoint; ++fill) {
    const std::string filler(fill, '.');
    std::string want = filler;
    std::size_t firstFlush = 0;
    for (const std::string& s : sequences) {
      want += s;
      if (firstFlush == 0 && want.size() > kFlushPoint) firstFlush = want.size();
    }
    drained.clear();
    SetSink(Keep, nullptr);
    WriteString(filler);
    Regis::AddressWindow(4294967295u, 4294967295u, 4294967295u, 4294967295u);
    Ansi::Position(10, 20);
    Regis::FillTriangle(4294967295u, 4294967295u, 4294967295u, 4294967295u);
    Ansi::FGRGB(255, 0, 128);
    Flush();
    SetSink(nullptr, nullptr);

    ASSERT_EQ(drained.size(), 2u) << "fill " << fill;
    EXPECT_EQ(drained[0].size(), firstFlush) << "fill " << fill;
    const std::string got = drained[0] + drained[1];
    EXPECT_EQ(got.size(), want.size()) << "fill " << fill;
    EXPECT_EQ(Escape(got.substr(fill)), Escape(want.substr(fill))) << "fill " << fill;
    EXPECT_TRUE(got.compare(0, fill, filler) == 0) << "fill " << fill;
  }
}

// A Sequence longer than its bound stops a debug build: the operations keep
// the bound, and this is what would tell when one no longer did.
TEST(OutputCostSequencesDeathTest, ASequencePastItsBoundStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetSink(Keep, nullptr);  // a release build writes the bytes: keep them off standard output
  EXPECT_DEBUG_DEATH(
      {
        Sequence s;
        for (std::size_t i = 0; i <= Sequence::kMaxBytes; ++i) s.WriteChar('x');
      },
      "longer than the buffer's slack");
  Flush();
  SetSink(nullptr, nullptr);
}

// One write per buffer-full: the redraw leaves the program in five writes
// (the 64 KiB buffer takes 65,473 to 65,536 bytes before it goes out), each
// but the last a full buffer, and the bytes are exactly the redraw's.
TEST(OutputCostWrites, RedrawGoesOutInOneWritePerBufferFull) {
  const TracedWrites traced = RunTracingWrites(VTSEQ_REDRAW_WRITER);
  const Outcome& run = traced.run;
  const std::vector<long>& sizes = traced.sizes;
  const std::string& all = traced.trace;

  ASSERT_EQ(run.status, 0) << run.err;
  const std::string out = run.Out(), want = RedrawBytes();
  ASSERT_EQ(want.size(), kRedrawBytes);
  const std::size_t differs = std::mismatch(out.begin(), out.end(), want.begin(), want.end()).first - out.begin();
  EXPECT_EQ(out.size(), want.size());
  EXPECT_EQ(Escape(out.substr(differs, 40)), Escape(want.substr(differs, 40))) << "from byte " << differs;
  ASSERT_EQ(sizes.size(), 5u) << all;
  long total = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i + 1 < sizes.size()) {
      EXPECT_GT(sizes[i], 65536 - 64) << "write " << i;
      EXPECT_LE(sizes[i], 65536) << "write " << i;
    }
    total += sizes[i];
  }
  EXPECT_EQ(total, static_cast<long>(kRedrawBytes));
}

}  // namespace
}  // namespace vtseq::test
