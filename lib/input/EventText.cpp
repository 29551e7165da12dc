// Names of the input enumerations and one-line descriptions of events.
#include <vtseq/EventText.hpp>

#include <iterator>

namespace vtseq::Input {

namespace {

// Shared by the name functions and the lower-case words below. N is deduced from the array, so the
// bound cannot drift from the table. A value outside the enumeration gives "?" instead of a read
// past the end, and a negative one becomes a huge std::size_t and does the same. Each view points
// at a string literal, so callers may keep it.
template <std::size_t N>
std::string_view Lookup(const std::string_view (&names)[N], std::size_t i) noexcept {
  return i < N ? names[i] : "?";
}

}  // namespace

std::string_view TypeName(Type type) noexcept {
  static constexpr std::string_view kNames[] = {
      "Key",          "Mouse",      "PasteStart",     "PasteText",         "PasteEnd",
      "FocusIn",      "FocusOut",   "CursorPosition", "PrimaryAttributes", "SecondaryAttributes",
      "DeviceStatus", "ModeReport", "VT52Identify",   "Unknown",           "Resize",
      "Resume",       "String",
  };
  // Stops the build when the names and the enumeration differ in number. It does not check their
  // order, and it counts up to String: an enumerator added after that would pass here and read as
  // "?".
  static_assert(std::size(kNames) == static_cast<std::size_t>(Type::String) + 1);
  return Lookup(kNames, static_cast<std::size_t>(type));
}

std::string_view ButtonName(Button button) noexcept {
  static constexpr std::string_view kNames[] = {"None",    "Left",      "Middle",    "Right",
                                                "WheelUp", "WheelDown", "WheelLeft", "WheelRight",
                                                "Button8", "Button9",   "Button10",  "Button11"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(Button::Button11) + 1);
  return Lookup(kNames, static_cast<std::size_t>(button));
}

std::string_view ActionName(Action action) noexcept {
  static constexpr std::string_view kNames[] = {"Press", "Repeat", "Release", "Motion"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(Action::Motion) + 1);
  return Lookup(kNames, static_cast<std::size_t>(action));
}

std::string_view PieceName(Piece piece) noexcept {
  static constexpr std::string_view kNames[] = {"Whole", "First", "Middle", "Last", "Cut"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(Piece::Cut) + 1);
  return Lookup(kNames, static_cast<std::size_t>(piece));
}

std::string_view ModeStateName(ModeState state) noexcept {
  static constexpr std::string_view kNames[] = {"NotRecognized", "Set", "Reset", "PermanentlySet", "PermanentlyReset"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(ModeState::kPermanentlyReset) + 1);
  return Lookup(kNames, static_cast<std::size_t>(state));
}

std::string_view ReadStatusName(ReadStatus status) noexcept {
  static constexpr std::string_view kNames[] = {"Event", "Timeout", "End", "Error"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(ReadStatus::kError) + 1);
  return Lookup(kNames, static_cast<std::size_t>(status));
}

std::string_view QueryStatusName(QueryStatus status) noexcept {
  static constexpr std::string_view kNames[] = {"Answered", "Unsupported", "Timeout", "End", "Error"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(QueryStatus::kError) + 1);
  return Lookup(kNames, static_cast<std::size_t>(status));
}

Text& Text::Append(std::string_view text) noexcept {
  for (const char c : text) Append(c);
  return *this;
}

// Every other append ends here, so this one test bounds them all: once the text is full, further
// bytes are dropped without a sign.
Text& Text::Append(char c) noexcept {
  if (size_ < kCapacity) data_[size_++] = c;
  return *this;
}

Text& Text::AppendNumber(std::uint32_t n) noexcept {
  // Ten digits hold the largest 32-bit value, 4294967295.
  char digits[10];
  std::size_t k = 0;
  // Digits come out lowest first, so 120 is stored as 0, 2, 1 and then appended backwards. The
  // test comes last so that 0 still gives one digit.
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (k > 0) Append(digits[--k]);
  return *this;
}

Text& Text::AppendCharacter(char32_t cp) noexcept {
  // Space counts as a control here, since it could not be seen in a line: it is written U+0020.
  const bool control = cp <= 0x20 || (cp >= 0x7f && cp <= 0x9f);
  const bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFD;
  if (control || invalid) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Append("U+");
    // The shift of the highest hex digit: at least four digits, five or six when needed, so 9
    // gives U+0009 and 0x110000 gives U+110000. Values past 0xFFFFFF get all eight.
    int shift = cp > 0xFFFF ? (cp > 0xFFFFF ? 20 : 16) : 12;
    if (cp > 0xFFFFFF) shift = 28;
    for (; shift >= 0; shift -= 4) Append(kHex[cp >> shift & 0xF]);
    return *this;
  }
  if (cp < 0x80) return Append(static_cast<char>(cp));
  if (cp < 0x800) return Append(static_cast<char>(0xC0 | cp >> 6)).Append(static_cast<char>(0x80 | (cp & 0x3F)));
  // Surrogates were written as hex above, so only encodable values get here: 0x20AC becomes E2 82
  // AC.
  if (cp < 0x10000) {
    return Append(static_cast<char>(0xE0 | cp >> 12))
        .Append(static_cast<char>(0x80 | (cp >> 6 & 0x3F)))
        .Append(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return Append(static_cast<char>(0xF0 | cp >> 18))
      .Append(static_cast<char>(0x80 | (cp >> 12 & 0x3F)))
      .Append(static_cast<char>(0x80 | (cp >> 6 & 0x3F)))
      .Append(static_cast<char>(0x80 | (cp & 0x3F)));
}

// The names stand in bit order, lowest first, whatever order the keys were pressed in: a value of
// 5 (bits 0 and 2) gives "Shift+Ctrl".
Text ModsText(Mods mods) noexcept {
  static constexpr std::string_view kNames[] = {"Shift", "Alt",  "Ctrl",     "Super",
                                                "Hyper", "Meta", "CapsLock", "NumLock"};
  Text text;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!(mods >> bit & 1)) continue;
    if (!text.view().empty()) text.Append('+');
    text.Append(kNames[bit]);
  }
  return text;
}

