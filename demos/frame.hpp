// The frame every demonstration program runs in.
#pragma once

#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>

namespace vtseq::demo {

// Runs script once and returns the program's exit status: 0 for a normal
// run; 1 when a fault escaped the script ("<program>: <what>" on standard
// error) or when writing to standard output failed ("<program>: write error:
// <reason>"). On the way out, every raw-mode switch still holding saved
// terminal attributes restores them, and pending output is flushed.
//
// undo, when given, puts back the terminal modes that the script changes
// and undoes only later (a scrolling region, a hidden cursor, the alternate
// screen): if Ctrl-C or another ending signal stops the script, at a pause
// say, undo's sequences are written before the program ends
// (console::SetInterruptUndo).
int Run(const char* program, void (*script)(), void (*undo)() = nullptr) noexcept;

// A pause of a script: pending output is flushed, then the pause lasts ms
// milliseconds (console::Delay, paced as the console's time is, unless
// SetPause chose otherwise). redo, when given, switches on again the modes
// that undo puts back: if the program is stopped (Ctrl-Z) during the pause,
// undo's sequences put them back for the shell, and redo's switch them on
// again when it continues (console::SetInterruptRedo).
void Pause(std::uint32_t ms, void (*redo)() = nullptr) noexcept;

// What each Pause does after setting its redo: console::Delay unless
// changed here (the benchmark makes each pause a flush); nullptr puts
// console::Delay back.
void SetPause(void (*pause)(std::uint32_t ms)) noexcept;

// Run, for a script that sends requests whose answers it does not read.
// When standard input is a terminal, its echo is off from before the script
// starts (rawOn, the module's raw-mode switch, with the output left
// buffered: one write per flush point as before), so that the answers
// neither show between the labels nor wait in the shell's input; after the
// script, the answers are dropped once no input has come for 100 ms (at most
// one second in all), and rawOff puts the terminal back. When standard input
// is no terminal, this is Run: no switch and no wait.
int RunDroppingAnswers(const char* program, void (*script)(), void (*rawOn)(), void (*rawOff)()) noexcept;

// A demonstration program: its script and how it runs.
struct Demo {
  const char* name;
  void (*script)();
  void (*undo)() = nullptr;  // as for Run
  // For a script that sends requests whose answers it does not read: the
  // module's raw-mode switch (RunDroppingAnswers).
  void (*rawOn)() = nullptr;
  void (*rawOff)() = nullptr;
};

// The program of a demo: Run, or RunDroppingAnswers when it has rawOn. When
// the environment variable VTSEQ_PACE_FD holds a descriptor's number, the
// console's time is paced on that descriptor first (console::PaceTime), so
// that a test can drive the pauses.
int Main(const Demo& demo) noexcept;

// One row of a script that is a table of calls and labels: the call, its
// label, a line end.
template <std::size_t N>
void Row(void (*call)(), const char (&label)[N]) {
  call();
  console::WriteString(label);
  console::WriteLn();
}

}  // namespace vtseq::demo
