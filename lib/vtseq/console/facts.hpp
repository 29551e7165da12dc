// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Facts about the terminal: whether the console's output and input are
// terminals, the size of the output terminal and its changes, and the colour
// level the user's environment asks for.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <cstdint>

namespace vtseq::console {

/// Whether the console's output (standard output, or the descriptor chosen
/// with SetOutputFd or UseControllingTerminal) is a terminal. Output to a sink
/// is no terminal.
VTSEQ_EXPORT bool OutputIsTerminal() noexcept;

/// Whether the console's input (standard input, or the controlling terminal
/// after UseControllingTerminal) is a terminal.
VTSEQ_EXPORT bool InputIsTerminal() noexcept;

/// A terminal's size in character cells.
struct TerminalSize {
  std::uint32_t rows;  ///< lines
  std::uint32_t cols;  ///< columns
  /// Equal when both are.
  friend bool operator==(TerminalSize, TerminalSize) = default;
};

/// The size of the output terminal, as TIOCGWINSZ reports it. Where that
/// fails (the output is no terminal) or reports 0 (a pseudo-terminal whose
/// size was never set), the rows come from LINES and the columns from
/// COLUMNS, when the variable holds nothing but decimal digits for a value
/// from 1 to 65535; else 24 rows and 80 columns. Rows and columns fall back
/// each on its own.
VTSEQ_EXPORT TerminalSize GetTerminalSize() noexcept;

/// The output terminal's text area in pixels as the kernel has it
/// (TIOCGWINSZ's ws_xpixel and ws_ypixel, which the terminal emulator sets
/// or leaves 0): false when the output is no terminal or either is 0.
VTSEQ_EXPORT bool GetTerminalPixels(std::uint32_t& width, std::uint32_t& height) noexcept;

/// Size changes. WatchSize installs a handler for SIGWINCH, the signal a
/// terminal sends when its size changes (once: later calls only report
/// whether it is in place). A handler the program had installed before is
/// called after it. Returns false when the handler could not be installed.
/// The handler only counts the change and makes SizeChangeFd readable; it
/// writes no output, so a program redraws from its own loop.
VTSEQ_EXPORT bool WatchSize() noexcept;

/// True when the size changed since the last call (or since WatchSize): the
/// program then calls GetTerminalSize and redraws. Empties SizeChangeFd.
VTSEQ_EXPORT bool SizeChanged() noexcept;

/// A descriptor that is readable while a size change (or a continue, see
/// WatchResume) has not been taken with SizeChanged (or Resumed), to wait for
/// with poll(2) beside the input; -1 before WatchSize or WatchResume
/// succeeded. The program only polls it: SizeChanged and Resumed read it, so
/// after a wake-up a program asks both. A change that arrives during the poll
/// interrupts it (EINTR), and the next poll finds the descriptor readable.
VTSEQ_EXPORT int SizeChangeFd() noexcept;

/// How many size changes arrived since WatchSize, wrapping at 2^32. Safe to
/// call from a signal handler.
VTSEQ_EXPORT std::uint32_t SizeChanges() noexcept;

/// Continues. WatchResume installs a handler for SIGCONT, the signal a
/// stopped program gets when it goes on (fg after Ctrl-Z, kill -CONT), once;
/// a handler the program had installed before is called after it. Returns
/// false when the handler could not be installed. Like the size handler it
/// only counts and makes SizeChangeFd readable. While stopped the terminal
/// belonged to the shell and to other programs: the guards' modes are on
/// again by the time the program runs (see <vtseq/console/restore.hpp>), but
/// what was on the screen may be gone, so a full-screen program draws it
/// again.
VTSEQ_EXPORT bool WatchResume() noexcept;

/// True when the program was continued since the last call (or since
/// WatchResume), however many times. Empties SizeChangeFd.
VTSEQ_EXPORT bool Resumed() noexcept;

/// How many continues arrived since WatchResume, wrapping at 2^32: a program
/// that polls often compares it (and SizeChanges) with what it saw last, and
/// asks Resumed and SizeChanged, which read SizeChangeFd, only on a change or
/// when poll found the descriptor readable. Safe to call from a signal
/// handler.
VTSEQ_EXPORT std::uint32_t Resumes() noexcept;

/// Whether the terminal takes the private modes the guards switch (the
/// alternate screen, a hidden cursor, mouse reporting, bracketed paste, focus
/// events, application keys): false when TERM is "dumb", a terminal that says
/// it understands no control sequence, true otherwise (also when TERM is unset:
/// nothing says the terminal cannot). Read from the environment at each call.
VTSEQ_EXPORT bool TerminalTakesModes() noexcept;

/// The colour a program may use. The dialect operations write exactly what
/// they are asked for whatever the level is: the level is for the program,
/// to choose between Ansi::FGRGB, Ansi::FG256, the 16 named colours or none.
enum class ColorLevel { None, Colors16, Colors256, Direct };

/// The environment variables the level is decided from; nullptr stands for
/// a variable that is not set.
struct ColorEnvironment {
  const char* noColor = nullptr;        ///< NO_COLOR
  const char* cliColorForce = nullptr;  ///< CLICOLOR_FORCE
  const char* forceColor = nullptr;     ///< FORCE_COLOR
  const char* colorTerm = nullptr;      ///< COLORTERM
  const char* term = nullptr;           ///< TERM
};

/// The level, decided in this order:
///   1. NO_COLOR set and not empty: None.
///   2. CLICOLOR_FORCE or FORCE_COLOR set to anything but "" or "0" forces
///      colour: steps 3 and 4 are skipped.
///   3. Output that is no terminal: None.
///   4. TERM unset, empty or "dumb": None.
///   5. COLORTERM "truecolor" or "24bit", or TERM ending in "-direct": Direct.
///   6. TERM ending in "-256color": Colors256.
///   7. Otherwise Colors16.
VTSEQ_EXPORT ColorLevel DecideColorLevel(const ColorEnvironment& env, bool outputIsTerminal) noexcept;

/// DecideColorLevel for this process's environment and OutputIsTerminal().
VTSEQ_EXPORT ColorLevel DetectColorLevel() noexcept;

}  // namespace vtseq::console

#endif
