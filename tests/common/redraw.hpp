// The frame workload of the tests and the benchmark: a full-screen
// true-colour redraw, 200 columns by 60 rows, the heaviest output a terminal
// program usually makes. For each cell, row by row, the cursor goes to the
// cell, the foreground takes a colour of its own and one letter is written:
// 323,244 bytes, five times the console's buffer.
#pragma once

#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vtseq::test {

inline constexpr std::uint32_t kRedrawRows = 60;
inline constexpr std::uint32_t kRedrawCols = 200;
inline constexpr std::size_t kRedrawBytes = 323244;

struct Cell {
  std::uint32_t row, col, r, g, b;
  char ch;
};

// Calls f(cell) for every cell, row by row, left to right.
template <typename F>
void ForEachCell(F&& f) {
  for (std::uint32_t row = 1; row <= kRedrawRows; ++row) {
    for (std::uint32_t col = 1; col <= kRedrawCols; ++col) {
      f(Cell{row, col, row * 7 % 256, col * 3 % 256, (row + col) % 256,
             static_cast<char>('A' + (row * 31 + col * 17) % 26)});
    }
  }
}

// The redraw through the library: Ansi::Position, Ansi::FGRGB, WriteChar.
inline void Redraw() {
  ForEachCell([](const Cell& c) {
    Ansi::Position(c.row, c.col);
    Ansi::FGRGB(c.r, c.g, c.b);
    console::WriteChar(c.ch);
  });
}

// What the redraw must write, built the plain way: CSI row ; col H,
// CSI 38 ; 2 ; r ; g ; b m and the letter for every cell.
inline std::string RedrawBytes() {
  std::string bytes;
  ForEachCell([&](const Cell& c) {
    bytes += "\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.col) + "H";
    bytes += "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
    bytes += c.ch;
  });
  return bytes;
}

}  // namespace vtseq::test
