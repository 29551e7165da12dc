// Debian's libtermkey as a second decoder: the same bytes, one key encoding
// at a time, must give the same key, modifiers and mouse report from both
// wherever libtermkey knows the key (replies, paste, focus and the kitty
// forms it does not read are left out). Where the two decoders were built to
// read a form differently, the difference is named below and mapped, never
// skipped silently.
#include <gtest/gtest.h>
#include <termkey.h>
#include <vtseq/Input.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "events.hpp"

namespace vtseq::test {
namespace {

using Input::Key;

// A libtermkey instance that reads the bytes pushed to it. The terminal type
// has no terminfo entry, so that libtermkey reads the control sequences
// themselves rather than one terminal's key strings.
class TermKeyDecoder {
 public:
  TermKeyDecoder()
      : tk_(termkey_new_abstract("vtseq-no-terminfo", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS), termkey_destroy) {
    // DEL as Backspace, as the decoder reads it.
    termkey_set_canonflags(tk_.get(), TERMKEY_CANON_DELBS);
  }

  // The events of bytes, described as Describe does; nullopt for an event
  // libtermkey does not read as a key or mouse report.
  std::vector<std::optional<std::string>> Decode(std::string_view bytes) {
    termkey_push_bytes(tk_.get(), bytes.data(), bytes.size());
    std::vector<std::optional<std::string>> out;
    TermKeyKey k;
    for (;;) {
      TermKeyResult r = termkey_getkey(tk_.get(), &k);
      if (r == TERMKEY_RES_AGAIN) r = termkey_getkey_force(tk_.get(), &k);
      if (r != TERMKEY_RES_KEY) break;
      out.push_back(Describe(k));
    }
    return out;
  }

 private:
  std::optional<std::string> Describe(const TermKeyKey& k) {
    Input::Event e;
    e.type = Input::Type::Key;
    e.mods = static_cast<Input::Mods>(k.modifiers & 7);  // Shift, Alt, Ctrl: the same bits
    switch (k.type) {
      case TERMKEY_TYPE_UNICODE:
        e.key = Key::Char;
        e.codepoint = static_cast<char32_t>(k.code.codepoint);
        break;
      case TERMKEY_TYPE_FUNCTION:
        if (k.code.number < 1 || k.code.number > 20) return std::nullopt;
        e.key = Input::FunctionKey(static_cast<unsigned>(k.code.number));
        break;
      case TERMKEY_TYPE_KEYSYM:
        e.key = Sym(k.code.sym);
        if (e.key == Key::None) return std::nullopt;
        break;
      case TERMKEY_TYPE_MOUSE: {
        TermKeyMouseEvent event;
        int button, line, col;
        termkey_interpret_mouse(tk_.get(), &k, &event, &button, &line, &col);
        e.type = Input::Type::Mouse;
        e.row = static_cast<std::uint32_t>(line);
        e.col = static_cast<std::uint32_t>(col);
        e.action = event == TERMKEY_MOUSE_PRESS  ? Input::Action::Press
                   : event == TERMKEY_MOUSE_DRAG ? Input::Action::Motion
                                                 : Input::Action::Release;
        // libtermkey numbers the buttons 1-3 and the wheel 4-7.
        e.button = static_cast<Input::Button>(button);
        break;
      }
      default:
        return std::nullopt;
    }
    return vtseq::test::Describe(e);
  }

  static Key Sym(TermKeySym sym) {
    switch (sym) {
      case TERMKEY_SYM_BACKSPACE:
        return Key::Backspace;
      case TERMKEY_SYM_TAB:
        return Key::Tab;
      case TERMKEY_SYM_ENTER:
        return Key::Enter;
      case TERMKEY_SYM_ESCAPE:
        return Key::Escape;
      case TERMKEY_SYM_UP:
        return Key::Up;
      case TERMKEY_SYM_DOWN:
        return Key::Down;
      case TERMKEY_SYM_LEFT:
        return Key::Left;
      case TERMKEY_SYM_RIGHT:
        return Key::Right;
      case TERMKEY_SYM_BEGIN:
        return Key::Begin;
      // The VT220's Find and Select are where Home and End are: the decoder
      // names them so.
      case TERMKEY_SYM_FIND:
        return Key::Home;
      case TERMKEY_SYM_SELECT:
        return Key::End;
      case TERMKEY_SYM_INSERT:
        return Key::Insert;
      case TERMKEY_SYM_DELETE:
        return Key::Delete;
      case TERMKEY_SYM_PAGEUP:
        return Key::PageUp;
      case TERMKEY_SYM_PAGEDOWN:
        return Key::PageDown;
      case TERMKEY_SYM_HOME:
        return Key::Home;
      case TERMKEY_SYM_END:
        return Key::End;
      case TERMKEY_SYM_KP0:
        return Key::KP0;
      case TERMKEY_SYM_KP1:
        return Key::KP1;
      case TERMKEY_SYM_KP2:
        return Key::KP2;
      case TERMKEY_SYM_KP3:
        return Key::KP3;
      case TERMKEY_SYM_KP4:
        return Key::KP4;
      case TERMKEY_SYM_KP5:
        return Key::KP5;
      case TERMKEY_SYM_KP6:
        return Key::KP6;
      case TERMKEY_SYM_KP7:
        return Key::KP7;
      case TERMKEY_SYM_KP8:
        return Key::KP8;
      case TERMKEY_SYM_KP9:
        return Key::KP9;
      case TERMKEY_SYM_KPENTER:
        return Key::KPEnter;
      case TERMKEY_SYM_KPPLUS:
        return Key::KPPlus;
      case TERMKEY_SYM_KPMINUS:
        return Key::KPMinus;
      case TERMKEY_SYM_KPMULT:
        return Key::KPMultiply;
      case TERMKEY_SYM_KPDIV:
        return Key::KPDivide;
      case TERMKEY_SYM_KPCOMMA:
        return Key::KPComma;
      case TERMKEY_SYM_KPPERIOD:
        return Key::KPPeriod;
      case TERMKEY_SYM_KPEQUALS:
        return Key::KPEqual;
      default:
        return Key::None;
    }
  }

