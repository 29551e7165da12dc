// Sends the status, cursor position and identity requests. The answers go
// to standard input, which this program never reads: on a terminal, the
// frame keeps them from being echoed and drops them at the end, so that
// none shows on the screen or reaches the shell. A line end follows each
// request, as the script has it.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Reports test ---");
  WriteLn();

  VT100::RequestDeviceStatus();
  WriteLn();
  WriteString("RequestDeviceStatus sent (ESC[5n)");
  WriteLn();
  demo::Pause(300);
  VT100::RequestCursorPosition();
  WriteLn();
  WriteString("RequestCursorPosition sent (ESC[6n)");
  WriteLn();
  demo::Pause(300);
  VT100::Identify();
  WriteLn();
  WriteString("Identify sent (ESC[c)");
  WriteLn();
  demo::Pause(300);
  VT100::Identify2();
  WriteLn();
  WriteString("Identify2 sent (ESC[0c)");
  WriteLn();
  demo::Pause(300);

  // ResetTerminal is left out on purpose: it would wipe the screen and
  // every setting of the terminal the demo runs on.
  WriteString("ResetTerminal NOT executed here (would reset).");
  WriteLn();

  WriteString("--- end Reports ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_reports{
    .name = "demo_vt100_reports", .script = Script, .rawOn = VT100::Unbuffered, .rawOff = VT100::Buffered};
