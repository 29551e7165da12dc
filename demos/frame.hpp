// The frame every demonstration program runs in.
#pragma once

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

}  // namespace vtseq::demo
