// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// What the reader gives, as text for people: a name for each enumeration a
// program prints, the modifiers, and a one-line description of an event.
// Nothing here allocates; the texts are held by value.
//
//   for (vtseq::Input::Event event; reader.Next(event) == vtseq::Input::ReadStatus::kEvent;) {
//     vtseq::console::Write(vtseq::Input::Describe(event), "  ");  // Up Shift+Ctrl
//     vtseq::console::WriteEscaped(event.bytes);                    // \e[1;6A
//     vtseq::console::WriteLn();
//   }
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/Input.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console/text.hpp>

#include <cstddef>
#include <string_view>

namespace vtseq::Input {

/// The enumerator's name: "Key", "Mouse", "PasteText", "Resize", ...
VTSEQ_EXPORT std::string_view TypeName(Type type) noexcept;
/// "None", "Left", "Middle", "Right", "WheelUp", ..., "Button11".
VTSEQ_EXPORT std::string_view ButtonName(Button button) noexcept;
/// "Press", "Repeat", "Release", "Motion".
VTSEQ_EXPORT std::string_view ActionName(Action action) noexcept;
/// "Whole", "First", "Middle", "Last", "Cut".
VTSEQ_EXPORT std::string_view PieceName(Piece piece) noexcept;
/// "NotRecognized", "Set", "Reset", "PermanentlySet", "PermanentlyReset".
VTSEQ_EXPORT std::string_view ModeStateName(ModeState state) noexcept;
/// "Event", "Timeout", "End", "Error".
VTSEQ_EXPORT std::string_view ReadStatusName(ReadStatus status) noexcept;
/// "Answered", "Unsupported", "Timeout", "End", "Error".
VTSEQ_EXPORT std::string_view QueryStatusName(QueryStatus status) noexcept;

/// A text of bounded length held by value, as the describers below return
/// it; it reads as a std::string_view (console::Write and WriteString take
/// it). What does not fit is cut off.
class VTSEQ_EXPORT Text {
 public:
  /// The most characters a Text holds.
  static constexpr std::size_t kCapacity = 256;

  /// The characters so far.
  std::string_view view() const noexcept { return {data_, size_}; }
  /// The same, for any code that takes a view.
  operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)

  /// Adds text, as much as fits.
  Text& Append(std::string_view text) noexcept;
  /// Adds one character, if it fits.
  Text& Append(char c) noexcept;
  /// Adds a number in decimal.
  Text& AppendNumber(std::uint32_t n) noexcept;
  /// Adds a code point as UTF-8 when it is a printable character, else as
  /// U+XXXX (controls, space, surrogates, U+FFFD, values past U+10FFFF).
  Text& AppendCharacter(char32_t codepoint) noexcept;

 private:
  char data_[kCapacity];
  std::size_t size_ = 0;
};

/// The modifiers joined by '+', in bit order ("Shift+Ctrl",
/// "Alt+Super"); empty for none.
VTSEQ_EXPORT Text ModsText(Mods mods) noexcept;

/// One line about an event, without its bytes:
///   Key      "Up", "Char a", "Char é", "Char U+0020", "F5 release", with
///            the modifiers after a blank ("Up Shift+Ctrl")
///   Mouse    "Mouse Left press row 5 col 10", modifiers as for keys
///   replies  "CursorPosition row 10 col 20", "PrimaryAttributes ?1;2",
///            "ModeReport ?2004;2", "VT52Identify Z"
///   String   "String OSC", with the piece when it is not whole
///            ("String DCS first")
///   Resize   "Resize rows 30 cols 90"
///   the rest the type's name ("PasteText", "FocusIn", "Unknown", "Resume")
VTSEQ_EXPORT Text Describe(const Event& event) noexcept;

}  // namespace vtseq::Input

#endif
