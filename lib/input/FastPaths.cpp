// The fast paths of the input decoder: the keys, text and mouse reports
// that terminals send most, read straight from the bytes fed, when nothing is
// kept and no paste is going on. Each gives the event that the reference
// decoder (Decoder.cpp, Parser::Decode) gives the same bytes, or leaves the
// bytes to it; the decoder's properties check that on every run, with the
// fast paths on and off (detail::SetFastPaths). Built out with
// VTSEQ_INPUT_FAST_PATHS=OFF, which leaves the reference decoder alone.
#include <vtseq/Input.hpp>

#include <atomic>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "Decoding.hpp"
#include "Forms.hpp"
#include "Parser.hpp"

#ifndef VTSEQ_INPUT_FAST_PATHS
#define VTSEQ_INPUT_FAST_PATHS 1
#endif

namespace vtseq::Input {

using namespace detail;

#if VTSEQ_INPUT_FAST_PATHS

namespace {

constinit bool fastPaths = true;

// The shortcuts: the key and mouse sequences that terminals send most, read
// straight from bytes that hold them whole. Each gives the event that the
// general path (Parser::Decode) gives the same bytes, or 0 for anything
// else (an unknown or unfinished sequence included), which the general path
// then decides.

// The eight bytes at p as a number (the first at the bottom on the
// little-endian machines that the shortcuts below are for).
std::uint64_t Load8(const unsigned char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A number of up to four digits at p (none: 0), p moved past it; false for
// five digits or more. Mouse reports come in runs whose numbers keep their
// length, so the branches on each digit are learnt.
inline bool SmallNumber(const unsigned char*& p, std::uint32_t& value) noexcept {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned d = *p - static_cast<unsigned>('0');
    if (d > 9) return true;
    value = value * 10 + d;
    ++p;
  }
  return *p - static_cast<unsigned>('0') > 9;
}

// ESC [ < b ; x ; y M or m, with numbers of up to four digits.
[[gnu::always_inline]] inline std::size_t SgrMouse(const unsigned char* p, Event& e) noexcept {
  const unsigned char* q = p + 3;
  std::uint32_t b, x, y;
  if (!SmallNumber(q, b) || *q++ != ';' || !SmallNumber(q, x) || *q++ != ';' || !SmallNumber(q, y)) return 0;
  const unsigned char end = *q++;
  if (end != 'M' && end != 'm') return 0;
  Mouse(b, x, y, end == 'm', e);
  return static_cast<std::size_t>(q - p);
}

// The shortcuts read no further than this from the start of an event.
constexpr std::size_t kReach = 32;

}  // namespace

// The keys that terminals send most, by their bytes: each byte below 0x80
// but ESC, ESC with such a byte (Alt), and the ESC [ and ESC O sequences of
// up to eight bytes of the cursor, editing, function and keypad keys, bare
// and with Shift, Alt and Ctrl. One look-up, with no branch on which of them
// the bytes are: the mix of keys that are typed comes in no order. The
// general path fills the table, so the two cannot differ.
class KnownKeys {
 public:
  // Once, before any Find that is to find anything.
  void Fill() noexcept;

  // The key that the eight bytes w start with (the first at the bottom):
  // its length, or 0 when the table does not have it.
  std::size_t Find(std::uint64_t w, Event& e) const noexcept {
    const unsigned length = Length(w);
    const std::uint64_t bytes = w & (~std::uint64_t{0} >> (64 - 8 * length));
    const std::size_t first = Slot(bytes, 0), second = Slot(bytes, 1);
    const std::size_t inFirst = 0 - static_cast<std::size_t>(entries_[first].bytes == bytes);
    const Entry& entry = entries_[second ^ ((first ^ second) & inFirst)];
    if (entry.bytes != bytes) return 0;
    SetKey(e, entry.key, entry.mods, entry.codepoint);
    return length;
  }

 private:
  struct Entry {
    std::uint64_t bytes = 0;  // the first at the bottom; 0: a free place
    Key key = Key::None;
    Mods mods = 0;
    char32_t codepoint = 0;
  };

  static constexpr unsigned kBits = 11;  // 2048 places, over twice the 865 keys Fill adds

  // How long the key that w starts with would be: one byte but for ESC; ESC
  // and one byte but for ESC [ and ESC O; those up to their final byte, the
  // first from 0x40 up after them (no further than the eighth byte). In
  // arithmetic, which compilers do not turn into branches.
  static unsigned Length(std::uint64_t w) noexcept {
    const unsigned second = static_cast<unsigned>(w >> 8) & 0xff;
    const unsigned final =
        static_cast<unsigned>(std::countr_zero((w & 0x4040404040400000u) | (std::uint64_t{1} << 63))) / 8 + 1;
    const unsigned escape = (w & 0xff) == kEsc, sequence = (second == '[') | (second == 'O');
    return 1 + escape * (1 + sequence * (final - 2));
  }

