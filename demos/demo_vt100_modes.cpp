// The set/reset modes, each set and then reset, with a label after each.
// The last sequence written for each mode leaves: new-line mode reset,
// normal cursor keys, ANSI mode, 80 columns, jump scroll, normal screen,
// absolute origin, auto-wrap on, auto-repeat off, interlace off; after the
// closing line, auto-repeat goes back on.
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Modes test ---");
  WriteLn();

  demo::Row(VT100::SetNewLine, "SetNewLine ");
  demo::Row(VT100::ResetNewLine, "ResetNewLine");
  demo::Row(VT100::SetAppCursorKeys, "SetAppCursorKeys");
  demo::Row(VT100::SetCursorKeys, "SetCursorKeys");
  demo::Row(VT100::SetANSI, "SetANSI");
  demo::Row(VT100::SetVT52, "SetVT52 (careful: terminal may switch!)");
  // A terminal now in VT52 mode cannot read CSI ? 2 h: it would show the
  // rest of the script as garbage and stay in VT52 mode after the program.
  // ESC < brings it back to ANSI mode, and a terminal that stayed in ANSI
  // mode ignores it.
  VT52::EnterAnsi();
  VT100::SetANSI();
  demo::Row(VT100::Set132Columns, "Set132Columns");
  demo::Pause(300, VT100::Set132Columns);
  demo::Row(VT100::Set80Columns, "Set80Columns");
  demo::Row(VT100::SetSmoothScroll, "SetSmoothScroll");
  demo::Row(VT100::SetJumpScroll, "SetJumpScroll");
  demo::Row(VT100::SetReverseScreen, "SetReverseScreen");
  demo::Pause(300, VT100::SetReverseScreen);
  demo::Row(VT100::SetNormalScreen, "SetNormalScreen");
  demo::Row(VT100::SetRelativeOrigin, "SetRelativeOrigin");
  demo::Row(VT100::SetAbsoluteOrigin, "SetAbsoluteOrigin");
  demo::Row(VT100::SetAutoWrap, "SetAutoWrap");
  demo::Row(VT100::ResetAutoWrap, "ResetAutoWrap");
  VT100::SetAutoWrap();
  demo::Row(VT100::SetAutoRepeat, "SetAutoRepeat");
  demo::Row(VT100::ResetAutoRepeat, "ResetAutoRepeat");
  demo::Row(VT100::SetInterlace, "SetInterlace");
  demo::Row(VT100::ResetInterlace, "ResetInterlace");

  WriteString("--- end Modes ---");
  WriteLn();
  // Auto-repeat back on, as a terminal usually has it: the script's last
  // word on it was off.
  VT100::SetAutoRepeat();
}

// Stopped at one of the pauses, the program still leaves 80 columns and a
// normal screen behind.
static void Undo() {
  VT100::Set80Columns();
  VT100::SetNormalScreen();
}

const demo::Demo demo::demo_vt100_modes{.name = "demo_vt100_modes", .script = Script, .undo = Undo};
