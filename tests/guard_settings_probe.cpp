// Holds the guards of the modes and settings of today's terminals, nested,
// writes "ready", waits for a key (or a signal, or Ctrl-Z) and then leaves
// them by the way its argument names:
//   scope   the guards go out of scope, then the program returns
//   exit    std::exit while they are held
//   throw   an exception escapes main while they are held
// The guards: raw mode, then synchronized output, the titles pushed, kitty's
// keyboard flags, modifyOtherKeys, the cursor shape, a palette entry, the
// default colours and the cursor colour; inside them, held for a moment, a
// second cursor shape and modifyOtherKeys level, which put back the outer
// ones.
#include <vtseq/Guard.hpp>
#include <vtseq/console.hpp>

#include "probe_exit.hpp"

using namespace vtseq;

// An exception escaping main is one of the ways out under test.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  const char* how = argc > 1 ? argv[1] : "scope";
  {
    Guard::RawMode raw;
    Guard::SyncOutput sync;
    Guard::Title title;
    Guard::KittyKeyboard keyboard(Ansi::KeyboardFlags::kDisambiguate | Ansi::KeyboardFlags::kReportEvents);
    Guard::ModifyOtherKeys otherKeys(2);
    Guard::CursorShape shape(Ansi::CursorShape::SteadyBar);
    {
      Guard::CursorShape inner(Ansi::CursorShape::BlinkingUnderline);
      Guard::ModifyOtherKeys innerKeys(1);
    }
    Guard::PaletteColor red(1, 0x12, 0x34, 0x56);
    Guard::DefaultForeground foreground(0xee, 0xee, 0xee);
    Guard::DefaultBackground background(0x11, 0x11, 0x11);
    Guard::CursorColor cursor(0xff, 0x00, 0x00);
    test::ReadyThenLeave(how);
  }
  console::WriteString("done");
  return 0;
}
