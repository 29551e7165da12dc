// VT52 keypad and graphics modes, then the way back to ANSI mode. The
// program leaves the keypad numeric, the character set ASCII and a
// VT100-class terminal in ANSI mode.
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  WriteString("--- VT52 Mode test ---");
  WriteLn();

  VT52::SetAltKeypad();
  WriteString("SetAltKeypad (ESC=)");
  WriteLn();
  demo::Pause(300, VT52::SetAltKeypad);
  VT52::SetNumKeypad();
  WriteString("SetNumKeypad (ESC>)");
  WriteLn();
  VT52::SetGraphics();
  WriteString("SetGraphics (ESC F)");  // shown in the graphics set
  WriteLn();
  demo::Pause(300, VT52::SetGraphics);
  VT52::SetAscii();
  WriteString("SetAscii (ESC G)");
  WriteLn();
  VT52::EnterAnsi();
  WriteString("EnterAnsi (ESC <)");
  WriteLn();

  WriteString("--- end Mode ---");
  WriteLn();
}

// Stopped at one of the pauses, the keypad sends its digits and the
// characters are ASCII again.
static void Undo() {
  VT52::SetNumKeypad();
  VT52::SetAscii();
}

const demo::Demo demo::demo_vt52_modes{.name = "demo_vt52_modes", .script = Script, .undo = Undo};
