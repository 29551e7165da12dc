// DOS console modes and line wrapping, cursor visibility and the two kinds
// of alternate screen. Each mode the script sets is reset further down;
// wrapping is left on.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Modes test ---");
  WriteLn();

  Ansi::DosMode(3);
  WriteString("DosMode 3");
  WriteLn();
  demo::Pause(300);
  Ansi::DosModeReset(3);
  WriteString("DosModeReset 3");
  WriteLn();

  Ansi::WrapOn();
  WriteString("WrapOn");
  WriteLn();
  Ansi::WrapOff();
  WriteString("WrapOff");
  WriteLn();

  Ansi::WrapOn();
  Ansi::CursorInvisible();
  WriteString("CursorInvisible");
  WriteLn();
  demo::Pause(300, Ansi::CursorInvisible);
  Ansi::CursorVisible();
  WriteString("CursorVisible");
  WriteLn();

  // Both labels written on an alternate screen vanish when the normal
  // screen comes back.
  Ansi::ScreenSave();
  WriteString("ScreenSave");
  WriteLn();
  Ansi::ScreenRestore();
  WriteString("ScreenRestore");
  WriteLn();
  Ansi::AltBufferOn();
  WriteString("AltBufferOn");
  WriteLn();
  demo::Pause(300, Ansi::AltBufferOn);
  Ansi::AltBufferOff();
  WriteString("AltBufferOff");
  WriteLn();

  WriteString("--- end Modes ---");
  WriteLn();
}

// Stopped at one of the pauses, the program still leaves the cursor visible
// and the normal screen showing.
static void Undo() {
  Ansi::CursorVisible();
  Ansi::AltBufferOff();
}

const demo::Demo demo::demo_ansi_modes{.name = "demo_ansi_modes", .script = Script, .undo = Undo};
