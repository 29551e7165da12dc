// libvterm's keyboard encoder as the oracle: every key it knows and a set of
// characters, with every combination of Shift, Alt and Ctrl, in normal and
// application cursor-key mode and in numeric and application keypad mode,
// are encoded by libvterm, and the decoder must give back that key with those
// modifiers.
#include <gtest/gtest.h>
#include <vterm.h>
#include <vtseq/Input.hpp>

#include <memory>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "events.hpp"

namespace vtseq::test {
namespace {

using Input::Key;
using Input::Mods;

struct Terminal {
  Terminal(bool appCursor, bool appKeypad) : vt(vterm_new(24, 80), vterm_free) {
    vterm_set_utf8(vt.get(), 1);
    vterm_output_set_callback(
        vt.get(), [](const char* s, size_t len, void* user) { static_cast<std::string*>(user)->append(s, len); }, &out);
    vterm_screen_reset(vterm_obtain_screen(vt.get()), 1);
    // DECCKM and DECKPAM, as a program would send them.
    if (appCursor) Write("\033[?1h");
    if (appKeypad) Write("\033=");
    out.clear();
  }
  void Write(std::string_view bytes) { vterm_input_write(vt.get(), bytes.data(), bytes.size()); }
  std::string Take() { return std::exchange(out, {}); }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt;
  std::string out;
};

// The one event that bytes decode to, or all of them.
std::string Decoded(std::string_view bytes) {
  Input::Decoder decoder;
  const vtseq::test::Decoded out = Decode(decoder, bytes);
  if (out.events.size() == 1) return out.events[0];
  std::string all = "events:";
  for (const std::string& e : out.events) all += " [" + e + "]";
  return all;
}

struct NamedKey {
  VTermKey vterm;
  Key key;
};

const NamedKey kNamedKeys[] = {
    {VTERM_KEY_ENTER, Key::Enter},
    {VTERM_KEY_TAB, Key::Tab},
    {VTERM_KEY_BACKSPACE, Key::Backspace},
    {VTERM_KEY_ESCAPE, Key::Escape},
    {VTERM_KEY_UP, Key::Up},
    {VTERM_KEY_DOWN, Key::Down},
    {VTERM_KEY_LEFT, Key::Left},
    {VTERM_KEY_RIGHT, Key::Right},
    {VTERM_KEY_INS, Key::Insert},
    {VTERM_KEY_DEL, Key::Delete},
    {VTERM_KEY_HOME, Key::Home},
    {VTERM_KEY_END, Key::End},
    {VTERM_KEY_PAGEUP, Key::PageUp},
    {VTERM_KEY_PAGEDOWN, Key::PageDown},
};

struct KeypadKey {
  VTermKey vterm;
  Key key;        // in application keypad mode
  char32_t text;  // in numeric keypad mode: the character, or 0 for Enter
};

const KeypadKey kKeypadKeys[] = {
    {VTERM_KEY_KP_0, Key::KP0, U'0'},           {VTERM_KEY_KP_1, Key::KP1, U'1'},
    {VTERM_KEY_KP_2, Key::KP2, U'2'},           {VTERM_KEY_KP_3, Key::KP3, U'3'},
    {VTERM_KEY_KP_4, Key::KP4, U'4'},           {VTERM_KEY_KP_5, Key::KP5, U'5'},
    {VTERM_KEY_KP_6, Key::KP6, U'6'},           {VTERM_KEY_KP_7, Key::KP7, U'7'},
    {VTERM_KEY_KP_8, Key::KP8, U'8'},           {VTERM_KEY_KP_9, Key::KP9, U'9'},
    {VTERM_KEY_KP_MULT, Key::KPMultiply, U'*'}, {VTERM_KEY_KP_PLUS, Key::KPPlus, U'+'},
    {VTERM_KEY_KP_COMMA, Key::KPComma, U','},   {VTERM_KEY_KP_MINUS, Key::KPMinus, U'-'},
    {VTERM_KEY_KP_PERIOD, Key::KPPeriod, U'.'}, {VTERM_KEY_KP_DIVIDE, Key::KPDivide, U'/'},
    {VTERM_KEY_KP_ENTER, Key::KPEnter, 0},      {VTERM_KEY_KP_EQUAL, Key::KPEqual, U'='},
};

struct Mode {
  bool appCursor, appKeypad;
};
const Mode kModes[] = {{false, false}, {true, false}, {false, true}, {true, true}};

std::string ModeName(const Mode& m) {
  return std::string(m.appCursor ? "application" : "normal") + " cursor keys, " +
         (m.appKeypad ? "application" : "numeric") + " keypad";
}

// Shift, Alt and Ctrl are the same bits in both.
constexpr unsigned kAllMods = 8;

TEST(VTermOracle, NamedAndFunctionKeys) {
  for (const Mode& mode : kModes) {
    Terminal t(mode.appCursor, mode.appKeypad);
    for (unsigned m = 0; m < kAllMods; ++m) {
      const auto mod = static_cast<VTermModifier>(m);
      for (const NamedKey& k : kNamedKeys) {
        vterm_keyboard_key(t.vt.get(), k.vterm, mod);
        const std::string bytes = t.Take();
        EXPECT_EQ(Decoded(bytes), DescribeKey(k.key, static_cast<Mods>(m)))
            << Input::KeyName(k.key) << " mods " << m << ", " << ModeName(mode) << ": " << Escape(bytes);
      }
      // libvterm encodes F1 to F12.
      for (unsigned f = 1; f <= 12; ++f) {
        vterm_keyboard_key(t.vt.get(), static_cast<VTermKey>(VTERM_KEY_FUNCTION(f)), mod);
        const std::string bytes = t.Take();
        EXPECT_EQ(Decoded(bytes), DescribeKey(Input::FunctionKey(f), static_cast<Mods>(m)))
            << "F" << f << " mods " << m << ", " << ModeName(mode) << ": " << Escape(bytes);
      }
    }
  }
}

TEST(VTermOracle, KeypadKeys) {
  for (const Mode& mode : kModes) {
    Terminal t(mode.appCursor, mode.appKeypad);
    for (unsigned m = 0; m < kAllMods; ++m) {
      for (const KeypadKey& k : kKeypadKeys) {
        vterm_keyboard_key(t.vt.get(), k.vterm, static_cast<VTermModifier>(m));
        const std::string bytes = t.Take();
        // The numeric keypad sends what the main keyboard's key sends.
        const std::string want = mode.appKeypad ? DescribeKey(k.key, static_cast<Mods>(m))
                                 : k.text       ? DescribeKey(Key::Char, static_cast<Mods>(m), k.text)
                                                : DescribeKey(Key::Enter, static_cast<Mods>(m));
        EXPECT_EQ(Decoded(bytes), want) << Input::KeyName(k.key) << " mods " << m << ", " << ModeName(mode) << ": "
                                        << Escape(bytes);
      }
    }
  }
}

// Characters: libvterm leaves Shift out of every character but the space
// (the character itself is the shifted one). Ctrl with a letter is its C0
// control, which reads as the lower-case letter with Ctrl (Ctrl-H as
// Backspace); Ctrl with the space is NUL, which reads as Ctrl-@.
TEST(VTermOracle, Characters) {
  std::vector<char32_t> chars;
  for (char32_t c = 0x20; c < 0x7f; ++c) chars.push_back(c);
  for (char32_t c : {U'\u00E9', U'\u00DF', U'\u20AC', U'\u4E2D', U'\U0001F600'}) chars.push_back(c);
  Terminal t(false, false);
  for (char32_t c : chars) {
    for (unsigned m = 0; m < kAllMods; ++m) {
      Mods mods = static_cast<Mods>(c == U' ' ? m : m & ~Input::kShift);
      // libvterm writes Alt with a character past ASCII as ESC and the code
      // point's low byte, not as UTF-8, so those are not asked.
      if (c >= 0x80 && mods == Input::kAlt) continue;
      vterm_keyboard_unichar(t.vt.get(), c, static_cast<VTermModifier>(m));
      const std::string bytes = t.Take();
      std::string want = DescribeKey(Key::Char, mods, c);
      if ((mods & ~Input::kAlt) == Input::kCtrl) {
        if (c == U' ') want = DescribeKey(Key::Char, mods, U'@');
        // Ctrl-H is BS, which is also what a Backspace key sends.
        if (c == U'h') want = DescribeKey(Key::Backspace, mods & Input::kAlt);
      }
      EXPECT_EQ(Decoded(bytes), want) << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " mods " << m
                                      << ": " << Escape(bytes);
    }
  }
}

// Bracketed paste as libvterm frames it, in a mode that asks for it.
TEST(VTermOracle, BracketedPaste) {
  Terminal t(false, false);
  t.Write("\033[?2004h");
  t.Take();
  vterm_keyboard_start_paste(t.vt.get());
  const std::string start = t.Take();
  vterm_keyboard_end_paste(t.vt.get());
  const std::string end = t.Take();
  Input::Decoder decoder;
  const std::string text = "pasted \033[A text\r";
  EXPECT_EQ(Decode(decoder, start + text + end).events,
            (std::vector<std::string>{"PasteStart", "PasteText " + Escape(text), "PasteEnd"}));
}

}  // namespace
}  // namespace vtseq::test
