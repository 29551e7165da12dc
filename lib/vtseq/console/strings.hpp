// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Fixed-capacity strings: a string is a character array together with its
// capacity (std::span). Its text ends at the first NUL or at the end of the
// array. Operations that store text cut it off at the destination's capacity
// and end it with a NUL only when there is room for one.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <cstddef>
#include <cstdint>
#include <span>

namespace vtseq::console {

/// The number of characters of s's text.
VTSEQ_EXPORT std::size_t Length(std::span<const char> s) noexcept;

/// Adds source's text to the end of destination's text, cut off at
/// destination's capacity. Source may be destination itself.
VTSEQ_EXPORT void Append(std::span<const char> source, std::span<char> destination) noexcept;

/// destination := first's text followed by second's text, cut off at
/// destination's capacity. destination may be first (or second).
VTSEQ_EXPORT void Concat(std::span<const char> first, std::span<const char> second,
                         std::span<char> destination) noexcept;

/// Removes up to count characters from position start (0-based); nothing when
/// start is at or past the end of the text. The rest closes up.
VTSEQ_EXPORT void Delete(std::span<char> s, std::uint32_t start, std::uint32_t count) noexcept;

/// n := the value of the decimal digits at the start of s's text. Text that
/// starts with anything but a digit (the empty text too) yields 0. A value
/// above 4294967295 saturates at 4294967295 instead of wrapping.
VTSEQ_EXPORT void StrToCard(std::span<const char> s, std::uint32_t& n) noexcept;

}  // namespace vtseq::console

#endif
