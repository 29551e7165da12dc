// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Putting the terminal back: the raw-mode switch, the restore at program exit
// and on signals, and the demos' interrupt undo.
//
// Everything a program switches on the terminal and has to put back is an
// entry of one registry, kept in the order of switching. The terminal comes
// back on every way out that a process can notice:
//   - the switch's own release (Buffered), and its destruction;
//   - program exit (return from main, exit()), after every destructor of a
//     global object and every atexit handler, so that their output and their
//     own restores are in;
//   - a signal whose default action ends the process (SIGHUP, SIGINT,
//     SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
//     SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM,
//     SIGPROF, SIGSYS, SIGPOLL), when the program has left it at its default:
//     the terminal is put back, then the signal takes its usual course (a
//     core dump stays a core dump);
//   - Ctrl-Z (SIGTSTP): put back while the program is stopped, switched
//     again when it continues.
// A stack overflow is a SIGSEGV like any other: each thread that switches
// something is given an alternate signal stack unless it has one. With the
// output held (Ctrl-S) a handler starts it again and writes what can be
// written at once: it never waits for the terminal. A signal the program
// handles itself (with a handler in place before the switch) runs the
// program's handler, with its mask and its SA_RESETHAND, and leaves the
// terminal as it is while the program goes on; when that handler puts the
// default action back and raises the signal again, the terminal is put back
// before the program ends. A signal the program ignores stays ignored. Only
// the process that switched restores: a child made by fork() leaves its
// parent's terminal alone. Not on SIGKILL, SIGSTOP, _exit(), quick_exit() or
// exec, which run no handler of the library's, nor after a handler the
// program installs while switched (it replaces the library's; such a handler
// puts the terminal back with PutBackFromSignal, below).
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console/terminal.hpp>

#include <cstddef>

namespace vtseq::console {

class RawModeSwitch;
class ModeSwitch;

namespace detail {

/// One entry of the registry: what to write or apply to put one switched
/// thing back, and to switch it on again after a stop. It sits inside the
/// object that switched, linked into the registry while switched; the signal
/// handlers read it, so it holds only plain data.
struct Restore {
  Restore* older = nullptr;
  Restore* newer = nullptr;
  int owner = 0;                 ///< the process that switched; 0 while not in the registry
  RawModeSwitch* raw = nullptr;  ///< terminal attributes to put back, or null
  ModeSwitch* mode = nullptr;    ///< a mode switched by writing, or null
  const char* off = nullptr;     ///< bytes that put the mode back
  std::size_t offLength = 0;
  const char* on = nullptr;  ///< bytes that switch it on again after a stop
  std::size_t onLength = 0;
  unsigned family = 0;             ///< a mode: the setting shared with other switches (ModeSwitch::Switch)
  bool silent = false;             ///< a mode left to an older entry already holding it the same way
  bool endingSignalsOnly = false;  ///< not at exit nor by RestoreTerminal (the interrupt undo)
};

}  // namespace detail

/// Each dialect module owns one of these (its Unbuffered/Buffered pair); a
/// program may have its own too, on the stack or the heap: any number of them.
///
/// Unbuffered saves the attributes of standard input and switches standard
/// input and output to unbuffered mode; Buffered switches both back and then
/// restores the saved attributes (after pending output, dropping unread
/// input). The switch does not nest: while attributes are saved, a further
/// Unbuffered switches the descriptors again but keeps the first saved
/// attributes, so that Buffered brings back the terminal as it was found.
/// Without saved attributes (standard input is no terminal, or nothing was
/// saved) Buffered only switches the descriptors back. Neither writes a byte.
///
/// Several switches holding attributes restore, whatever order they are
/// released in, the terminal as the first one found it: a switch released
/// while a later one still holds hands its saved attributes on to that one.
/// A switch destroyed while holding attributes is released (Buffered). In a
/// child made by fork(), Buffered on a switch the parent made forgets it and
/// changes nothing: the terminal is the parent's.
class VTSEQ_EXPORT RawModeSwitch {
 public:
  constexpr RawModeSwitch() noexcept { entry_.raw = this; }
  RawModeSwitch(const RawModeSwitch&) = delete;
  RawModeSwitch& operator=(const RawModeSwitch&) = delete;
  ~RawModeSwitch();

  /// Saves the attributes (unless saved already) and switches to raw mode.
  void Unbuffered() noexcept;
  /// Unbuffered, then the options applied (see RawOptions): the attributes
  /// saved, and put back, are those from before both.
  void Unbuffered(const RawOptions& options) noexcept;
  /// Back to line mode, the saved attributes restored.
  void Buffered() noexcept;

