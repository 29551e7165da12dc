// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Writing text and numbers together, and the forms a program needs to show
// what it read: a code point as UTF-8, bytes escaped so that every one is
// visible, the name of a colour level. Everything goes through the console
// buffer, in call order with the rest, and allocates nothing.
//
//   vtseq::console::WriteLine("row ", at.row, ", column ", at.col);  // row 10, column 20
//   vtseq::console::WriteEscaped(event.bytes);                        // \e[1;5A
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console/facts.hpp>
#include <vtseq/console/output.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vtseq::console {

/// Writes a code point as UTF-8 (one to four bytes). A surrogate or a value
/// past U+10FFFF, which UTF-8 cannot carry, is written as U+FFFD.
VTSEQ_EXPORT void WriteUtf8(char32_t codepoint) noexcept;

/// Writes bytes so that every one shows: printable ASCII as itself, a
/// backslash doubled, ESC as `\e`, CR as `\r`, LF as `\n`, HT as `\t`, and
/// every other byte as `\xNN` (two upper-case hex digits). Nothing for no
/// bytes.
VTSEQ_EXPORT void WriteEscaped(std::string_view bytes) noexcept;

/// Writes a number of any integer type in decimal, with a minus sign when
/// negative (WriteCard and WriteInt take 32 bits; this takes 64).
VTSEQ_EXPORT void WriteNumber(std::uint64_t magnitude, bool negative = false) noexcept;

/// The name of a colour level: "None", "Colors16", "Colors256", "Direct".
VTSEQ_EXPORT std::string_view ColorLevelName(ColorLevel level) noexcept;

namespace detail {

/// What Write takes: text, a character, a code point or an integer.
template <class T>
concept kIsWritable = std::same_as<T, char> || std::same_as<T, char32_t> || std::is_integral_v<T> ||
    std::is_convertible_v<const T&, std::string_view> || std::is_convertible_v<const T&, const char*>;

template <class T>
requires kIsWritable<T>
[[gnu::always_inline]] inline void WritePart(const T& part) noexcept {
  if constexpr (std::same_as<T, char>) {
    WriteChar(part);
  } else if constexpr (std::same_as<T, char32_t>) {
    WriteUtf8(part);
  } else if constexpr (std::same_as<T, bool>) {
    WriteString(part ? std::string_view("true") : std::string_view("false"));
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      const bool negative = part < 0;
      const auto magnitude = static_cast<std::uint64_t>(part);
      WriteNumber(negative ? 0 - magnitude : magnitude, negative);
    } else if constexpr (sizeof(T) <= sizeof(std::uint32_t)) {
      WriteCard(part);
    } else {
      WriteNumber(part);
    }
  } else if constexpr (std::is_array_v<T> || std::is_pointer_v<T>) {
    WriteString(part);  ///< an array up to its NUL or its end; a null pointer writes nothing
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    WriteString(std::string_view(part));
  } else {
    WriteString(static_cast<const char*>(part));
  }
}

}  // namespace detail

/// Writes each part in turn: text (a literal, a C string, a string or a
/// view), a char, a char32_t code point (as UTF-8), a bool (true or false)
/// or an integer of any type (in decimal, with a minus sign when negative).
/// The formatted write that makes printf unneeded beside the console.
template <class... Parts>
requires(detail::kIsWritable<Parts>&&...) [[gnu::always_inline]] inline void Write(const Parts&... parts) noexcept {
  (detail::WritePart(parts), ...);
}

/// Write, then a line end.
template <class... Parts>
requires(detail::kIsWritable<Parts>&&...) [[gnu::always_inline]] inline void WriteLine(const Parts&... parts) noexcept {
  (detail::WritePart(parts), ...);
  WriteLn();
}

}  // namespace vtseq::console

#endif
