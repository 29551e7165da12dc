// Saving and restoring the cursor, index, reverse index, next line and the
// scrolling region.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

// The region back to the whole screen, whatever its height (rows 1 to 24
// would leave the rows below 24 out of a taller screen's scrolling); the
// bare form homes the cursor, hence the save and restore around it.
static void WholeScreenScrolls() {
  VT100::SaveCursor();
  VT100::ResetScrollRegion();
  VT100::RestoreCursor();
}

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Scroll test ---");
  WriteLn();

  // Saved at the start of row 2, before "saved here" is written elsewhere,
  // so " <- restored" lands on row 2.
  VT100::SaveCursor();
  VT100::CursorPosition(10, 1);
  WriteString("saved here");
  VT100::CursorPosition(12, 1);
  WriteString("moved");
  demo::Pause(500);
  VT100::RestoreCursor();
  WriteString(" <- restored");
  WriteLn();
  demo::Pause(500);

  VT100::Index();
  WriteString("Index (ESC D)");
  WriteLn();
  VT100::ReverseIndex();
  WriteString("ReverseIndex (ESC M)");
  WriteLn();
  VT100::NextLine();
  WriteString("NextLine (ESC E)");
  WriteLn();

  VT100::SetScrollRegion(5, 15);
  WriteString("ScrollRegion 5..15 set");
  WriteLn();
  demo::Pause(500, [] { VT100::SetScrollRegion(5, 15); });
  // Rows 1 to 24 whatever the terminal's height: the program asks nothing.
  VT100::SetScrollRegion(1, 24);
  WriteString("ScrollRegion reset 1..24");
  WriteLn();

  WriteString("--- end Scroll ---");
  WriteLn();
  WholeScreenScrolls();
}

// Stopped during the pause after the region is set, the program still
// leaves the whole screen scrolling.
const demo::Demo demo::demo_vt100_scroll{.name = "demo_vt100_scroll", .script = Script, .undo = WholeScreenScrolls};
