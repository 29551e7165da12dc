// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Field splitter: splits a line of text into fields on a separator character
// and stores them in a table of 21 fixed-size records owned by the caller.
//
// Strings are character arrays with their capacity (std::span), as in
// console.hpp: the text ends at the first NUL or at the end of the array.
// Nothing here allocates or writes to the terminal.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vtseq::SplitV1 {

inline constexpr std::size_t kTextSize = 256;  ///< the characters of one field
inline constexpr std::size_t kRecords = 21;    ///< the records of the table
/// The number of a record after the last field of a split.
inline constexpr std::uint32_t kVacant = 4294967295u;

/// One record of the table: its number and its field's text.
struct FieldRec {
  std::uint32_t number;  ///< the record's number, or kVacant after the last field
  char text[kTextSize];  ///< no NUL when it holds exactly 256 characters
};

/// No field count is kept: the fields are the records before the first vacant
/// one (all 21 when none is vacant).
using Structure = std::array<FieldRec, kRecords>;

/// Mode flags for SplitStr, false until a caller sets them; each stays as set
/// for every later split.
///   trimMode, allTrimMode  drop separators at both ends
///   ltrim / rtrim          drop separators at the start / at the end
///   noDupMode, allTrimMode collapse each run of separators into one
VTSEQ_EXPORT inline constinit bool trimMode = false;
VTSEQ_EXPORT inline constinit bool ltrim = false;        ///< drop separators at the start
VTSEQ_EXPORT inline constinit bool rtrim = false;        ///< drop separators at the end
VTSEQ_EXPORT inline constinit bool noDupMode = false;    ///< collapse runs of separators
VTSEQ_EXPORT inline constinit bool allTrimMode = false;  ///< trimMode and noDupMode at once

/// Record i gets number i and the empty text, for i = 0 to 20.
VTSEQ_EXPORT void InitStructure(Structure& table) noexcept;

/// Splits line's text on sep into table after the mode steps; line itself is
/// never changed. With k separators left after the mode steps, records 0 to k
/// receive the k + 1 fields (the one after the last separator always lands,
/// also when empty); a field is cut to 256 characters; records k + 1 to 20 get
/// number kVacant and keep their text. The numbers of the records that receive
/// a field are left alone. A line with more than 21 fields keeps the first 21
/// and drops the rest. An empty text (also one the modes empty) changes no
/// record but marks records 1 to 20 vacant.
VTSEQ_EXPORT void SplitStr(std::span<const char> line, char sep, Structure& table) noexcept;

/// Remove every c at the start / at the end of s.
VTSEQ_EXPORT void Ltrim(std::span<char> s, char c) noexcept;
VTSEQ_EXPORT void Rtrim(std::span<char> s, char c) noexcept;  ///< every c at the end

/// Replaces each run of two or more c in s by a single c.
VTSEQ_EXPORT void removeDuplicate(std::span<char> s, char c) noexcept;

}  // namespace vtseq::SplitV1

#endif
