// The input decoder: one row per form that terminals send, with the events
// the references (xterm's control sequences, the DEC VT100 and VT220 manuals,
// the rxvt and Linux console key tables) say it stands for; each row is also
// decoded one byte at a time. Then the ESC decision, the switches, the bound
// on long sequences and the bytes of every event.
#include <gtest/gtest.h>
#include <vtseq/Input.hpp>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "bytes.hpp"
#include "events.hpp"
#include "input_properties.hpp"

namespace vtseq::test {
namespace {

enum Setup : unsigned {
  kAnsi = 0,
  kVT52 = 1,
  kPositionPending = 2,
  kUtf8Mouse = 4,
  kStrings = 8,
  kOscOnly = 16,
  kMetaUtf8 = 32,
  kMetaBytes = 64,
  kSt = 128,
};

struct Row {
  const char* bytes;  // in the byte notation of bytes.hpp
  std::vector<std::string> events;
  unsigned setup = kAnsi;
};

void Apply(Input::Decoder& d, unsigned setup) {
  d.SetVT52(setup & kVT52);
  d.SetPositionRequestPending(setup & kPositionPending);
  d.SetUtf8Mouse(setup & kUtf8Mouse);
  d.SetStringsAwaited((setup & kStrings) ? Input::kAllStrings : (setup & kOscOnly) ? Input::kOsc : 0);
  d.SetMeta8((setup & kMetaUtf8)    ? Input::Decoder::Meta8::kUtf8
             : (setup & kMetaBytes) ? Input::Decoder::Meta8::kBytes
                                    : Input::Decoder::Meta8::kOff);
  d.SetProfile((setup & kSt) ? Input::Decoder::Profile::kSt : Input::Decoder::Profile::kXterm);
}

std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.bytes; }

// clang-format off
const Row kRows[] = {
  // Text
  {"a", {"Char a"}},
  {"A ~ 0x20", {"Char A", "Char ~", "Char U+0020"}},
  {"0xC3 0xA9", {"Char U+00E9"}},
  {"0xE2 0x82 0xAC", {"Char U+20AC"}},
  {"0xF0 0x9F 0x98 0x80", {"Char U+1F600"}},
  {"0xEF 0xBF 0xBD", {"Char U+FFFD"}},
  // Ill-formed UTF-8: one U+FFFD per maximal ill-formed part; the byte that
  // shows it bad starts the next event.
  {"0xC3", {"Char U+FFFD"}},
  {"0xC3 A", {"Char U+FFFD", "Char A"}},
  {"0xE2 0x82 A", {"Char U+FFFD", "Char A"}},
  {"0xF0 0x9F 0x98", {"Char U+FFFD"}},
  {"0x80 0xBF", {"Char U+FFFD", "Char U+FFFD"}},
  {"0xC0 0x80", {"Char U+FFFD", "Char U+FFFD"}},                      // overlong
  {"0xE0 0x80 0x80", {"Char U+FFFD", "Char U+FFFD", "Char U+FFFD"}},   // overlong
  {"0xED 0xA0 0x80", {"Char U+FFFD", "Char U+FFFD", "Char U+FFFD"}},   // surrogate
  {"0xF4 0x90 0x80 0x80", {"Char U+FFFD", "Char U+FFFD", "Char U+FFFD", "Char U+FFFD"}},  // past U+10FFFF
  {"0xF5 0xFF", {"Char U+FFFD", "Char U+FFFD"}},
  {"0xE2 0x82 CSI A", {"Char U+FFFD", "Up"}},
  // C0 controls
  {"NUL 0x01 0x1A", {"Char @ Ctrl", "Char a Ctrl", "Char z Ctrl"}},
  {"0x1C 0x1D 0x1E 0x1F", {"Char \\ Ctrl", "Char ] Ctrl", "Char ^ Ctrl", "Char _ Ctrl"}},
  {"HT CR LF", {"Tab", "Enter", "Enter"}},
  {"BS DEL", {"Backspace", "Backspace"}},
  {"ESC", {"Escape"}},
  // Alt as an ESC prefix
  {"ESC a", {"Char a Alt"}},
  {"ESC A", {"Char A Alt"}},
  {"ESC 0x01", {"Char a Alt Ctrl"}},
  {"ESC DEL", {"Backspace Alt"}},
  {"ESC CR", {"Enter Alt"}},
  {"ESC ESC", {"Escape Alt"}},
  {"ESC 0xC3 0xA9", {"Char U+00E9 Alt"}},
  {"ESC 0xC3", {"Escape", "Char U+FFFD"}},
  {"ESC [", {"Char [ Alt"}},
  {"ESC O", {"Char O Alt"}},
  {"ESC CSI A", {"Up Alt"}},
  {"ESC CSI 1 ; 5 A", {"Up Alt Ctrl"}},
  {"ESC ESC ESC O P", {"Escape Alt", "F1"}},
  {"ESC ESC O P", {"F1 Alt"}},
  {"ESC CSI I", {"Escape", "FocusIn"}},
  {"ESC ESC [", {"Escape", "Char [ Alt"}},
  // Cursor keys, normal and application mode
  {"CSI A CSI B CSI C CSI D", {"Up", "Down", "Right", "Left"}},
  {"ESC O A ESC O B ESC O C ESC O D", {"Up", "Down", "Right", "Left"}},
  {"CSI H CSI F ESC O H ESC O F", {"Home", "End", "Home", "End"}},
  {"CSI E ESC O E CSI G", {"Begin", "Begin", "Begin"}},
  // xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8
  {"CSI 1 ; 2 A", {"Up Shift"}},
  {"CSI 1 ; 3 B", {"Down Alt"}},
  {"CSI 1 ; 5 C", {"Right Ctrl"}},
  {"CSI 1 ; 8 D", {"Left Shift Alt Ctrl"}},
  {"CSI 1 ; 9 H", {"Home Super"}},
  {"CSI 1 ; 1 6 F", {"End Shift Alt Ctrl Super"}},
  {"CSI ; 5 A", {"Up Ctrl"}},
  {"ESC O 2 P", {"F1 Shift"}},
  {"ESC O 1 ; 5 A", {"Up Ctrl"}},
  // Editing keys: VT220 (Find, Insert Here, Remove, Select, Prev and Next Screen), rxvt
  {"CSI 1 ~ CSI 2 ~ CSI 3 ~ CSI 4 ~ CSI 5 ~ CSI 6 ~", {"Home", "Insert", "Delete", "End", "PageUp", "PageDown"}},
  {"CSI 7 ~ CSI 8 ~", {"Home", "End"}},
  {"CSI 5 ; 3 ~", {"PageUp Alt"}},
  {"CSI 3 ; 5 ~", {"Delete Ctrl"}},
  {"CSI 2 $ CSI 3 ^ CSI 3 @", {"Insert Shift", "Delete Ctrl", "Delete Shift Ctrl"}},
  {"CSI 1 1 ^ CSI 2 4 $", {"F1 Ctrl", "F12 Shift"}},
  {"CSI a CSI b CSI c CSI d", {"Up Shift", "Down Shift", "Right Shift", "Left Shift"}},
  {"ESC O a ESC O b ESC O c ESC O d", {"Up Ctrl", "Down Ctrl", "Right Ctrl", "Left Ctrl"}},
  // Function keys
  {"ESC O P ESC O Q ESC O R ESC O S", {"F1", "F2", "F3", "F4"}},
  {"CSI 1 ; 2 P CSI 1 ; 5 S CSI 1 ; 3 Q", {"F1 Shift", "F4 Ctrl", "F2 Alt"}},
  {"CSI P CSI Q CSI R CSI S", {"F1", "F2", "F3", "F4"}},
  {"CSI 1 1 ~ CSI 1 2 ~ CSI 1 3 ~ CSI 1 4 ~ CSI 1 5 ~", {"F1", "F2", "F3", "F4", "F5"}},
  {"CSI 1 7 ~ CSI 1 8 ~ CSI 1 9 ~ CSI 2 0 ~ CSI 2 1 ~", {"F6", "F7", "F8", "F9", "F10"}},
  {"CSI 2 3 ~ CSI 2 4 ~ CSI 2 5 ~ CSI 2 6 ~ CSI 2 8 ~", {"F11", "F12", "F13", "F14", "F15"}},
  {"CSI 2 9 ~ CSI 3 1 ~ CSI 3 2 ~ CSI 3 3 ~ CSI 3 4 ~", {"F16", "F17", "F18", "F19", "F20"}},
  {"CSI 1 5 ; 2 ~ CSI 2 4 ; 6 ~", {"F5 Shift", "F12 Shift Ctrl"}},
  {"CSI 4 2 ~ CSI 4 3 ; 5 ~ CSI 4 9 ~ CSI 5 6 ~", {"F21", "F22 Ctrl", "F28", "F35"}},
  {"CSI 5 7 ~", {"Unknown \\e[57~"}},
  {"CSI [ A CSI [ B CSI [ C CSI [ D CSI [ E", {"F1", "F2", "F3", "F4", "F5"}},
  {"CSI 1 ; 2 R", {"F3 Shift"}},
  {"CSI 1 ; 2 R", {"CursorPosition 1;2"}, kPositionPending},
  {"CSI Z ESC O Z", {"Tab Shift", "Tab Shift"}},
  {"CSI 1 ; 6 Z", {"Tab Shift Ctrl"}},
  // Application keypad
  {"ESC O p ESC O q ESC O r ESC O s ESC O t", {"KP0", "KP1", "KP2", "KP3", "KP4"}},
  {"ESC O u ESC O v ESC O w ESC O x ESC O y", {"KP5", "KP6", "KP7", "KP8", "KP9"}},
  {"ESC O M ESC O l ESC O m ESC O n", {"KPEnter", "KPComma", "KPMinus", "KPPeriod"}},
  {"ESC O j ESC O k ESC O o ESC O X", {"KPMultiply", "KPPlus", "KPDivide", "KPEqual"}},
  {"ESC O 5 k", {"KPPlus Ctrl"}},
  {"CSI 1 ; 5 k CSI 1 ; 3 u CSI 1 ; 2 M CSI 1 ; 6 n", {"KPPlus Ctrl", "KP5 Alt", "KPEnter Shift", "KPPeriod Shift Ctrl"}},
  // VT52 mode
  {"ESC A ESC B ESC C ESC D", {"Up", "Down", "Right", "Left"}, kVT52},
  {"ESC P ESC Q ESC R ESC S", {"F1", "F2", "F3", "F4"}, kVT52},
  {"ESC ? p ESC ? q ESC ? u ESC ? y", {"KP0", "KP1", "KP5", "KP9"}, kVT52},
  {"ESC ? M ESC ? l ESC ? m ESC ? n", {"KPEnter", "KPComma", "KPMinus", "KPPeriod"}, kVT52},
  {"ESC / Z", {"VT52Identify Z"}, kVT52},
  {"ESC / K", {"VT52Identify K"}, kVT52},
  {"ESC a ESC ?", {"Char a Alt", "Char ? Alt"}, kVT52},
  {"ESC ESC A", {"Up Alt"}, kVT52},
  {"ESC / Z", {"Char / Alt", "Char Z"}},
  {"ESC H ESC F ESC E", {"Home", "End", "Begin"}, kVT52},
  {"ESC H ESC F", {"Char H Alt", "Char F Alt"}},
  {"ESC ? j ESC ? k ESC ? o", {"KPMultiply", "KPPlus", "KPDivide"}, kVT52},
  // xterm's modifyOtherKeys in VT52 mode
  {"ESC 1 ; 2 A ESC 1 ; 5 P ESC 1 ; 3 H", {"Up Shift", "F1 Ctrl", "Home Alt"}, kVT52},
  {"ESC ? 2 M ESC ? 5 p ESC ? 6 j", {"KPEnter Shift", "KP0 Ctrl", "KPMultiply Shift Ctrl"}, kVT52},
  {"ESC ESC 1 ; 2 B", {"Down Shift Alt"}, kVT52},
  {"ESC 1 ; 9 9 9 A", {"Unknown \\e1;999A"}, kVT52},
  // ... and what was typed
  {"ESC 1 a ESC 1 ; x ESC 1", {"Char 1 Alt", "Char a", "Char 1 Alt", "Char ;", "Char x", "Char 1 Alt"}, kVT52},
  {"ESC ? 2 z ESC ? 2", {"Char ? Alt", "Char 2", "Char z", "Char ? Alt", "Char 2"}, kVT52},
  {"ESC 1 ; 2 A", {"Char 1 Alt", "Char ;", "Char 2", "Char A"}},
  // CSI u and modifyOtherKeys
  {"CSI 9 7 ; 5 u", {"Char a Ctrl"}},
  {"CSI 1 0 ; 5 u", {"Enter Ctrl"}},
  {"CSI 1 3 ; 2 u CSI 9 ; 5 u CSI 2 7 u CSI 1 2 7 ; 3 u", {"Enter Shift", "Tab Ctrl", "Escape", "Backspace Alt"}},
  {"CSI 9 7 ; 5 : 3 u", {"Char a Ctrl release"}},
  {"CSI 9 7 ; 1 : 2 u", {"Char a repeat"}},
  {"CSI 9 7 : 6 5 ; 2 u", {"Char a Shift shifted A"}},
  // kitty: alternate keys (shifted, base layout) and associated text
  {"CSI 1 0 7 7 : : 1 0 0 ; 5 u", {"Char U+0435 Ctrl base d"}},
  {"CSI 9 7 : 6 5 ; 2 ; 6 5 u", {"Char a Shift shifted A text A"}},
  {"CSI 1 0 1 ; ; 1 0 1 : 7 6 9 u", {"Char e text e,U+0301"}},
  {"CSI 9 7 ; 1 ; 5 5 2 9 6 u", {"Unknown \\e[97;1;55296u"}},
  // kitty's functional keys
  {"CSI 5 7 3 7 6 u CSI 5 7 3 9 8 u CSI 5 7 3 9 9 u CSI 5 7 4 2 5 u", {"F13", "F35", "KP0", "KPInsert"}},
  {"CSI 5 7 4 1 4 ; 5 u CSI 5 7 4 0 9 u CSI 5 7 4 1 6 u CSI 5 7 4 2 7 u", {"KPEnter Ctrl", "KPPeriod", "KPComma", "KPBegin"}},
  {"CSI 5 7 4 4 1 ; 2 u CSI 5 7 4 4 1 ; 1 : 3 u CSI 5 7 4 5 4 ; 1 : 2 u",
   {"LeftShift Shift", "LeftShift release", "IsoLevel5Shift repeat"}},
  {"CSI 5 7 4 2 8 u CSI 5 7 4 4 0 u CSI 5 7 3 5 8 u CSI 5 7 3 6 3 u", {"MediaPlay", "VolumeMute", "CapsLock", "Menu"}},
  {"CSI 5 7 3 6 4 u CSI 5 7 3 4 4 u", {"F1", "Escape"}},
  {"CSI 5 7 4 5 5 u", {"Char U+E06F"}},
  {"CSI 1 ; 5 : 3 A", {"Up Ctrl release"}},
  {"CSI 5 ; 1 : 2 ~", {"PageUp repeat"}},
  {"CSI 2 7 ; 5 ; 1 0 5 ~", {"Char i Ctrl"}},
  {"CSI 2 7 ; 2 ; 1 3 ~", {"Enter Shift"}},
  {"CSI 2 7 ; 6 ; 9 ~", {"Tab Shift Ctrl"}},
  // X10 and normal mouse tracking: b, x, y each 32 more than the value
  {"CSI M 0x20 ! !", {"Mouse Left press 1,1"}},
  {"CSI M ! * 5", {"Mouse Middle press 10,21"}},
  {"CSI M # * 5", {"Mouse None release 10,21"}},
  {"CSI M ` ! ! CSI M a ! !", {"Mouse WheelUp press 1,1", "Mouse WheelDown press 1,1"}},
  {"CSI M @ ! ! CSI M C ! !", {"Mouse Left motion 1,1", "Mouse None motion 1,1"}},
  {"CSI M $ ! ! CSI M ( ! ! CSI M 0 ! !", {"Mouse Left press 1,1 Shift", "Mouse Left press 1,1 Alt",
                                          "Mouse Left press 1,1 Ctrl"}},
  // xterm's X10 form past column or row 223: 0x00, out of range (0)
  {"CSI M 0x20 0xFF NUL", {"Mouse Left press 223,0"}},
  {"CSI M 0x20 NUL NUL", {"Mouse Left press 0,0"}},
  {"CSI M 0x20 0x20 ESC", {"Mouse Left press 256,251"}},
  {"CSI M 0x20 0xC4 0x80 !", {"Mouse Left press 224,1"}, kUtf8Mouse},
  {"CSI M 0x20 0xDF 0xBF 0xC2 0x80", {"Mouse Left press 2015,96"}, kUtf8Mouse},
  // Mode 1005 asked for but ignored (st), or some buttons sent raw (kitty's
  // 8 and 9): a byte that is no UTF-8 is the 8-bit form
  {"CSI M 0x20 0xE0 !", {"Mouse Left press 192,1"}, kUtf8Mouse},
  {"CSI M 0xA0 ! ! CSI M 0xA1 0xFF 0xFF", {"Mouse Button8 press 1,1", "Mouse Button9 press 223,223"}, kUtf8Mouse},
  {"CSI M 0x20 ! NUL", {"Mouse Left press 1,0"}, kUtf8Mouse},
  // SGR mouse
  {"CSI < 0 ; 1 0 ; 2 0 M", {"Mouse Left press 10,20"}},
  {"CSI < 0 ; 1 0 ; 2 0 m", {"Mouse Left release 10,20"}},
  {"CSI < 2 ; 3 0 0 ; 4 0 0 M", {"Mouse Right press 300,400"}},
  {"CSI < 3 2 ; 5 ; 6 M CSI < 3 5 ; 5 ; 6 M", {"Mouse Left motion 5,6", "Mouse None motion 5,6"}},
  {"CSI < 6 4 ; 1 ; 1 M CSI < 6 5 ; 1 ; 1 M CSI < 6 6 ; 1 ; 1 M CSI < 6 7 ; 1 ; 1 M",
   {"Mouse WheelUp press 1,1", "Mouse WheelDown press 1,1", "Mouse WheelLeft press 1,1",
    "Mouse WheelRight press 1,1"}},
  {"CSI < 2 0 ; 1 ; 1 M CSI < 1 0 ; 1 ; 1 M", {"Mouse Left press 1,1 Shift Ctrl", "Mouse Right press 1,1 Alt"}},
  {"CSI < 1 2 8 ; 1 ; 1 M CSI < 1 2 9 ; 1 ; 1 m", {"Mouse Button8 press 1,1", "Mouse Button9 release 1,1"}},
  // urxvt mouse
  {"CSI 3 2 ; 1 0 ; 2 0 M", {"Mouse Left press 10,20"}},
  {"CSI 3 5 ; 1 0 ; 2 0 M", {"Mouse None release 10,20"}},
  {"CSI 9 6 ; 1 ; 1 M CSI 6 7 ; 3 ; 4 M", {"Mouse WheelUp press 1,1", "Mouse None motion 3,4"}},
  // Bracketed paste
  {"CSI 2 0 0 ~ h e l l o CSI 2 0 1 ~", {"PasteStart", "PasteText hello", "PasteEnd"}},
  {"CSI 2 0 0 ~ a CSI A 0x03 CR CSI 2 0 0 ~ b CSI 2 0 1 ~ c",
   {"PasteStart", "PasteText a\\e[A\\x03\\x0D\\e[200~b", "PasteEnd", "Char c"}},
  {"CSI 2 0 0 ~ ESC [ 2 0 1 x CSI 2 0 1 ~", {"PasteStart", "PasteText \\e[201x", "PasteEnd"}},
  {"CSI 2 0 0 ~ x ESC [ 2 0", {"PasteStart", "PasteText x\\e[20"}},
  {"CSI 2 0 0 ~ CSI 2 0 1 ~", {"PasteStart", "PasteEnd"}},
  // Focus
  {"CSI I CSI O", {"FocusIn", "FocusOut"}},
  // Replies
  {"CSI 1 0 ; 2 0 R", {"CursorPosition 10;20"}},
  {"CSI 1 ; 1 R CSI 1 ; 1 7 R", {"CursorPosition 1;1", "CursorPosition 1;17"}},
  {"CSI ? 1 0 ; 2 0 ; 1 R", {"CursorPosition ?10;20 page 1"}},
  {"CSI ? 1 ; 2 c", {"PrimaryAttributes ?1;2"}},
  {"CSI ? 6 c", {"PrimaryAttributes ?6"}},
  {"CSI ? 6 2 ; 1 ; 2 ; 6 ; 7 ; 8 ; 9 c", {"PrimaryAttributes ?62;1;2;6;7;8;9"}},
  {"CSI > 1 ; 9 5 ; 0 c", {"SecondaryAttributes >1;95;0"}},
  {"CSI 0 n CSI 3 n", {"DeviceStatus 0", "DeviceStatus 3"}},
  {"CSI ? 1 0 n", {"DeviceStatus ?10"}},
  {"CSI ? 1 ; 2 $ y", {"ModeReport ?1;2"}},
  {"CSI ? 2 0 0 4 ; 1 $ y", {"ModeReport ?2004;1"}},
  {"CSI 4 ; 1 $ y", {"ModeReport 4;1"}},
  // String answers, while one is awaited (xterm's XTVERSION, DA3, DECRQSS
  // and colour answers, kitty's graphics reply)
  {"ESC P > | X T e r m ( 3 7 9 ) ESC \\", {"String P >|XTerm(379)"}, kStrings},
  {"ESC P ! | 0 0 0 0 0 0 0 0 ESC \\", {"String P !|00000000"}, kStrings},
  {"ESC P 1 $ r 0 ; 1 m ESC \\", {"String P 1$r0;1m"}, kStrings},
  {"ESC ] 1 0 ; r g b : f f f f / f f f f / f f f f BEL", {"String ] 10;rgb:ffff/ffff/ffff"}, kStrings},
  {"ESC ] 1 1 ; r g b : 0 0 0 0 / 0 0 0 0 / 0 0 0 0 ESC \\", {"String ] 11;rgb:0000/0000/0000"}, kStrings},
  {"ESC _ G i = 3 1 ; O K ESC \\", {"String _ Gi=31;OK"}, kStrings},
  {"ESC ^ x ESC \\ ESC X y ESC \\ ESC P ESC \\", {"String ^ x", "String X y", "String P "}, kStrings},
  {"0x90 > | x 0x9C 0x9D 5 2 ; c ; Y Q = = BEL", {"String P >|x", "String ] 52;c;YQ=="}, kStrings},
  {"0x9F G 0x9C 0x9E x 0x9C 0x98 y 0x9C", {"String _ G", "String ^ x", "String X y"}, kStrings},
  // UTF-8 in a 7-bit string: 0x9C is a continuation byte there, not ST
  {"ESC ] l 0xE2 0x9C 0x93 ESC \\", {"String ] l\\xE2\\x9C\\x93"}, kStrings},
  {"ESC ESC P > | y ESC \\", {"Escape", "String P >|y"}, kStrings},
  // ... and not: the same bytes are keys
  {"ESC P ! | 0 ESC \\", {"Char P Alt", "Char !", "Char |", "Char 0", "Char \\ Alt"}},
  {"ESC ] 1 BEL", {"Char ] Alt", "Char 1", "Char g Ctrl"}},
  {"0x90 0x9C", {"Char U+FFFD", "Char U+FFFD"}},
  {"ESC P x ESC \\ ESC ] x BEL", {"Char P Alt", "Char x", "Char \\ Alt", "String ] x"}, kOscOnly},
  {"ESC P", {"F1"}, kVT52 | kStrings},
  // An awaited string that breaks off before its terminator was typed
  {"ESC P a CR", {"Char P Alt", "Char a", "Enter"}, kStrings},
  {"ESC ] 1 0 ;", {"Char ] Alt", "Char 1", "Char 0", "Char ;"}, kStrings},
  {"ESC P x BEL", {"Char P Alt", "Char x", "Char g Ctrl"}, kStrings},
  {"ESC P x ESC P > | y ESC \\", {"Char P Alt", "Char x", "String P >|y"}, kStrings},
  {"0x90 x", {"Char U+FFFD", "Char x"}, kStrings},
  // xterm's eight-bit Meta, when asked for: UTF-8 encoded, or raw bytes
  {"0xC3 0xA1 0xC2 0x81 0xC2 0x9B 0xC3 0xBF", {"Char a Alt", "Char a Alt Ctrl", "Escape Alt", "Backspace Alt"},
   kMetaUtf8},
  {"0xE2 0x82 0xAC ESC 0xC3 0xA1", {"Char U+20AC", "Char a Alt"}, kMetaUtf8},
  {"0xE1 0x81 0x9B 0xFF 0xC3 ESC 0xE1", {"Char a Alt", "Char a Alt Ctrl", "Escape Alt", "Backspace Alt", "Char C Alt",
                                         "Char a Alt"}, kMetaBytes},
  // st's own forms, under its profile; without it, xterm's reading
  {"CSI 4 h CSI 4 l CSI L CSI P CSI 2 K CSI M", {"Insert", "Insert Shift", "Insert Ctrl", "Delete", "Delete Shift",
                                                "Delete Ctrl"}, kSt},
  {"CSI 2 J CSI K CSI J", {"Home Shift", "End Shift", "End Ctrl"}, kSt},
  {"CSI 1 ; 2 P CSI 3 ~ CSI < 0 ; 1 ; 1 M CSI 1 ; 2 H", {"F1 Shift", "Delete", "Mouse Left press 1,1", "Home Shift"}, kSt},
  {"CSI 4 h CSI P CSI 2 J CSI K", {"Unknown \\e[4h", "F1", "Unknown \\e[2J", "Unknown \\e[K"}},
  // Anything else, with its bytes
  {"CSI 9 9 X", {"Unknown \\e[99X"}},
  // Finals that no form reads are Unknown whatever the parameters, but the
  // keypad's (CSI 1 ; m k) and st's need their numbers read
  {"CSI 0 0 0 1 ; 0 0 5 m CSI 1 ; 2 ; 3 m CSI 1 : 5 m", {"KPMinus Ctrl", "Unknown \\e[1;2;3m", "Unknown \\e[1:5m"}},
  {"CSI 1 ; 2 ; 3 ; 4 ; 5 ; 6 ; 7 ; 8 ; 9 ; 1 0 ; 1 1 ; 1 2 x", {"Unknown \\e[1;2;3;4;5;6;7;8;9;10;11;12x"}},
  {"CSI 2 J CSI 1 ; 2 J CSI 0 0 2 J", {"Home Shift", "Unknown \\e[1;2J", "Home Shift"}, kSt},
  {"CSI 1 ; 2 ; 3 ; 4 A", {"Unknown \\e[1;2;3;4A"}},
  {"CSI ? 1 A", {"Unknown \\e[?1A"}},
  {"CSI 1 ; 9 9 9 A", {"Unknown \\e[1;999A"}},
  {"CSI 9 ~ CSI 1 6 ~", {"Unknown \\e[9~", "Unknown \\e[16~"}},
  {"CSI 1 ; 2 ; 3 $ y", {"Unknown \\e[1;2;3$y"}},
  {"CSI 1 0x20 q", {"Unknown \\e[1 q"}},
  {"ESC O z", {"Unknown \\eOz"}},
  {"ESC O 0x01", {"Char O Alt", "Char a Ctrl"}},
  {"CSI 1 ; 0x01", {"Unknown \\e[1;", "Char a Ctrl"}},
  {"CSI 1 ESC [ A", {"Unknown \\e[1", "Up"}},
  {"CSI 1 0xC3 0xA9", {"Unknown \\e[1", "Char U+00E9"}},
  {"CSI 0x01", {"Char [ Alt", "Char a Ctrl"}},
  {"CSI 1 ;", {"Unknown \\e[1;"}},
  {"CSI M 0x20 !", {"Unknown \\e[M !"}},
  {"CSI [ z", {"Unknown \\e[[z"}},
};
// clang-format on

class Forms : public ::testing::TestWithParam<Row> {};

TEST_P(Forms, GiveTheirEvents) {
  const Row& row = GetParam();
  const std::string input = Bytes(row.bytes);
  Input::Decoder whole;
  Apply(whole, row.setup);
  const Decoded all = Decode(whole, input);
  EXPECT_EQ(all.events, row.events);
  EXPECT_EQ(Escape(all.bytes), Escape(input)) << "the events' bytes are not the input";

  Input::Decoder bytewise;
  Apply(bytewise, row.setup);
  const Decoded single = Decode(bytewise, input, std::vector<std::size_t>(input.size(), 1));
  EXPECT_EQ(single.events, row.events) << "fed one byte at a time";
  EXPECT_EQ(Escape(single.bytes), Escape(input));
}

INSTANTIATE_TEST_SUITE_P(Table, Forms, ::testing::ValuesIn(kRows));

// Every key that st 0.9 was seen to send (tests/data/st_keys.txt: the key
// pressed, st's mode, the bytes, the key they stand for) is that key under
// st's profile, whole and one byte at a time.
TEST(StRecording, EveryKeyIsTheKeyPressed) {
  std::ifstream file(std::string(VTSEQ_SOURCE_DIR) + "/tests/data/st_keys.txt");
  ASSERT_TRUE(file) << "tests/data/st_keys.txt";
  int rows = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string pressed, mode, hex, want;
    ASSERT_TRUE(std::getline(fields, pressed, '\t') && std::getline(fields, mode, '\t') &&
                std::getline(fields, hex, '\t') && std::getline(fields, want))
        << line;
    std::string input;
    std::istringstream bytes(hex);
    for (unsigned byte = 0; bytes >> std::hex >> byte;) input += static_cast<char>(byte);
    for (const bool bytewise : {false, true}) {
      Input::Decoder d;
      d.SetProfile(Input::Decoder::Profile::kSt);
      const Decoded got =
          Decode(d, input, bytewise ? std::vector<std::size_t>(input.size(), 1) : std::vector<std::size_t>{});
      EXPECT_EQ(got.events, std::vector<std::string>{want})
          << pressed << " (" << mode << ") " << Escape(input) << (bytewise ? " fed one byte at a time" : "");
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

// A lone ESC waits: it is Escape only once the caller says no more bytes are
// coming soon; bytes that arrive before that finish the sequence it starts.
TEST(EscapeDecision, WaitsForFlushOrMoreBytes) {
  Input::Decoder d;
  Input::Event e;
  const std::string esc = Bytes("ESC");
  d.Feed(esc);
  EXPECT_FALSE(d.Next(e));
  EXPECT_TRUE(d.Pending());
  const std::string rest = "[A";
  d.Feed(rest);
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(Describe(e), "Up");
  EXPECT_EQ(Escape(e.bytes), "\\e[A");
  EXPECT_FALSE(d.Pending());

  d.Feed(esc);
  EXPECT_FALSE(d.Next(e));
  d.Flush();
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(Describe(e), "Escape");
  EXPECT_FALSE(d.Next(e));
  EXPECT_FALSE(d.Pending());
  // After the flush, the next bytes start afresh.
  d.Feed(rest);
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(Describe(e), "Char [");
}

// A flush decides only what was kept before it: bytes fed after it are not
// joined to the kept ESC.
TEST(EscapeDecision, FlushDecidesBeforeLaterBytes) {
  Input::Decoder d;
  const Decoded first = Decode(d, Bytes("a ESC"));
  EXPECT_EQ(first.events, (std::vector<std::string>{"Char a", "Escape"}));
  const Decoded second = Decode(d, "b");
  EXPECT_EQ(second.events, (std::vector<std::string>{"Char b"}));
}

// A sequence fed a byte at a time is an event as soon as its last byte has
// come, with no flush: the decoder keeps what it has read of the sequence
// and must still see it end.
TEST(EscapeDecision, SequenceEndsAtItsLastByteFedAlone) {
  const std::string longParams = "CSI " + [] {
    std::string p;
    for (int i = 0; i < 40; ++i) p += (i ? " ; " : "") + std::to_string(i % 10);
    return p;
  }() + " m";
  const struct {
    std::string bytes;
    const char* event;
    Input::Strings strings;
  } cases[] = {
      {"CSI 1 ; 5 A", "Up Ctrl", 0},
      {"ESC CSI 1 ; 5 A", "Up Alt Ctrl", 0},
      {"CSI < 3 5 ; 1 2 ; 7 M", "Mouse None motion 12,7", 0},
      {"CSI 1 5 ; 2 ~", "F5 Shift", 0},
      {longParams, nullptr, 0},
      {"ESC ] 1 1 ; r g b : 0 / 0 / 0 BEL", "String ] 11;rgb:0/0/0", Input::kOsc},
      {"ESC P > | x ESC \\", "String P >|x", Input::kDcs},
      {"ESC ESC P > | x ESC \\", "String P >|x", Input::kDcs},
  };
  for (const auto& c : cases) {
    const std::string input = Bytes(c.bytes);
    Input::Decoder d;
    d.SetStringsAwaited(c.strings);
    Input::Event e;
    std::vector<std::string> got;
    for (std::size_t i = 0; i < input.size(); ++i) {
      d.Feed(std::string_view(input).substr(i, 1));
      while (d.Next(e)) got.push_back(Describe(e));
      if (i + 1 < input.size() && !got.empty() && got.back() != "Escape")
        ADD_FAILURE() << c.bytes << ": early " << got.back();
    }
    ASSERT_FALSE(got.empty()) << c.bytes << ": no event without a flush";
    if (c.event != nullptr) {
      EXPECT_EQ(got.back(), c.event) << c.bytes;
    }
    EXPECT_FALSE(d.Pending()) << c.bytes;
  }
}

// Paste state lasts across feeds, and a flush inside a paste gives text.
TEST(Paste, SpansFeeds) {
  Input::Decoder d;
  Input::Event e;
  const std::string start = Bytes("CSI 2 0 0 ~ a b");
  d.Feed(start);
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.type, Input::Type::PasteStart);
  EXPECT_TRUE(d.InPaste());
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.bytes, "ab");
  EXPECT_FALSE(d.Next(e));
  const std::string more = Bytes("CSI A ESC [ 2");
  d.Feed(more);
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.type, Input::Type::PasteText);
  EXPECT_EQ(Escape(e.bytes), "\\e[A");
  EXPECT_FALSE(d.Next(e));
  EXPECT_TRUE(d.Pending());
  const std::string end = Bytes("0 1 ~ x");
  d.Feed(end);
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.type, Input::Type::PasteEnd);
  EXPECT_FALSE(d.InPaste());
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(Describe(e), "Char x");
}

