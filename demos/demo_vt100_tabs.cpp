// Tab stops: set at columns 10 and 20 of row 5, then cleared, and at the end
// the usual stops put back. No tab character is written, so the screen shows
// only the labels.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <cstdint>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

// With every stop cleared, each Tab would jump to the last column: the stops
// a terminal starts with come back, every eighth column from 9 up to the
// output terminal's width (80 when the output is no terminal), with the
// cursor saved around the moves.
static void PutBackTabStops() {
  const std::uint32_t width = OutputIsTerminal() ? GetTerminalSize().cols : 80;
  VT100::SaveCursor();
  for (std::uint32_t col = 9; col <= width; col += 8) {
    VT100::CursorPosition(1, col);
    VT100::TabSet();
  }
  VT100::RestoreCursor();
}

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Tabs test ---");
  WriteLn();

  VT100::CursorPosition(5, 10);
  VT100::TabSet();
  VT100::CursorPosition(5, 20);
  VT100::TabSet();
  WriteString("tabs set at col 10,20");
  VT100::CursorPosition(6, 1);
  VT100::TabClear();
  WriteString("TabClear at current col done");
  WriteLn();
  VT100::TabClearAll();
  WriteString("TabClearAll done");
  WriteLn();

  WriteString("--- end Tabs ---");
  WriteLn();
  PutBackTabStops();
  demo::Pause(500);
}

const demo::Demo demo::demo_vt100_tabs{.name = "demo_vt100_tabs", .script = Script};
