// Cursor addressing and relative movement: each label lands where the
// preceding operation left the cursor.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Cursor test ---");
  WriteLn();
  demo::Pause(500);
  VT100::CursorPosition(5, 10);
  WriteString("at (5,10)");
  VT100::HVPosition(7, 10);
  WriteString("at HV (7,10)");
  VT100::CursorHome();
  WriteString("Home+");
  VT100::CursorRight(5);
  WriteString("R5+");
  VT100::CursorDown(2);
  WriteString("D2+");
  // Traced through: "Home+" ends with the cursor in column 6, five right is column 11, and "D2+"
  // written from column 14 of row 3 ends at column 17. Two left is column 15, so "L2+" overwrites
  // the "2+" of that label.
  VT100::CursorLeft(2);
  WriteString("L2+");
  VT100::CursorUp(1);
  WriteString("U1");
  WriteLn();
  WriteString("--- end Cursor ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_cursor{.name = "demo_vt100_cursor", .script = Script};