// A sequence that never ends is delivered as Unknown in pieces of the bound,
// up to and including its final byte; its parameters never become keys.
TEST(Bound, OverlongSequenceEndsAsUnknownPieces) {
  const std::string digits(600, '1');
  const std::string input = Bytes("CSI") + digits + "A" + "x";
  for (const std::vector<std::size_t>& sizes :
       {std::vector<std::size_t>{}, std::vector<std::size_t>(input.size(), 1)}) {
    Input::Decoder d;
    const Decoded out = Decode(d, input, sizes);
    ASSERT_EQ(out.events.size(), 4u);
    EXPECT_EQ(out.events[0], "Unknown \\e[" + digits.substr(0, Input::kMaxSequence - 2));
    EXPECT_EQ(out.events[1], "Unknown " + digits.substr(0, Input::kMaxSequence));
    EXPECT_EQ(out.events[2], "Unknown " + digits.substr(0, 600 - 2 * Input::kMaxSequence + 2) + "A");
    EXPECT_EQ(out.events[3], "Char x");
    EXPECT_EQ(out.bytes, input);
  }
}

// An Alt prefix before an overlong sequence is Escape: the sequence alone
// reaches the bound.
TEST(Bound, AltBeforeOverlongSequence) {
  const std::string input = Bytes("ESC CSI") + std::string(300, ';') + "A";
  Input::Decoder d;
  const Decoded out = Decode(d, input);
  ASSERT_GE(out.events.size(), 2u);
  EXPECT_EQ(out.events[0], "Escape");
  EXPECT_EQ(out.events[1].rfind("Unknown \\e[;;;", 0), 0u) << out.events[1];
  EXPECT_EQ(out.bytes, input);
}

