// Tab stops: set at columns 10 and 20 of row 5, then cleared. No tab
// character is written, so the screen shows only the labels.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "frame.hpp"

using namespace vtseq;
using namespace vtseq::console;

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
  Delay(500);
}

int main() { return demo::Run("demo_vt100_tabs", Script); }
