// The keypad modes: application keypad for half a second, then numeric.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Keypad test ---");
  WriteLn();

  VT100::SetAltKeypad();
  WriteString("SetAltKeypad (ESC=)");
  WriteLn();
  demo::Pause(500, VT100::SetAltKeypad);
  VT100::SetNumKeypad();
  WriteString("SetNumKeypad (ESC>)");
  WriteLn();

  WriteString("--- end Keypad ---");
  WriteLn();
}

// Stopped during the pause, the keypad still sends its digits again.
static void Undo() { VT100::SetNumKeypad(); }

const demo::Demo demo::demo_vt100_keypad{.name = "demo_vt100_keypad", .script = Script, .undo = Undo};