namespace {

// In a line, an action is a word: "press", not "Press".
constexpr std::string_view kActionWords[] = {"press", "repeat", "release", "motion"};

// Indexed by Piece, so in the same order as the names in PieceName; no assertion checks this
// table.
constexpr std::string_view kPieceWords[] = {"whole", "first", "middle", "last", "cut"};

std::string_view ActionWord(Action action) noexcept { return Lookup(kActionWords, static_cast<std::size_t>(action)); }

void AppendMods(Text& text, Mods mods) noexcept {
  // Nothing for no modifiers, not even the space. The temporary Text lives until the end of the
  // statement, and Append has copied its characters by then.
  if (mods != 0) text.Append(' ').Append(ModsText(mods).view());
}

// A reply's numbers: its marker, then its parameters joined by ';'.
void AppendNumbers(Text& text, const Event& e) noexcept {
  text.Append(' ');
  if (e.prefix != 0) text.Append(e.prefix);
  // The second bound keeps the read inside params should count be larger. Marker '?' with 62 and 4
  // gives " ?62;4".
  for (unsigned i = 0; i < e.count && i < kMaxParams; ++i) {
    if (i != 0) text.Append(';');
    text.AppendNumber(e.params[i]);
  }
}

std::string_view StringKind(char prefix) noexcept {
  switch (prefix) {
    case 'P':
      return "DCS";
    case ']':
      return "OSC";
    case '_':
      return "APC";
    case '^':
      return "PM";
    case 'X':
      return "SOS";
    default:
      return "?";
  }
}

}  // namespace

// A key's line starts with the key's own name, any other with its type. A left press at row 3,
// column 7 with modifier bit 2 reads "Mouse Left press row 3 col 7 Ctrl".
Text Describe(const Event& e) noexcept {
  Text text;
  if (e.type != Type::Key) text.Append(TypeName(e.type));
  switch (e.type) {
    case Type::Key:
      text.Append(KeyName(e.key));
      if (e.key == Key::Char) text.Append(' ').AppendCharacter(e.codepoint);
      // A press is the usual case and goes unsaid for keys; mouse lines always name the action.
      if (e.action != Action::Press) text.Append(' ').Append(ActionWord(e.action));
      AppendMods(text, e.mods);
      break;
    case Type::Mouse:
      text.Append(' ').Append(ButtonName(e.button)).Append(' ').Append(ActionWord(e.action));
      text.Append(" row ").AppendNumber(e.row).Append(" col ").AppendNumber(e.col);
      AppendMods(text, e.mods);
      break;
    case Type::CursorPosition:
      text.Append(" row ").AppendNumber(e.row).Append(" col ").AppendNumber(e.col);
      // SetType leaves params as they were, so the third may be read only when count says it is
      // set.
      if (e.prefix == '?' && e.count >= 3) text.Append(" page ").AppendNumber(e.params[2]);
      break;
    case Type::PrimaryAttributes:
    case Type::SecondaryAttributes:
    case Type::DeviceStatus:
    case Type::ModeReport:
      AppendNumbers(text, e);
      break;
    case Type::VT52Identify:
      text.Append(' ').AppendCharacter(e.codepoint);
      break;
    case Type::Resize:
      text.Append(" rows ").AppendNumber(e.row).Append(" cols ").AppendNumber(e.col);
      break;
    case Type::String:
      text.Append(' ').Append(StringKind(e.prefix));
      if (e.piece != Piece::Whole) text.Append(' ').Append(Lookup(kPieceWords, static_cast<std::size_t>(e.piece)));
      break;
    // Listed one by one, with no default, so that a compiler that warns about unhandled
    // enumerators points here when a type is added. Pasted bytes are not shown.
    case Type::PasteStart:
    case Type::PasteText:
    case Type::PasteEnd:
    case Type::FocusIn:
    case Type::FocusOut:
    case Type::Unknown:
    case Type::Resume:
      break;
  }
  return text;
}

}  // namespace vtseq::Input
