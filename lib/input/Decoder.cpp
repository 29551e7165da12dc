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

#include "Decoding.hpp"
#include "Forms.hpp"
#include "Parser.hpp"

namespace vtseq::Input {

using namespace detail;

namespace {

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

// A control sequence read up to its final byte: what its forms are told
// apart by.
struct CsiParts {
  Params params;
  unsigned separators = 0;
  char prefix = 0;        // a private marker first: '<', '=', '>', '?'
  char intermediate = 0;  // the one intermediate byte, if any
  unsigned intermediates = 0;
  bool odd = false;  // a private marker after the first byte
  unsigned char final = 0;
};

// The numbers: split by ';' (groups) and ':' (sub-parameters); i moves past
// them.
void ReadNumbers(const unsigned char* p, std::size_t n, std::size_t& i, CsiParts& s) noexcept {
  if (i == n || p[i] < '0' || p[i] > ';') return;
  s.params.Start(false);
  for (;;) {
    std::size_t digits;
    s.params.Set(Number(p + i, n - i, digits));
    i += digits;
    if (i == n || (p[i] != ';' && p[i] != ':')) return;
    s.params.Start(p[i] == ':');
    ++s.separators;
    ++i;
  }
}

// rxvt's CSI n $, the key numbered n with Shift, which ends at the $.
bool RxvtShift(const CsiParts& s) noexcept {
  return s.intermediates == 0 && s.prefix == 0 && !s.odd && s.params.count == 1 && s.separators == 0 &&
         s.params.value[0] < forms::kTildeIndex.size() && forms::kTildeIndex[s.params.value[0]] != Key::None;
}

// The parameter and intermediate bytes from p[i] to the final byte. complete:
// it ended at a final byte, s holds it, and the length is returned. Else the
// length of an event already in e (rxvt's CSI n $; a sequence broken off,
// or cut at the bound: overlong), or 0 when more bytes may finish it.
std::size_t ReadCsi(const unsigned char* p, std::size_t n, std::size_t i, bool final, CsiParts& s, bool& complete,
                    bool& overlong, Event& e) noexcept {
  ReadNumbers(p, n, i, s);
  for (;; ++i) {
    if (i == n) {
      overlong = n == kMaxSequence;
      if (!final && !overlong) return 0;
      SetType(e, Type::Unknown);
      return n;
    }
    const unsigned char c = p[i];
    if (c >= 0x30 && c <= 0x3f) {
      if (s.intermediates != 0) break;
      s.odd = true;
    } else if (c >= 0x20 && c <= 0x2f) {
      if (c == '$' && RxvtShift(s)) {
        SetKey(e, forms::kTildeIndex[s.params.value[0]], kShift);
        return i + 1;
      }
      s.intermediate = static_cast<char>(c);
      ++s.intermediates;
    } else {
      break;
    }
  }
  if (p[i] < 0x40 || p[i] > 0x7e) return Broken(e, i, U'[');
  s.final = p[i];
  complete = !s.odd && s.intermediates <= 1 && s.params.count <= Params::kMax &&
             (s.intermediate == 0 || s.intermediate == '$');
  if (!complete) SetType(e, Type::Unknown);
  return i + 1;
}

// st's own forms (under its profile).
bool StKeyForm(const CsiParts& s, Event& e) noexcept {
  if (s.prefix != 0 || s.intermediate != 0 || s.params.count > 1 || s.params.HasColon()) return false;
  const forms::StKey* k = StForm(s.params.At(0, 0), s.final);
  if (k == nullptr) return false;
  SetKey(e, k->key, k->mods);
  return true;
}

// An application keypad key (SS3 k) with modifiers, in xterm's scheme for
// SS3 keys: CSI 1 ; m k.
bool KeypadForm(const CsiParts& s, Event& e) noexcept {
  const forms::KeyEntry k = forms::kSs3Keys[s.final];
  Mods mods = 0;
  if (k.key < Key::KP0 || s.prefix != 0 || s.intermediate != 0 || s.params.Groups() != 2 || s.params.HasColon() ||
      s.params.At(0, 1) != 1 || !ModifierParam(s.params.At(1, 1), mods))
    return false;
  SetKey(e, k.key, mods);
  return true;
}

// CSI final, CSI 1 ; m final (kitty: CSI 1 ; m : e final), a key of
// kFinalKeys; with report, CSI row ; col R, which is also F3 with modifiers
// when it is CSI 1 ; m R with m a modifier of xterm's.
void FinalKeyForm(const CsiParts& s, bool report, bool positionPending, Event& e) noexcept {
  const Params& params = s.params;
  const unsigned groups = params.Groups();
  if (report && groups == 2 && !params.HasColon()) {
    const std::uint32_t row = params.At(0, 1), col = params.At(1, 1);
    if (positionPending || row != 1 || col < 2 || col > 16) {
      SetType(e, Type::CursorPosition);
      e.row = row;
      e.col = col;
      return;
    }
  }
  const bool keyForm = groups == 0 || (groups == 2 && params.At(0, 1) == 1 && params.Sub(0, 1, 0) == 0);
  if (!keyForm) return;
  Mods mods = 0;
  Action action = Action::Press;
  if (groups == 2 && (!ModifierParam(params.At(1, 1), mods) || !EventType(params.Sub(1, 1, 1), action))) return;
  const forms::KeyEntry k = forms::kCsiKeys[s.final];
  SetKey(e, k.key, k.mods | mods);
  e.action = action;
}

// CSI n ~ and CSI n ; m ~ (kitty: CSI n ; m : e ~), the paste markers
// CSI 200 ~ and CSI 201 ~, and modifyOtherKeys' CSI 27 ; m ; c ~.
void TildeForm(const Params& params, Event& e) noexcept {
  const std::uint32_t number = params.At(0, 0);
  const unsigned groups = params.Groups();
  Mods mods = 0;
  if (number == 200 || number == 201) {
    if (groups == 1 && !params.HasColon()) SetType(e, number == 200 ? Type::PasteStart : Type::PasteEnd);
    return;
  }
  if (number == 27) {
    const std::uint32_t cp = params.At(2, 0);
    if (groups == 3 && !params.HasColon() && ModifierParam(params.At(1, 1), mods) && ValidCodepoint(cp))
      CodepointKey(cp, mods, e);
    return;
  }
  Action action = Action::Press;
  if (groups == 0 || groups > 2 || number >= forms::kTildeIndex.size() || forms::kTildeIndex[number] == Key::None ||
      params.Sub(0, 1, 0) != 0 || !ModifierParam(params.At(1, 1), mods) || !EventType(params.Sub(1, 1, 1), action))
    return;
  SetKey(e, forms::kTildeIndex[number], mods);
  e.action = action;
}

// rxvt's CSI n ^ and CSI n @: the key numbered n with Ctrl, with Ctrl-Shift.
void RxvtForm(const Params& params, Mods mods, Event& e) noexcept {
  const std::uint32_t number = params.At(0, 0);
  if (params.Groups() != 1 || params.HasColon() || number >= forms::kTildeIndex.size() ||
      forms::kTildeIndex[number] == Key::None)
    return;
  SetKey(e, forms::kTildeIndex[number], mods);
}

// The answers with numbers: DECXCPR, DA1, DA2, DSR and DECRPM.
void ReplyForm(forms::Handler handler, const CsiParts& s, Event& e) noexcept {
  const Params& params = s.params;
  if (handler == forms::Handler::DecCursorPosition) {
    if (params.HasColon() || params.count < 2 || params.count > 3) return;
    SetType(e, Type::CursorPosition);
    e.row = params.At(0, 1);
    e.col = params.At(1, 1);
    e.prefix = '?';
    CopyParams(params, e);
    return;
  }
  if (!CopyParams(params, e)) return;
  if (handler == forms::Handler::ModeReport && params.count != 2) return;
  e.type = handler == forms::Handler::PrimaryAttributes     ? Type::PrimaryAttributes
           : handler == forms::Handler::SecondaryAttributes ? Type::SecondaryAttributes
           : handler == forms::Handler::DeviceStatus        ? Type::DeviceStatus
                                                            : Type::ModeReport;
  e.prefix = s.prefix;
}

// The form of a complete sequence by its handler; e stays Unknown when its
// parameters fit none.
void DispatchCsi(const CsiParts& s, bool positionPending, Event& e) noexcept {
  const Params& params = s.params;
  const forms::Handler handler = forms::kCsiIndex[forms::PrefixSlot(s.prefix)][s.intermediate ? 1 : 0][s.final - 0x40];
  switch (handler) {
    case forms::Handler::None:
    case forms::Handler::RxvtShift:  // ends at the $, in ReadCsi
    case forms::Handler::X10Mouse:   // known by the byte after CSI, never by the index
      return;
    case forms::Handler::FinalKey:
    case forms::Handler::CursorPosition:
      return FinalKeyForm(s, handler == forms::Handler::CursorPosition, positionPending, e);
    case forms::Handler::Tilde:
      return TildeForm(params, e);
    case forms::Handler::RxvtCtrl:
      return RxvtForm(params, kCtrl, e);
    case forms::Handler::RxvtCtrlShift:
      return RxvtForm(params, kCtrl | kShift, e);
    case forms::Handler::CsiU:
      return CsiU(params, e);
    case forms::Handler::FocusIn:
    case forms::Handler::FocusOut:
      if (params.count == 0) SetType(e, handler == forms::Handler::FocusIn ? Type::FocusIn : Type::FocusOut);
      return;
    case forms::Handler::UrxvtMouse:  // CSI b ; x ; y M
      if (params.count == 3 && !params.HasColon() && params.value[0] >= 32)
        Mouse(params.value[0] - 32, params.value[1], params.value[2], false, e);
      return;
    case forms::Handler::SgrMouse:  // CSI < b ; x ; y M / m
      if (params.count == 3 && !params.HasColon())
        Mouse(params.value[0], params.value[1], params.value[2], s.final == 'm', e);
      return;
    case forms::Handler::DecCursorPosition:
    case forms::Handler::PrimaryAttributes:
    case forms::Handler::SecondaryAttributes:
    case forms::Handler::DeviceStatus:
    case forms::Handler::ModeReport:
      return ReplyForm(handler, s, e);
  }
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

// The decoder is its parser, in the room it keeps for it.
static_assert(sizeof(Parser) <= sizeof(Decoder) && alignof(Parser) <= alignof(Decoder),
              "Decoder::kStateBytes must hold the parser");

Decoder::Decoder() noexcept { new (state_) Parser(); }
void Decoder::Feed(std::string_view bytes) noexcept { ParserIn(state_).Feed(bytes); }
void Decoder::Reset() noexcept { ParserIn(state_).Reset(); }
bool Decoder::Pending() const noexcept { return ParserIn(state_).Pending(); }
void Decoder::Flush() noexcept { ParserIn(state_).Flush(); }
bool Decoder::InPaste() const noexcept { return ParserIn(state_).InPaste(); }
void Decoder::SetPositionRequestPending(bool pending) noexcept { ParserIn(state_).SetPositionRequestPending(pending); }
bool Decoder::PositionRequestPending() const noexcept { return ParserIn(state_).PositionRequestPending(); }
void Decoder::SetStringsAwaited(Strings kinds) noexcept { ParserIn(state_).SetStringsAwaited(kinds); }
Strings Decoder::StringsAwaited() const noexcept { return ParserIn(state_).StringsAwaited(); }
void Decoder::SetMeta8(Meta8 meta) noexcept { ParserIn(state_).SetMeta8(meta); }
Decoder::Meta8 Decoder::EightBitMeta() const noexcept { return ParserIn(state_).EightBitMeta(); }
void Decoder::SetProfile(Profile profile) noexcept { ParserIn(state_).SetProfile(profile); }
Decoder::Profile Decoder::TerminalProfile() const noexcept { return ParserIn(state_).TerminalProfile(); }
void Decoder::SetVT52(bool vt52) noexcept { ParserIn(state_).SetVT52(vt52); }
bool Decoder::VT52() const noexcept { return ParserIn(state_).VT52(); }
void Decoder::SetUtf8Mouse(bool utf8) noexcept { ParserIn(state_).SetUtf8Mouse(utf8); }
bool Decoder::Utf8Mouse() const noexcept { return ParserIn(state_).Utf8Mouse(); }

void Parser::Feed(std::string_view bytes) noexcept {
  in_ = reinterpret_cast<const unsigned char*>(bytes.data());
  inLength_ = bytes.size();
  copied_ = 0;
}

void Parser::Reset() noexcept {
  in_ = nullptr;
  inLength_ = 0;
  pendingStart_ = pendingEnd_ = copied_ = 0;
  mode_ = next_ = Mode::Normal;
  flush_ = false;
  reach_ = kReachNone;
  keptUndecided_ = false;
}

// The rest, out of line so that the shortcuts before it stay small.
[[gnu::noinline]] bool Parser::NextGeneral(Event& e) noexcept {
  detail::FillFastPaths();
  while (pendingEnd_ > pendingStart_) {
    if (TakeGoingOn()) return false;
    // Kept bytes found unfinished, under the same switches, stay unfinished
    // until more bytes come: they are decoded again only with those.
    const bool undecided = keptUndecided_ && !flush_ && keptSwitches_ == Switches();
    if (undecided && inLength_ == 0) return false;
    if (!undecided && NextFromKept(e)) return true;
    if (inLength_ == 0 || TakeGoingOn()) return false;
    TakeIn();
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
  keptUndecided_ = true;
  keptSwitches_ = Switches();
  reach_ = static_cast<std::uint8_t>(mode_ == Mode::Normal ? ReachOf(pending_, pendingEnd_, stringsAwaited_)
                                                           : unsigned{kReachNone});
  reachStrings_ = stringsAwaited_;
  return false;
}

// The event at the start of the bytes kept, if they make one; else how far
// they go on (their reach).
bool Parser::NextFromKept(Event& e) noexcept {
  const std::size_t kept = pendingEnd_ - pendingStart_;
  const std::size_t used = Decode(pending_ + pendingStart_, kept, flush_, e);
  keptUndecided_ = used == 0;
  keptSwitches_ = Switches();
  if (used == 0) {
    if (mode_ == Mode::Normal) {
      reach_ = static_cast<std::uint8_t>(ReachOf(pending_ + pendingStart_, kept, stringsAwaited_));
      reachStrings_ = stringsAwaited_;
    }
    return false;
  }
  e.bytes = {reinterpret_cast<const char*>(pending_ + pendingStart_), used};
  pendingStart_ += used;
  reach_ = kReachNone;
  mode_ = next_;
  // Once the bytes left are copies of bytes fed (taken in behind the start
  // of a sequence that they finished), they are read where they were fed, by
  // the shortcuts too. (Not under a flush, which holds for the bytes kept;
  // not in a paste, whose pieces would move.)
  const std::size_t left = pendingEnd_ - pendingStart_;
  if (left == 0 || (left <= copied_ && !flush_ && mode_ == Mode::Normal)) {
    in_ -= left;
    inLength_ += left;
    pendingStart_ = pendingEnd_ = copied_ = 0;
    flush_ = false;
  }
  return true;
}

// Every switch that changes what bytes mean, as one number.
std::uint32_t Parser::Switches() const noexcept {
  return static_cast<std::uint32_t>(vt52_) | static_cast<std::uint32_t>(positionPending_) << 1 |
         static_cast<std::uint32_t>(utf8Mouse_) << 2 | static_cast<std::uint32_t>(stringsAwaited_) << 3 |
         static_cast<std::uint32_t>(meta8_) << 8 | static_cast<std::uint32_t>(profile_) << 10;
}

// The next bytes fed go behind the kept ones, as many as the bound leaves
// room for.
void Parser::TakeIn() noexcept {
  keptUndecided_ = false;  // the kept bytes are others now
  const std::size_t kept = pendingEnd_ - pendingStart_;
  if (pendingStart_ != 0) {
    std::memmove(pending_, pending_ + pendingStart_, kept);
    pendingStart_ = 0;
    pendingEnd_ = kept;
  }
  reach_ = kReachNone;  // unless TakeGoingOn took them, they may end what the kept ones start
  const std::size_t take = std::min(inLength_, kMaxSequence - pendingEnd_);
  std::memcpy(pending_ + pendingEnd_, in_, take);
  pendingEnd_ += take;
  copied_ += take;
  in_ += take;
  inLength_ -= take;
}

// Takes all the bytes fed behind the kept ones when none of them can end
// what the kept bytes start (their reach) and they stay within the bound:
// then no decoding is needed yet.
bool Parser::TakeGoingOn() noexcept {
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

[[gnu::always_inline]] inline std::size_t Parser::Decode(const unsigned char* p, std::size_t n, bool final,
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

// Decode for the fast paths' table, which is filled from it.
std::size_t Parser::DecodeOutOfLine(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  return Decode(p, n, final, e);
}

std::size_t Parser::DecodeNormal(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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

std::size_t Parser::Escape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  if (n == 1) {
    if (!final) return 0;
    SetKey(e, Key::Escape, 0);
    return 1;
  }
  const unsigned char c = p[1];
  if (vt52_) {
    const std::size_t used = VT52Escape(p, n, final, e);
    if (used != kNotThisForm) return used;
  }
  if (c < 0x80 && (forms::kStringByFinal[c] & stringsAwaited_) != 0) {
    const std::size_t used = StringStart(p, n, 2, final, e);
    if (used != kNotThisForm) return used;
  }
  if (c == '[') return Csi(p, n, final, e);
  if (c == 'O') return Ss3(p, n, final, e);
  if (c == kEsc) return EscapeEscape(p, n, final, e);
  return AltKey(p, n, final, e);
}

// In VT52 mode: ESC k, the alternate keypad's ESC ? k, xterm's modifiers
// there, and the identify answer ESC / x; kNotThisForm for the rest.
std::size_t Parser::VT52Escape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  const unsigned char c = p[1];
  if (const forms::KeyEntry k = c < 0x80 ? forms::kVT52Keys[c] : forms::KeyEntry{}; k.key != Key::None) {
    SetKey(e, k.key, k.mods);
    return 2;
  }
  if (c == '1') return VT52Modifiers(p, n, final, false, e);
  if (c != '?' && c != '/') return kNotThisForm;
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
  if (c == '?' && d >= '0' && d <= '9') return VT52Modifiers(p, n, final, true, e);
  if (c == '/' && d >= 0x20 && d < 0x7f) {
    SetType(e, Type::VT52Identify);
    e.codepoint = d;
    return 3;
  }
  return kNotThisForm;  // Alt with the character
}

// ESC ESC: Alt-Escape, or ESC before a sequence: Alt with its key, if it is
// one, else Escape alone before the sequence.
std::size_t Parser::EscapeEscape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  if (n == 2) {
    if (!final) return 0;
    SetKey(e, Key::Escape, kAlt);
    return 2;
  }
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

// ESC and a character: Alt with its key (the character UTF-8, or with Meta
// in its high bit); ESC alone before a byte that is no character.
std::size_t Parser::AltKey(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  const unsigned char c = p[1];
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

std::size_t Parser::Ss3(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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

std::size_t Parser::X10Mouse(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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
std::size_t Parser::VT52Modifiers(const unsigned char* p, std::size_t n, bool final, bool keypad, Event& e) noexcept {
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
std::size_t Parser::UnreadForm(const unsigned char* p, std::size_t n, std::size_t i, char prefix) const noexcept {
  unsigned separators = 0;  // ';' and ':'
  bool colon = false;
  // Eight parameter bytes at a time: a long list costs a few cycles per word.
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kLow7 = 0x7f7f7f7f7f7f7f7fu;
  const auto zeros = [](std::uint64_t x) {  // 0x80 in each byte of x that is 0
    return ~(((x & kLow7) + kLow7) | x | kLow7);
  };
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, p + i, 8);
    if ((v & 0xf0 * kOnes) != 0x30 * kOnes) break;
    separators += static_cast<unsigned>(std::popcount(zeros((v ^ 0x3a * kOnes) & 0xfe * kOnes)));
    colon = colon || zeros(v ^ 0x3a * kOnes) != 0;
  }
  for (; i < n && p[i] >= 0x30 && p[i] <= 0x3f; ++i) {
    separators += p[i] == ';' || p[i] == ':';
    colon = colon || p[i] == ':';
  }
  if (i == n || p[i] < 0x40 || p[i] > 0x7e) return 0;
  const unsigned char c = p[i];
  if (forms::kCsiIndex[forms::PrefixSlot(prefix)][0][c - 0x40] != forms::Handler::None) return 0;
  // CSI 1 ; m k, the keypad with modifiers; st's forms have one number at most.
  if (prefix == 0 && forms::kSs3Keys[c].key >= Key::KP0 && separators == 1 && !colon) return 0;
  if (profile_ == Profile::kSt && prefix == 0 && separators == 0) {
    for (const forms::StKey& k : forms::kStKeys)
      if (static_cast<unsigned char>(k.final) == c) return 0;
  }
  return i + 1;
}

std::size_t Parser::Csi(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
  if (n == 2) {
    if (!final) return 0;
    SetKey(e, Key::Char, kAlt, U'[');
    return 2;
  }
  const unsigned char first = p[2];
  if (first == '[') return LinuxKey(p, n, final, e);
  if (first == 'M') {
    if (const forms::StKey* k = StForm(0, 'M'); k != nullptr && profile_ == Profile::kSt) {
      SetKey(e, k->key, k->mods);
      return 3;
    }
    return X10Mouse(p, n, final, e);
  }
  std::size_t i = 2;
  CsiParts parts;
  if (first >= 0x3c && first <= 0x3f) {
    parts.prefix = static_cast<char>(first);
    ++i;
  }
  if (const std::size_t end = UnreadForm(p, n, i, parts.prefix)) {
    SetType(e, Type::Unknown);
    return end;
  }
  bool complete = false, overlong = false;
  const std::size_t length = ReadCsi(p, n, i, final, parts, complete, overlong, e);
  if (overlong) next_ = Mode::Overlong;
  if (!complete) return length;
  SetType(e, Type::Unknown);
  if (profile_ == Profile::kSt && StKeyForm(parts, e)) return length;
  if (KeypadForm(parts, e)) return length;
  DispatchCsi(parts, positionPending_, e);
  if (e.type == Type::PasteStart) next_ = Mode::Paste;
  return length;
}

// CSI [ k: the Linux console's F1-F5.
std::size_t Parser::LinuxKey(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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

std::size_t Parser::Paste(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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
std::size_t Parser::StringStart(const unsigned char* p, std::size_t n, std::size_t intro, bool final,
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
std::size_t Parser::StringRest(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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

std::size_t Parser::Overlong(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept {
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
