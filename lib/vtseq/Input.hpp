// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Reading the terminal: a decoder that turns the bytes a terminal sends into
// events (keys, mouse reports, pasted text, focus changes and the answers to
// requests).
//
// The decoder is pure: it reads no descriptor, keeps no clock and never
// allocates (decoders share one table of common keys, filled once, safely
// from any thread, and read-only after). It is fed bytes in any chunking and
// hands out events one at a time; the same bytes give the same events
// however they are split, except that pasted text may come in different
// pieces (the pieces joined are the same). Every byte lands in exactly one
// event, and each event carries a view of the bytes it came from, so the
// views of all events, in order, are the input.
//
//   vtseq::Input::Decoder decoder;
//   decoder.Feed(bytes);                 // a view; keep the bytes until Next says false
//   vtseq::Input::Event event;
//   while (decoder.Next(event)) Handle(event);
//   // Later, after a quiet time (25 ms is usual) with no more bytes:
//   if (decoder.Pending()) {
//     decoder.Flush();
//     while (decoder.Next(event)) Handle(event);
//   }
//
// A lone ESC is the Escape key or the start of a sequence; which it is only
// the time that passes tells, and the decoder has no clock. It holds such a
// start (Pending() is true) until more bytes complete it or the caller says
// that none are coming soon (Flush()): then ESC alone is Escape, ESC [ is
// Alt-[, ESC O is Alt-O, ESC ESC is Alt-Escape, a truncated UTF-8 character
// is U+FFFD, and any other unfinished sequence is one Unknown event.
//
// What it reads (the references are xterm's control-sequence documentation
// and the DEC VT100 and VT220 manuals; docs/sequences.md lists every form):
//   text         ASCII and UTF-8 as Key::Char with the code point; each bad or
//                truncated UTF-8 sequence (each maximal ill-formed part) is one
//                U+FFFD, and the byte that showed it bad starts the next event
//   C0 controls  Ctrl + '@', 'a'..'z', '\\', ']', '^', '_' as Key::Char, except
//                HT (Tab), CR and LF (Enter), BS and DEL (Backspace), ESC
//                (Escape)
//   Alt          ESC before any key adds kAlt (ESC ESC [ A is Alt-Up)
//   keys         cursor keys, Home, End, Begin, Insert, Delete, Page Up and
//                Down, F1-F35 and Shift-Tab in normal and application cursor
//                mode (CSI and SS3 forms), with xterm's modifier parameter
//                (CSI 1 ; 5 A, CSI 5 ; 3 ~, SS3 5 P); the rxvt forms (CSI 7 ~,
//                CSI 2 $ / ^ / @, CSI a, SS3 a) and the Linux console's F1-F5
//                (CSI [ A ... CSI [ E); the application keypad (SS3 p ... y,
//                SS3 M, SS3 j ... o, SS3 X)
//   VT52 mode    (SetVT52) ESC A-D, ESC H, F, E, ESC P-S, the alternate keypad
//                ESC ? p ... ESC ? y, ESC ? M, ESC ? j ... o, the identify
//                answer ESC / Z, and xterm's modifiers there: ESC 1 ; m A,
//                ESC ? m M
//   CSI u        CSI code ; modifiers u with kitty's sub-parameters (the
//                press, repeat or release after a colon, the alternate keys,
//                the associated text), kitty's functional keys (CSI 57376 u
//                F13 ...), and xterm's modifyOtherKeys form
//                CSI 27 ; modifiers ; code ~
//   mouse        X10 and normal tracking (CSI M b x y, a coordinate byte 0x00
//                as 0: past 223; or, with SetUtf8Mouse, UTF-8, where a byte
//                that is not UTF-8 is read as the 8-bit form), SGR
//                (CSI < b ; x ; y M or m) and urxvt (CSI b ; x ; y M)
//   paste        CSI 200 ~ and CSI 201 ~ as PasteStart and PasteEnd; the bytes
//                between them are PasteText, raw and never keys, in pieces of
//                any length (split at the caller's chunks and at each ESC)
//   focus        CSI I and CSI O
//   strings      DCS, OSC, APC, PM and SOS (ESC P, ESC ], ESC _, ESC ^, ESC X
//                and their 8-bit forms 0x90, 0x9D, 0x9F, 0x9E, 0x98) up to ST
//                (ESC \ or 0x9C; BEL also ends an OSC) as Type::String, only
//                while an answer of that kind is awaited (SetStringsAwaited):
//                otherwise ESC P is Alt-P as always. An awaited string that
//                breaks off before its terminator (a control character, an
//                ESC that does not start ST, no more bytes at a flush) was
//                typed after all and is read as keys. A string longer than
//                kMaxSequence comes in pieces (Event::piece), each bounded.
//   replies      the cursor position report CSI row ; col R (and DEC's
//                CSI ? row ; col ; page R), primary and secondary device
//                attributes CSI ? ... c and CSI > ... c, device status
//                CSI ... n and CSI ? ... n, mode reports CSI ? mode ; value $ y
//                and CSI mode ; value $ y, the VT52 identify answer ESC / Z
//   the rest     any other control sequence is one Unknown event with its
//                bytes. CSI 1 ; 2 R is both Shift-F3 and a position report: it
//                is read as a report only while SetPositionRequestPending(true)
//                (other CSI row ; col R are reports always).
//
// Bound: a sequence that has not ended after kMaxSequence bytes is delivered
// as Unknown in pieces of kMaxSequence bytes, up to and including its final
// byte, so that a stuck or hostile sender cannot make the decoder wait for
// ever or read its parameters as typed keys. A sequence broken by a byte
// that cannot belong to it (a control character, a byte of 0x80 or above)
// ends as Unknown before that byte, which starts the next event.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vtseq::Input {

