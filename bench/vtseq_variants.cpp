// The workloads through vtseq's public operations and the console's own
// buffer; the benchmark makes the drain the console's sink.
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "workload.hpp"

namespace vtseq::bench {

namespace {

using namespace console;

void Frame() {
  test::Redraw();
  Flush();
}

void Cup() {
  ForEachCell([](const Cell& c) { Ansi::Position(c.row, c.col); });
  Flush();
}

// The same frame with standard output unbuffered: every console call ends
// with its own flush, as a writer without a buffer would behave.
void FrameUnbuffered() {
  UnBufferedMode(1, true);
  Frame();
  BufferedMode(1, true);
}

// The scripts of the demonstration programs of kDemoScripts, each pause
// replaced by the flush that it implies, so that each piece between two
// flushes is a piece of the demo's expected output between two pauses.
void Demos() {
  // demo_vt100_cursor
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 Cursor test ---");
  WriteLn();
  Flush();
  VT100::CursorPosition(5, 10);
  WriteString("at (5,10)");
  VT100::HVPosition(7, 10);
  WriteString("at HV (7,10)");
  VT100::CursorHome();
  WriteString("Home+");
  VT100::CursorRight(5);
  WriteString("R5+");
  VT100::CursorDown(2);
  WriteString("D2+");
  VT100::CursorLeft(2);
  WriteString("L2+");
  VT100::CursorUp(1);
  WriteString("U1");
  WriteLn();
  WriteString("--- end Cursor ---");
  WriteLn();
  Flush();

  // demo_vt100_rendition
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 SGR test ---");
  WriteLn();
  Flush();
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
  Flush();

  // demo_ansi_colour
  using Ansi::Color;
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Color test ---");
  WriteLn();
  Ansi::FG(Color::Red);
  WriteString("Red FG");
  WriteLn();
  Ansi::FG(Color::Default);
  Ansi::BG(Color::Blue);
  WriteString("Blue BG");
  WriteLn();
  Ansi::BG(Color::Default);
  Ansi::FG(Color::BrightGreen);
  WriteString("BrightGreen");
  WriteLn();
  Ansi::FG(Color::Default);
  Ansi::BG(Color::BrightMagenta);
  WriteString("BrightMagenta BG");
  WriteLn();
  Ansi::BG(Color::Default);
  Ansi::FG256(200);
  WriteString("FG256 200");
  WriteLn();
  Ansi::FG(Color::Default);
  Ansi::BG256(100);
  WriteString("BG256 100");
  WriteLn();
  Ansi::BG(Color::Default);
  Ansi::FGRGB(255, 0, 128);
  WriteString("RGB FG 255,0,128");
  WriteLn();
  Ansi::FG(Color::Default);
  Ansi::BGRGB(0, 255, 64);
  WriteString("RGB BG 0,255,64");
  WriteLn();
  Ansi::BG(Color::Default);
  Ansi::SGRReset();
  WriteString("--- end Color ---");
  WriteLn();
  Flush();

  // demo_regis_house
  Regis::Enter();
  Regis::Rect(50, 50, 750, 430);
  Regis::Rect(300, 250, 500, 400);
  Regis::MoveTo(280, 250);
  Regis::LineTo(400, 150);
  Regis::LineTo(520, 250);
  Regis::Rect(380, 320, 420, 400);
  Regis::MoveTo(650, 120);
  Regis::Circle(700, 120);
  Regis::MoveTo(300, 445);
  Regis::TextSize(2);
  Regis::TextOut("ReGIS house");
  Regis::Exit();
  Flush();
}

}  // namespace

std::vector<Variant> VtseqVariants(Workload workload) {
  switch (workload) {
    case Workload::Frame:
      return {{"vtseq", Frame}, {"vtseq_unbuffered", FrameUnbuffered, true}};
    case Workload::Cup:
      return {{"vtseq", Cup}};
    case Workload::Demos:
      return {{"vtseq", Demos}};
  }
  return {};
}

}  // namespace vtseq::bench
