// The VT52 identify request, and the answer a VT52 gives to it written to
// the output. The terminal's own answer stays unread on standard input.
#include <vtseq/VT52.hpp>
#include <vtseq/console.hpp>

#include "frame.hpp"

using namespace vtseq;
using namespace vtseq::console;

static void Script() {
  WriteString("--- VT52 Ident test ---");
  WriteLn();

  VT52::Identify();
  WriteLn();
  WriteString("Identify sent (ESC Z)");
  WriteLn();
  Delay(300);
  VT52::IdentifyResponse();
  WriteLn();
  WriteString("IdentifyResponse sent (ESC / Z)");
  WriteLn();

  WriteString("--- end Ident ---");
  WriteLn();
}

int main() { return demo::Run("demo_vt52_identify", Script); }
