// Named, bright, palette and direct colours, foreground and background, each
// switched back to the default before the next one is set.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;
using Ansi::Color;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI Color test ---");
  WriteLn();

  Ansi::FG(Color::Red);
  WriteString("Red FG");
  WriteLn();
  // The reset must match the side that was set: a default foreground leaves a background colour
  // standing, and the reverse. Coming after WriteLn, it lets the line end go out still coloured.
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

  // Ends the magenta background from the group above, which would otherwise lie behind the palette
  // text.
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
  // The benchmark turns this pause into a flush, which closes the piece of output written so far.
  demo::Pause(500);
}

const demo::Demo demo::demo_ansi_colour{.name = "demo_ansi_colour", .script = Script};
