// Designating the character sets G0 and G1 and the single shifts, each
// labelled as soon as it is written. No shift-out or shift-in is written, so
// the labels of rows 3 to 12 show in whatever set G0 holds at that point.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Charset test ---");
  WriteLn();

  demo::Row(VT100::SetUK_G0, "SetUK_G0");
  demo::Row(VT100::SetUS_G0, "SetUS_G0");
  demo::Row(VT100::SetGraphics_G0, "SetGraphics_G0");
  demo::Row(VT100::SetAlt_G0, "SetAlt_G0");
  demo::Row(VT100::SetAltGraph_G0, "SetAltGraph_G0");
  demo::Row(VT100::SetUK_G1, "SetUK_G1");
  demo::Row(VT100::SetUS_G1, "SetUS_G1");
  demo::Row(VT100::SetGraphics_G1, "SetGraphics_G1");
  demo::Row(VT100::SetAlt_G1, "SetAlt_G1");
  demo::Row(VT100::SetAltGraph_G1, "SetAltGraph_G1");
  demo::Row(VT100::Shift2, "Shift2 (SS2)");
  demo::Row(VT100::Shift3, "Shift3 (SS3)");
  VT100::SetUS_G0();
  demo::Row(VT100::SetUS_G1, "back to US ASCII");

  WriteString("--- end Charset ---");
  WriteLn();
  demo::Pause(500);
}

const demo::Demo demo::demo_vt100_charset{.name = "demo_vt100_charset", .script = Script};
