// The cursor position report round trip: move the cursor to row 10, column
// 20, ask the terminal where it is, read its answer in raw mode, take the
// answer apart and print the row and column it gave.
//
// The program waits for the answer as long as it takes (Ctrl-C leaves, and
// the terminal's modes come back). When standard input ends before an R has
// arrived, no report was read: the program says so on standard error and
// fails, instead of printing a position it never received.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <stdexcept>

#include "cursor_report.hpp"
#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static demo::CursorReport report;

static void Script() {
  WriteString("--- ANSI RequestPosition test ---");
  WriteLn();
  Ansi::Unbuffered();
  Ansi::Position(10, 20);
  Ansi::RequestPosition();
  const bool answered = demo::ReadReply(report, Read);
  Ansi::Buffered();
  if (!answered) throw std::runtime_error("end of input before the cursor position report");
  demo::WriteRowCol(report);
  WriteString("--- end RequestPosition ---");
  WriteLn();
}

const demo::Demo demo::demo_ansi_cursor_report{.name = "demo_ansi_cursor_report", .script = Script};