/// The most bytes one event holds, paste text aside (whose pieces have no bound).
inline constexpr std::size_t kMaxSequence = 256;
/// The most numbers a reply event carries (Event::params).
inline constexpr std::size_t kMaxParams = 16;

/// Modifier bits, as xterm's modifier parameter carries them (its value less
/// one): Shift 1, Alt 2, Ctrl 4, then Super (xterm calls it Meta), and kitty's
/// Hyper, Meta, Caps Lock and Num Lock.
using Mods = std::uint8_t;
inline constexpr Mods kShift = 1;      ///< Shift
inline constexpr Mods kAlt = 2;        ///< Alt (xterm's Meta key sends it too)
inline constexpr Mods kCtrl = 4;       ///< Ctrl
inline constexpr Mods kSuper = 8;      ///< Super (xterm's modifier parameter calls it Meta)
inline constexpr Mods kHyper = 16;     ///< Hyper (kitty)
inline constexpr Mods kMeta = 32;      ///< Meta (kitty)
inline constexpr Mods kCapsLock = 64;  ///< Caps Lock on (kitty)
inline constexpr Mods kNumLock = 128;  ///< Num Lock on (kitty)

/// What an event is, and so which of its fields mean something.
enum class Type : std::uint8_t {
  Key,                  ///< key, mods, codepoint (Key::Char), action
  Mouse,                ///< button, action, row, col, mods
  PasteStart,           ///< CSI 200 ~
  PasteText,            ///< bytes: a piece of the pasted text
  PasteEnd,             ///< CSI 201 ~
  FocusIn,              ///< CSI I
  FocusOut,             ///< CSI O
  CursorPosition,       ///< row, col; prefix '?' with params[2] the page (DECXCPR)
  PrimaryAttributes,    ///< DA1 answer: params
  SecondaryAttributes,  ///< DA2 answer: params (type, version, options)
  DeviceStatus,         ///< DSR answer: params (0 ready, 3 malfunction), prefix '?' for DEC's
  ModeReport,           ///< DECRPM: params[0] the mode, params[1] its state; prefix '?' for DEC modes
  VT52Identify,         ///< ESC / x: codepoint is x ('Z' from a VT100 in VT52 mode)
  Unknown,              ///< bytes: a sequence the decoder does not know
  Resize,               ///< from Reader (<vtseq/Reader.hpp>), never the decoder: row, col the new size
  Resume,               ///< from Reader, never the decoder: continued after a stop (fg); draw the screen again
  String,  ///< DCS, OSC, APC, PM or SOS: prefix its kind ('P', ']', '_', '^', 'X'), text the payload, piece
};

