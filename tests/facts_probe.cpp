// A program for the terminal-facts tests to run on a pty or through pipes:
// it reports what the console finds out, in one of four ways.
//
//   facts    one line: output and input terminal or not, the size, the colour level
//   watch    the size; then, once the terminal's size changes, the new size
//   tty      standard input and output on /dev/null; the console on the
//            controlling terminal draws there, reads a key in raw mode and says
//            which key it was
//   notty    in a new session (no controlling terminal): whether
//            UseControllingTerminal opened one
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <cerrno>
#include <string_view>

using namespace vtseq;
using namespace vtseq::console;

namespace {

const char* LevelName(ColorLevel level) {
  switch (level) {
    case ColorLevel::None:
      return "none";
    case ColorLevel::Colors16:
      return "16";
    case ColorLevel::Colors256:
      return "256";
    case ColorLevel::Direct:
      return "direct";
  }
  return "?";
}

void WriteSize(TerminalSize size) {
  WriteCard(size.rows, 1);
  WriteChar('x');
  WriteCard(size.cols, 1);
}

void WriteFacts() {
  WriteString("output=");
  WriteString(OutputIsTerminal() ? std::string_view("yes") : std::string_view("no"));
  WriteString(" input=");
  WriteString(InputIsTerminal() ? std::string_view("yes") : std::string_view("no"));
  WriteString(" size=");
  WriteSize(GetTerminalSize());
  WriteString(" color=");
  WriteString(std::string_view(LevelName(DetectColorLevel())));
  WriteLn();
}

int Watch() {
  if (!WatchSize()) return 2;
  WriteString("size ");
  WriteSize(GetTerminalSize());
  WriteLn();
  Flush();
  // The signal interrupts the poll (EINTR); the next one finds the change.
  pollfd p{SizeChangeFd(), POLLIN, 0};
  int ready;
  while ((ready = ::poll(&p, 1, 10000)) < 0 && errno == EINTR) {
  }
  if (ready != 1) return 3;
  if (!SizeChanged()) return 4;
  WriteString("changed ");
  WriteSize(GetTerminalSize());
  WriteString(SizeChanged() ? std::string_view(" again") : std::string_view(" once"));
  WriteLn();
  return 0;
}

int OnControllingTerminal() {
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  if (!UseControllingTerminal()) return 2;
  WriteFacts();
  VT100::Unbuffered();
  WriteString("type a key");
  WriteLn();
  char ch = 0;
  if (!Read(ch)) return 3;
  WriteString("got ");
  WriteChar(ch);
  WriteLn();
  VT100::Buffered();
  return 0;
}

int WithoutControllingTerminal() {
  if (::setsid() < 0) return 2;
  WriteString(UseControllingTerminal() ? std::string_view("opened") : std::string_view("no terminal"));
  WriteLn();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "facts";
  if (mode == "watch") return Watch();
  if (mode == "tty") return OnControllingTerminal();
  if (mode == "notty") return WithoutControllingTerminal();
  WriteFacts();
  return 0;
}
