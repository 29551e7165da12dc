// The forms the input decoder reads, as tables: the decoder dispatches on
// them (through the lookup arrays built from them at compile time) and the
// sequence reference is written from them, so the two cannot differ.
#pragma once

#include <vtseq/Input.hpp>

#include <array>
#include <cstdint>

namespace vtseq::Input::forms {

// What comes before a key's final byte.
enum class Intro : std::uint8_t {
  Csi,         // ESC [ , with xterm's optional 1 ; modifiers
  Ss3,         // ESC O , with an optional modifier number
  LinuxCsi,    // ESC [ [ (the Linux console's F1-F5)
  VT52,        // ESC , in VT52 mode
  VT52Keypad,  // ESC ? , in VT52 mode
};

struct FinalKey {
  Intro intro;
  char final;
  Key key;
  Mods mods;  // what the form itself means (rxvt's Shift and Ctrl arrows, Shift-Tab)
  const char* from;
};

// clang-format off
inline constexpr FinalKey kFinalKeys[] = {
  {Intro::Csi, 'A', Key::Up, 0, "cursor keys, normal mode"},
  {Intro::Csi, 'B', Key::Down, 0, "cursor keys, normal mode"},
  {Intro::Csi, 'C', Key::Right, 0, "cursor keys, normal mode"},
  {Intro::Csi, 'D', Key::Left, 0, "cursor keys, normal mode"},
  {Intro::Csi, 'E', Key::Begin, 0, "xterm: keypad 5, normal mode"},
  {Intro::Csi, 'F', Key::End, 0, "xterm, normal mode"},
  {Intro::Csi, 'G', Key::Begin, 0, "Linux console: keypad 5"},
  {Intro::Csi, 'H', Key::Home, 0, "xterm, normal mode"},
  {Intro::Csi, 'P', Key::F1, 0, "xterm, with modifiers"},
  {Intro::Csi, 'Q', Key::F2, 0, "xterm, with modifiers"},
  {Intro::Csi, 'R', Key::F3, 0, "xterm, with modifiers (a position report while one is pending)"},
  {Intro::Csi, 'S', Key::F4, 0, "xterm, with modifiers"},
  {Intro::Csi, 'Z', Key::Tab, kShift, "Shift-Tab (back tab)"},
  {Intro::Csi, 'a', Key::Up, kShift, "rxvt: Shift"},
  {Intro::Csi, 'b', Key::Down, kShift, "rxvt: Shift"},
  {Intro::Csi, 'c', Key::Right, kShift, "rxvt: Shift"},
  {Intro::Csi, 'd', Key::Left, kShift, "rxvt: Shift"},
  {Intro::Ss3, 'A', Key::Up, 0, "cursor keys, application mode"},
  {Intro::Ss3, 'B', Key::Down, 0, "cursor keys, application mode"},
  {Intro::Ss3, 'C', Key::Right, 0, "cursor keys, application mode"},
  {Intro::Ss3, 'D', Key::Left, 0, "cursor keys, application mode"},
  {Intro::Ss3, 'E', Key::Begin, 0, "xterm: keypad 5, application mode"},
  {Intro::Ss3, 'F', Key::End, 0, "xterm, application mode"},
  {Intro::Ss3, 'H', Key::Home, 0, "xterm, application mode"},
  {Intro::Ss3, 'P', Key::F1, 0, "VT100 PF1, xterm F1"},
  {Intro::Ss3, 'Q', Key::F2, 0, "VT100 PF2, xterm F2"},
  {Intro::Ss3, 'R', Key::F3, 0, "VT100 PF3, xterm F3"},
  {Intro::Ss3, 'S', Key::F4, 0, "VT100 PF4, xterm F4"},
  {Intro::Ss3, 'Z', Key::Tab, kShift, "Shift-Tab, SS3 form"},
  {Intro::Ss3, 'a', Key::Up, kCtrl, "rxvt: Ctrl"},
  {Intro::Ss3, 'b', Key::Down, kCtrl, "rxvt: Ctrl"},
  {Intro::Ss3, 'c', Key::Right, kCtrl, "rxvt: Ctrl"},
  {Intro::Ss3, 'd', Key::Left, kCtrl, "rxvt: Ctrl"},
  {Intro::Ss3, 'p', Key::KP0, 0, "application keypad"},
  {Intro::Ss3, 'q', Key::KP1, 0, "application keypad"},
  {Intro::Ss3, 'r', Key::KP2, 0, "application keypad"},
  {Intro::Ss3, 's', Key::KP3, 0, "application keypad"},
  {Intro::Ss3, 't', Key::KP4, 0, "application keypad"},
  {Intro::Ss3, 'u', Key::KP5, 0, "application keypad"},
  {Intro::Ss3, 'v', Key::KP6, 0, "application keypad"},
  {Intro::Ss3, 'w', Key::KP7, 0, "application keypad"},
  {Intro::Ss3, 'x', Key::KP8, 0, "application keypad"},
  {Intro::Ss3, 'y', Key::KP9, 0, "application keypad"},
  {Intro::Ss3, 'M', Key::KPEnter, 0, "application keypad"},
  {Intro::Ss3, 'j', Key::KPMultiply, 0, "application keypad (xterm)"},
  {Intro::Ss3, 'k', Key::KPPlus, 0, "application keypad (xterm)"},
  {Intro::Ss3, 'l', Key::KPComma, 0, "application keypad"},
  {Intro::Ss3, 'm', Key::KPMinus, 0, "application keypad"},
  {Intro::Ss3, 'n', Key::KPPeriod, 0, "application keypad"},
  {Intro::Ss3, 'o', Key::KPDivide, 0, "application keypad (xterm)"},
  {Intro::Ss3, 'X', Key::KPEqual, 0, "application keypad (xterm)"},
  {Intro::LinuxCsi, 'A', Key::F1, 0, "Linux console"},
  {Intro::LinuxCsi, 'B', Key::F2, 0, "Linux console"},
  {Intro::LinuxCsi, 'C', Key::F3, 0, "Linux console"},
  {Intro::LinuxCsi, 'D', Key::F4, 0, "Linux console"},
  {Intro::LinuxCsi, 'E', Key::F5, 0, "Linux console"},
  {Intro::VT52, 'A', Key::Up, 0, "VT52 mode"},
  {Intro::VT52, 'B', Key::Down, 0, "VT52 mode"},
  {Intro::VT52, 'C', Key::Right, 0, "VT52 mode"},
  {Intro::VT52, 'D', Key::Left, 0, "VT52 mode"},
  {Intro::VT52, 'H', Key::Home, 0, "xterm, VT52 mode"},
  {Intro::VT52, 'F', Key::End, 0, "xterm, VT52 mode"},
  {Intro::VT52, 'E', Key::Begin, 0, "xterm, VT52 mode: keypad 5"},
  {Intro::VT52, 'P', Key::F1, 0, "VT52 mode: PF1"},
  {Intro::VT52, 'Q', Key::F2, 0, "VT52 mode: PF2"},
  {Intro::VT52, 'R', Key::F3, 0, "VT52 mode: PF3"},
  {Intro::VT52, 'S', Key::F4, 0, "VT52 mode: PF4"},
  {Intro::VT52Keypad, 'p', Key::KP0, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'q', Key::KP1, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'r', Key::KP2, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 's', Key::KP3, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 't', Key::KP4, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'u', Key::KP5, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'v', Key::KP6, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'w', Key::KP7, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'x', Key::KP8, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'y', Key::KP9, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'M', Key::KPEnter, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'l', Key::KPComma, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'm', Key::KPMinus, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'n', Key::KPPeriod, 0, "VT52 alternate keypad"},
  {Intro::VT52Keypad, 'j', Key::KPMultiply, 0, "VT52 alternate keypad (xterm)"},
  {Intro::VT52Keypad, 'k', Key::KPPlus, 0, "VT52 alternate keypad (xterm)"},
  {Intro::VT52Keypad, 'o', Key::KPDivide, 0, "VT52 alternate keypad (xterm)"},
};

// CSI number ~ (and rxvt's CSI number $, ^, @ for Shift, Ctrl, Ctrl-Shift).
struct TildeKey {
  std::uint8_t number;
  Key key;
  const char* from;
};

inline constexpr TildeKey kTildeKeys[] = {
  {1, Key::Home, "VT220 Find; Home on the Linux console, tmux, screen"},
  {2, Key::Insert, "VT220 Insert Here"},
  {3, Key::Delete, "VT220 Remove"},
  {4, Key::End, "VT220 Select; End on the Linux console, tmux, screen"},
  {5, Key::PageUp, "VT220 Prev Screen"},
  {6, Key::PageDown, "VT220 Next Screen"},
  {7, Key::Home, "rxvt"},
  {8, Key::End, "rxvt"},
  {11, Key::F1, "rxvt, xterm's old function keys"},
  {12, Key::F2, "rxvt, xterm's old function keys"},
  {13, Key::F3, "rxvt, xterm's old function keys"},
  {14, Key::F4, "rxvt, xterm's old function keys"},
  {15, Key::F5, "xterm, rxvt"},
  {17, Key::F6, "VT220, xterm"},
  {18, Key::F7, "VT220, xterm"},
  {19, Key::F8, "VT220, xterm"},
  {20, Key::F9, "VT220, xterm"},
  {21, Key::F10, "VT220, xterm"},
  {23, Key::F11, "VT220, xterm"},
  {24, Key::F12, "VT220, xterm"},
  {25, Key::F13, "VT220, xterm"},
  {26, Key::F14, "VT220, xterm"},
  {28, Key::F15, "VT220 Help, xterm"},
  {29, Key::F16, "VT220 Do, xterm"},
  {31, Key::F17, "VT220, xterm"},
  {32, Key::F18, "VT220, xterm"},
  {33, Key::F19, "VT220, xterm"},
  {34, Key::F20, "VT220, xterm"},
  {42, Key::F21, "xterm"},
  {43, Key::F22, "xterm"},
  {44, Key::F23, "xterm"},
  {45, Key::F24, "xterm"},
  {46, Key::F25, "xterm"},
  {47, Key::F26, "xterm"},
  {48, Key::F27, "xterm"},
  {49, Key::F28, "xterm"},
  {50, Key::F29, "xterm"},
  {51, Key::F30, "xterm"},
  {52, Key::F31, "xterm"},
  {53, Key::F32, "xterm"},
  {54, Key::F33, "xterm"},
  {55, Key::F34, "xterm"},
  {56, Key::F35, "xterm"},
};
// clang-format on

// kitty's functional keys: CSI code u with a code point of the private use
// area (kitty's keyboard protocol, "functional key definitions"). kitty
// sends those from CAPS_LOCK (57358) to MENU and from F13 (57376) on; the
// others stand for keys that it sends in their legacy forms, and are read as
// those keys all the same.
struct KittyKey {
  std::uint16_t code;
  Key key;
};

inline constexpr std::uint16_t kKittyFirst = 57344;
inline constexpr std::uint16_t kKittyLast = 57454;

// clang-format off
inline constexpr KittyKey kKittyKeys[] = {
  {57344, Key::Escape},
  {57345, Key::Enter},
  {57346, Key::Tab},
  {57347, Key::Backspace},
  {57348, Key::Insert},
  {57349, Key::Delete},
  {57350, Key::Left},
  {57351, Key::Right},
  {57352, Key::Up},
  {57353, Key::Down},
  {57354, Key::PageUp},
  {57355, Key::PageDown},
  {57356, Key::Home},
  {57357, Key::End},
  {57358, Key::CapsLock},
  {57359, Key::ScrollLock},
  {57360, Key::NumLock},
  {57361, Key::PrintScreen},
  {57362, Key::Pause},
  {57363, Key::Menu},
  {57364, Key::F1},
  {57365, Key::F2},
  {57366, Key::F3},
  {57367, Key::F4},
  {57368, Key::F5},
  {57369, Key::F6},
  {57370, Key::F7},
  {57371, Key::F8},
  {57372, Key::F9},
  {57373, Key::F10},
  {57374, Key::F11},
  {57375, Key::F12},
  {57376, Key::F13},
  {57377, Key::F14},
  {57378, Key::F15},
  {57379, Key::F16},
  {57380, Key::F17},
  {57381, Key::F18},
  {57382, Key::F19},
  {57383, Key::F20},
  {57384, Key::F21},
  {57385, Key::F22},
  {57386, Key::F23},
  {57387, Key::F24},
  {57388, Key::F25},
  {57389, Key::F26},
  {57390, Key::F27},
  {57391, Key::F28},
  {57392, Key::F29},
  {57393, Key::F30},
  {57394, Key::F31},
  {57395, Key::F32},
  {57396, Key::F33},
  {57397, Key::F34},
  {57398, Key::F35},
  {57399, Key::KP0},
  {57400, Key::KP1},
  {57401, Key::KP2},
  {57402, Key::KP3},
  {57403, Key::KP4},
  {57404, Key::KP5},
  {57405, Key::KP6},
  {57406, Key::KP7},
  {57407, Key::KP8},
  {57408, Key::KP9},
  {57409, Key::KPPeriod},
  {57410, Key::KPDivide},
  {57411, Key::KPMultiply},
  {57412, Key::KPMinus},
  {57413, Key::KPPlus},
  {57414, Key::KPEnter},
  {57415, Key::KPEqual},
  {57416, Key::KPComma},
  {57417, Key::KPLeft},
  {57418, Key::KPRight},
  {57419, Key::KPUp},
  {57420, Key::KPDown},
  {57421, Key::KPPageUp},
  {57422, Key::KPPageDown},
  {57423, Key::KPHome},
  {57424, Key::KPEnd},
  {57425, Key::KPInsert},
  {57426, Key::KPDelete},
  {57427, Key::KPBegin},
  {57428, Key::MediaPlay},
  {57429, Key::MediaPause},
  {57430, Key::MediaPlayPause},
  {57431, Key::MediaReverse},
  {57432, Key::MediaStop},
  {57433, Key::MediaFastForward},
  {57434, Key::MediaRewind},
  {57435, Key::MediaTrackNext},
  {57436, Key::MediaTrackPrevious},
  {57437, Key::MediaRecord},
  {57438, Key::VolumeDown},
  {57439, Key::VolumeUp},
  {57440, Key::VolumeMute},
  {57441, Key::LeftShift},
  {57442, Key::LeftCtrl},
  {57443, Key::LeftAlt},
  {57444, Key::LeftSuper},
  {57445, Key::LeftHyper},
  {57446, Key::LeftMeta},
  {57447, Key::RightShift},
  {57448, Key::RightCtrl},
  {57449, Key::RightAlt},
  {57450, Key::RightSuper},
  {57451, Key::RightHyper},
  {57452, Key::RightMeta},
  {57453, Key::IsoLevel3Shift},
  {57454, Key::IsoLevel5Shift},
};
// clang-format on

inline constexpr auto kKittyIndex = [] {
  std::array<Key, kKittyLast - kKittyFirst + 1> index{};
  for (const KittyKey& k : kKittyKeys) index[k.code - kKittyFirst] = k.key;
  return index;
}();

// st's own forms (its config.def.h key table, the keypad not in application
// mode; each row as st 0.9 sent it, tests/data/st_keys.txt), read only under
// Decoder::Profile::kSt: CSI number final, number 0 for none. CSI 4 l comes
// from the keypad's Insert alone: Shift-Insert on the main block is st's
// paste.
struct StKey {
  std::uint8_t number;
  char final;
  Key key;
  Mods mods;
};

// clang-format off
inline constexpr StKey kStKeys[] = {
  {4, 'h', Key::Insert, 0},
  {4, 'l', Key::Insert, kShift},
  {0, 'L', Key::Insert, kCtrl},
  {0, 'P', Key::Delete, 0},
  {2, 'K', Key::Delete, kShift},
  {0, 'M', Key::Delete, kCtrl},
  {2, 'J', Key::Home, kShift},
  {0, 'K', Key::End, kShift},
  {0, 'J', Key::End, kCtrl},
};
// clang-format on

// The control sequences that are not a key of the tables above, dispatched
// on their private marker, intermediate byte and final byte.
enum class Handler : std::uint8_t {
  None,
  FinalKey,       // kFinalKeys, Intro::Csi
  Tilde,          // kTildeKeys, or 27 (modifyOtherKeys), 200 and 201 (paste)
  RxvtShift,      // kTildeKeys with Shift ($)
  RxvtCtrl,       // kTildeKeys with Ctrl (^)
  RxvtCtrlShift,  // kTildeKeys with Ctrl and Shift (@)
  CsiU,
  FocusIn,
  FocusOut,
  X10Mouse,
  SgrMouse,
  UrxvtMouse,
  CursorPosition,
  DecCursorPosition,
  PrimaryAttributes,
  SecondaryAttributes,
  DeviceStatus,
  ModeReport,
};

// How the decoder finds a form's handler: by the index below (its prefix,
// intermediate and final byte); by the byte after CSI, before any parameter
// (CSI M b x y); or not at all, because an earlier row with the same bytes
// has the handler and the row is there for the sequence reference only (the
// handler tells the forms apart by their parameters).
enum class Found : std::uint8_t { kByIndex, kByFirstByte, kReferenceOnly };

struct CsiForm {
  char prefix;        // 0, '?', '>', '<'
  char intermediate;  // 0 or '$'
  char final;
  Handler handler;
  const char* notation;  // in the sequence reference's notation
  const char* meaning;
  Found found = Found::kByIndex;
};

// clang-format off
inline constexpr CsiForm kCsiForms[] = {
  {0, 0, '~', Handler::Tilde, "CSI n ~, CSI n ; m ~", "the key numbered n (the table of numbers above), modifiers m"},
  {0, 0, '~', Handler::Tilde, "CSI 2 7 ; m ; c ~", "xterm modifyOtherKeys: the key with code point c, modifiers m", Found::kReferenceOnly},
  {0, 0, '~', Handler::Tilde, "CSI 2 0 0 ~ ... CSI 2 0 1 ~", "bracketed paste: PasteStart, the pasted bytes as PasteText, PasteEnd", Found::kReferenceOnly},
  {0, '$', 0, Handler::RxvtShift, "CSI n $", "rxvt: the key numbered n with Shift"},
  {0, 0, '^', Handler::RxvtCtrl, "CSI n ^", "rxvt: the key numbered n with Ctrl"},
  {0, 0, '@', Handler::RxvtCtrlShift, "CSI n @", "rxvt: the key numbered n with Ctrl and Shift"},
  {0, 0, 'u', Handler::CsiU, "CSI c ; m u, CSI c : ... ; m : e u", "key report: code point c, modifiers m, kitty's event e (1 press, 2 repeat, 3 release)"},
  {0, 0, 'I', Handler::FocusIn, "CSI I", "focus in"},
  {0, 0, 'O', Handler::FocusOut, "CSI O", "focus out"},
  {0, 0, 'M', Handler::X10Mouse, "CSI M b x y", "X10 and normal mouse tracking: bytes b, x, y each 32 more than the value (UTF-8 characters in mode 1005)", Found::kByFirstByte},
  {'<', 0, 'M', Handler::SgrMouse, "CSI < b ; x ; y M", "SGR mouse: press or motion"},
  {'<', 0, 'm', Handler::SgrMouse, "CSI < b ; x ; y m", "SGR mouse: release"},
  {0, 0, 'M', Handler::UrxvtMouse, "CSI b ; x ; y M", "urxvt mouse (b is 32 more than the button value)"},
  {0, 0, 'R', Handler::CursorPosition, "CSI r ; c R", "cursor position report (CSI 1 ; m R only while a position request is pending)"},
  {'?', 0, 'R', Handler::DecCursorPosition, "CSI ? r ; c ; p R", "DEC extended cursor position report, page p"},
  {'?', 0, 'c', Handler::PrimaryAttributes, "CSI ? n ; ... c", "primary device attributes"},
  {'>', 0, 'c', Handler::SecondaryAttributes, "CSI > t ; v ; o c", "secondary device attributes"},
  {0, 0, 'n', Handler::DeviceStatus, "CSI 0 n, CSI 3 n", "device status: ready, malfunction"},
  {'?', 0, 'n', Handler::DeviceStatus, "CSI ? n ; ... n", "DEC device status (printer, keyboard and the like)"},
  {0, '$', 'y', Handler::ModeReport, "CSI n ; s $ y", "ANSI mode report: mode n, state s (0 unknown, 1 set, 2 reset, 3 always set, 4 always reset)"},
  {'?', '$', 'y', Handler::ModeReport, "CSI ? n ; s $ y", "DEC private mode report"},
};
// clang-format on

// Fixed forms that no table above dispatches.
struct OtherForm {
  const char* notation;
  const char* meaning;
};

// clang-format off
inline constexpr OtherForm kOtherForms[] = {
  {"0x20 ... 0x7E", "the character (Key::Char)"},
  {"UTF-8", "the character; each ill-formed or truncated sequence is one U+FFFD"},
  {"HT", "Tab"},
  {"CR, LF", "Enter"},
  {"BS, DEL", "Backspace"},
  {"ESC", "Escape, once no more bytes come soon"},
  {"NUL, 0x01 ... 0x1A, 0x1C ... 0x1F", "Ctrl with @, a ... z, \\, ], ^, _ (other than the keys above)"},
  {"ESC k", "the key k with Alt; ESC ESC is Alt-Escape, ESC [ and ESC O alone are Alt-[ and Alt-O"},
  {"ESC / x", "VT52 mode: identify answer (ESC / Z from a VT100 in VT52 mode)"},
  {"ESC O m k, ESC O 1 ; m k", "the ESC O key k with modifiers m"},
  {"CSI 1 ; m k", "the application keypad key SS3 k with modifiers m (k from the keypad rows above)"},
  {"ESC 1 ; m k, ESC ? m k", "VT52 mode, xterm's modifyOtherKeys: the key ESC k or the keypad key ESC ? k with modifiers m"},
  {"0x80 ... 0xFF", "with Decoder::SetMeta8, xterm's eight-bit Meta: Alt with the key of the low seven bits (UTF-8 encoded, or raw)"},
  {"CSI M 0x00 ...", "X10 mouse: a coordinate past 223, which xterm sends as 0x00, as 0 (out of range)"},
};
// clang-format on

// Strings: what introduces each kind, 7-bit (ESC and the final) and 8-bit
// (one C1 byte), and what terminals answer with it (a bar written \\| for the
// sequence reference's table).
struct StringForm {
  char final;
  unsigned char c1;
  Strings kind;
  const char* name;
  const char* answers;
};

// clang-format off
inline constexpr StringForm kStringForms[] = {
  {'P', 0x90, kDcs, "DCS", "XTVERSION (DCS > \\| name ST), DA3 (DCS ! \\| unit ST), DECRQSS (DCS 1 $ r ... ST), XTGETTCAP"},
  {']', 0x9d, kOsc, "OSC", "colour queries (OSC 4, 10, 11, 12: OSC 11 ; rgb:... ST or BEL), clipboard (OSC 52), title"},
  {'_', 0x9f, kApc, "APC", "kitty's graphics replies (APC G ... ST)"},
  {'^', 0x9e, kPm, "PM", "privacy message"},
  {'X', 0x98, kSos, "SOS", "start of string"},
};
// clang-format on

// The kind a final byte after ESC, or a C1 byte (0x80 to 0x9F), introduces;
// 0 for none.
inline constexpr auto kStringByFinal = [] {
  std::array<Strings, 128> index{};
  for (const StringForm& f : kStringForms) index[static_cast<unsigned char>(f.final)] = f.kind;
  return index;
}();
inline constexpr auto kStringByC1 = [] {
  std::array<Strings, 32> index{};
  for (const StringForm& f : kStringForms) index[f.c1 - 0x80] = f.kind;
  return index;
}();

// Lookup arrays built from the tables.
struct KeyEntry {
  Key key = Key::None;
  Mods mods = 0;
};

constexpr std::array<KeyEntry, 128> FinalKeyIndex(Intro intro) {
  std::array<KeyEntry, 128> index{};
  for (const FinalKey& f : kFinalKeys)
    if (f.intro == intro) index[static_cast<unsigned char>(f.final)] = {f.key, f.mods};
  return index;
}

inline constexpr auto kCsiKeys = FinalKeyIndex(Intro::Csi);
inline constexpr auto kSs3Keys = FinalKeyIndex(Intro::Ss3);
inline constexpr auto kLinuxKeys = FinalKeyIndex(Intro::LinuxCsi);
inline constexpr auto kVT52Keys = FinalKeyIndex(Intro::VT52);
inline constexpr auto kVT52KeypadKeys = FinalKeyIndex(Intro::VT52Keypad);

inline constexpr auto kTildeIndex = [] {
  std::array<Key, 64> index{};
  for (const TildeKey& t : kTildeKeys) index[t.number] = t.key;
  return index;
}();

// Private marker: none, '?', '>', '<', '='. Intermediate: none, '$'.
constexpr unsigned PrefixSlot(char prefix) {
  switch (prefix) {
    case 0:
      return 0;
    case '?':
      return 1;
    case '>':
      return 2;
    case '<':
      return 3;
    default:
      return 4;
  }
}

// [prefix slot][intermediate slot][final byte - 0x40]
inline constexpr auto kCsiIndex = [] {
  std::array<std::array<std::array<Handler, 63>, 2>, 5> index{};
  for (const CsiForm& f : kCsiForms) {
    // rxvt's $ ends the sequence itself.
    if (f.final == 0 || f.found == Found::kByFirstByte) continue;
    Handler& h = index[PrefixSlot(f.prefix)][f.intermediate ? 1 : 0][f.final - 0x40];
    // A row for the reference only must be one that an earlier row's handler
    // reads; any other row must not be shadowed.
    if ((f.found == Found::kReferenceOnly) != (h != Handler::None)) throw "a row of kCsiForms is marked wrong";
    if (h == Handler::None) h = f.handler;
  }
  for (const FinalKey& f : kFinalKeys)
    if (f.intro == Intro::Csi) {
      Handler& h = index[0][0][f.final - 0x40];
      h = h == Handler::None ? Handler::FinalKey : h;
    }
  return index;
}();

}  // namespace vtseq::Input::forms
