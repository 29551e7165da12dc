#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"
#include "pacer.hpp"
#include "redirect.hpp"

namespace vtseq::test {
namespace {

using namespace console;

TEST(ConsoleWriters, CardAndIntRightAlignedNeverCut) {
  struct Case {
    void (*run)();
    const char* want;
  } const cases[] = {
      {[] { WriteCard(0, 1); }, "0"},
      {[] { WriteCard(7, 0); }, "7"},
      {[] { WriteCard(4294967295u, 1); }, "4294967295"},
      {[] { WriteCard(42, 5); }, "   42"},
      {[] { WriteCard(123456, 3); }, "123456"},
      {[] { WriteCard(1000000000, 10); }, "1000000000"},
      {[] { WriteCard(10, 2); }, "10"},
      {[] { WriteInt(0, 1); }, "0"},
      {[] { WriteInt(-5, 1); }, "-5"},
      {[] { WriteInt(-5, 4); }, "  -5"},
      {[] { WriteInt(-2147483647 - 1, 1); }, "-2147483648"},
      {[] { WriteInt(2147483647, 12); }, "  2147483647"},
      {[] { InOut::WriteCard(7, 5); }, "    7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Capture(c.run), c.want);
}

TEST(ConsoleWriters, EveryDigitCountAndPadding) {
  std::string want, got;
  got = Capture([] {
    for (std::uint32_t n = 1, k = 0; k < 10; n *= 10, ++k) {
      WriteCard(n - 1, 1);
      WriteChar(',');
      WriteCard(n, 1);
      WriteChar(',');
    }
  });
  for (unsigned long long n = 1, k = 0; k < 10; n *= 10, ++k)
    want += std::to_string(n - 1) + "," + std::to_string(n) + ",";
  EXPECT_EQ(got, want);
  // A width far beyond the buffer's slack still pads exactly.
  EXPECT_EQ(Capture([] { WriteCard(9, 200000); }), std::string(199999, ' ') + "9");
}

TEST(ConsoleWriters, StringsStopAtNulOrArrayEndAndKeepOrder) {
  const char full[3] = {'a', 'b', 'c'};  // no NUL: the text is the whole array
  const char cut[6] = {'x', 'y', '\0', 'z', 'z', 'z'};
  EXPECT_EQ(Capture([&] {
              WriteString(full);
              WriteString(cut);
              WriteChar('!');
              InOut::WriteString("io");
              InOut::Write('-');
              WriteLn();
              InOut::WriteLn();
            }),
            "abcxy!io-\n\n");
  EXPECT_EQ(Capture([] { WriteString(""); }), "");
}

template <class T>
constexpr bool kWritable = requires(T text) {
  WriteString(text);
};

// Text from C++: a C string ends at its NUL, a view or std::string is
// written whole (NULs included), a literal and a char array as their span.
TEST(ConsoleWriters, TextFromPointersViewsAndStrings) {
  using namespace std::string_view_literals;
  static char program[] = "prog";
  static char* const argv0 = program;
  static const char* const withNul = "ab\0cd";
  struct Case {
    const char* form;
    void (*run)();
    std::string_view want;
  } const cases[] = {
      {"const char*", [] { WriteString(withNul); }, "ab"},
      {"char* (argv[0])", [] { WriteString(argv0); }, "prog"},
      {"null const char*", [] { WriteString(static_cast<const char*>(nullptr)); }, ""},
      {"literal with a NUL", [] { WriteString("ab\0cd"); }, "ab"},
      {"string_view with a NUL", [] { WriteString("a\0b"sv); }, "a\0b"sv},
      {"std::string with a NUL", [] { WriteString(std::string("a\0b", 3)); }, "a\0b"sv},
      {"empty string_view", [] { WriteString(std::string_view()); }, ""},
      {"InOut const char*", [] { InOut::WriteString(withNul); }, "ab"},
      {"InOut string_view", [] { InOut::WriteString("io\0"sv); }, "io\0"sv},
  };
  for (const Case& c : cases) EXPECT_EQ(Capture(c.run), c.want) << c.form;
  static_assert(!kWritable<std::nullptr_t> && kWritable<std::span<char>> && kWritable<char*>);
}

TEST(ConsoleWriters, TextLongerThanTheBufferArrivesWholeAndInOrder) {
  std::string big(200000, '.');
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('A' + (i / 997) % 26);
  const std::string got = Capture([&] {
    WriteChar('<');
    WriteString(big);
    WriteCard(12, 1);
    WriteString(std::span<const char>(big));
    WriteString(big.c_str());
    WriteChar('>');
  });
  EXPECT_EQ(got, "<" + big + "12" + big + big + ">");
}

// fd 1 points at a fresh memfd for the test; Pending() is what has reached it.
class ConsoleFlushing : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = ::memfd_create("flush", 0);
    toFile_.emplace(1, file_);
  }
  void TearDown() override {
    BufferedMode(1, true);
    toFile_.reset();
    ::close(file_);
  }
  off_t Arrived() const {
    struct stat st {};
    ::fstat(file_, &st);
    return st.st_size;
  }
  int file_ = -1;
  std::optional<Redirect> toFile_;
};

TEST_F(ConsoleFlushing, BufferedOutputWaitsForAFlushPoint) {
  WriteString("held");
  WriteCard(5, 1);
  EXPECT_EQ(Arrived(), 0);
  Delay(1);  // a pause is a flush point
  EXPECT_EQ(Arrived(), 5);
  WriteChar('x');
  EXPECT_EQ(Arrived(), 5);
  Flush();
  EXPECT_EQ(Arrived(), 6);
}

TEST_F(ConsoleFlushing, FullBufferGoesOutOnItsOwn) {
  for (int i = 0; i < 70000; ++i) WriteChar('z');
  EXPECT_GT(Arrived(), 60000);
  EXPECT_LT(Arrived(), 70000);
  Flush();
  EXPECT_EQ(Arrived(), 70000);
}

TEST_F(ConsoleFlushing, UnbufferedOutputArrivesByTheEndOfEachCall) {
  WriteChar('a');
  UnBufferedMode(1, true);  // switching flushes what was pending
  EXPECT_EQ(Arrived(), 1);
  WriteChar('b');
  EXPECT_EQ(Arrived(), 2);
  WriteCard(1234, 6);
  EXPECT_EQ(Arrived(), 8);
  WriteString("text");
  EXPECT_EQ(Arrived(), 12);
  BufferedMode(1, true);
  WriteChar('c');
  EXPECT_EQ(Arrived(), 12);
}

// Standard output left non-blocking by someone else, into a pipe whose
// reader is slow: a full pipe is waited for, not taken for a write error.
TEST(ConsoleOutput, NonBlockingOutputThatFillsUpIsWaitedFor) {
  constexpr std::size_t kTotal = 256 * 1024;
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], 1);
    ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
    const std::string chunk(1000, 'x');
    for (std::size_t n = 0; n < kTotal; n += chunk.size()) console::WriteString(std::span(chunk.data(), chunk.size()));
    console::Flush();
    ::_exit(console::WriteError() == 0 ? 0 : 1);
  }
  ::close(pipeFds[1]);
  // Read only once the pipe is full, so that the writer has met EAGAIN.
  const int capacity = ::fcntl(pipeFds[0], F_GETPIPE_SZ);
  for (int waited = 0, queued = 0; queued < capacity && waited < 10000; waited += 5) {
    ::ioctl(pipeFds[0], FIONREAD, &queued);
    if (queued < capacity) ::poll(nullptr, 0, 5);
  }
  std::size_t got = 0;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got += static_cast<std::size_t>(n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer reported a write error";
  EXPECT_EQ(got, (kTotal + 999) / 1000 * 1000);
}