/// The kinds of string a terminal answers with, as bits for
/// Decoder::SetStringsAwaited: device control strings (XTVERSION, DA3,
/// DECRQSS, XTGETTCAP answers), operating system commands (colour and
/// clipboard queries), application program commands (kitty's graphics
/// replies), privacy messages and start-of-string strings.
using Strings = std::uint8_t;
inline constexpr Strings kDcs = 1;          ///< ESC P ... ST (8-bit: 0x90)
inline constexpr Strings kOsc = 2;          ///< ESC ] ... ST or BEL (8-bit: 0x9D)
inline constexpr Strings kApc = 4;          ///< ESC _ ... ST (8-bit: 0x9F)
inline constexpr Strings kPm = 8;           ///< ESC ^ ... ST (8-bit: 0x9E)
inline constexpr Strings kSos = 16;         ///< ESC X ... ST (8-bit: 0x98)
inline constexpr Strings kAllStrings = 31;  ///< every kind

/// Where a String event's text lies in its string. A string that fits in
/// kMaxSequence bytes is one Whole event; a longer one is a First piece, any
/// number of Middle pieces (of any length up to the bound, as the bytes
/// came), and a Last piece whose bytes end in the terminator, or a Cut piece
/// when CAN or SUB cancelled it.
enum class Piece : std::uint8_t { Whole, First, Middle, Last, Cut };

/// The key of a Type::Key event; Char is a character, in Event::codepoint.
enum class Key : std::uint8_t {
  None,
  Char,  ///< Event::codepoint
  Enter,
  Tab,
  Backspace,
  Escape,
  Up,
  Down,
  Right,
  Left,
  Begin,  ///< the keypad's middle key (5) as a cursor key
  Home,   ///< also the VT220's Find
  End,    ///< also the VT220's Select
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,  ///< also PF1 of a DEC keypad; F2 to F35 follow in order
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  F13,
  F14,
  F15,
  F16,
  F17,
  F18,
  F19,
  F20,
  F21,
  F22,
  F23,
  F24,
  F25,
  F26,
  F27,
  F28,
  F29,
  F30,
  F31,
  F32,
  F33,
  F34,
  F35,
  KP0,  ///< the application keypad; KP1 to KP9 follow in order
  KP1,
  KP2,
  KP3,
  KP4,
  KP5,
  KP6,
  KP7,
  KP8,
  KP9,
  KPEnter,
  KPPeriod,
  KPComma,
  KPMinus,
  KPPlus,
  KPMultiply,
  KPDivide,
  KPEqual,
  /// The keypad's navigation keys as kitty reports them (Num Lock off).
  KPLeft,
  KPRight,
  KPUp,
  KPDown,
  KPPageUp,
  KPPageDown,
  KPHome,
  KPEnd,
  KPInsert,
  KPDelete,
  KPBegin,
  /// Lock, system and media keys, and the modifier keys themselves, as kitty
  /// reports them (the last with its report-all-keys flag).
  CapsLock,
  ScrollLock,
  NumLock,
  PrintScreen,
  Pause,
  Menu,
  MediaPlay,
  MediaPause,
  MediaPlayPause,
  MediaReverse,
  MediaStop,
  MediaFastForward,
  MediaRewind,
  MediaTrackNext,
  MediaTrackPrevious,
  MediaRecord,
  VolumeDown,
  VolumeUp,
  VolumeMute,
  LeftShift,
  LeftCtrl,
  LeftAlt,
  LeftSuper,
  LeftHyper,
  LeftMeta,
  RightShift,
  RightCtrl,
  RightAlt,
  RightSuper,
  RightHyper,
  RightMeta,
  IsoLevel3Shift,
  IsoLevel5Shift,
};

