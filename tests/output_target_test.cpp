// Where output goes: another descriptor, a sink, the controlling terminal;
// pending output on a change, failures, and SendNow past the buffer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vtseq/Guard.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"
#include "emulator.hpp"
#include "process.hpp"
#include "terminal.hpp"

namespace vtseq::test {
namespace {

using namespace console;

// A socket pair that keeps message boundaries: each write the console makes
// arrives as one message, so the messages are its writes.
class Messages {
 public:
  Messages() {
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds_) != 0) throw std::runtime_error("socketpair");
    const int big = 1 << 20;
    ::setsockopt(fds_[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  }
  ~Messages() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int WriteEnd() const { return fds_[1]; }
  std::vector<std::string> Take() const {
    std::vector<std::string> all;
    static char chunk[1 << 17];
    for (ssize_t n; (n = ::recv(fds_[0], chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
      all.emplace_back(chunk, static_cast<std::size_t>(n));
    return all;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::vector<std::string> Escaped(const std::vector<std::string>& pieces) {
  std::vector<std::string> escaped;
  for (const std::string& piece : pieces) escaped.push_back(Escape(piece));
  return escaped;
}

// A sink that appends each chunk to the std::string at context, with a bar
// after it.
int AppendChunk(void* context, const char* data, std::size_t size) noexcept {
  static_cast<std::string*>(context)->append(data, size).append("|");
  return 0;
}

// Output set to another descriptor goes there, in one write per flush point
// (a buffer-full, an explicit Flush, a pause, the change of target); what was
// pending when the target changes goes where it was going.
TEST(OutputTarget, AnotherDescriptorGetsOneWritePerFlushPoint) {
  Messages socket;
  const std::string big(70000, 'z');
  const std::string onStandardOutput = Capture([&] {
    WriteString("before");
    SetOutputFd(socket.WriteEnd());
    WriteString("abc");
    VT100::CursorPosition(5, 10);
    Flush();
    WriteString(big);
    Delay(0);
    WriteString("tail");
    SetOutputFd(1);
    WriteString("after");
  });
  EXPECT_EQ(onStandardOutput, "beforeafter");
  const std::vector<std::string> want = {Bytes("\"abc\" CSI 5 ; 1 0 H"), big.substr(0, 65536), big.substr(65536),
                                         "tail"};
  const std::vector<std::string> got = socket.Take();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Escape(got[i]), Escape(want[i])) << "write " << i;
  EXPECT_EQ(OutputFd(), 1);
  EXPECT_EQ(WriteError(), 0);
}

// A sink takes each flush as one call with its context pointer, in place of
// standard output; a buffer-full is one chunk.
TEST(OutputTarget, SinkTakesEachFlushWithItsContext) {
  std::vector<std::string> chunks;
  const Sink keep = [](void* context, const char* data, std::size_t size) noexcept {
    static_cast<std::vector<std::string>*>(context)->emplace_back(data, size);
    return 0;
  };
  const std::string onStandardOutput = Capture([&] {
    WriteString("before");
    SetSink(keep, &chunks);
    EXPECT_EQ(OutputFd(), -1);
    EXPECT_FALSE(OutputIsTerminal());
    const std::string big(70000, 'z');
    WriteString(big);
    WriteChar('!');
    Flush();
    VT100::SaveCursor();
    UnBufferedMode(1, true);
    VT100::SetScrollRegion(1, 24);
    VT100::RestoreCursor();
    BufferedMode(1, true);
    SetSink(nullptr, nullptr);
    WriteString("after");
  });
  EXPECT_EQ(onStandardOutput, "beforeafter");
  const std::vector<std::string> want = {
      std::string(65536, 'z'), std::string(70000 - 65536, 'z') + "!", Bytes("ESC 7"), Bytes("CSI 1 ; 2 4 r"),
      Bytes("ESC 8"),
  };
  EXPECT_EQ(Escaped(chunks), Escaped(want));
  EXPECT_EQ(OutputFd(), 1);
  EXPECT_EQ(WriteError(), 0);
}

// SendNow goes out at once, ahead of what waits in the buffer, to a
// descriptor and to a sink alike.
TEST(OutputTarget, SendNowGoesPastTheBuffer) {
  Messages socket;
  SetOutputFd(socket.WriteEnd());
  WriteString("waiting");
  EXPECT_EQ(SendNow("\x1b[?25h", 6), 0);
  Flush();
  EXPECT_EQ(Escaped(socket.Take()), Escaped({Bytes("CSI ? 2 5 h"), "waiting"}));

  std::string sunk;
  SetSink(AppendChunk, &sunk);
  WriteString("waiting");
  EXPECT_EQ(SendNow("now", 3), 0);
  Flush();
  SetOutputFd(1);
  EXPECT_EQ(sunk, "now|waiting|");
}

// A mode switch keeps its bytes without sending them anywhere, also while a
// sink takes unbuffered output: the sink gets each call's output once, in
// call order, and the switch's bytes only where the program switches.
TEST(OutputTarget, ModeSwitchWithAnUnbufferedSink) {
  std::string sunk;
  SetSink(AppendChunk, &sunk);
  WriteString("a");
  UnBufferedMode(1, true);
  {
    const Guard::HiddenCursor hidden;
    WriteString("b");
  }
  BufferedMode(1, true);
  SetOutputFd(1);
  EXPECT_EQ(Escape(sunk), Escape("a|" + Bytes("CSI ? 2 5 l") + "|b|" + Bytes("CSI ? 2 5 h") + "|"));
}

// A hold keeps unbuffered output in the buffer: what is written inside the
// outermost hold goes out in one write when it ends, a nested hold sends
// nothing of its own, and buffered output still waits for its flush point.
TEST(OutputTarget, HoldOutputSendsUnbufferedOutputOnce) {
  std::string sunk;
  SetSink(AppendChunk, &sunk);
  UnBufferedMode(1, true);
  WriteString("a");
  {
    const HoldOutput hold;
    VT100::SaveCursor();
    {
      const HoldOutput inner;
      WriteString("b");
    }
    VT100::RestoreCursor();
  }
  WriteString("c");
  BufferedMode(1, true);
  {
    const HoldOutput hold;
    WriteString("d");
  }
  EXPECT_EQ(Escape(sunk), Escape("a|" + Bytes("ESC 7") + "b" + Bytes("ESC 8") + "|c|"));
  Flush();
  SetOutputFd(1);
  EXPECT_EQ(Escape(sunk), Escape("a|" + Bytes("ESC 7") + "b" + Bytes("ESC 8") + "|c|d|"));
}

// A descriptor that fails is not written again until the target changes,
// even once the descriptor would take the output; one below 0 fails too.
TEST(OutputTargetFailure, FailedDescriptorIsDroppedUntilTheTargetChanges) {
  EXPECT_EXIT(
      {
        std::string faults;
        Messages socket;
        const int fd = ::dup(socket.WriteEnd());
        ::close(fd);  // a descriptor number with nothing behind it
        SetOutputFd(-1);
        WriteString("nowhere");
        Flush();
        if (WriteError() != EBADF) faults += "a descriptor below 0 is not a failed write; ";
        SetOutputFd(fd);
        WriteString("lost");
        Flush();
        ::dup2(socket.WriteEnd(), fd);
        WriteString("dropped");
        Flush();
        if (!socket.Take().empty()) faults += "the failed descriptor was written again; ";
        SetOutputFd(fd);
        WriteString("again");
        Flush();
        if (socket.Take() != std::vector<std::string>{"again"}) faults += "the new target did not get its output; ";
        std::fputs(faults.c_str(), stderr);
        std::_Exit(faults.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A sink's failure counts as a failed write: WriteError keeps the first
// errno, and the failed target gets nothing more; a new target is written
// again. In a child, since WriteError stays for the whole process.
TEST(OutputTargetFailure, FailedTargetIsDroppedUntilTheTargetChanges) {
  EXPECT_EXIT(
      {
        static int calls = 0;
        static std::string second;
        std::string faults;
        SetSink([](void*, const char*, std::size_t) noexcept { return ++calls, EPIPE; }, nullptr);
        WriteString("lost");
        Flush();
        WriteString("dropped");
        Flush();
        if (calls != 1) faults += "the failed sink was called again; ";
        if (WriteError() != EPIPE) faults += "WriteError is not EPIPE; ";
        if (SendNow("x", 1) != EPIPE) faults += "SendNow does not report the sink's failure; ";
        SetSink(
            [](void*, const char* data, std::size_t size) noexcept {
              second.append(data, size);
              return 0;
            },
            nullptr);
        WriteString("again");
        Flush();
        if (second != "again") faults += "the new sink did not get its output; ";
        SetOutputFd(-1);  // no such descriptor: EBADF, after the EPIPE
        WriteString("nowhere");
        Flush();
        if (WriteError() != EPIPE) faults += "WriteError does not keep the first failure; ";
        std::fputs(faults.c_str(), stderr);
        std::_Exit(faults.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A program whose standard input and output go elsewhere draws on its
// controlling terminal, switches it to raw mode and reads a key from it, and
// leaves it as it was.
TEST(ControllingTerminal, DrawsAndReadsThereWhenTheStandardStreamsGoElsewhere) {
  PtyProgram program(VTSEQ_FACTS_PROBE, 24, 80, {"tty"});
  ASSERT_TRUE(program.WaitFor("type a key\r\n")) << Escape(program.Out()) << program.err;
  EXPECT_FALSE(program.Attributes().c_lflag & (ICANON | ECHO)) << "not in raw mode while waiting";
  program.Type("k");
  ASSERT_TRUE(program.Finish());
  EXPECT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(program.Out().rfind("output=yes input=yes size=24x80 color=", 0), 0u) << Escape(program.Out());
  EXPECT_NE(program.Out().find("type a key\r\ngot k\r\n"), std::string::npos) << Escape(program.Out());
  EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before()));
}

TEST(ControllingTerminal, WithoutOneNothingChanges) {
  Options options;
  options.args = {"notty"};
  const Outcome run = RunProgram(VTSEQ_FACTS_PROBE, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.Out(), "no terminal\n");
}

}  // namespace
}  // namespace vtseq::test
