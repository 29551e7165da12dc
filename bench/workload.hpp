// The workloads and the variants that run them.
//
// frame: the full-screen true-colour redraw of the tests
// (tests/common/redraw.hpp). Each cell is a cursor position, a direct-colour
// foreground and one letter.
// cup: the cursor positions of the same cells alone.
// demos: the scripts of a few demonstration programs (the demos' library),
// each pause made a flush; what they write is checked against the demos' expected
// output in tests/expected, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demos.hpp"
#include "redraw.hpp"

namespace vtseq::bench {

using test::Cell;
using test::ForEachCell;

inline constexpr std::size_t kFrameBytes = test::kRedrawBytes;
inline constexpr std::size_t kCupBytes = 99720;

// The bytes every cup variant must produce, built the plain way (the frame's
// are test::RedrawBytes()).
std::string ReferenceCup();

// The demonstration programs whose scripts the demos workload runs, in order.
inline const demo::Demo* const kDemoScripts[] = {&demo::demo_vt100_cursor, &demo::demo_vt100_rendition,
                                                 &demo::demo_ansi_colour, &demo::demo_regis_house};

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
