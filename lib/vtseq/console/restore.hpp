// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Putting the terminal back: the raw-mode switch, the restore at program exit
// and on signals, and the demos' interrupt undo.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console/terminal.hpp>

#include <csignal>

namespace vtseq::console {

// Each dialect module owns one of these (its Unbuffered/Buffered pair).
//
// Unbuffered saves the attributes of standard input and switches standard
// input and output to unbuffered mode; Buffered switches both back and then
// restores the saved attributes (after pending output, dropping unread
// input). The switch does not nest: while attributes are saved, a further
// Unbuffered switches the descriptors again but keeps the first saved
// attributes, so that Buffered brings back the terminal as it was found.
// Without saved attributes (standard input is no terminal, or nothing was
// saved) Buffered only switches the descriptors back. Neither writes a byte.
//
// While any switch holds saved attributes, SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE and SIGABRT restore them (dropping unread input) before the signal
// takes its usual course, and program exit restores them too
// (RestoreTerminal). SIGTSTP (Ctrl-Z) puts the terminal back as found while
// the program is stopped and switches it again when the program continues.
// With several switches holding attributes, the ones saved first (the
// terminal as found) are applied last.
class RawModeSwitch {
 public:
  constexpr RawModeSwitch() noexcept = default;
  RawModeSwitch(const RawModeSwitch&) = delete;
  RawModeSwitch& operator=(const RawModeSwitch&) = delete;

  void Unbuffered() noexcept;
  void Buffered() noexcept;

  // True while attributes are saved and not yet restored.
  bool HoldsSaved() const noexcept { return haveTerm_ != 0; }

 private:
  friend struct SwitchAccess;

  Termios savedTerm_{};
  volatile std::sig_atomic_t haveTerm_ = 0;  // also read by the signal handlers
  int flushFlag_ = 0;
  unsigned long saveOrder_ = 0;  // when the attributes were saved, for restoring in order
};

// Does Buffered for every switch that still holds saved attributes, the ones
// saved last first. Called at program exit and by the demo frame on its way
// out.
void RestoreTerminal() noexcept;

// While undo is set, a signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT at their default disposition) first drops the output not yet sent,
// runs undo and sends what it wrote, so that a program stopped at a pause can put back the terminal
// modes it had changed (a scrolling region, a hidden cursor). undo runs in a
// signal handler: it may only call the writers and dialect operations.
// nullptr clears it.
void SetInterruptUndo(void (*undo)()) noexcept;

}  // namespace vtseq::console

#endif
