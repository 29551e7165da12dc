// A full-screen true-colour redraw, 200 columns by 60 rows, the heaviest
// output a terminal program usually makes: for each cell, row by row, the
// cursor goes to the cell, the foreground takes a colour of its own and one
// letter is written. 323,244 bytes, five times the console's buffer.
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

// Calls f(row, col, r, g, b, letter) for every cell.
template <typename F>
void ForEachRedrawCell(F f) {
  for (std::uint32_t row = 1; row <= kRedrawRows; ++row) {
    for (std::uint32_t col = 1; col <= kRedrawCols; ++col) {
      f(row, col, row * 7 % 256, col * 3 % 256, (row + col) % 256, static_cast<char>('A' + (row * 31 + col * 17) % 26));
    }
  }
}

// The redraw through the library: Ansi.Position, Ansi.FGRGB, WriteChar.
inline void Redraw() {
  ForEachRedrawCell(
      [](std::uint32_t row, std::uint32_t col, std::uint32_t r, std::uint32_t g, std::uint32_t b, char letter) {
        Ansi::Position(row, col);
        Ansi::FGRGB(r, g, b);
        console::WriteChar(letter);
      });
}

// What the redraw must write: CSI row ; col H, CSI 38 ; 2 ; r ; g ; b m and
// the letter for every cell.
inline std::string RedrawBytes() {
  std::string bytes;
  ForEachRedrawCell(
      [&](std::uint32_t row, std::uint32_t col, std::uint32_t r, std::uint32_t g, std::uint32_t b, char letter) {
        bytes += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
        bytes += "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
        bytes += letter;
      });
  return bytes;
}

}  // namespace vtseq::test
