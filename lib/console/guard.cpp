#include <vtseq/Ansi.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <iterator>

namespace vtseq::Guard {

namespace {

void PasteOn() { console::WriteSequence("\x1b[?2004h"); }
void PasteOff() { console::WriteSequence("\x1b[?2004l"); }
void FocusOn() { console::WriteSequence("\x1b[?1004h"); }
void FocusOff() { console::WriteSequence("\x1b[?1004l"); }
void ClicksOn() { console::WriteSequence("\x1b[?1000h\x1b[?1006h"); }
void ClicksOff() { console::WriteSequence("\x1b[?1006l\x1b[?1000l"); }
void DragsOn() { console::WriteSequence("\x1b[?1002h\x1b[?1006h"); }
void DragsOff() { console::WriteSequence("\x1b[?1006l\x1b[?1002l"); }
void MotionOn() { console::WriteSequence("\x1b[?1003h\x1b[?1006h"); }
void MotionOff() { console::WriteSequence("\x1b[?1006l\x1b[?1003l"); }

// The levels of mouse reporting are one setting of the terminal, switched on
// in three ways: nested, each inner level ends back at the one outside it.
constexpr unsigned kMouseReporting = 1;

struct OnOff {
  void (*on)();
  void (*off)();
  unsigned family = 0;
};

// By detail::SequenceMode, in its order.
constexpr OnOff kSequences[] = {
    {Ansi::AltBufferOn, Ansi::AltBufferOff},
    {Ansi::CursorInvisible, Ansi::CursorVisible},
    {PasteOn, PasteOff},
    {FocusOn, FocusOff},
    {VT100::SetAppCursorKeys, VT100::SetCursorKeys},
    {VT100::SetAltKeypad, VT100::SetNumKeypad},
    {ClicksOn, ClicksOff, kMouseReporting},
    {DragsOn, DragsOff, kMouseReporting},
    {MotionOn, MotionOff, kMouseReporting},
};
static_assert(std::size(kSequences) == static_cast<std::size_t>(detail::SequenceMode::MouseMotion) + 1);

detail::SequenceMode ForTracking(MouseTracking tracking) noexcept {
  switch (tracking) {
    case MouseTracking::Clicks:
      return detail::SequenceMode::MouseClicks;
    case MouseTracking::Drags:
      return detail::SequenceMode::MouseDrags;
    case MouseTracking::Motion:
      break;
  }
  return detail::SequenceMode::MouseMotion;
}

}  // namespace

detail::SequenceSwitch::SequenceSwitch(SequenceMode which) noexcept {
  const OnOff& s = kSequences[static_cast<std::size_t>(which)];
  mode_.Switch(s.on, s.off, s.family);
}

Mouse::Mouse(MouseTracking tracking) noexcept : SequenceSwitch(ForTracking(tracking)) {}

}  // namespace vtseq::Guard
