// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Terminal attributes of standard input and the buffering of standard output.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <termios.h>

namespace vtseq::console {

// A terminal-attribute record.
using Termios = ::termios;

// The descriptor of standard input.
inline constexpr int StdIn = 0;

// A new, zeroed terminal-attribute record.
VTSEQ_EXPORT Termios InitTermios() noexcept;

// Reads the attributes of fd into term; -1 on failure.
VTSEQ_EXPORT int tcgetattr(int fd, Termios& term) noexcept;

// Applies term to fd with the when-code when; returns what the system does.
VTSEQ_EXPORT int tcsetattr(int fd, int when, const Termios& term) noexcept;

// The when-code that applies attributes after pending output has been sent
// and drops unread input (TCSAFLUSH).
VTSEQ_EXPORT int tcsflush() noexcept;

// fd 0 (the console's input, InputFd): non-canonical, unechoed input, one
// character at a time (VMIN 1, VTIME 0); signal keys keep working (ISIG
// stays on), so Ctrl-C still ends a program that waits for input. Nothing
// happens when the input is not a terminal. fd 1 (the console's output,
// wherever it goes): output goes out by the end of every console call.
// input is always true; other descriptors are left alone.
VTSEQ_EXPORT void UnBufferedMode(int fd, bool input) noexcept;

// fd 0: canonical, echoed input again. fd 1: buffered output again.
VTSEQ_EXPORT void BufferedMode(int fd, bool input) noexcept;

}  // namespace vtseq::console

#endif
