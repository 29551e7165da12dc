// The console is for one thread at a time: a program built with
// VTSEQ_THREAD_CHECK stops when a second thread calls it while another
// thread is inside a console call, and lets threads take turns. The check is
// in the inline writers, so this file alone is built with it.
#include <gtest/gtest.h>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "bytes.hpp"

namespace vtseq::test {
namespace {

using namespace console;

int Keep(void* context, const char* data, std::size_t size) noexcept {
  static_cast<std::string*>(context)->append(data, size);
  return 0;
}

// A thread that stays inside a console call (a sequence half-written) until
// the test process ends.
void HoldASequenceOpen(std::atomic<bool>& inside) {
  std::thread([&inside] {
    Sequence s;
    s.WriteString("\x1b[");
    inside = true;
    for (;;) std::this_thread::yield();
  }).detach();
  while (!inside) std::this_thread::yield();
}

TEST(ThreadRuleDeathTest, SecondThreadInsideAConsoleCallStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*call)();
  } const cases[] = {
      {"WriteChar", [] { WriteChar('x'); }},
      {"WriteString", [] { WriteString("text"); }},
      {"WriteCard", [] { WriteCard(42, 5); }},
      {"a dialect operation", [] { VT100::CursorPosition(5, 10); }},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          static std::string kept;
          SetSink(Keep, &kept);
          static std::atomic<bool> inside{false};
          HoldASequenceOpen(inside);
          c.call();
        },
        "a second thread called the console while another thread was inside a console call")
        << c.name;
  }
}

// Threads that take turns (one ends its calls before the other starts) are
// within the rule, and each one's sequences arrive whole.
TEST(ThreadRule, ThreadsTakingTurnsAreFine) {
  std::string kept;
  SetSink(Keep, &kept);
  std::thread([] { VT100::CursorPosition(1, 2); }).join();
  std::thread([] { VT100::CursorPosition(3, 4); }).join();
  VT100::CursorPosition(5, 6);
  Flush();
  SetSink(nullptr, nullptr);
  EXPECT_EQ(Escape(kept), Escape(Bytes("CSI 1 ; 2 H CSI 3 ; 4 H CSI 5 ; 6 H")));
}

// A signal handler that writes while its thread is inside a console call
// runs on that same thread (the demos' interrupt undo writes so): no stop.
volatile std::sig_atomic_t handlerWrote = 0;
TEST(ThreadRule, SignalHandlerOnTheSameThreadIsFine) {
  std::string kept;
  SetSink(Keep, &kept);
  struct sigaction action {};
  action.sa_handler = [](int) {
    WriteChar('!');
    handlerWrote = 1;
  };
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGUSR1, &action, nullptr);
  {
    Sequence s;
    s.WriteString("\x1b[");
    ::raise(SIGUSR1);
    s.WriteChar('H');
  }
  WriteChar('.');
  Flush();
  SetSink(nullptr, nullptr);
  EXPECT_EQ(handlerWrote, 1);
  EXPECT_EQ(kept.size(), 4u) << "the sequence and the byte after it";
}

}  // namespace
}  // namespace vtseq::test
