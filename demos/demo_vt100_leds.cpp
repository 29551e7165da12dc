// The keyboard LEDs: all off, each of the four on in turn, all off again.
// The confidence self-tests are not run: they would take the terminal out
// of service while they last.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  VT100::ClearScreen();
  VT100::CursorHome();
  WriteString("--- VT100 LED/Test ---");
  WriteLn();

  VT100::LedsOff();
  WriteString("LedsOff");
  WriteLn();
  VT100::Led1();
  WriteString("Led1");
  WriteLn();
  VT100::Led2();
  WriteString("Led2");
  WriteLn();
  VT100::Led3();
  WriteString("Led3");
  WriteLn();
  VT100::Led4();
  WriteString("Led4");
  WriteLn();
  VT100::LedsOff();
  demo::Pause(500);

  WriteString("DECTST calls present but commented out.");
  WriteLn();
  WriteString("--- end LED/Test ---");
  WriteLn();
}

const demo::Demo demo::demo_vt100_leds{.name = "demo_vt100_leds", .script = Script};