// A string longer than the bound comes in pieces, none longer than the
// bound, whatever the chunking; joined, they are the payload. Only its
// terminator (or CAN, SUB) ends it once it is past the bound, and an ST
// that straddles the bound is still found.
TEST(Strings, LongAnswerComesInBoundedPieces) {
  const std::string payload = "52;c;" + std::string(1000, 'Q');
  struct Case {
    std::string input;
    std::string event;
  };
  const Case cases[] = {
      {Bytes("ESC ]") + payload + Bytes("ESC \\ a"), "String ] " + payload + " last"},
      {Bytes("ESC ]") + payload + Bytes("BEL a"), "String ] " + payload + " last"},
      {Bytes("ESC ]") + payload + Bytes("0x18 a"), "String ] " + payload + " cut"},
      // Past the bound, a control character and an ESC are text.
      {Bytes("ESC P") + payload + Bytes("CR ESC [ A ESC \\ a"), "String P " + payload + "\\x0D\\e[A last"},
      // ESC as the last byte of the first piece.
      {Bytes("ESC P") + std::string(Input::kMaxSequence - 3, 'x') + Bytes("ESC \\ a"),
       "String P " + std::string(Input::kMaxSequence - 3, 'x') + " last"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::size_t>& sizes :
         {std::vector<std::size_t>{}, std::vector<std::size_t>(c.input.size(), 1), std::vector<std::size_t>{7, 300}}) {
      Input::Decoder d;
      d.SetStringsAwaited(Input::kDcs | Input::kOsc);
      std::size_t longest = 0, pieces = 0;
      std::string bytes;
      Input::Event e;
      std::size_t at = 0;
      for (std::size_t piece = 0; at < c.input.size(); ++piece) {
        const std::size_t size =
            sizes.empty() ? c.input.size() : std::min(sizes[piece % sizes.size()], c.input.size() - at);
        d.Feed(std::string_view(c.input).substr(at, size));
        at += size;
        while (d.Next(e)) {
          longest = std::max(longest, e.bytes.size());
          pieces += e.type == Input::Type::String;
          bytes += e.bytes;
        }
      }
      EXPECT_LE(longest, Input::kMaxSequence);
      EXPECT_GE(pieces, 2u);
      EXPECT_EQ(bytes, c.input);
      Input::Decoder again;
      again.SetStringsAwaited(Input::kDcs | Input::kOsc);
      EXPECT_EQ(Decode(again, c.input, sizes).events, (std::vector<std::string>{c.event, "Char a"}))
          << Escape(c.input.substr(0, 8)) << ", " << sizes.size() << " sizes";
    }
  }
}

