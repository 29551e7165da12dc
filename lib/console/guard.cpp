#include <vtseq/Ansi.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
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
    {Ansi::SyncOutputOn, Ansi::SyncOutputOff},
    {Ansi::PushTitle, Ansi::PopTitle},
};
static_assert(std::size(kSequences) == static_cast<std::size_t>(detail::SequenceMode::Title) + 1);

// ---- Settings ----------------------------------------------------------------

// A setting to write: a kind with its entry and value, or the terminal's
// own (reset) for the kind.
struct Setting {
  detail::SettingKind kind;
  std::uint32_t index, value;
  bool reset;
};

std::uint8_t Red(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 16); }
std::uint8_t Green(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 8); }
std::uint8_t Blue(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb); }

void Write(const Setting& s) {
  using Kind = detail::SettingKind;
  const std::uint32_t v = s.value;
  switch (s.kind) {
    case Kind::KittyKeyboard:
      return s.reset ? Ansi::PopKeyboardFlags(1) : Ansi::PushKeyboardFlags(v);
    case Kind::ModifyOtherKeys:
      return s.reset ? Ansi::ResetModifyOtherKeys() : Ansi::SetModifyOtherKeys(v);
    case Kind::CursorShape:
      return Ansi::SetCursorShape(s.reset ? Ansi::CursorShape::Default : static_cast<Ansi::CursorShape>(v));
    case Kind::PaletteColor:
      return s.reset ? Ansi::ResetPaletteColor(s.index) : Ansi::SetPaletteColor(s.index, Red(v), Green(v), Blue(v));
    case Kind::DefaultForeground:
      return s.reset ? Ansi::ResetDefaultForeground() : Ansi::SetDefaultForeground(Red(v), Green(v), Blue(v));
    case Kind::DefaultBackground:
      return s.reset ? Ansi::ResetDefaultBackground() : Ansi::SetDefaultBackground(Red(v), Green(v), Blue(v));
    case Kind::CursorColor:
      return s.reset ? Ansi::ResetCursorColor() : Ansi::SetCursorColor(Red(v), Green(v), Blue(v));
  }
}

// The family of a setting (see console::ModeSwitch): one per kind, one per
// palette entry, so that an inner guard ends back at the value of the one
// outside it. kitty's flags have none: the terminal keeps them on a stack
// of its own, where a pop puts back what was there.
unsigned Family(detail::SettingKind kind, std::uint32_t index) {
  using Kind = detail::SettingKind;
  if (kind == Kind::KittyKeyboard) return 0;
  if (kind == Kind::PaletteColor) return 0x100 + (index & 0xff);
  return kMouseReporting + 1 + static_cast<unsigned>(kind);
}

// What a switch being made writes to set its value and to put it back:
// ModeSwitch::Switch keeps the bytes of these two functions (one thread, as
// every console call).
constinit Setting switching{};
void SwitchOn() { Write(switching); }
void SwitchOff() {
  Setting reset = switching;
  reset.reset = true;
  Write(reset);
}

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
  // A dumb terminal would show the sequences as text, and has none of the modes.
  if (!console::TerminalTakesModes()) return;
  const OnOff& s = kSequences[static_cast<std::size_t>(which)];
  mode_.Switch(s.on, s.off, s.family);
}

Mouse::Mouse(MouseTracking tracking) noexcept : SequenceSwitch(ForTracking(tracking)) {}

detail::SettingSwitch::SettingSwitch(SettingKind kind, std::uint32_t index, std::uint32_t value) noexcept {
  if (static_cast<unsigned>(kind) > static_cast<unsigned>(SettingKind::CursorColor)) return;
  // A dumb terminal would show the sequences as text, and has none of the settings.
  if (!console::TerminalTakesModes()) return;
  switching = {kind, index, value, false};
  mode_.Switch(SwitchOn, SwitchOff, Family(kind, index));
}

}  // namespace vtseq::Guard
