// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Console input: one character at a time from standard input (or from the
// controlling terminal, see UseControllingTerminal).
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <cstddef>
#include <cstdint>

namespace vtseq::console {

// Flushes pending output, then waits for the next character of the input
// and stores it in ch. Returns true when a character was read, false at end
// of input or on a read error (ch is then left as it was), so that a read
// loop can end.
bool Read(char& ch) noexcept;

// The descriptor the console reads: standard input, or the controlling
// terminal after UseControllingTerminal.
int InputFd() noexcept;

// For the answers to requests that a program sends but does not read:
// flushes pending output, then reads and drops what arrives on the input
// until quietMs pass with nothing arriving, or limitMs in all, whichever
// comes first, or the input ends. Returns the number of bytes dropped. On a
// terminal in raw mode every byte counts as it arrives; in line mode only
// whole lines arrive.
std::size_t DropInput(std::uint32_t quietMs, std::uint32_t limitMs) noexcept;

}  // namespace vtseq::console

#endif