// Decoding allocates nothing: every form of the table, fed in small pieces,
// flushed, with the switches changed between pieces.
TEST(Cost, NoHeapAllocationWhileDecoding) {
  ASSERT_TRUE(AllocationCounterLive());
  std::string input;
  for (const Row& row : kRows) input += Bytes(row.bytes);
  input += Bytes("CSI 2 0 0 ~") + std::string(100000, 'p') + Bytes("CSI 2 0 1 ~") + std::string(300, '1');
  input += Bytes("ESC ]") + std::string(2000, 'o') + Bytes("BEL");
  Input::Decoder d;
  Input::Event e;
  std::size_t events = 0, bytes = 0;
  const long seen = AllocationsOf([&] {
    for (std::size_t at = 0, piece = 1; at < input.size(); at += piece, piece = piece % 7 + 1) {
      d.SetVT52(piece == 3);
      d.SetPositionRequestPending(piece == 4);
      d.SetStringsAwaited(piece == 2 || piece == 6 ? Input::kAllStrings : 0);
      d.Feed(std::string_view(input).substr(at, piece));
      while (d.Next(e)) ++events, bytes += e.bytes.size();
      if (piece == 5) d.Flush();
      while (d.Next(e)) ++events, bytes += e.bytes.size();
    }
    d.Flush();
    while (d.Next(e)) ++events, bytes += e.bytes.size();
  });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(bytes, input.size());
  EXPECT_GT(events, 500u);
}

