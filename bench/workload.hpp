// The workloads and the variants that run them.
//
// frame: a full-screen true-colour redraw of 200 columns by 60 rows. Each
// cell is a cursor position, a direct-colour foreground and one letter.
// cup: the cursor positions of the same cells alone.
// demos: the bodies of a few demonstration scripts, with a flush where the
// script pauses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vtseq::bench {

inline constexpr std::uint32_t kRows = 60;
inline constexpr std::uint32_t kCols = 200;
inline constexpr std::size_t kFrameBytes = 323244;
inline constexpr std::size_t kCupBytes = 99720;
inline constexpr std::size_t kDemoBytes = 736;
inline constexpr std::size_t kDemoFlushes = 6;

struct Cell {
  std::uint32_t row, col, r, g, b;
  char ch;
};

// Calls f(cell) for every cell, row by row, left to right.
template <typename F>
inline void ForEachCell(F&& f) {
  for (std::uint32_t row = 1; row <= kRows; ++row) {
    for (std::uint32_t col = 1; col <= kCols; ++col) {
      f(Cell{row, col, row * 7 % 256, col * 3 % 256, (row + col) % 256,
             static_cast<char>('A' + (row * 31 + col * 17) % 26)});
    }
  }
}

// The bytes every frame and cup variant must produce, built the plain way.
std::string ReferenceFrame();
std::string ReferenceCup();

enum class Workload { Frame, Cup, Demos };

// One way of writing a workload. run writes the whole workload once and
// hands the last, partly filled chunk to the drain as well.
struct Variant {
  const char* name;
  void (*run)();
  bool writeRunsOnly = false;  // only worth timing with the system calls
};

// The variants through vtseq (vtseq_variants.cpp), which write into the
// console's buffer, and the others (alternatives.cpp), which write into the
// Sink. The demos workload has no alternatives but memcpy.
std::vector<Variant> VtseqVariants(Workload workload);
std::vector<Variant> Alternatives(Workload workload);

// What the memcpy variants copy, set before they run: the bytes of the
// frame and of the cup workload, and the demos' bytes in the pieces that
// their flushes make (each piece is copied, then drained).
struct CopySources {
  std::string frame, cup;
  std::vector<std::string> demos;
};
extern CopySources copySources;

}  // namespace vtseq::bench
