// VT52 cursor movement and direct addressing, for a terminal in VT52 mode.
// The single-step moves write their labels over the start of the heading
// line and the line below it, so the screen shows their path.
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT52::CursorHome();  // homed, not cleared
  WriteString("--- VT52 Cursor test ---");
  WriteLn();
  demo::Pause(300);

  VT52::CursorPosition(5, 10);
  WriteString("at (5,10)");
  VT52::CursorHome();
  WriteString("Home+");
  VT52::CursorRight();
  WriteString("R+");
  VT52::CursorDown();
  WriteString("D+");
  VT52::CursorLeft();
  WriteString("L+");
  VT52::CursorUp();
  WriteString("U");
  WriteLn();
  VT52::CursorPosition(12, 30);
  WriteString("at (12,30)");
  WriteLn();

  WriteString("--- end Cursor ---");
  WriteLn();
}

const demo::Demo demo::demo_vt52_cursor{.name = "demo_vt52_cursor", .script = Script};
