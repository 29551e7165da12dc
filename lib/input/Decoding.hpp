// What the reference decoder (Decoder.cpp) and the fast paths
// (FastPaths.cpp) share: how events are filled, UTF-8, the modifier
// parameter, code points as keys, mouse button bits.
#pragma once

#include <vtseq/Input.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace vtseq::Input::detail {

inline constexpr unsigned char kEsc = 0x1b;

// Every field but params (count says how many of them are set).
inline void SetType(Event& e, Type type) noexcept {
  e.type = type;
  e.key = Key::None;
  e.mods = 0;
  e.action = Action::Press;
  e.button = Button::None;
  e.prefix = 0;
  e.count = 0;
  e.codepoint = 0;
  e.row = 0;
  e.col = 0;
  e.piece = Piece::Whole;
  e.text = {};
  e.shiftedKey = 0;
  e.baseKey = 0;
}

inline void SetKey(Event& e, Key key, Mods mods, char32_t codepoint = 0) noexcept {
  SetType(e, Type::Key);
  e.key = key;
  e.mods = mods;
  e.codepoint = codepoint;
}

// The code point Utf8 gives an ill-formed sequence.
inline constexpr char32_t kBad = 0x110000;

// UTF-8 at p (p[0] >= 0x80): the length of the character or of the maximal
// ill-formed part (its code point kBad), or 0 when the bytes so far are a
// proper start of a character.
inline std::size_t Utf8(const unsigned char* p, std::size_t n, bool final, char32_t& cp) noexcept {
  const unsigned char b = p[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (b < 0xc2 || b >= 0xf5) {
    cp = kBad;
    return 1;
  }
  if (b < 0xe0) {
    length = 2;
    cp = b & 0x1f;
  } else if (b < 0xf0) {
    length = 3;
    cp = b & 0x0f;
    if (b == 0xe0) low = 0xa0;
    if (b == 0xed) high = 0x9f;
  } else {
    length = 4;
    cp = b & 0x07;
    if (b == 0xf0) low = 0x90;
    if (b == 0xf4) high = 0x8f;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == n) {
      if (!final) return 0;
      cp = kBad;
      return i;
    }
    const unsigned char c = p[i];
    if (c < low || c > high) {
      cp = kBad;
      return i;
    }
    low = 0x80;
    high = 0xbf;
    cp = cp << 6 | (c & 0x3f);
  }
  return length;
}

// xterm's modifier parameter: 1 + the modifier bits (absent or 0: none).
inline bool ModifierParam(std::uint32_t value, Mods& mods) noexcept {
  if (value == 0) value = 1;
  if (value > 256) return false;
  mods = static_cast<Mods>(value - 1);
  return true;
}

// A code point of a key report (CSI u, modifyOtherKeys) as the key it is.
inline void CodepointKey(std::uint32_t cp, Mods mods, Event& e) noexcept {
  switch (cp) {
    case 9:
      return SetKey(e, Key::Tab, mods);
    case 10:
    case 13:
      return SetKey(e, Key::Enter, mods);
    case 27:
      return SetKey(e, Key::Escape, mods);
    case 8:
    case 127:
      return SetKey(e, Key::Backspace, mods);
    default:
      return SetKey(e, Key::Char, mods, cp);
  }
}

inline bool ValidCodepoint(std::uint32_t cp) noexcept { return cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff); }

struct MouseBits {
  Mods mods;
  Button button;
  Action action;  // but for SGR's release
};

// The mouse button value of every encoding: bits 0-1 the button, 2 Shift,
// 3 Alt, 4 Ctrl, 5 motion, 6 the wheel buttons, 7 buttons 8 to 11. Bits
// past 7 mean nothing.
constexpr MouseBits MouseBitsOf(unsigned b) noexcept {
  MouseBits m{};
  m.mods = static_cast<Mods>(((b & 4) ? kShift : 0) | ((b & 8) ? kAlt : 0) | ((b & 16) ? kCtrl : 0));
  const unsigned low = b & 3;
  bool noButton = false;
  if (b & 128) {
    m.button = static_cast<Button>(static_cast<unsigned>(Button::Button8) + low);
  } else if (b & 64) {
    m.button = static_cast<Button>(static_cast<unsigned>(Button::WheelUp) + low);
  } else if (low == 3) {
    m.button = Button::None;
    noButton = true;
  } else {
    m.button = static_cast<Button>(static_cast<unsigned>(Button::Left) + low);
  }
  if (b & 32) {
    m.action = Action::Motion;
  } else {
    m.action = noButton ? Action::Release : Action::Press;
  }
  return m;
}

inline constexpr auto kMouseBits = [] {
  std::array<MouseBits, 256> bits{};
  for (unsigned b = 0; b < bits.size(); ++b) bits[b] = MouseBitsOf(b);
  return bits;
}();

inline void Mouse(std::uint32_t b, std::uint32_t col, std::uint32_t row, bool sgrRelease, Event& e) noexcept {
  const MouseBits& m = kMouseBits[b & 0xff];
  SetType(e, Type::Mouse);
  e.mods = m.mods;
  e.button = m.button;
  e.action = sgrRelease ? Action::Release : m.action;
  e.row = row;
  e.col = col;
}

// Fills the fast paths' table of keys from the reference decoder, once (any
// later call returns at once); nothing when they are built out.
void FillFastPaths() noexcept;

// The fast paths on or off, for the tests that compare them with the
// reference decoder (on unless switched off; always off when the library is
// built with VTSEQ_INPUT_FAST_PATHS=OFF). Not for programs: it is global,
// and meant for one thread.
VTSEQ_EXPORT void SetFastPaths(bool on) noexcept;
VTSEQ_EXPORT bool FastPaths() noexcept;

}  // namespace vtseq::Input::detail
