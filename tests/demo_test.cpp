// Every demo with a file in tests/expected: its whole output byte for byte,
// its exit status, where its pauses fall, and how many writes it makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bytes.hpp"
#include "expected.hpp"
#include "pacer.hpp"
#include "process.hpp"

namespace vtseq::test {
namespace {

using std::chrono::milliseconds;

class DemoOutput : public ::testing::TestWithParam<std::string> {
 protected:
  std::string Demo() const { return GetParam(); }
  Expected Want() const { return LoadExpected(ExpectedPath(Demo())); }
};

TEST_P(DemoOutput, WholeOutputAndStatus) {
  const Expected want = Want();
  if (want.total >= 0) {
    ASSERT_EQ(static_cast<long long>(want.All().size()), want.total) << "expected file's own total";
  }
  const Outcome run = RunProgram(DemoPath(Demo()));
  EXPECT_EQ(Escape(run.Out()), Escape(want.All()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// On the machine's clock, output goes out as one write(2) per stretch
// between pauses: each stretch
// is written whole before its pause, and nothing of the next one comes
// early. The writes are watched at the program's side (strace), not by the
// times a reader happens to get them, which a loaded machine shifts and
// merges: strace sees each write start before it runs, so the time between
// two writes is at least the pause the program made between them. Time
// bounds are one-sided: a pause lasts at least its length (less a
// millisecond for the trace's rounding).
TEST_P(DemoOutput, PausesSplitTheOutput) {
  const Expected want = Want();
  const TracedWrites traced = RunTracingWrites(DemoPath(Demo()));
  // Stretches with no output between them make one longer pause.
  std::vector<std::string> stretches{want.segments.front()};
  std::vector<std::uint32_t> gaps;
  for (std::size_t i = 0; i < want.pauses.size(); ++i) {
    if (stretches.back().empty() && !gaps.empty()) {
      gaps.back() += want.pauses[i];
      stretches.back() = want.segments[i + 1];
    } else {
      gaps.push_back(want.pauses[i]);
      stretches.push_back(want.segments[i + 1]);
    }
  }
  const bool trailingPause = stretches.back().empty();
  if (trailingPause) stretches.pop_back();

  const auto atLeast = [](std::uint32_t ms) { return milliseconds(ms) - milliseconds(1); };
  ASSERT_EQ(Escape(traced.run.Out()), Escape(want.All()));
  ASSERT_EQ(traced.sizes.size(), stretches.size()) << traced.trace;
  for (std::size_t i = 0, from = 0; i < stretches.size(); ++i) {
    // The whole output is right, so each write is the bytes of its stretch
    // when it has the stretch's size.
    EXPECT_EQ(traced.sizes[i], static_cast<long>(stretches[i].size()))
        << "write " << i << " of " << Escape(traced.run.Out().substr(from, stretches[i].size())) << "\n"
        << traced.trace;
    from += stretches[i].size();
    if (i > 0) {
      EXPECT_GE(traced.startedAt[i] - traced.startedAt[i - 1], atLeast(gaps[i - 1]))
          << "pause before write " << i << "\n"
          << traced.trace;
    }
  }
  if (trailingPause) {
    ASSERT_GE(traced.exitAt.count(), 0) << traced.trace;
    EXPECT_GE(traced.exitAt - traced.startedAt.back(), atLeast(gaps.back())) << "closing pause\n" << traced.trace;
  }
}

// On paced time each pause of the script is a step of the test's: the
// pauses come in the order and with the lengths that the expected output
// gives, each once all the output before it has been written and before
// any of the next.
TEST_P(DemoOutput, EachPauseComesBetweenItsStretches) {
  const Expected want = Want();
  Pacer pacer;
  Options options;
  options.pacer = &pacer;
  const Outcome run = RunProgram(DemoPath(Demo()), options);
  ASSERT_EQ(Escape(run.Out()), Escape(want.All()));
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines, wantLines;
  std::vector<std::size_t> at, wantAt;
  std::size_t before = want.segments.front().size();
  for (std::size_t i = 0; i < want.pauses.size(); ++i) {
    wantLines.push_back("pause " + std::to_string(want.pauses[i]));
    wantAt.push_back(before);
    before += want.segments[i + 1].size();
  }
  for (const PacedStep& step : run.steps) {
    lines.push_back(step.line);
    at.push_back(step.outAt);
  }
  EXPECT_EQ(lines, wantLines);
  EXPECT_EQ(at, wantAt) << "output bytes before each pause";
}

// One write(2) per flush point, and command-line arguments change nothing.
TEST_P(DemoOutput, OneWritePerFlushPointWithArguments) {
  const Expected want = Want();
  std::size_t flushPoints = 0;
  for (const std::string& s : want.segments) flushPoints += s.empty() ? 0 : 1;

  const TracedWrites traced = RunTracingWrites(DemoPath(Demo()), {"--help", "extra"});
  EXPECT_EQ(Escape(traced.run.Out()), Escape(want.All()));
  EXPECT_EQ(traced.run.status, 0) << traced.run.err;
  EXPECT_EQ(traced.sizes.size(), flushPoints) << traced.trace;
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoOutput, ::testing::ValuesIn(ExpectedDemos()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vtseq::test

namespace vtseq::test {
namespace {

// A write error is reported once on standard error and fails the program;
// nothing is retried or written twice.
TEST(DemoFrame, WriteErrorsAreReportedWithStatusOne) {
  struct Case {
    StdOut out;
    const char* message;
  } const cases[] = {
      {StdOut::DevFull, "demo_vt100_cursor: write error: No space left on device\n"},
      {StdOut::Closed, "demo_vt100_cursor: write error: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    Options options;
    options.out = c.out;
    const Outcome run = RunProgram(DemoPath("demo_vt100_cursor"), options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

}  // namespace
}  // namespace vtseq::test