  std::unique_ptr<TermKey, void (*)(TermKey*)> tk_;

 public:
  TermKeyDecoder(const TermKeyDecoder&) = delete;
};

// One key encoding per input, in the forms both decoders read: text and
// UTF-8, C0 controls, Alt as ESC prefix, the CSI and SS3 keys with xterm's
// modifiers 1 to 8, the CSI n ~ keys, the keypad, CSI u and modifyOtherKeys,
// X10 and SGR mouse reports.
std::vector<std::string> Inputs() {
  std::vector<std::string> inputs;
  for (int c = 0; c < 0x80; ++c) inputs.emplace_back(1, static_cast<char>(c));
  for (int c = 0; c < 0x80; ++c)
    if (c != '[' && c != 'O') inputs.push_back(std::string("\033") + static_cast<char>(c));
  for (const char* utf8 : {"\xC3\xA9", "\xC3\x9F", "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"}) {
    inputs.emplace_back(utf8);
    inputs.push_back(std::string("\033") + utf8);
  }
  const auto mods = [&](const std::string& head, const std::string& final) {
    inputs.push_back("\033[" + head + final);
    for (int m = 2; m <= 8; ++m)
      inputs.push_back("\033[" + (head.empty() ? "1" : head) + ";" + std::to_string(m) + final);
  };
  for (const char* final : {"A", "B", "C", "D", "E", "F", "H", "P", "Q", "S", "Z"}) {
    mods("", final);
    inputs.push_back(std::string("\033O") + final);
  }
  // (27 is no key: CSI 27 ; m ; c ~ is modifyOtherKeys, below.)
  for (int n = 1; n <= 34; ++n)
    if (n != 27) mods(std::to_string(n), "~");
  for (const char* final : {"p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "j", "k", "l", "m", "n", "o", "M", "X"})
    inputs.push_back(std::string("\033O") + final);
  for (int cp : {97, 65, 49, 32, 13, 9, 27, 127, 233, 8364})
    for (int m = 1; m <= 8; ++m) {
      inputs.push_back("\033[" + std::to_string(cp) + ";" + std::to_string(m) + "u");
      inputs.push_back("\033[27;" + std::to_string(m) + ";" + std::to_string(cp) + "~");
    }
  // libtermkey has no wheel left and right (66, 67).
  for (int b : {0, 1, 2, 4, 8, 16, 20, 32, 33, 34, 64, 65}) {
    for (const char* at : {"1;1", "10;20", "300;200"}) {
      inputs.push_back("\033[<" + std::to_string(b) + ";" + at + "M");
      if (b < 64) inputs.push_back("\033[<" + std::to_string(b) + ";" + at + "m");
    }
    for (const char* at : {"!!", "*5", "\xFF\xFF"})
      inputs.push_back("\033[M" + std::string(1, static_cast<char>(32 + b)) + at);
  }
  inputs.emplace_back("\033[M#!!");  // X10 release
  return inputs;
}

// What the decoder reads differently from libtermkey, on purpose: LF and BS
// are Enter and Backspace (libtermkey: Ctrl-J, Ctrl-H); the mouse moving
// with no button held is Motion (libtermkey: a release).
bool KnownDifference(std::string_view bytes, const std::string& ours) {
  if (bytes == "\n" || bytes == "\b" || bytes == "\033\n" || bytes == "\033\b") return true;
  return ours.rfind("Mouse None motion", 0) == 0;
}

// NUL is Ctrl-@ to the decoder and Ctrl-Space to libtermkey.
std::string Alias(std::string_view bytes, const std::string& theirs) {
  if (bytes != std::string_view("\0", 1) && bytes != std::string_view("\033\0", 2)) return theirs;
  const std::size_t at = theirs.find("U+0020");
  return at == std::string::npos ? theirs : theirs.substr(0, at) + "@" + theirs.substr(at + 6);
}

TEST(TermKeyDifferential, SameKeysAsLibtermkey) {
  TermKeyDecoder theirs;
  std::vector<std::string> theirsOnly;
  std::size_t compared = 0;
  for (const std::string& input : Inputs()) {
    Input::Decoder decoder;
    const std::vector<std::string> ours = Decode(decoder, input).events;
    const std::vector<std::optional<std::string>> known = theirs.Decode(input);
    const bool weKnow = ours.size() == 1 && ours[0].rfind("Unknown", 0) != 0;
    const bool theyKnow = known.size() == 1 && known[0];
    if (weKnow && theyKnow) {
      if (KnownDifference(input, ours[0])) continue;
      ++compared;
      EXPECT_EQ(ours[0], Alias(input, *known[0])) << Escape(input);
    } else if (theyKnow) {
      theirsOnly.push_back(Escape(input) + " " + *known[0]);
    }
  }
  EXPECT_EQ(theirsOnly, std::vector<std::string>{}) << "keys that libtermkey reads and the decoder does not";
  // The forms above are ones libtermkey reads: nearly all of them compared.
  EXPECT_GT(compared, Inputs().size() * 9 / 10);
}

}  // namespace
}  // namespace vtseq::test
