// Double-height and double-width lines, then the screen-alignment pattern.
// Each line-size operation acts on the cursor's line, so each label shows in
// the size just chosen.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Size test ---");
  WriteLn();

  VT100::DoubleHeightTop();
  WriteString("DoubleHeightTop");
  WriteLn();
  VT100::DoubleHeightBottom();
  WriteString("DoubleHeightBottom");
  WriteLn();
  VT100::SingleWidth();
  WriteString("SingleWidth");
  WriteLn();
  VT100::DoubleWidth();
  WriteString("DoubleWidth");
  WriteLn();
  demo::Pause(1000);

  VT100::ClearScreen();
  VT100::CursorHome();
  VT100::SingleWidth();
  WriteString("back to single width");
  WriteLn();
  VT100::ScreenAlign();
  demo::Pause(1000);  // the alignment pattern stays up for a second

  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("ScreenAlign done + cleared");
  WriteLn();
  WriteString("--- end Size ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_linesize{.name = "demo_vt100_linesize", .script = Script};