  // Each key has two places (cuckoo hashing).
  static std::size_t Slot(std::uint64_t bytes, unsigned which) noexcept {
    constexpr std::uint64_t kFactor[2] = {0x9e3779b97f4a7c15u, 0xc2b2ae3d27d4eb4fu};
    return static_cast<std::size_t>((bytes * kFactor[which]) >> (64 - kBits));
  }

  void Add(std::string_view sequence) noexcept;

  Entry entries_[std::size_t{1} << kBits] = {};
};

void KnownKeys::Fill() noexcept {
  char buffer[16];
  const auto add = [this, &buffer](std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view part : parts) {
      std::memcpy(buffer + n, part.data(), part.size());
      n += part.size();
    }
    Add(std::string_view(buffer, n));
  };
  for (unsigned c = 0; c < 0x80; ++c) {
    const char byte = static_cast<char>(c);
    add({std::string_view(&byte, 1)});
    add({"\033", std::string_view(&byte, 1)});
  }
  // The modifier parameter up to 8: Shift, Alt and Ctrl. (The rest, Super
  // and kitty's, and larger numbers are left to the general path.)
  constexpr std::string_view kModifiers = "2345678";
  for (const forms::FinalKey& f : forms::kFinalKeys) {
    const std::string_view final(&f.final, 1);
    if (f.intro == forms::Intro::Ss3) {
      add({"\033O", final});
      if (f.key >= Key::KP0)  // the keypad with modifiers: CSI 1 ; m k
        for (const char& m : kModifiers) add({"\033[1;", std::string_view(&m, 1), final});
    }
    // (Add leaves out CSI 1 ; m R, a position report while one is pending.)
    if (f.intro == forms::Intro::Csi) {
      add({"\033[", final});
      for (const char& m : kModifiers) add({"\033[1;", std::string_view(&m, 1), final});
    }
  }
  for (const forms::TildeKey& t : forms::kTildeKeys) {
    const char number[2] = {static_cast<char>('0' + t.number / 10), static_cast<char>('0' + t.number % 10)};
    const std::string_view digits = t.number < 10 ? std::string_view(number + 1, 1) : std::string_view(number, 2);
    add({"\033[", digits, "~"});
    for (const char& m : kModifiers) add({"\033[", digits, ";", std::string_view(&m, 1), "~"});
  }
}

void KnownKeys::Add(std::string_view sequence) noexcept {
  unsigned char padded[8] = {};
  const std::size_t n = sequence.size();
  if (n > sizeof padded) return;
  std::memcpy(padded, sequence.data(), n);
  std::uint64_t bytes = Load8(padded);
  if (Length(bytes) != n) return;  // Find would not see where it ends
  // The general path's event, which must be a plain key of all the bytes,
  // the same whatever the switches.
  Entry entry;
  for (unsigned switches = 0; switches < 32; ++switches) {
    Parser d;
    d.SetProfile((switches & 16) != 0 ? Parser::Profile::kSt : Parser::Profile::kXterm);
    d.SetVT52((switches & 1) != 0);
    d.SetPositionRequestPending((switches & 2) != 0);
    d.SetUtf8Mouse((switches & 4) != 0);
    d.SetStringsAwaited((switches & 8) != 0 ? kAllStrings : 0);
    Event e;
    if (d.DecodeOutOfLine(padded, n, false, e) != n || d.next_ != Parser::Mode::Normal || e.type != Type::Key ||
        e.action != Action::Press || e.button != Button::None || e.prefix != 0 || e.count != 0 || e.row != 0 ||
        e.col != 0)
      return;
    if (switches == 0) entry = {bytes, e.key, e.mods, e.codepoint};
    if (e.key != entry.key || e.mods != entry.mods || e.codepoint != entry.codepoint) return;
  }
  std::size_t from = ~std::size_t{0};  // the place that the entry was moved out of: none
  for (unsigned move = 0; move < 64; ++move) {
    const std::size_t first = Slot(entry.bytes, 0), second = Slot(entry.bytes, 1);
    for (const std::size_t i : {first, second}) {
      if (entries_[i].bytes == 0 || entries_[i].bytes == entry.bytes) {
        entries_[i] = entry;
        return;
      }
    }
    // Both taken: this one takes the place (not the one it left) of the one
    // there, which moves on to its other place.
    from = first == from ? second : first;
    std::swap(entry, entries_[from]);
  }
  // One left out, after all: the general path reads it.
}

