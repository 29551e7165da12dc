// The input decoder: the driver that takes events from the bytes fed and
// from the bytes it keeps, and the decoding of one event at the start of a
// run of bytes.
//
// Next reads the keys and mouse reports that terminals send most straight
// from the bytes fed, when nothing is kept and no paste is going on: most
// keys by one look-up of their bytes in a table that the general path fills
// (once, the first time it runs), SGR mouse reports by a short parse. All
// else, and whatever those do not find, goes to the general path.
//
// Decode(p, n, final) looks only at p[0, min(n, kMaxSequence)) and returns
// the length of the event it found there, or 0 when those bytes are the
// start of a sequence that more bytes could finish (never 0 when final).
// Every decision it takes is one that no further byte could change, so an
// event found in a short run is the event found in any longer run that
// starts with it; that is what makes the chunking not matter.
#include <vtseq/Input.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "Forms.hpp"

namespace vtseq::Input {

namespace {

constexpr unsigned char kEsc = 0x1b;

// Every field but params (count says how many of them are set).
void SetType(Event& e, Type type) noexcept {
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

void SetKey(Event& e, Key key, Mods mods, char32_t codepoint = 0) noexcept {
  SetType(e, Type::Key);
  e.key = key;
  e.mods = mods;
  e.codepoint = codepoint;
}

// One byte below 0x80 other than ESC as the key it is.
void SingleByteKey(unsigned char c, Mods extra, Event& e) noexcept {
  switch (c) {
    case 0x09:
      return SetKey(e, Key::Tab, extra);
    case 0x0a:
    case 0x0d:
      return SetKey(e, Key::Enter, extra);
    case 0x08:
    case 0x7f:
      return SetKey(e, Key::Backspace, extra);
    case 0x00:
      return SetKey(e, Key::Char, extra | kCtrl, U'@');
    default:
      break;
  }
  if (c < 0x1b) return SetKey(e, Key::Char, extra | kCtrl, static_cast<char32_t>(c + 0x60));
  if (c < 0x20) return SetKey(e, Key::Char, extra | kCtrl, static_cast<char32_t>(c + 0x40));
  SetKey(e, Key::Char, extra, c);
}

// Alt with the key of the low seven bits of a byte or code point from 0x80
// to 0xFF: xterm's eight-bit Meta.
void MetaKey(unsigned value, Mods extra, Event& e) noexcept {
  const unsigned char low = static_cast<unsigned char>(value & 0x7f);
  if (low == kEsc) return SetKey(e, Key::Escape, extra | kAlt);
  SingleByteKey(low, extra | kAlt, e);
}

// The code point Utf8 gives an ill-formed sequence.
constexpr char32_t kBad = 0x110000;

// UTF-8 at p (p[0] >= 0x80): the length of the character or of the maximal
// ill-formed part (its code point kBad), or 0 when the bytes so far are a
// proper start of a character.
std::size_t Utf8(const unsigned char* p, std::size_t n, bool final, char32_t& cp) noexcept {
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

// The numbers of a control sequence. A colon-separated sub-parameter belongs
// to the parameter before it.
struct Params {
  static constexpr unsigned kMax = 32;
  std::uint32_t value[kMax];
  std::uint8_t group[kMax];  // where each group (of values split by ';') starts
  std::uint32_t colon = 0;   // bit i: value i came after a colon
  unsigned count = 0;        // numbers seen (more than kMax: the form is unknown)
  unsigned groups = 0;

  void Start(bool afterColon) noexcept {
    if (count < kMax) {
      value[count] = 0;
      if (afterColon) {
        colon |= 1u << count;
      } else {
        group[groups++] = static_cast<std::uint8_t>(count);
      }
    }
    ++count;
  }
  void Set(std::uint32_t v) noexcept {
    if (count <= kMax) value[count - 1] = v;
  }

  // The first number of group g, or fallback when absent or empty.
  std::uint32_t At(unsigned g, std::uint32_t fallback) const noexcept {
    if (g >= groups) return fallback;
    const std::uint32_t v = value[group[g]];
    return v != 0 ? v : fallback;
  }
  // Sub-parameter s (1 for the first after the colon) of group g.
  std::uint32_t Sub(unsigned g, unsigned s, std::uint32_t fallback) const noexcept {
    if (g >= groups) return fallback;
    const unsigned i = group[g] + s;
    const unsigned end = g + 1 < groups ? group[g + 1] : count;
    if (i >= end) return fallback;
    return value[i] != 0 ? value[i] : fallback;
  }
  unsigned Groups() const noexcept { return groups; }
  bool HasColon() const noexcept { return colon != 0; }
};

// The decimal number at p[0, n): its value (saturating at 4294967295) and
// the count of its digits in length. With eight bytes to look at, a number
// of up to seven digits is found and converted without a branch on each
// digit, eight bytes at a time: a random mix of one-, two- and three-digit
// numbers (mouse reports) would make a digit loop's end mispredict.
std::uint32_t Number(const unsigned char* p, std::size_t n, std::size_t& length) noexcept {
  if (n >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) {
      // A byte is a digit when its high nibble is 3 and adding 6 keeps it 3.
      // (A carry out of a byte past the first non-digit changes nothing.)
      constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0u;
      const std::uint64_t m = (v & kHigh) | (((v + 0x0606060606060606u) & kHigh) >> 4);
      const std::uint64_t other = m ^ 0x3333333333333333u;  // zero bytes: digits
      const unsigned digits = other == 0 ? 8 : static_cast<unsigned>(std::countr_zero(other)) / 8;
      if (digits < 8) {
        length = digits;
        if (digits == 0) return 0;
        // The digits to the top, zeros (leading zero digits) below them.
        std::uint64_t d = (v << (64 - 8 * digits)) & 0x0f0f0f0f0f0f0f0fu;
        d = (d * 2561) >> 8 & 0x00ff00ff00ff00ffu;
        d = (d * 6553601) >> 16 & 0x0000ffff0000ffffu;
        return static_cast<std::uint32_t>((d * 42949672960001u) >> 32);
      }
    }
  }
  std::uint32_t v = 0;
  std::size_t i = 0;
  for (unsigned d; i < n && (d = p[i] - static_cast<unsigned>('0')) <= 9; ++i)
    v = v <= 429496728u ? v * 10 + d : 4294967295u;
  length = i;
  return v;
}

// xterm's modifier parameter: 1 + the modifier bits (absent or 0: none).
bool ModifierParam(std::uint32_t value, Mods& mods) noexcept {
  if (value == 0) value = 1;
  if (value > 256) return false;
  mods = static_cast<Mods>(value - 1);
  return true;
}

// kitty's event type after the modifiers' colon.
bool EventType(std::uint32_t value, Action& action) noexcept {
  switch (value) {
    case 1:
      action = Action::Press;
      return true;
    case 2:
      action = Action::Repeat;
      return true;
    case 3:
      action = Action::Release;
      return true;
    default:
      return false;
  }
}

// A code point of a key report (CSI u, modifyOtherKeys) as the key it is.
void CodepointKey(std::uint32_t cp, Mods mods, Event& e) noexcept {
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

bool ValidCodepoint(std::uint32_t cp) noexcept { return cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff); }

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

constexpr auto kMouseBits = [] {
  std::array<MouseBits, 256> bits{};
  for (unsigned b = 0; b < bits.size(); ++b) bits[b] = MouseBitsOf(b);
  return bits;
}();

void Mouse(std::uint32_t b, std::uint32_t col, std::uint32_t row, bool sgrRelease, Event& e) noexcept {
  const MouseBits& m = kMouseBits[b & 0xff];
  SetType(e, Type::Mouse);
  e.mods = m.mods;
  e.button = m.button;
  e.action = sgrRelease ? Action::Release : m.action;
  e.row = row;
  e.col = col;
}

// A sequence cut off before its final byte, at byte i (a byte that cannot be
// in it, or the end of the bytes): the introducer ESC [ or ESC O alone is
// Alt with its second character, anything longer one broken sequence.
std::size_t Broken(Event& e, std::size_t i, char32_t introducer) noexcept {
  if (i == 2) {
    SetKey(e, Key::Char, kAlt, introducer);
    return 2;
  }
  SetType(e, Type::Unknown);
  return i;
}

// A string (or a piece of one) of the given kind with its payload.
void SetString(Event& e, char kind, const unsigned char* text, std::size_t length, Piece piece) noexcept {
  SetType(e, Type::String);
  e.prefix = kind;
  e.piece = piece;
  e.text = {reinterpret_cast<const char*>(text), length};
}

// What a form's reader returns for bytes that are not that form after all
// (a string that was typed, ESC 1 that is Alt-1), for its caller to read
// them otherwise.
constexpr std::size_t kNotThisForm = ~std::size_t{0};

// The final byte of ESC that introduces a kind of string.
char StringFinal(Strings kind) noexcept {
  for (const forms::StringForm& f : forms::kStringForms)
    if (f.kind == kind) return f.final;
  return 0;
}

// st's key of CSI number final, if it has one.
const forms::StKey* StForm(std::uint32_t number, unsigned char final) noexcept {
  for (const forms::StKey& k : forms::kStKeys)
    if (k.number == number && static_cast<unsigned char>(k.final) == final) return &k;
  return nullptr;
}

// How far kept bytes are known to go on: the start of a control sequence
// whose next bytes, while they are parameter bytes (0x30 to 0x3F), cannot end
// it, or of an awaited string whose text bytes cannot. NextGeneral decodes
// the kept bytes again only when a byte comes that could end them, so each
// byte of a long sequence fed a byte at a time is looked at once.
enum Reach : std::uint8_t { kReachNone, kReachParameters, kReachText7, kReachText8 };

bool GoesOn(unsigned reach, unsigned char c) noexcept {
  switch (reach) {
    case kReachParameters:
      return c >= 0x30 && c <= 0x3f;
    case kReachText7:
      return c >= 0x20;
    case kReachText8:
      return c >= 0x20 && c != 0x9c;
    default:
      return false;
  }
}

// The reach of the kept bytes p[0, n), which Decode found unfinished.
unsigned ReachOf(const unsigned char* p, std::size_t n, Strings awaited) noexcept {
  const std::size_t i = n >= 2 && p[0] == kEsc && p[1] == kEsc ? 1 : 0;  // an Alt prefix
  unsigned reach;
  std::size_t from = i + 2;
  if (p[i] == kEsc) {
    if (n < from) return kReachNone;
    const unsigned char c = p[i + 1];
    if (c == '[') {
      reach = kReachParameters;
    } else if (c < 0x80 && (forms::kStringByFinal[c] & awaited) != 0) {
      reach = kReachText7;
    } else {
      return kReachNone;
    }
  } else if (i == 0 && p[0] >= 0x80 && p[0] < 0xa0 && (forms::kStringByC1[p[0] - 0x80] & awaited) != 0) {
    reach = kReachText8;
    from = 1;
  } else {
    return kReachNone;
  }
  for (std::size_t k = from; k < n; ++k)
    if (!GoesOn(reach, p[k])) return kReachNone;
  return reach;
}

// The reply's numbers into the event; false when there are too many or any
// sub-parameters.
bool CopyParams(const Params& params, Event& e) noexcept {
  if (params.HasColon() || params.count > kMaxParams) return false;
  e.count = static_cast<std::uint8_t>(params.count);
  for (unsigned i = 0; i < params.count; ++i) e.params[i] = params.value[i];
  return true;
}

// A key report, CSI code [: shifted [: base]] [; m [: e] [; text]] u: the
// key of the code point (kitty's functional keys by their table) with its
// modifiers and event, kitty's alternate keys and the code points of its
// associated text. Anything else leaves the event Unknown.
void CsiU(const Params& params, Event& e) noexcept {
  const std::uint32_t cp = params.At(0, 0);
  const unsigned groups = params.Groups();
  Mods mods = 0;
  Action action = Action::Press;
  if (groups == 0 || groups > 3 || !ModifierParam(params.At(1, 1), mods) || !EventType(params.Sub(1, 1, 1), action))
    return;
  const std::uint32_t shifted = params.Sub(0, 1, 0), base = params.Sub(0, 2, 0);
  if (!ValidCodepoint(shifted) || !ValidCodepoint(base)) return;
  // The text: every number of the third group, colons between them.
  const unsigned textFrom = groups == 3 ? params.group[2] : params.count;
  if (params.count - textFrom > kMaxParams) return;
  for (unsigned i = textFrom; i < params.count; ++i)
    if (!ValidCodepoint(params.value[i])) return;
  if (cp >= forms::kKittyFirst && cp <= forms::kKittyLast) {
    const Key key = forms::kKittyIndex[cp - forms::kKittyFirst];
    if (key == Key::None) return;
    SetKey(e, key, mods);
  } else if (ValidCodepoint(cp)) {
    CodepointKey(cp, mods, e);
  } else {
    return;
  }
  e.action = action;
  e.shiftedKey = shifted;
  e.baseKey = base;
  e.count = static_cast<std::uint8_t>(params.count - textFrom);
  for (unsigned i = textFrom; i < params.count; ++i) e.params[i - textFrom] = params.value[i];
}

// The shortcuts: the key and mouse sequences that terminals send most, read
// straight from bytes that hold them whole. Each gives the event that the
// general path (Decoder::Decode) gives the same bytes, or 0 for anything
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
    Decoder d;
    d.SetProfile((switches & 16) != 0 ? Decoder::Profile::kSt : Decoder::Profile::kXterm);
    d.SetVT52((switches & 1) != 0);
    d.SetPositionRequestPending((switches & 2) != 0);
    d.SetUtf8Mouse((switches & 4) != 0);
    d.SetStringsAwaited((switches & 8) != 0 ? kAllStrings : 0);
    Event e;
    if (d.Decode(padded, n, false, e) != n || d.next_ != Decoder::Mode::Normal || e.type != Type::Key ||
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
// anything else (sub-parameters, the keypad's CSI 1 ; m u) is left to the
// general path.
[[gnu::always_inline]] inline std::size_t KeyReport(const unsigned char* p, Event& e) noexcept {
  const unsigned char* q = p + 2;
  std::uint32_t code = 0, modifier = 1;
  for (int i = 0; i < 7 && *q - static_cast<unsigned>('0') <= 9; ++i) code = code * 10 + (*q++ - '0');
  if (q == p + 2 || code == 1) return 0;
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

std::string_view KeyName(Key key) noexcept {
  static constexpr std::string_view kNames[] = {
      "None",
      "Char",
      "Enter",
      "Tab",
      "Backspace",
      "Escape",
      "Up",
      "Down",
      "Right",
      "Left",
      "Begin",
      "Home",
      "End",
      "Insert",
      "Delete",
      "PageUp",
      "PageDown",
      "F1",
      "F2",
      "F3",
      "F4",
      "F5",
      "F6",
      "F7",
      "F8",
      "F9",
      "F10",
      "F11",
      "F12",
      "F13",
      "F14",
      "F15",
      "F16",
      "F17",
      "F18",
      "F19",
      "F20",
      "F21",
      "F22",
      "F23",
      "F24",
      "F25",
      "F26",
      "F27",
      "F28",
      "F29",
      "F30",
      "F31",
      "F32",
      "F33",
      "F34",
      "F35",
      "KP0",
      "KP1",
      "KP2",
      "KP3",
      "KP4",
      "KP5",
      "KP6",
      "KP7",
      "KP8",
      "KP9",
      "KPEnter",
      "KPPeriod",
      "KPComma",
      "KPMinus",
      "KPPlus",
      "KPMultiply",
      "KPDivide",
      "KPEqual",
      "KPLeft",
      "KPRight",
      "KPUp",
      "KPDown",
      "KPPageUp",
      "KPPageDown",
      "KPHome",
      "KPEnd",
      "KPInsert",
      "KPDelete",
      "KPBegin",
      "CapsLock",
      "ScrollLock",
      "NumLock",
      "PrintScreen",
      "Pause",
      "Menu",
      "MediaPlay",
      "MediaPause",
      "MediaPlayPause",
      "MediaReverse",
      "MediaStop",
      "MediaFastForward",
      "MediaRewind",
      "MediaTrackNext",
      "MediaTrackPrevious",
      "MediaRecord",
      "VolumeDown",
      "VolumeUp",
      "VolumeMute",
      "LeftShift",
      "LeftCtrl",
      "LeftAlt",
      "LeftSuper",
      "LeftHyper",
      "LeftMeta",
      "RightShift",
      "RightCtrl",
      "RightAlt",
      "RightSuper",
      "RightHyper",
      "RightMeta",
      "IsoLevel3Shift",
      "IsoLevel5Shift",
  };
  static_assert(std::size(kNames) == static_cast<std::size_t>(Key::IsoLevel5Shift) + 1);
  const auto i = static_cast<std::size_t>(key);
  return i < std::size(kNames) ? kNames[i] : "?";
}

void Decoder::Feed(std::string_view bytes) noexcept {
  in_ = reinterpret_cast<const unsigned char*>(bytes.data());
  inLength_ = bytes.size();
  copied_ = 0;
}

void Decoder::Reset() noexcept {
  in_ = nullptr;
  inLength_ = 0;
  pendingStart_ = pendingEnd_ = copied_ = 0;
  mode_ = next_ = Mode::Normal;
  flush_ = false;
  reach_ = kReachNone;
}

bool Decoder::Next(Event& e) noexcept {
  if (pendingEnd_ == 0 && mode_ == Mode::Normal) {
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
[[gnu::noinline]] bool Decoder::NextNearEnd(Event& e) noexcept {
  unsigned char copy[kReach] = {};
  std::memcpy(copy, in_, inLength_);
  const std::size_t used = Shortcut(copy, e);
  if (used == 0 || used > inLength_) return NextGeneral(e);
  e.bytes = {reinterpret_cast<const char*>(in_), used};
  in_ += used;
  inLength_ -= used;
  return true;
}

// The rest, out of line so that the shortcuts before it stay small.
[[gnu::noinline]] bool Decoder::NextGeneral(Event& e) noexcept {
  [[maybe_unused]] static const bool filled = [] {
    knownKeys.Fill();
    knownKeysFilled.store(true, std::memory_order_release);
    return true;
  }();
  for (;;) {
    if (pendingEnd_ > pendingStart_) {
      if (TakeGoingOn()) return false;
      const std::size_t kept = pendingEnd_ - pendingStart_;
      const std::size_t used = Decode(pending_ + pendingStart_, kept, flush_, e);
      if (used != 0) {
        e.bytes = {reinterpret_cast<const char*>(pending_ + pendingStart_), used};
        pendingStart_ += used;
        reach_ = kReachNone;
        mode_ = next_;
        // Once the bytes left are copies of bytes fed (taken in behind the
        // start of a sequence that they finished), they are read where they
        // were fed, by the shortcuts too. (Not under a flush, which holds
        // for the bytes kept; not in a paste, whose pieces would move.)
        const std::size_t left = pendingEnd_ - pendingStart_;
        if (left == 0 || (left <= copied_ && !flush_ && mode_ == Mode::Normal)) {
          in_ -= left;
          inLength_ += left;
          pendingStart_ = pendingEnd_ = copied_ = 0;
          flush_ = false;
        }
        return true;
      }
      // Not yet an event: the next bytes fed go behind the kept ones.
      if (mode_ == Mode::Normal) {
        reach_ = static_cast<std::uint8_t>(ReachOf(pending_ + pendingStart_, kept, stringsAwaited_));
        reachStrings_ = stringsAwaited_;
      }
      if (inLength_ == 0) return false;
      if (pendingStart_ != 0) {
        std::memmove(pending_, pending_ + pendingStart_, kept);
        pendingStart_ = 0;
        pendingEnd_ = kept;
      }
      if (TakeGoingOn()) return false;
      reach_ = kReachNone;  // the bytes taken in may end what the kept ones start
      const std::size_t take = std::min(inLength_, kMaxSequence - pendingEnd_);
      std::memcpy(pending_ + pendingEnd_, in_, take);
      pendingEnd_ += take;
      copied_ += take;
      in_ += take;
      inLength_ -= take;
      continue;
    }
    if (inLength_ == 0) return false;
    const std::size_t used = Decode(in_, inLength_, false, e);
    if (used != 0) {
      e.bytes = {reinterpret_cast<const char*>(in_), used};
      in_ += used;
      inLength_ -= used;
      mode_ = next_;
      return true;
    }
    std::memcpy(pending_, in_, inLength_);
    pendingStart_ = 0;
    pendingEnd_ = inLength_;
    in_ += inLength_;
    inLength_ = 0;
    reach_ = static_cast<std::uint8_t>(mode_ == Mode::Normal ? ReachOf(pending_, pendingEnd_, stringsAwaited_)
                                                             : unsigned{kReachNone});
    reachStrings_ = stringsAwaited_;
    return false;
  }
}

// Takes all the bytes fed behind the kept ones when none of them can end
// what the kept bytes start (their reach) and they stay within the bound:
// then no decoding is needed yet.
bool Decoder::TakeGoingOn() noexcept {
  if (reach_ == kReachNone || inLength_ == 0 || flush_ || reachStrings_ != stringsAwaited_ ||
      pendingEnd_ + inLength_ >= kMaxSequence)
    return false;
  for (std::size_t i = 0; i < inLength_; ++i)
    if (!GoesOn(reach_, in_[i])) return false;
  std::memcpy(pending_ + pendingEnd_, in_, inLength_);
  pendingEnd_ += inLength_;
  copied_ += inLength_;
  in_ += inLength_;
  inLength_ = 0;
  return true;
}

[[gnu::always_inline]] inline std::size_t Decoder::Decode(const unsigned char* p, std::size_t n, bool final,
                                                          Event& e) noexcept {
  next_ = mode_;
  switch (mode_) {
    case Mode::Paste:
      return Paste(p, n, final, e);
    case Mode::Overlong:
      return Overlong(p, n, final, e);
    case Mode::String:
      return StringRest(p, std::min(n, kMaxSequence), final, e);
    case Mode::Normal:
      break;
  }
  return DecodeNormal(p, std::min(n, kMaxSequence), final, e);
}

std::size_t Decoder::DecodeNormal(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  const unsigned char c = p[0];
  if (c < 0x80) {
    if (c == kEsc) return Escape(p, n, final, e);
    SingleByteKey(c, 0, e);
    return 1;
  }
  if (c < 0xa0 && (forms::kStringByC1[c - 0x80] & stringsAwaited_) != 0) {
    const std::size_t used = StringStart(p, n, 1, final, e);
    if (used != kNotThisForm) return used;
  }
  if (meta8_ == Meta8::kBytes) {
    MetaKey(c, 0, e);
    return 1;
  }
  char32_t cp;
  const std::size_t used = Utf8(p, n, final, cp);
  if (used == 0) return 0;
  if (meta8_ == Meta8::kUtf8 && cp >= 0x80 && cp <= 0xff) {
    MetaKey(cp, 0, e);
  } else {
    SetKey(e, Key::Char, 0, cp == kBad ? U'\uFFFD' : cp);
  }
  return used;
}

std::size_t Decoder::Escape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  if (n == 1) {
    if (!final) return 0;
    SetKey(e, Key::Escape, 0);
    return 1;
  }
  const unsigned char c = p[1];
  if (vt52_) {
    if (const forms::KeyEntry k = c < 0x80 ? forms::kVT52Keys[c] : forms::KeyEntry{}; k.key != Key::None) {
      SetKey(e, k.key, k.mods);
      return 2;
    }
    if (c == '1') {
      const std::size_t used = VT52Modifiers(p, n, final, false, e);
      if (used != kNotThisForm) return used;
    }
    if (c == '?' || c == '/') {
      if (n == 2) {
        if (!final) return 0;
        SetKey(e, Key::Char, kAlt, c);
        return 2;
      }
      const unsigned char d = p[2];
      if (c == '?' && d < 0x80 && forms::kVT52KeypadKeys[d].key != Key::None) {
        SetKey(e, forms::kVT52KeypadKeys[d].key, 0);
        return 3;
      }
      if (c == '?' && d >= '0' && d <= '9') {
        const std::size_t used = VT52Modifiers(p, n, final, true, e);
        if (used != kNotThisForm) return used;
      }
      if (c == '/' && d >= 0x20 && d < 0x7f) {
        SetType(e, Type::VT52Identify);
        e.codepoint = d;
        return 3;
      }
      // Neither: Alt with the character.
    }
  }
  if (c < 0x80 && (forms::kStringByFinal[c] & stringsAwaited_) != 0) {
    const std::size_t used = StringStart(p, n, 2, final, e);
    if (used != kNotThisForm) return used;
  }
  if (c == '[') return Csi(p, n, final, e);
  if (c == 'O') return Ss3(p, n, final, e);
  if (c == kEsc) {
    if (n == 2) {
      if (!final) return 0;
      SetKey(e, Key::Escape, kAlt);
      return 2;
    }
    // ESC before a sequence: Alt with its key, if it is one.
    const unsigned char d = p[2];
    if (d == '[' || d == 'O' || (d < 0x80 && (forms::kStringByFinal[d] & stringsAwaited_) != 0) ||
        (vt52_ && d < 0x80 && (d == '?' || d == '1' || forms::kVT52Keys[d].key != Key::None))) {
      const std::size_t inner = DecodeNormal(p + 1, n - 1, final, e);
      if (inner == 0 && n < kMaxSequence) return 0;
      next_ = mode_;
      if (inner != 0 && e.type == Type::Key && !(e.mods & kAlt)) {
        e.mods |= kAlt;
        return inner + 1;
      }
      SetKey(e, Key::Escape, 0);
      return 1;
    }
    SetKey(e, Key::Escape, kAlt);
    return 2;
  }
  if (c < 0x80) {
    SingleByteKey(c, kAlt, e);
    return 2;
  }
  if (meta8_ == Meta8::kBytes) {
    MetaKey(c, kAlt, e);
    return 2;
  }
  char32_t cp;
  const std::size_t used = Utf8(p + 1, n - 1, final, cp);
  if (used == 0) return 0;
  if (cp == kBad) {
    SetKey(e, Key::Escape, 0);
    return 1;
  }
  if (meta8_ == Meta8::kUtf8 && cp <= 0xff) {
    MetaKey(cp, kAlt, e);
  } else {
    SetKey(e, Key::Char, kAlt, cp);
  }
  return used + 1;
}

std::size_t Decoder::Ss3(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  // ESC O [digits [; digits]] final
  std::size_t i = 2;
  std::uint32_t first = 0, second = 0;
  bool semicolon = false, digits = false;
  for (;; ++i) {
    if (i == n) {
      if (n == kMaxSequence) {
        next_ = Mode::Overlong;
        SetType(e, Type::Unknown);
        return n;
      }
      if (!final) return 0;
      return Broken(e, n, U'O');
    }
    const unsigned char c = p[i];
    if (c >= '0' && c <= '9') {
      std::uint32_t& v = semicolon ? second : first;
      v = std::min<std::uint32_t>(v * 10 + (c - '0'), 100000);
      digits = true;
    } else if (c == ';' && !semicolon) {
      semicolon = true;
    } else {
      break;
    }
  }
  const unsigned char c = p[i];
  if (c < 0x40 || c > 0x7e) return Broken(e, i, U'O');
  const forms::KeyEntry k = forms::kSs3Keys[c];
  Mods mods = 0;
  const std::uint32_t modifier = semicolon ? second : first;
  if (k.key == Key::None || (semicolon && first > 1) || (digits && !ModifierParam(modifier, mods))) {
    SetType(e, Type::Unknown);
    return i + 1;
  }
  SetKey(e, k.key, k.mods | mods);
  return i + 1;
}

std::size_t Decoder::X10Mouse(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  // CSI M b x y: three bytes, or three UTF-8 characters, each 32 more than
  // the value.
  std::uint32_t v[3];
  bool raw[3];
  std::size_t i = 3;
  for (unsigned k = 0; k < 3; ++k) {
    if (i == n) {
      if (!final) return 0;
      SetType(e, Type::Unknown);
      return n;
    }
    raw[k] = true;
    if (utf8Mouse_ && p[i] >= 0x80) {
      char32_t cp;
      const std::size_t used = Utf8(p + i, n - i, final, cp);
      if (used == 0) return 0;
      if (cp != kBad) {
        v[k] = cp - 32;
        raw[k] = false;
        i += used;
        continue;
      }
      // Not UTF-8: a terminal that ignored the mode (st), or that sends some
      // buttons in the 8-bit form all the same (kitty's 8 and 9).
    }
    v[k] = p[i] - 32u;
    ++i;
  }
  // A byte of 0x00 is xterm's "past 223" (0: out of range); bytes 0x01 to
  // 0x20 are the 8-bit wrap of other terminals, 225 to 256.
  const auto coordinate = [](std::uint32_t value, bool byte) -> std::uint32_t {
    if (!byte) return value;
    if (value == 0u - 32u) return 0;
    return ((value - 1) & 0xff) + 1;
  };
  Mouse(v[0] & 0xff, coordinate(v[1], raw[1]), coordinate(v[2], raw[2]), false, e);
  return i;
}

// xterm's modifiers in VT52 mode (modifyOtherKeys): ESC 1 ; m k for a key of
// ESC k, ESC ? m k for one of the alternate keypad's ESC ? k. Bytes that do
// not end in such a key were typed (Alt-1, Alt-?): kNotThisForm.
std::size_t Decoder::VT52Modifiers(const unsigned char* p, std::size_t n, bool final, bool keypad, Event& e) noexcept {
  std::size_t i = 2;  // after ESC ? or ESC 1
  if (!keypad) {
    if (i == n) return final ? kNotThisForm : 0;
    if (p[i] != ';') return kNotThisForm;
    ++i;
  }
  const std::size_t digits = i;
  std::uint32_t modifier = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
    modifier = std::min<std::uint32_t>(modifier * 10 + (p[i] - '0'), 1000);
  if (i == n) return final || n == kMaxSequence ? kNotThisForm : 0;
  const unsigned char c = p[i];
  const forms::KeyEntry k = c >= 0x80 ? forms::KeyEntry{} : keypad ? forms::kVT52KeypadKeys[c] : forms::kVT52Keys[c];
  if (i == digits || k.key == Key::None) return kNotThisForm;
  Mods mods = 0;
  if (!ModifierParam(modifier, mods)) {
    SetType(e, Type::Unknown);
    return i + 1;
  }
  SetKey(e, k.key, k.mods | mods);
  return i + 1;
}

// A control sequence of parameter bytes only whose final byte no form reads
// (after this prefix) is Unknown whatever its parameters: its length, found
// without reading them (a long list costs a scan), or 0 for any other.
std::size_t Decoder::UnreadForm(const unsigned char* p, std::size_t n, std::size_t i, char prefix) const noexcept {
  while (i < n && p[i] >= 0x30 && p[i] <= 0x3f) ++i;
  if (i == n || p[i] < 0x40 || p[i] > 0x7e) return 0;
  const unsigned char c = p[i];
  if (forms::kCsiIndex[forms::PrefixSlot(prefix)][0][c - 0x40] != forms::Handler::None) return 0;
  if (prefix == 0 && forms::kSs3Keys[c].key >= Key::KP0) return 0;  // CSI 1 ; m k, the keypad
  if (profile_ == Profile::kSt && prefix == 0) {
    for (const forms::StKey& k : forms::kStKeys)
      if (static_cast<unsigned char>(k.final) == c) return 0;
  }
  return i + 1;
}

std::size_t Decoder::Csi(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  if (n == 2) {
    if (!final) return 0;
    SetKey(e, Key::Char, kAlt, U'[');
    return 2;
  }
  std::size_t i = 2;
  char prefix = 0;
  const unsigned char first = p[2];
  if (first == '[') {  // the Linux console's F1-F5
    if (n == 3) {
      if (!final) return 0;
      SetType(e, Type::Unknown);
      return 3;
    }
    const unsigned char c = p[3];
    if (c < 0x80 && forms::kLinuxKeys[c].key != Key::None) {
      SetKey(e, forms::kLinuxKeys[c].key, 0);
      return 4;
    }
    SetType(e, Type::Unknown);
    return c >= 0x20 && c < 0x7f ? 4 : 3;
  }
  if (first == 'M') {
    if (const forms::StKey* k = StForm(0, 'M'); k != nullptr && profile_ == Profile::kSt) {
      SetKey(e, k->key, k->mods);
      return 3;
    }
    return X10Mouse(p, n, final, e);
  }
  if (first >= 0x3c && first <= 0x3f) {
    prefix = static_cast<char>(first);
    ++i;
  }
  if (const std::size_t end = UnreadForm(p, n, i, prefix)) {
    SetType(e, Type::Unknown);
    return end;
  }

  // The parameters: numbers split by ';' (groups) and ':' (sub-parameters).
  Params params;
  unsigned separators = 0;
  if (i < n && p[i] >= '0' && p[i] <= ';') {
    params.Start(false);
    for (;;) {
      std::size_t digits;
      params.Set(Number(p + i, n - i, digits));
      i += digits;
      if (i == n || (p[i] != ';' && p[i] != ':')) break;
      params.Start(p[i] == ':');
      ++separators;
      ++i;
    }
  }
  bool odd = false;  // a private marker after the first byte
  char intermediate = 0;
  unsigned intermediates = 0;
  for (;; ++i) {
    if (i == n) {
      if (n == kMaxSequence) next_ = Mode::Overlong;
      if (!final && n < kMaxSequence) return 0;
      SetType(e, Type::Unknown);
      return n;
    }
    const unsigned char c = p[i];
    if (c >= 0x30 && c <= 0x3f) {
      if (intermediates != 0) break;
      odd = true;
    } else if (c >= 0x20 && c <= 0x2f) {
      // rxvt's CSI n $ (key n with Shift) ends at the $.
      if (c == '$' && intermediates == 0 && prefix == 0 && !odd && params.count == 1 && separators == 0 &&
          params.value[0] < forms::kTildeIndex.size() && forms::kTildeIndex[params.value[0]] != Key::None) {
        SetKey(e, forms::kTildeIndex[params.value[0]], kShift);
        return i + 1;
      }
      intermediate = static_cast<char>(c);
      ++intermediates;
    } else {
      break;
    }
  }
  const unsigned char c = p[i];
  if (c < 0x40 || c > 0x7e) return Broken(e, i, U'[');
  const std::size_t length = i + 1;
  SetType(e, Type::Unknown);
  if (odd || intermediates > 1 || params.count > Params::kMax) return length;
  if (intermediate != 0 && intermediate != '$') return length;
  const forms::Handler handler = forms::kCsiIndex[forms::PrefixSlot(prefix)][intermediate ? 1 : 0][c - 0x40];
  if (profile_ == Profile::kSt && prefix == 0 && intermediate == 0 && params.count <= 1 && !params.HasColon()) {
    if (const forms::StKey* k = StForm(params.At(0, 0), c)) {
      SetKey(e, k->key, k->mods);
      return length;
    }
  }

  Mods mods = 0;
  // An application keypad key (SS3 k) with modifiers, in xterm's scheme for
  // SS3 keys: CSI 1 ; m k.
  if (const forms::KeyEntry k = forms::kSs3Keys[c]; k.key >= Key::KP0 && prefix == 0 && intermediate == 0 &&
                                                    params.Groups() == 2 && !params.HasColon() &&
                                                    params.At(0, 1) == 1 && ModifierParam(params.At(1, 1), mods)) {
    SetKey(e, k.key, mods);
    return length;
  }
  switch (handler) {
    case forms::Handler::None:
    case forms::Handler::RxvtShift:
      return length;
    case forms::Handler::FinalKey:
    case forms::Handler::CursorPosition: {
      // CSI final, CSI 1 ; m final (kitty: CSI 1 ; m : e final).
      const unsigned groups = params.Groups();
      if (handler == forms::Handler::CursorPosition && groups == 2 && !params.HasColon()) {
        const std::uint32_t row = params.At(0, 1), col = params.At(1, 1);
        // CSI 1 ; m R with m a modifier of xterm's is also F3 with modifiers.
        if (positionPending_ || row != 1 || col < 2 || col > 16) {
          SetType(e, Type::CursorPosition);
          e.row = row;
          e.col = col;
          return length;
        }
      }
      const bool keyForm = groups == 0 || (groups == 2 && params.At(0, 1) == 1 && params.Sub(0, 1, 0) == 0);
      if (!keyForm) return length;
      Action action = Action::Press;
      if (groups == 2 && (!ModifierParam(params.At(1, 1), mods) || !EventType(params.Sub(1, 1, 1), action)))
        return length;
      const forms::KeyEntry k = forms::kCsiKeys[c];
      SetKey(e, k.key, k.mods | mods);
      e.action = action;
      return length;
    }
    case forms::Handler::Tilde:
    case forms::Handler::RxvtCtrl:
    case forms::Handler::RxvtCtrlShift: {
      const std::uint32_t number = params.At(0, 0);
      const unsigned groups = params.Groups();
      if (handler != forms::Handler::Tilde) {
        if (groups != 1 || params.HasColon() || number >= forms::kTildeIndex.size() ||
            forms::kTildeIndex[number] == Key::None)
          return length;
        SetKey(e, forms::kTildeIndex[number], handler == forms::Handler::RxvtCtrl ? kCtrl : kCtrl | kShift);
        return length;
      }
      if (number == 200 || number == 201) {
        if (groups != 1 || params.HasColon()) return length;
        SetType(e, number == 200 ? Type::PasteStart : Type::PasteEnd);
        next_ = number == 200 ? Mode::Paste : Mode::Normal;
        return length;
      }
      if (number == 27) {  // modifyOtherKeys: CSI 27 ; m ; c ~
        const std::uint32_t cp = params.At(2, 0);
        if (groups != 3 || params.HasColon() || !ModifierParam(params.At(1, 1), mods) || !ValidCodepoint(cp))
          return length;
        CodepointKey(cp, mods, e);
        return length;
      }
      Action action = Action::Press;
      if (groups == 0 || groups > 2 || number >= forms::kTildeIndex.size() || forms::kTildeIndex[number] == Key::None ||
          params.Sub(0, 1, 0) != 0 || !ModifierParam(params.At(1, 1), mods) || !EventType(params.Sub(1, 1, 1), action))
        return length;
      SetKey(e, forms::kTildeIndex[number], mods);
      e.action = action;
      return length;
    }
    case forms::Handler::CsiU:
      CsiU(params, e);
      return length;
    case forms::Handler::FocusIn:
    case forms::Handler::FocusOut:
      if (params.count != 0) return length;
      SetType(e, handler == forms::Handler::FocusIn ? Type::FocusIn : Type::FocusOut);
      return length;
    case forms::Handler::X10Mouse:  // known by the byte after CSI, never by the index
      return length;
    case forms::Handler::UrxvtMouse:  // CSI b ; x ; y M
      if (params.count != 3 || params.HasColon() || params.value[0] < 32) return length;
      Mouse(params.value[0] - 32, params.value[1], params.value[2], false, e);
      return length;
    case forms::Handler::SgrMouse:  // CSI < b ; x ; y M / m
      if (params.count != 3 || params.HasColon()) return length;
      Mouse(params.value[0], params.value[1], params.value[2], c == 'm', e);
      return length;
    case forms::Handler::DecCursorPosition:
      if (params.HasColon() || params.count < 2 || params.count > 3) return length;
      SetType(e, Type::CursorPosition);
      e.row = params.At(0, 1);
      e.col = params.At(1, 1);
      e.prefix = '?';
      CopyParams(params, e);
      return length;
    case forms::Handler::PrimaryAttributes:
    case forms::Handler::SecondaryAttributes:
    case forms::Handler::DeviceStatus:
    case forms::Handler::ModeReport:
      if (!CopyParams(params, e)) return length;
      if (handler == forms::Handler::ModeReport && params.count != 2) return length;
      e.type = handler == forms::Handler::PrimaryAttributes     ? Type::PrimaryAttributes
               : handler == forms::Handler::SecondaryAttributes ? Type::SecondaryAttributes
               : handler == forms::Handler::DeviceStatus        ? Type::DeviceStatus
                                                                : Type::ModeReport;
      e.prefix = prefix;
      return length;
  }
  return length;
}

std::size_t Decoder::Paste(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  static constexpr unsigned char kEnd[] = {kEsc, '[', '2', '0', '1', '~'};
  SetType(e, Type::PasteText);
  if (p[0] != kEsc) {
    const void* esc = std::memchr(p, kEsc, n);
    return esc ? static_cast<std::size_t>(static_cast<const unsigned char*>(esc) - p) : n;
  }
  const std::size_t have = std::min(n, sizeof kEnd);
  if (std::memcmp(p, kEnd, have) == 0) {
    if (have == sizeof kEnd) {
      SetType(e, Type::PasteEnd);
      next_ = Mode::Normal;
      return have;
    }
    if (!final) return 0;
    return n;  // the start of the end marker, and no more: text
  }
  // An ESC that does not end the paste is text, up to the next ESC.
  const void* esc = std::memchr(p + 1, kEsc, n - 1);
  return esc ? static_cast<std::size_t>(static_cast<const unsigned char*>(esc) - p) : n;
}

// A string from its introducer (intro bytes: 2 for ESC and its final, 1 for
// the C1 byte) while one of its kind is awaited: the Whole string up to its
// terminator; at the bound without one, its First piece (the rest follows in
// Mode::String). Bytes that break off before a terminator, or stop there at a
// flush, are no answer but typed keys: kNotThisForm, for the caller to read
// them as such.
std::size_t Decoder::StringStart(const unsigned char* p, std::size_t n, std::size_t intro, bool final,
                                 Event& e) noexcept {
  const bool eight = intro == 1;
  const char kind = eight ? StringFinal(forms::kStringByC1[p[0] - 0x80]) : static_cast<char>(p[1]);
  for (std::size_t i = intro; i < n; ++i) {
    const unsigned char c = p[i];
    std::size_t end;  // the terminator's length
    if (c == kEsc) {
      if (i + 1 == n) break;  // perhaps ST, perhaps not
      if (p[i + 1] != '\\') return kNotThisForm;
      end = 2;
    } else if ((c == 0x07 && kind == ']') || (c == 0x9c && eight)) {
      end = 1;
    } else if (c < 0x20) {
      return kNotThisForm;
    } else {
      continue;
    }
    SetString(e, kind, p + intro, i - intro, Piece::Whole);
    return i + end;
  }
  if (n < kMaxSequence) return final ? kNotThisForm : 0;
  const std::size_t cut = p[n - 1] == kEsc ? n - 1 : n;  // an ESC that may start ST goes with the next piece
  SetString(e, kind, p + intro, cut - intro, Piece::First);
  next_ = Mode::String;
  string_ = kind;
  string8_ = eight;
  return cut;
}

// The rest of a string past its first piece: the pieces as the bytes come
// (up to the bound), the Last one up to and including the terminator. Only
// the terminator ends it, or CAN or SUB, which cancel it (the Cut piece
// takes them in).
std::size_t Decoder::StringRest(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    Piece piece = Piece::Last;
    std::size_t end = 1;
    if (c == kEsc) {
      if (i + 1 == n) {
        if (final) break;  // no more bytes soon: the ESC is text
        if (i == 0) return 0;
        SetString(e, string_, p, i, Piece::Middle);
        return i;
      }
      if (p[i + 1] != '\\') continue;
      end = 2;
    } else if (c == 0x18 || c == 0x1a) {
      piece = Piece::Cut;
    } else if (!((c == 0x07 && string_ == ']') || (c == 0x9c && string8_))) {
      continue;
    }
    SetString(e, string_, p, i, piece);
    next_ = Mode::Normal;
    return i + end;
  }
  SetString(e, string_, p, n, Piece::Middle);
  return n;
}

std::size_t Decoder::Overlong(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  // The rest of a control sequence past the bound: parameter and
  // intermediate bytes up to and including the final byte.
  n = std::min(n, kMaxSequence);
  SetType(e, Type::Unknown);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c >= 0x20 && c <= 0x3f) continue;
    next_ = Mode::Normal;
    if (c >= 0x40 && c <= 0x7e) return i + 1;
    if (i == 0) return DecodeNormal(p, n, final, e);
    return i;
  }
  if (n == kMaxSequence) return n;
  if (!final) return 0;
  next_ = Mode::Normal;
  return n;
}

}  // namespace vtseq::Input
