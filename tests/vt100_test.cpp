// The VT100 operations at the edges of their arguments. The table of
// operations (tests/common/operations.cpp, checked by operations_test) holds
// a row for every operation.
#include <vtseq/VT100.hpp>

#include "op_table.hpp"

namespace vtseq::test {
namespace {

// 0 is written as 0, and the largest value as its ten digits.
TEST(VT100, ZeroAndLargestArgumentsWrittenUnchanged) {
  const OpRow rows[] = {
      WRITES(VT100::CursorPosition(0, 0), "CSI 0 ; 0 H"),
      WRITES(VT100::CursorPosition(4294967295u, 1), "CSI 4294967295 ; 1 H"),
      WRITES(VT100::HVPosition(1, 4294967295u), "CSI 1 ; 4294967295 f"),
      WRITES(VT100::CursorUp(0), "CSI 0 A"),
      WRITES(VT100::CursorLeft(4294967295u), "CSI 4294967295 D"),
      WRITES(VT100::CursorDown(0), "CSI 0 B"),
      WRITES(VT100::CursorRight(0), "CSI 0 C"),
      WRITES(VT100::CursorLeft(0), "CSI 0 D"),
      WRITES(VT100::SetScrollRegion(15, 5), "CSI 1 5 ; 5 r"),  // unchecked: top below bottom
      WRITES(VT100::SetScrollRegion(0, 4294967295u), "CSI 0 ; 4294967295 r"),
  };
  ExpectTable(rows);
}

}  // namespace
}  // namespace vtseq::test
