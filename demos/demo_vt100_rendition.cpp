// Character attributes, one at a time: each is reset before the next, and
// each line end goes out while its label's attribute is still in force.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 SGR test ---");
  WriteLn();
  demo::Pause(500);

  VT100::ResetAttributes();
  WriteString("Normal");
  WriteLn();
  VT100::Bold();
  WriteString("Bold");
  WriteLn();
  VT100::ResetAttributes();
  VT100::Underline();
  WriteString("Underline");
  WriteLn();
  VT100::ResetAttributes();
  VT100::Blink();
  WriteString("Blink");
  WriteLn();
  VT100::ResetAttributes();
  VT100::Reverse();
  WriteString("Reverse");
  WriteLn();
  VT100::ResetAttributes();

  WriteString("--- end SGR ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_rendition{.name = "demo_vt100_rendition", .script = Script};