/// F1 + (n - 1) for n from 1 to 35.
constexpr Key FunctionKey(unsigned n) noexcept { return static_cast<Key>(static_cast<unsigned>(Key::F1) + n - 1); }

/// What happened to a key or a mouse button.
enum class Action : std::uint8_t {
  Press,    ///< a key (also a key whose report does not tell), a mouse button
  Repeat,   ///< a key held down (kitty's report)
  Release,  ///< a key (kitty's report) or a mouse button
  Motion,   ///< the mouse moved (button: the one held, or None)
};

/// The mouse button of a Type::Mouse event.
enum class Button : std::uint8_t {
  None,  ///< a release in X10 and urxvt form, which does not say which; motion without a button
  Left,
  Middle,
  Right,
  WheelUp,
  WheelDown,
  WheelLeft,
  WheelRight,
  Button8,
  Button9,
  Button10,
  Button11,
};

/// One thing the terminal sent (or, from the Reader, a resize or a continue).
/// Which fields are set depends on the type; the rest keep their defaults.
struct Event {
  Type type = Type::Unknown;      ///< what it is
  Key key = Key::None;            ///< Key: the key
  Mods mods = 0;                  ///< Key, Mouse: the modifiers held
  Action action = Action::Press;  ///< Key, Mouse: press, repeat, release or motion
  Button button = Button::None;   ///< Mouse: the button
  char prefix = 0;                ///< replies: the private marker ('?' or '>'), or 0
  std::uint8_t count = 0;         ///< replies: how many of params are set
  char32_t codepoint = 0;         ///< Key::Char: the character; VT52Identify: the letter
  /// Mouse, CursorPosition: 1-based. A mouse report's 0: past what its form
  /// can carry (xterm's X10 form sends 0x00 for a column or row past 223).
  std::uint32_t row = 0;
  std::uint32_t col = 0;  ///< Mouse, CursorPosition: 1-based, as row
  /// Replies: the numbers, an empty one as 0. A key from kitty's CSI u with
  /// associated text: the text's code points.
  std::uint32_t params[kMaxParams] = {};
  /// Key from kitty's CSI u with alternate keys: the code point of the key
  /// with Shift, and of the key in the standard (PC-101, US) layout; 0 when
  /// not reported.
  char32_t shiftedKey = 0;
  char32_t baseKey = 0;        ///< see shiftedKey
  Piece piece = Piece::Whole;  ///< String: which piece of the string this is
  /// String: the payload (of this piece), without introducer and terminator;
  /// a view into bytes.
  std::string_view text;
  /// The bytes this event came from: a view into the bytes fed or into the
  /// decoder, valid until the next call on the decoder.
  std::string_view bytes;
};

/// A name for a key, for messages ("Up", "F5", "KP7", "Char").
VTSEQ_EXPORT std::string_view KeyName(Key key) noexcept;

/// The decoder: bytes in, events out (see the top of this header).
class VTSEQ_EXPORT Decoder {
 public:
  /// A decoder with nothing fed and every switch off.
  Decoder() noexcept;

  /// Bytes to decode. The decoder keeps a view of them, not a copy: they must
  /// stay as they are until Next returns false. Feed only after Next has
  /// returned false (all earlier bytes taken); the bytes of an unfinished
  /// sequence are kept inside the decoder, so any chunking works.
  void Feed(std::string_view bytes) noexcept;