// The console is for one thread at a time, and two threads writing at once
// may interleave, lose or repeat bytes; but they must never write outside the
// buffer. Two threads write long text and padded numbers, the slow paths,
// beside short pieces that fill the buffer to its limit.
TEST(ConsoleOutput, TwoThreadsWritingAtOnceStayInsideTheBuffer) {
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  SetOutputFd(null);
  const std::string text(3000, 't');
  std::atomic<bool> go{false};
  auto writer = [&](int seed) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 20000; ++i) {
      WriteString(std::string_view(text).substr(0, 100 + static_cast<std::size_t>((i * 7 + seed) % 2900)));
      WriteCard(static_cast<std::uint32_t>(i), 200 + static_cast<std::uint32_t>((i + seed) % 300));
      WriteInt(-i, 150);
      WriteChar('c');
    }
  };
  std::thread a(writer, 0), b(writer, 1);
  go = true;
  a.join();
  b.join();
  EXPECT_LE(detail::out.used, detail::kBufferSize);
  Flush();
  SetOutputFd(1);
  ::close(null);
}

TEST(ConsoleStrings, LengthAppendConcatCutOff) {
  char s[8] = "abc";
  EXPECT_EQ(Length(s), 3u);
  Append("defgh", s);  // exactly fills the array: no NUL left
  EXPECT_EQ(std::string(s, 8), "abcdefgh");
  EXPECT_EQ(Length(s), 8u);
  Append("ijk", s);  // nothing fits
  EXPECT_EQ(std::string(s, 8), "abcdefgh");

  char d[5] = "";
  Concat("12", "3456789", d);
  EXPECT_EQ(std::string(d, 5), "12345");
  char small[3] = "zz";
  Concat("abcdef", "gh", small);  // the first alone overflows
  EXPECT_EQ(std::string(small, 3), "abc");
}

