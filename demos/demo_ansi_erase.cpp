// Erasing in the line and in the display: each erase is aimed at text the
// script has just written, and a label reports what was erased.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Erase test ---");
  WriteLn();

  WriteString("garbage garbage");
  Ansi::Position(2, 20);
  Ansi::EraseLineRight();
  WriteLn();
  WriteString("EraseLineRight done");
  WriteLn();

  WriteString("garbage garbage");
  Ansi::Position(3, 20);
  Ansi::EraseLineLeft();
  WriteLn();
  WriteString("EraseLineLeft done");
  WriteLn();

  WriteString("to be cleared");
  Ansi::Position(4, 1);
  Ansi::EraseLine();
  Ansi::Position(4, 1);
  WriteString("EraseLine done");
  WriteLn();

  // The filler on row 10 lies below the erase from row 8 down; the cursor
  // stands on the filler of row 12 when the display is erased upwards.
  Ansi::Position(10, 1);
  WriteString("below filler");
  Ansi::Position(8, 1);
  Ansi::EraseDown();
  Ansi::Position(8, 1);
  WriteString("EraseDown done");
  WriteLn();

  Ansi::Position(12, 1);
  WriteString("filler");
  Ansi::Position(12, 1);
  Ansi::EraseUp();
  Ansi::Position(12, 1);
  WriteString("EraseUp done");
  WriteLn();

  Ansi::EraseSavedLines();
  WriteString("EraseSavedLines sent");
  WriteLn();
  demo::Pause(300);

  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("EraseScreen done");
  WriteLn();
  WriteString("--- end Erase ---");
  WriteLn();
}

const demo::Demo demo::demo_ansi_erase{.name = "demo_ansi_erase", .script = Script};
