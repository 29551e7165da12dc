// The VT52 identify request, and the answer a VT52 gives to it written to
// the output. The terminal's own answer is not read: on a terminal, the
// frame keeps it from being echoed and drops it at the end.
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  WriteString("--- VT52 Ident test ---");
  WriteLn();

  VT52::Identify();
  WriteLn();
  WriteString("Identify sent (ESC Z)");
  WriteLn();
  demo::Pause(300);
  VT52::IdentifyResponse();
  WriteLn();
  WriteString("IdentifyResponse sent (ESC / Z)");
  WriteLn();

  WriteString("--- end Ident ---");
  WriteLn();
}

const demo::Demo demo::demo_vt52_identify{
    .name = "demo_vt52_identify", .script = Script, .rawOn = VT52::Unbuffered, .rawOff = VT52::Buffered};
