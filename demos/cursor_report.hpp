// Reading a cursor position report and turning it into the Row/Col line:
// the part of demo_ansi_cursor_report that handles the terminal's bytes,
// kept apart from the terminal so that other programs (a fuzzer) can drive
// it with bytes of their own and run the very same code.
#pragma once

#include <vtseq/SplitV1.hpp>

#include <cstdint>

namespace vtseq::demo {

// What is read of one report and what is made of it. A zero-filled value is
// the start: str empty, every record of the table zero.
struct CursorReport {
  char str[32];                     // the characters read, cut at 32
  SplitV1::Structure theStructure;  // its fields (never initialised, mode flags as they are)
  std::uint32_t x;                  // row
  std::uint32_t y;                  // column
};

// Appends c to str as a one-character string: a NUL adds nothing, and once
// str holds 32 characters further ones are dropped. Returns whether c is the
// R (upper case only) that ends the report; that R is appended like any
// other character when there is room.
bool TakeReplyChar(CursorReport& report, char c) noexcept;

// Reads characters with read and takes each, until the R. Returns false when
// read reports the end of input (or an error) before an R arrived.
using ReadChar = bool (*)(char& c) noexcept;
bool ReadReply(CursorReport& report, ReadChar read) noexcept;

// After the reply: removes the first two characters and the last one of str
// (ESC [ and R in a well-formed report), splits the rest on ';', converts the
// texts of records 0 and 1 into x and y, and writes "Row=<x> Col=<y>" and a
// line end to standard output. Nothing is checked: a text that is no number
// gives what console::StrToCard makes of it.
void WriteRowCol(CursorReport& report) noexcept;

}  // namespace vtseq::demo
