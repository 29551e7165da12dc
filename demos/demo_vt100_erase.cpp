// Erasing in the line and in the display: each erase is aimed at text the
// script has just written, and a label reports what was erased.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Erase test ---");
  WriteLn();

  // Column 20 of rows 2 and 3 falls inside the text just written there.
  WriteString("Line with ClearLineRight -> garbage garbage");
  VT100::CursorPosition(2, 20);
  VT100::ClearLineRight();
  WriteLn();
  WriteString("garbage garbage <- ClearLineLeft");
  VT100::CursorPosition(3, 20);
  VT100::ClearLineLeft();
  WriteLn();
  WriteString("This line will be cleared");
  VT100::CursorPosition(4, 1);
  VT100::ClearLine();
  VT100::CursorPosition(4, 1);
  WriteString("ClearLine done");
  WriteLn();
  demo::Pause(500);

  // The filler on row 10 lies below the erase from row 8 down; the cursor
  // stands on the filler of row 12 when the screen is erased upwards.
  VT100::CursorPosition(10, 1);
  WriteString("filler below");
  VT100::CursorPosition(8, 1);
  VT100::ClearScreenDown();
  VT100::CursorPosition(8, 1);
  WriteString("ClearScreenDown done");
  WriteLn();
  VT100::CursorPosition(12, 1);
  WriteString("filler");
  VT100::CursorPosition(12, 1);
  VT100::ClearScreenUp();
  VT100::CursorPosition(12, 1);
  WriteString("ClearScreenUp done");
  WriteLn();
  demo::Pause(500);

  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("ClearScreen done");
  WriteLn();
  WriteString("--- end Erase ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_erase{.name = "demo_vt100_erase", .script = Script};