// The two properties on inputs made of the table's forms, their pieces and
// random bytes, with the switches, the flush points and the cuts drawn at
// random (a fixed seed, so that a failure repeats): the events' bytes are the
// input, and cutting the input differently changes no event.
TEST(Properties, BytesAreTheInputAndChunkingDoesNotMatter) {
  std::mt19937 random(20240617);
  std::vector<std::string> fragments;
  for (const Row& row : kRows) fragments.push_back(Bytes(row.bytes));
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int run = 0; run < 3000; ++run) {
    std::string input;
    const std::size_t parts = 1 + below(12);
    for (std::size_t i = 0; i < parts; ++i) {
      const std::string& f = fragments[below(fragments.size())];
      switch (below(4)) {
        case 0:
          input += f.substr(0, below(f.size() + 1));
          break;  // a cut-off form
        case 1:
          input += static_cast<char>(below(256));
          break;
        case 2:
          input += "\033";
          break;
        default:
          input += f;
      }
    }
    const InputSetup setup{below(4) == 0,
                           below(2) == 0,
                           below(4) == 0,
                           below(2) == 0 ? Input::kAllStrings : Input::Strings{0},
                           static_cast<Input::Decoder::Meta8>(below(3)),
                           below(4) == 0 ? Input::Decoder::Profile::kSt : Input::Decoder::Profile::kXterm};
    std::vector<std::size_t> flushes;
    for (std::size_t at = below(input.size() + 1); at < input.size() && below(2); at += 1 + below(input.size()))
      flushes.push_back(at);
    std::vector<std::size_t> sizes(1 + below(5));
    for (std::size_t& size : sizes) size = 1 + below(9);
    if (run % 3 == 0) sizes = {1};
    const std::string failed = CheckInputProperties(input, setup, flushes, sizes);
    ASSERT_EQ(failed, "") << "input " << Escape(input) << " vt52 " << setup.vt52 << " pending " << setup.positionPending
                          << " utf8 mouse " << setup.utf8Mouse << " strings " << int{setup.strings} << " meta "
                          << int(setup.meta8) << " profile " << int(setup.profile);
  }
}

