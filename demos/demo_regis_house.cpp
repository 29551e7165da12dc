// ReGIS house: a frame, the house body with its roof and door, a sun, and a
// caption below the frame.
#include <vtseq/Regis.hpp>

#include "demos.hpp"

using namespace vtseq;

static void Script() {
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
}

const demo::Demo demo::demo_regis_house{.name = "demo_regis_house", .script = Script};
