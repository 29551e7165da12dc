// Media copy (print screen and line, printer controller on and off) and the
// seven C0 controls, each labelled right after it.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Print/Ctrl test ---");
  WriteLn();

  Ansi::PrintScreen();
  WriteLn();
  WriteString("PrintScreen sent");
  WriteLn();
  Ansi::PrintLine();
  WriteLn();
  WriteString("PrintLine sent");
  WriteLn();
  // On a terminal with a printer, "StartLog sent" and its line ends go to
  // the printer, up to StopLog.
  Ansi::StartLog();
  WriteLn();
  WriteString("StartLog sent");
  WriteLn();
  Ansi::StopLog();
  WriteLn();
  WriteString("StopLog sent");
  WriteLn();

  Ansi::Bell();
  WriteString("Bell sent");
  WriteLn();
  Ansi::Backspace();
  WriteString("Backspace sent");
  WriteLn();
  Ansi::HTab();
  WriteString("HTab sent");
  WriteLn();
  Ansi::LineFeed();
  WriteString("LineFeed sent");
  WriteLn();
  Ansi::VTab();
  WriteString("VTab sent");
  WriteLn();
  Ansi::FormFeed();
  WriteString("FormFeed sent");
  WriteLn();
  Ansi::CarriageReturn();
  WriteString("CR sent");
  WriteLn();

  WriteString("--- end Print/Ctrl ---");
  WriteLn();
}

const demo::Demo demo::demo_ansi_print{.name = "demo_ansi_print", .script = Script};
