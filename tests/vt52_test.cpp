// The VT52's direct cursor address at the edges of its arguments. The table
// of operations (tests/common/operations.cpp, checked by operations_test)
// holds a row for every operation.
#include <vtseq/VT52.hpp>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

// Row and column go out as single bytes, value + 31, low 8 bits only.
TEST(VT52, CursorPositionWritesAddressBytes) {
  const OpRow rows[] = {
      WRITES(VT52::CursorPosition(8, 1), "0x1B 0x59 0x27 0x20"),
      WRITES(VT52::CursorPosition(0, 0), "0x1B 0x59 0x1F 0x1F"),
      WRITES(VT52::CursorPosition(12, 30), "0x1B 0x59 0x2B 0x3D"),
      // 225 + 31 = 256 wraps to a NUL byte; 224 + 31 is the last unwrapped value.
      WRITES(VT52::CursorPosition(225, 224), "0x1B 0x59 NUL 0xFF"),
      WRITES(VT52::CursorPosition(300, 4294967295u), "0x1B 0x59 0x4B 0x1E"),  // 331 & 0xFF; (2^32 - 1 + 31) mod 2^32
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