  /// True while attributes are saved and not yet restored.
  bool HoldsSaved() const noexcept { return entry_.owner != 0; }

 private:
  friend struct RegistryAccess;

  detail::Restore entry_;
  Termios savedTerm_{};
  int flushFlag_ = 0;
};

/// A terminal mode switched on by writing sequences (the alternate screen, a
/// hidden cursor, mouse reporting), put back on every way out as above: the
/// bytes that put it back are kept, so that a signal handler writes them with
/// write(2) alone. Switch writes what on writes, through the buffer and in
/// order with the rest of the output, and keeps what off writes (at most
/// kModeBytes each; more is reported on standard error and nothing is
/// switched). Release writes off's bytes, sends the output (so that they are
/// out before any signal could find the mode forgotten) and forgets the mode;
/// so does the destructor. Around Ctrl-Z the mode is put back while stopped
/// and switched on again (on's bytes) when the program continues.
///
/// Switches nest. Two switches set the same terminal setting when their on
/// bytes are the same, or when both give the same non-zero family (the
/// levels of mouse reporting: one setting, switched on in several ways).
/// Switched while another switch holds the setting the same way (the same on
/// bytes), a switch writes nothing; switched another way, it writes its own
/// on bytes. The setting stays on until the last switch holding it is
/// released, whatever order they are released in; releasing the newest one
/// puts back the way of the newest one left (its off bytes, then that one's
/// on bytes), or switches the setting off when none is left.
///
/// Only the process that switched writes: a child made by fork() that
/// releases (or destroys) its copy of a switch forgets it and writes nothing.
inline constexpr std::size_t kModeBytes = 32;
/// A mode switched by writing sequences, put back on every way out (above).
class VTSEQ_EXPORT ModeSwitch {
 public:
  constexpr ModeSwitch() noexcept { entry_.mode = this; }
  ModeSwitch(const ModeSwitch&) = delete;
  ModeSwitch& operator=(const ModeSwitch&) = delete;
  ~ModeSwitch() { Release(); }

  /// Writes what on writes and keeps what off writes (see above).
  void Switch(void (*on)(), void (*off)(), unsigned family = 0) noexcept;
  /// Puts the mode back (off's bytes) and forgets it.
  void Release() noexcept;

  /// True between Switch and Release (also when left to another switch).
  bool IsOn() const noexcept { return entry_.owner != 0; }

 private:
  detail::Restore entry_;
  char on_[kModeBytes]{};
  char off_[kModeBytes]{};
};

/// Puts back everything this process switched and still holds, the last
/// switched first: each raw-mode switch does Buffered, each mode switch
/// Release. Called at program exit and by the demo frame on its way out.
VTSEQ_EXPORT void RestoreTerminal() noexcept;

/// An exception that no handler catches ends the program through
/// std::terminate, which runs no destructor and no exit handler: the output
/// still buffered is lost and the terminal stays switched. After this call,
/// std::terminate first puts back everything this process switched and
/// flushes the output, then goes on to the terminate handler that was in
/// place before (by default the one that reports the exception and aborts).
VTSEQ_EXPORT void RestoreOnTerminate() noexcept;

/// For a signal handler of the program's own that ends the program, where the
// console's handler does not run (one installed after switching replaces
// it): puts back everything this process switched, as the console's
// handlers do, the last switched first. The modes' bytes are written past
// the buffer (what the terminal takes at once, output held by Ctrl-S
// started again first), the saved attributes applied and the input not yet
// read dropped. Async-signal-safe; meant as the handler's last step before
// the program ends (raise with the default action, _exit), since what was
// switched stays recorded as switched.
VTSEQ_EXPORT void PutBackFromSignal() noexcept;

// While undo is set, a signal that ends the program (see above) writes what
/// undo writes, so that a program stopped at a pause can put back the terminal
/// modes it had changed (a scrolling region, a hidden cursor); the output not
/// yet sent is dropped. Ctrl-Z writes it too before the program stops. undo is
/// called once, here, and its bytes are kept (the output pending stays as it
/// is); more than kUndoBytes is reported on standard error and leaves the undo
/// as it was. nullptr clears it.
inline constexpr std::size_t kUndoBytes = 256;
/// Sets the interrupt undo (see kUndoBytes above).
VTSEQ_EXPORT void SetInterruptUndo(void (*undo)()) noexcept;

/// What switches the modes that undo puts back on again, for the moment: after
/// Ctrl-Z and fg, redo's bytes are written (kept as undo's are). A script sets
/// it to the modes in force before a pause and clears it (nullptr) after.
VTSEQ_EXPORT void SetInterruptRedo(void (*redo)()) noexcept;

}  // namespace vtseq::console

#endif
