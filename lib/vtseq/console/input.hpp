// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Console input: one character at a time from standard input.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

namespace vtseq::console {

// Flushes pending output, then waits for the next character of standard
// input and stores it in ch. Returns true when a character was read, false at
// end of input or on a read error (ch is then left as it was), so that a read
// loop can end.
bool Read(char& ch) noexcept;

}  // namespace vtseq::console

#endif
