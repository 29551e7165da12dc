// ReGIS macrographs: a square drawn with relative vectors is recorded once as
// macrograph B and stamped at two places.
#include <vtseq/Regis.hpp>

#include "demos.hpp"

using namespace vtseq;

static void Script() {
  Regis::Enter();
  Regis::ScreenErase();
  Regis::MacroDef('B');
  Regis::LineRel(100, 0);
  Regis::LineRel(0, 100);
  Regis::LineRel(-100, 0);
  Regis::LineRel(0, -100);
  Regis::MacroEnd();
  Regis::MoveTo(100, 100);
  Regis::MacroRun('B');
  Regis::MoveTo(400, 250);
  Regis::MacroRun('B');
  Regis::MoveTo(100, 400);
  Regis::TextOut("macros stamped twice");
  Regis::Exit();
}

const demo::Demo demo::demo_regis_macros{.name = "demo_regis_macros", .script = Script};