TEST(ConsoleStrings, ConcatIntoItsOwnFirstSource) {
  char s[10] = "abc";
  Concat(s, "de", s);
  EXPECT_STREQ(s, "abcde");
  Concat(s, s, s);  // first, second and destination all the same
  EXPECT_EQ(std::string(s, 10), "abcdeabcde");
  char t[10] = "xy";
  Concat("12", t, t);  // destination is the second source
  EXPECT_STREQ(t, "12xy");
  char u[8] = "abc";
  Append(u, u);
  EXPECT_STREQ(u, "abcabc");
}

TEST(ConsoleStrings, Delete) {
  struct Case {
    const char* text;
    std::uint32_t start, count;
    const char* want;
  } const cases[] = {
      {"\x1b[10;20R", 0, 2, "10;20R"},
      {"abcdef", 5, 1, "abcde"},
      {"abcdef", 2, 100, "ab"},
      {"abcdef", 6, 1, "abcdef"},
      {"abcdef", 99, 1, "abcdef"},
      {"abcdef", 0, 0, "abcdef"},
      {"", 0, 1, ""},
      {"abc", 1, 4294967295u, "a"},
      {"abc", 4294967295u, 4294967295u, "abc"},
  };
  for (const Case& c : cases) {
    char s[16] = {};
    Append(std::string_view(c.text), s);
    Delete(s, c.start, c.count);
    EXPECT_STREQ(s, c.want) << c.text << " " << c.start << " " << c.count;
  }
  char full[4] = {'a', 'b', 'c', 'd'};  // no NUL
  Delete(full, 3, 1);
  EXPECT_STREQ(full, "abc");
}

TEST(ConsoleStrings, StrToCard) {
  struct Case {
    const char* text;
    std::uint32_t want;
  } const cases[] = {
      {"0", 0},
      {"10", 10},
      {"0042", 42},
      {"4294967295", 4294967295u},
      {"", 0},
      {"abc", 0},
      {"-5", 0},
      {" 7", 0},
      {"12;34", 12},
      {"99x", 99},
      {"4294967296", 4294967295u},
      {"99999999999999999999", 4294967295u},
  };
  for (const Case& c : cases) {
    std::uint32_t n = 12345;
    StrToCard(std::string_view(c.text), n);
    EXPECT_EQ(n, c.want) << '"' << c.text << '"';
  }
  const char noNul[3] = {'1', '2', '3'};
  std::uint32_t n = 0;
  StrToCard(noNul, n);
  EXPECT_EQ(n, 123u);
}