namespace {

// Empty until the general path first runs and fills it (a table that does
// not yet have a key leaves it to the general path).
constinit KnownKeys knownKeys;
constinit std::atomic<bool> knownKeysFilled{false};

// The event at p, with at least kReach bytes there: its length, or 0.
// ESC [ code [; modifiers] u: a key report, with a code of up to seven
// digits (kitty's functional keys have five) and modifiers of up to three;
// anything else (sub-parameters, the keypad's CSI 1 ; m u, and a code of 0,
// which reads as the default 1) is left to the
// general path.
[[gnu::always_inline]] inline std::size_t KeyReport(const unsigned char* p, Event& e) noexcept {
  const unsigned char* q = p + 2;
  std::uint32_t code = 0, modifier = 1;
  for (int i = 0; i < 7 && *q - static_cast<unsigned>('0') <= 9; ++i) code = code * 10 + (*q++ - '0');
  if (q == p + 2 || code <= 1) return 0;
  if (*q == ';') {
    const unsigned char* digits = ++q;
    modifier = 0;
    for (int i = 0; i < 3 && *q - static_cast<unsigned>('0') <= 9; ++i) modifier = modifier * 10 + (*q++ - '0');
    if (q == digits) return 0;
  }
  Mods mods = 0;
  if (*q != 'u' || !ModifierParam(modifier, mods)) return 0;
  if (code >= forms::kKittyFirst && code <= forms::kKittyLast) {
    const Key key = forms::kKittyIndex[code - forms::kKittyFirst];
    if (key == Key::None) return 0;
    SetKey(e, key, mods);
  } else if (ValidCodepoint(code)) {
    CodepointKey(code, mods, e);
  } else {
    return 0;
  }
  return static_cast<std::size_t>(q + 1 - p);
}

[[gnu::always_inline]] inline std::size_t Shortcut(const unsigned char* p, Event& e) noexcept {
  if constexpr (std::endian::native != std::endian::little) return 0;
  const std::uint64_t w = Load8(p);
  if ((w & 0xffffff) == 0x3c5b1b) return SgrMouse(p, e);  // ESC [ <
  if (!knownKeysFilled.load(std::memory_order_acquire)) return 0;
  if (const std::size_t used = knownKeys.Find(w, e)) return used;
  if ((w & 0xffff) == 0x5b1b) return KeyReport(p, e);  // ESC [
  return 0;
}

}  // namespace

[[gnu::always_inline]] inline bool Parser::Next(Event& e) noexcept {
  if (pendingEnd_ == 0 && mode_ == Mode::Normal && fastPaths) {
    if (inLength_ == 0) return false;
    // Text: a printable character, and UTF-8 unless Meta is read from the
    // high bit, or a C1 byte may start an awaited string.
    const unsigned char c = in_[0];
    std::size_t used = 0;
    if (c - 0x20u < 0x5fu) {
      SetKey(e, Key::Char, 0, c);
      used = 1;
    } else if (c >= 0xa0 && meta8_ == Meta8::kOff) {
      char32_t cp;
      used = Utf8(in_, inLength_, false, cp);
      if (used != 0) SetKey(e, Key::Char, 0, cp == kBad ? U'\uFFFD' : cp);
    }
    if (used != 0) {
      e.bytes = {reinterpret_cast<const char*>(in_), used};
      in_ += used;
      inLength_ -= used;
      return true;
    }
    if (inLength_ >= kReach) {
      if (const std::size_t used = Shortcut(in_, e)) {
        e.bytes = {reinterpret_cast<const char*>(in_), used};
        in_ += used;
        inLength_ -= used;
        return true;
      }
    } else if (inLength_ != 0) {
      return NextNearEnd(e);
    }
  }
  return NextGeneral(e);
}

// The shortcuts on a copy of the few bytes left, with zeros after them.
[[gnu::noinline]] bool Parser::NextNearEnd(Event& e) noexcept {
  unsigned char copy[kReach] = {};
  std::memcpy(copy, in_, inLength_);
  const std::size_t used = Shortcut(copy, e);
  if (used == 0 || used > inLength_) return NextGeneral(e);
  e.bytes = {reinterpret_cast<const char*>(in_), used};
  in_ += used;
  inLength_ -= used;
  return true;
}

void detail::FillFastPaths() noexcept {
  [[maybe_unused]] static const bool filled = [] {
    knownKeys.Fill();
    knownKeysFilled.store(true, std::memory_order_release);
    return true;
  }();
}

void detail::SetFastPaths(bool on) noexcept { fastPaths = on; }
bool detail::FastPaths() noexcept { return fastPaths; }

#else

inline bool Parser::Next(Event& e) noexcept { return NextGeneral(e); }
bool Parser::NextNearEnd(Event& e) noexcept { return NextGeneral(e); }
void detail::FillFastPaths() noexcept {}
void detail::SetFastPaths(bool) noexcept {}
bool detail::FastPaths() noexcept { return false; }

#endif

bool Decoder::Next(Event& e) noexcept { return ParserIn(state_).Next(e); }

}  // namespace vtseq::Input