  /// The next event, if the bytes so far make one. false when they are used
  /// up, or end in the start of a sequence (Pending()).
  bool Next(Event& event) noexcept;

  /// The bytes kept are the start of a sequence that more bytes may finish.
  bool Pending() const noexcept;

  /// No more bytes are coming soon: the following calls of Next deliver what
  /// Pending() holds as it stands (see the top of this header).
  void Flush() noexcept;

  /// Inside a bracketed paste (between PasteStart and PasteEnd).
  bool InPaste() const noexcept;

  /// While true, CSI 1 ; m R (m from 2 to 16) is a cursor position report
  /// rather than F3 with modifiers. The caller sets it when it sends a
  /// position request and clears it when the report has come.
  void SetPositionRequestPending(bool pending) noexcept;
  /// Whether a position report is awaited (SetPositionRequestPending).
  bool PositionRequestPending() const noexcept;

  /// Answers of these kinds (kDcs | kOsc ...) are awaited: their introducers
  /// start a string (Type::String) rather than being Alt-P, Alt-] ... The
  /// caller sets it when it sends a request that such a string answers and
  /// clears it when the answer has come (the Reader does so for its queries).
  void SetStringsAwaited(Strings kinds) noexcept;
  /// The kinds of string answer awaited.
  Strings StringsAwaited() const noexcept;

  /// How bytes 0x80 to 0xFF that are typed are read: as text (the default:
  /// a typed é stays é), or as xterm's eight-bit Meta, Alt with the key of
  /// the low seven bits (Alt-a for 0xE1, Ctrl-Alt-a for 0x81, Alt-Escape for
  /// 0x9B, Alt-Backspace for 0xFF): from the UTF-8 encoded characters
  /// U+0080 to U+00FF (xterm in a UTF-8 locale), or from the raw bytes
  /// (xterm in the C locale).
  enum class Meta8 : std::uint8_t { kOff, kUtf8, kBytes };
  /// Sets how bytes 0x80 to 0xFF are read (see Meta8).
  void SetMeta8(Meta8 meta) noexcept;
  /// How bytes 0x80 to 0xFF are read.
  Meta8 EightBitMeta() const noexcept;

  /// The terminal, where terminals read the same bytes differently:
  /// kXterm (the default) reads as xterm and the terminals that follow it
  /// (CSI P is F1, CSI M starts an X10 mouse report); kSt as st (CSI P is
  /// Delete, CSI M Ctrl-Delete, CSI 4 h Insert, CSI 2 J Shift-Home and the
  /// rest of st's key table; under it, ask for SGR mouse reports, which st
  /// sends, because its X10 form would read as Ctrl-Delete).
  enum class Profile : std::uint8_t { kXterm, kSt };
  /// Sets the terminal's profile (see Profile).
  void SetProfile(Profile profile) noexcept;
  /// The terminal's profile.
  Profile TerminalProfile() const noexcept;

  /// The terminal is in VT52 mode: ESC A is Up rather than Alt-A, and so on.
  void SetVT52(bool vt52) noexcept;
  /// Whether VT52 keys are read (SetVT52).
  bool VT52() const noexcept;

  /// The terminal sends X10 mouse reports in UTF-8 (mode 1005): each of b, x
  /// and y is a UTF-8 character rather than one byte.
  void SetUtf8Mouse(bool utf8) noexcept;
  /// Whether X10 mouse reports are read as UTF-8 (SetUtf8Mouse).
  bool Utf8Mouse() const noexcept;

  /// Forgets the bytes kept, the input fed and the paste state; the switches
  /// stay as set.
  void Reset() noexcept;

 private:
  /// Room for the parser (lib/input/Parser.hpp), whose state lives here so
  /// that a decoder allocates nothing; its size is checked where it is
  /// defined.
  static constexpr std::size_t kStateBytes = 384;
  alignas(8) unsigned char state_[kStateBytes];  ///< the parser
};

}  // namespace vtseq::Input

#endif
