/*
 * Pairs the function that turns a terminal mode on with the one that undoes it, and hands both to
 * the guard's mode_ when the guard is constructed. The functions take no arguments, so each pair
 * must hold everything its mode needs, which is why every kind of mouse tracking has its own.
 */
#include <vtseq/Ansi.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

namespace vtseq::Guard {

namespace {

void PasteOn() { console::WriteSequence("\x1b[?2004h"); }
void PasteOff() { console::WriteSequence("\x1b[?2004l"); }
void FocusOn() { console::WriteSequence("\x1b[?1004h"); }
void FocusOff() { console::WriteSequence("\x1b[?1004l"); }
// 1000 chooses which events are reported and 1006 how they are written: as decimal numbers,
// without the column limit of the older single-byte form. Switching off goes in reverse order.
void ClicksOn() { console::WriteSequence("\x1b[?1000h\x1b[?1006h"); }
void ClicksOff() { console::WriteSequence("\x1b[?1006l\x1b[?1000l"); }
void DragsOn() { console::WriteSequence("\x1b[?1002h\x1b[?1006h"); }
void DragsOff() { console::WriteSequence("\x1b[?1006l\x1b[?1002l"); }
void MotionOn() { console::WriteSequence("\x1b[?1003h\x1b[?1006h"); }
void MotionOff() { console::WriteSequence("\x1b[?1006l\x1b[?1003l"); }

}  // namespace

AltScreen::AltScreen() noexcept { mode_.Switch(Ansi::AltBufferOn, Ansi::AltBufferOff); }
HiddenCursor::HiddenCursor() noexcept { mode_.Switch(Ansi::CursorInvisible, Ansi::CursorVisible); }
BracketedPaste::BracketedPaste() noexcept { mode_.Switch(PasteOn, PasteOff); }
FocusEvents::FocusEvents() noexcept { mode_.Switch(FocusOn, FocusOff); }
AppCursorKeys::AppCursorKeys() noexcept { mode_.Switch(VT100::SetAppCursorKeys, VT100::SetCursorKeys); }
AppKeypad::AppKeypad() noexcept { mode_.Switch(VT100::SetAltKeypad, VT100::SetNumKeypad); }

Mouse::Mouse(MouseTracking tracking) noexcept {
  // A value outside the enumerators matches no case and switches nothing.
  switch (tracking) {
    case MouseTracking::Clicks:
      mode_.Switch(ClicksOn, ClicksOff);
      break;
    case MouseTracking::Drags:
      mode_.Switch(DragsOn, DragsOff);
      break;
    case MouseTracking::Motion:
      mode_.Switch(MotionOn, MotionOff);
      break;
  }
}

}  // namespace vtseq::Guard
