// Cursor addressing, relative moves, the line and column moves, and the DEC
// and SCO cursor saves: each label lands where the preceding operation left
// the cursor.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Cursor test ---");
  WriteLn();

  Ansi::Position(5, 10);
  WriteString("at (5,10)");
  Ansi::HVPosition(7, 10);
  WriteString(" HV(7,10)");
  WriteLn();

  Ansi::Home();
  WriteString("H+");
  Ansi::Right(5);
  WriteString("R5+");
  Ansi::Down(2);
  WriteString("D2+");
  Ansi::Left(2);
  WriteString("L2+");
  Ansi::Up(1);
  WriteString("U1");
  WriteLn();

  Ansi::NextLine(2);
  WriteString("E2");
  WriteLn();
  Ansi::PrevLine(1);
  WriteString("F1");
  WriteLn();
  Ansi::ToColumn(20);
  WriteString("G20");
  WriteLn();

  // Each restore brings the cursor back to where it was saved, so the
  // "restored" label starts its own line and "moved" stays on row 15 or 16.
  Ansi::SaveDEC();
  Ansi::Position(15, 1);
  WriteString("moved");
  Ansi::RestoreDEC();
  WriteString(" DEC restored");
  WriteLn();
  Ansi::SaveSCO();
  Ansi::Position(16, 1);
  WriteString("moved2");
  Ansi::RestoreSCO();
  WriteString(" SCO restored");
  WriteLn();

  // The terminal's answer is not read: the frame drops it at the end.
  Ansi::RequestPosition();
  WriteLn();
  WriteString("6n sent");
  WriteLn();

  Ansi::CursorUpScroll();
  WriteString(" ESC M");
  WriteLn();

  WriteString("--- end Cursor ---");
  WriteLn();
  demo::Pause(500);
}

const demo::Demo demo::demo_ansi_cursor{
    .name = "demo_ansi_cursor", .script = Script, .rawOn = Ansi::Unbuffered, .rawOff = Ansi::Buffered};