// Key and mouse sequences lying whole in the bytes fed are read there, those
// cut by a feed are read from the bytes kept: the two must agree. Sequences
// made of numbers on the edges that matter (none, empty, 0, 1, the modifier
// bounds, four and five digits, past 32 bits), with every introducer and
// private marker, separators, and every final byte, in runs that end soon
// after them or go on for long; fed whole, and a byte at a time or in random
// pieces, with each of the switches.
TEST(Properties, SequencesReadWhereTheyLieAsFromTheBytesKept) {
  std::mt19937 random(20240618);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const char* const numbers[] = {"",      "0",     "1",     "2",       "5",     "9",          "16",         "17",
                                 "27",    "35",    "63",    "64",      "200",   "201",        "256",        "257",
                                 "999",   "1000",  "9999",  "10000",   "00001", "4294967295", "4294967296", "57376",
                                 "57441", "57454", "57455", "1114111", "55296"};
  const char* const introducers[] = {"\033[",     "\033O", "\033[<", "\033[?", "\033[>",
                                     "\033\033[", "\033",  "\033P",  "\033]",  "\x90"};
  const char* const separators[] = {";", ";", ";", ":", "$", " "};
  const auto sequence = [&] {
    std::string s = introducers[below(std::size(introducers))];
    const std::size_t count = below(5);
    for (std::size_t i = 0; i < count; ++i) {
      if (i != 0) s += separators[below(std::size(separators))];
      s += numbers[below(std::size(numbers))];
    }
    s += below(8) != 0 ? static_cast<char>(0x40 + below(0x3f)) : "~\x01\x80\033\a\x9c"[below(6)];
    if (below(8) == 0) s += "\033\\";
    return s;
  };
  for (int run = 0; run < 20000; ++run) {
    std::string input;
    for (std::size_t parts = 1 + below(3); parts > 0; --parts) input += sequence();
    switch (below(3)) {
      case 0:
        input += std::string(40, 'x');
        break;
      case 1:
        input += sequence() + std::string(below(40), 'y');
        break;
      default:
        break;
    }
    const InputSetup setup{below(4) == 0,
                           below(2) == 0,
                           below(4) == 0,
                           below(2) == 0 ? Input::kAllStrings : Input::Strings{0},
                           static_cast<Input::Decoder::Meta8>(below(3)),
                           below(4) == 0 ? Input::Decoder::Profile::kSt : Input::Decoder::Profile::kXterm};
    std::vector<std::size_t> sizes{1};
    if (run % 2 != 0) sizes = {1 + below(5), 1 + below(9)};
    const std::string failed = CheckInputProperties(input, setup, {}, sizes);
    ASSERT_EQ(failed, "") << "input " << Escape(input) << " vt52 " << setup.vt52 << " pending " << setup.positionPending
                          << " utf8 mouse " << setup.utf8Mouse << " strings " << int{setup.strings} << " meta "
                          << int(setup.meta8) << " profile " << int(setup.profile);
  }
}

}  // namespace
}  // namespace vtseq::test
