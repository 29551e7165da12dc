// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Terminal attributes of standard input and the buffering of standard output.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <termios.h>

namespace vtseq::console {

/// A terminal-attribute record.
using Termios = ::termios;

/// The descriptor of standard input.
inline constexpr int StdIn = 0;

/// A new, zeroed terminal-attribute record.
VTSEQ_EXPORT Termios InitTermios() noexcept;

/// Reads the attributes of fd into term; -1 on failure.
VTSEQ_EXPORT int tcgetattr(int fd, Termios& term) noexcept;

/// Applies term to fd with the when-code when; returns what the system does.
VTSEQ_EXPORT int tcsetattr(int fd, int when, const Termios& term) noexcept;

/// The when-code that applies attributes after pending output has been sent
/// and drops unread input (TCSAFLUSH).
VTSEQ_EXPORT int tcsflush() noexcept;

/// fd 0 (the console's input, InputFd): raw mode as vtseq means it:
/// non-canonical, unechoed input, one character at a time (ICANON, ECHO and
/// ECHONL off, VMIN 1, VTIME 0). The rest of what the terminal driver does is
/// left on: Ctrl-C, Ctrl-Z and Ctrl-\ stay signals (ISIG), Ctrl-S and Ctrl-Q
/// hold and release output (IXON), CR typed arrives as LF (ICRNL), and a line
/// feed written goes out as CR LF (OPOST); RawOptions switches the first,
/// second and last off. Nothing happens when the input is not a terminal.
/// fd 1 (the console's output, wherever it goes): output goes out by the end
/// of every console call. input is always true; other descriptors are left
/// alone.
VTSEQ_EXPORT void UnBufferedMode(int fd, bool input) noexcept;

/// What raw mode leaves to the terminal driver, each on unless switched off.
/// An editor switches all three off, so that every key reaches it:
/// RawOptions{.signals = false, .flowControl = false, .outputProcessing = false}.
struct RawOptions {
  /// ISIG: Ctrl-C, Ctrl-Z and Ctrl-\ send SIGINT, SIGTSTP and SIGQUIT (and
  /// the terminal comes back on each, see <vtseq/console/restore.hpp>). Off,
  /// they arrive as keys (Ctrl+c, Ctrl+z, Ctrl+\) and the program alone
  /// decides what they do.
  bool signals = true;
  /// IXON: Ctrl-S holds the output and Ctrl-Q releases it, neither reaching
  /// the program. Off, both arrive as keys.
  bool flowControl = true;
  /// OPOST: each line feed written goes out as CR LF. Off, the bytes go out
  /// as written: a line feed moves down without going back to the first
  /// column, so the program writes CR LF itself.
  bool outputProcessing = true;
};

/// Applies options to the console's input terminal as it is now (ISIG, IXON
/// and OPOST on or off); nothing when the input is not a terminal. A raw-mode
/// switch given options calls it after switching, so that the attributes it
/// saved, and puts back, are those found before.
VTSEQ_EXPORT void ApplyRawOptions(const RawOptions& options) noexcept;

/// True when the console's input is a terminal in line mode (ICANON or ECHO
/// on): a terminal's answer would be echoed there, and held until a line end.
VTSEQ_EXPORT bool InputInLineMode() noexcept;

/// fd 0: canonical, echoed input again. fd 1: buffered output again.
VTSEQ_EXPORT void BufferedMode(int fd, bool input) noexcept;

}  // namespace vtseq::console

#endif
