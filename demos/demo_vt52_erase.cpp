// VT52 erasing to the end of the line and of the screen, and the reverse
// line feed, for a terminal in VT52 mode.
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT52::CursorHome();  // homed, not cleared
  WriteString("--- VT52 Erase test ---");
  WriteLn();

  // Line 2, column 5: only "line" of the text is left standing.
  WriteString("line + garbage garbage");
  VT52::CursorHome();
  VT52::CursorDown();
  VT52::CursorRight();
  VT52::CursorRight();
  VT52::CursorRight();
  VT52::CursorRight();
  VT52::ClearToEndOfLine();
  WriteLn();
  WriteString("ClearToEndOfLine done (ESC K)");
  WriteLn();
  demo::Pause(300);

  // Erasing from line 8 down removes the filler on line 10.
  VT52::CursorPosition(10, 1);
  WriteString("filler below");
  VT52::CursorPosition(8, 1);
  VT52::ClearToEndOfScreen();
  VT52::CursorPosition(8, 1);
  WriteString("ClearToEndOfScreen done (ESC J)");
  WriteLn();
  demo::Pause(300);

  // From line 9 back up to line 8, over the start of the label above.
  VT52::ReverseFeed();
  WriteString("ReverseFeed (ESC I)");
  WriteLn();

  WriteString("--- end Erase ---");
  WriteLn();
}

const demo::Demo demo::demo_vt52_erase{.name = "demo_vt52_erase", .script = Script};
