// Character attributes, one line each, every one switched off again by its
// own partial reset; then attribute and colours in one sequence.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;
using Ansi::Attribute;
using Ansi::Color;

static void Script() {
  Ansi::EraseScreen();
  Ansi::Home();
  WriteString("--- ANSI SGR test ---");
  WriteLn();

  Ansi::SGR(Attribute::Reset);
  WriteString("Reset ");
  WriteLn();

  // The partial reset follows the line end, so the line end is written with
  // the attribute still on.
  Ansi::SGR(Attribute::Bold);
  WriteString("Bold");
  WriteLn();
  Ansi::SGRResetBoldDim();
  Ansi::SGR(Attribute::Dim);
  WriteString("Dim");
  WriteLn();
  Ansi::SGRResetBoldDim();
  Ansi::SGR(Attribute::Italic);
  WriteString("Italic");
  WriteLn();
  Ansi::SGRResetItalic();
  Ansi::SGR(Attribute::Underline);
  WriteString("Underline");
  WriteLn();
  Ansi::SGRResetUnderline();
  Ansi::SGR(Attribute::Blink);
  WriteString("Blink");
  WriteLn();
  Ansi::SGRResetBlink();
  Ansi::SGR(Attribute::Inverse);
  WriteString("Inverse");
  WriteLn();
  Ansi::SGRResetInverse();
  Ansi::SGR(Attribute::Hidden);
  WriteString("Hidden");
  WriteLn();
  Ansi::SGRResetHidden();
  Ansi::SGR(Attribute::Strike);
  WriteString("Strike");
  WriteLn();
  Ansi::SGRResetStrike();

  Ansi::SetAttr(Attribute::Bold, Color::Red, Color::Blue);
  WriteString("SetAttr bold red/blue");
  WriteLn();
  Ansi::SGRReset();

  WriteString("--- end SGR ---");
  WriteLn();
  demo::Pause(500);
}

const demo::Demo demo::demo_ansi_rendition{.name = "demo_ansi_rendition", .script = Script};