// Standard input is the read end of a pipe (or another descriptor) for the
// test; ReadAvailable reads it.
class ConsoleInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(pipe_), 0);
    in_.emplace(0, pipe_[0]);
  }
  void TearDown() override {
    in_.reset();
    for (int fd : pipe_)
      if (fd >= 0) ::close(fd);
  }
  void Send(std::string_view bytes) const {
    ASSERT_EQ(::write(pipe_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void CloseWriter() {
    ::close(pipe_[1]);
    pipe_[1] = -1;
  }
  int pipe_[2] = {-1, -1};
  std::optional<Redirect> in_;
};

TEST_F(ConsoleInput, ReadsWhatIsThereWithoutWaitingForMore) {
  Send("abc");
  char into[16];
  const InputResult got = ReadAvailable(into, -1);
  ASSERT_EQ(got.status, InputStatus::kBytes);
  EXPECT_EQ(std::string_view(into, got.size), "abc");
  // A buffer smaller than what is there takes its size; the rest stays.
  Send("defgh");
  char small[2];
  const InputResult part = ReadAvailable(small, 0);
  ASSERT_EQ(part.status, InputStatus::kBytes);
  EXPECT_EQ(std::string_view(small, part.size), "de");
  const InputResult rest = ReadAvailable(into, 0);
  ASSERT_EQ(rest.status, InputStatus::kBytes);
  EXPECT_EQ(std::string_view(into, rest.size), "fgh");
}

TEST_F(ConsoleInput, TimeOutEndOfInputAndErrorsAreDistinct) {
  char into[8];
  EXPECT_EQ(ReadAvailable(into, 0).status, InputStatus::kTimeout) << "nothing there: at once";
  EXPECT_EQ(ReadAvailable(into, 30).status, InputStatus::kTimeout);
  CloseWriter();
  EXPECT_EQ(ReadAvailable(into, -1).status, InputStatus::kEnd);
  EXPECT_EQ(ReadAvailable(into, 0).status, InputStatus::kEnd) << "and it stays at its end";

  const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
  ::dup2(dir, 0);
  ::close(dir);
  const InputResult error = ReadAvailable(into, -1);
  EXPECT_EQ(error.status, InputStatus::kError);
  EXPECT_EQ(error.error, EISDIR);
  ::close(0);
  const InputResult closed = ReadAvailable(into, -1);
  EXPECT_EQ(closed.status, InputStatus::kError);
  EXPECT_EQ(closed.error, EBADF);
}

// A wake descriptor ends the wait without being read; input that is already
// there is taken first.
TEST_F(ConsoleInput, WakeDescriptor) {
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  char into[8];
  EXPECT_EQ(ReadAvailable(into, 0, wake[0]).status, InputStatus::kTimeout);
  ASSERT_EQ(::write(wake[1], "w", 1), 1);
  EXPECT_EQ(ReadAvailable(into, -1, wake[0]).status, InputStatus::kWake);
  EXPECT_EQ(ReadAvailable(into, -1, wake[0]).status, InputStatus::kWake) << "left for the caller to read";
  Send("k");
  const InputResult got = ReadAvailable(into, -1, wake[0]);
  EXPECT_EQ(got.status, InputStatus::kBytes);
  EXPECT_EQ(got.size, 1u);
  ::close(wake[0]);
  ::close(wake[1]);
}

// Signals that interrupt the wait (a timer every millisecond, its handler
// installed without SA_RESTART) do not end it, and a non-blocking input
// with nothing in it is waited for, not taken as an error.
TEST_F(ConsoleInput, SignalsAndNonBlockingInputDoNotEndTheWait) {
  struct sigaction action {
  }, previous{};
  action.sa_handler = [](int) {};
  ::sigaction(SIGALRM, &action, &previous);
  itimerval every{{0, 1000}, {0, 1000}};
  ::setitimer(ITIMER_REAL, &every, nullptr);
  ::fcntl(0, F_SETFL, O_NONBLOCK);

  char into[8];
  EXPECT_EQ(ReadAvailable(into, 40).status, InputStatus::kTimeout);
  std::thread writer([this] {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // the signals are for the reading thread
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Send("late");
  });
  const InputResult got = ReadAvailable(into, -1);
  writer.join();
  const itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  ASSERT_EQ(got.status, InputStatus::kBytes);
  EXPECT_EQ(std::string_view(into, got.size), "late");
}

// Reading flushes pending output first, so a request reaches the terminal
// before its answer is waited for.
TEST_F(ConsoleInput, PendingOutputGoesOutBeforeTheWait) {
  const int file = ::memfd_create("request", 0);
  struct stat st {};
  {
    const Redirect out(1, file);
    WriteString("request");
    char into[8];
    ReadAvailable(into, 0);
    ::fstat(file, &st);
  }
  ::close(file);
  EXPECT_EQ(st.st_size, 7);
}

// Paced time: each Delay and each timed wait for input is a step that the
// pacer ends, and the time moves on by the step's length, whatever the
// machine's clock did meanwhile; input already there needs no step; what
// the pacer sends within a step counts as come in time. Once the pacer is
// gone the time is the machine's again, and it never goes back.
TEST_F(ConsoleInput, PacedTimeMovesByThePacersSteps) {
  using std::chrono::milliseconds;
  Pacer pacer;
  struct Step {
    std::string line;   // what the program says
    std::string input;  // what arrives within it
  };
  const std::vector<Step> steps = {
      {"pause 300", ""},  {"wait 5000", "late"}, {"wait 40", ""},
      {"wait 100", "ab"}, {"wait 100", "c"},     {"wait 50", ""},  // DropInput(100, 250)
  };
  std::vector<std::string> said;
  std::thread terminal([&] {
    for (const Step& step : steps) {
      said.push_back(pacer.Next());
      Send(step.input);
      pacer.Go();
    }
  });
  PaceTime(pacer.ProgramEnd());
  const Clock::time_point start = Now();
  Delay(300);
  EXPECT_EQ(Now() - start, milliseconds(300));
  char into[16];
  EXPECT_EQ(ReadAvailable(into, 0).status, InputStatus::kTimeout) << "no wait: no step";
  Send("here");
  InputResult got = ReadAvailable(into, 5000);
  ASSERT_EQ(got.status, InputStatus::kBytes) << "input already there: no step";
  EXPECT_EQ(std::string_view(into, got.size), "here");
  got = ReadAvailable(into, 5000);
  ASSERT_EQ(got.status, InputStatus::kBytes);
  EXPECT_EQ(std::string_view(into, got.size), "late");
  EXPECT_EQ(ReadAvailable(into, 40).status, InputStatus::kTimeout);
  EXPECT_EQ(Now() - start, milliseconds(300 + 5000 + 40));
  EXPECT_EQ(DropInput(100, 250), 3u);
  const Clock::time_point paced = Now();
  EXPECT_EQ(paced - start, milliseconds(300 + 5000 + 40 + 250));
  terminal.join();
  EXPECT_EQ(said, (std::vector<std::string>{"pause 300", "wait 5000", "wait 40", "wait 100", "wait 100", "wait 50"}));

  // The pacer closes its end: the next step finds it gone and waits on the
  // machine's clock instead.
  pacer.Release();
  Delay(1);
  EXPECT_GT(Now(), paced);
  EXPECT_EQ(ReadAvailable(into, 1).status, InputStatus::kTimeout);
  PaceTime(-1);
  EXPECT_GT(Now(), paced);
}

}  // namespace
}  // namespace vtseq::test
