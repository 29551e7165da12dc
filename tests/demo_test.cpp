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

// Output reaches the reader as one piece per stretch between pauses: each
// stretch is flushed whole before its pause, and nothing of the next one
// comes early. Time bounds are one-sided: a pause lasts at least its length.
TEST_P(DemoOutput, PausesSplitTheOutput) {
  const Expected want = Want();
  const Outcome run = RunProgram(DemoPath(Demo()));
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

  ASSERT_EQ(run.pieces.size(), stretches.size()) << Escape(run.Out());
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    EXPECT_EQ(Escape(run.pieces[i].bytes), Escape(stretches[i])) << "piece " << i;
    if (i > 0) {
      EXPECT_GE(run.pieces[i].at - run.pieces[i - 1].at, milliseconds(gaps[i - 1]) * 9 / 10)
          << "pause before piece " << i;
    }
  }
  if (trailingPause) {
    EXPECT_GE(run.ended - run.pieces.back().at, milliseconds(gaps.back()) * 9 / 10) << "closing pause";
  }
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
