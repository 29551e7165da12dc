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

struct OnOff {
  void (*on)();
  void (*off)();
};

// By detail::SequenceMode, in its order.
constexpr OnOff kSequences[] = {
    {Ansi::AltBufferOn, Ansi::AltBufferOff},
    {Ansi::CursorInvisible, Ansi::CursorVisible},
    {PasteOn, PasteOff},
    {FocusOn, FocusOff},
    {VT100::SetAppCursorKeys, VT100::SetCursorKeys},
    {VT100::SetAltKeypad, VT100::SetNumKeypad},
    {ClicksOn, ClicksOff},
    {DragsOn, DragsOff},
    {MotionOn, MotionOff},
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
  mode_.Switch(s.on, s.off);
}

Mouse::Mouse(MouseTracking tracking) noexcept : SequenceSwitch(ForTracking(tracking)) {}

}  // namespace vtseq::Guard
