// Tables of (call, expected bytes) for the dialect operations.
//
//   const OpRow rows[] = {
//       WRITES(VT100::CursorPosition(5, 10), "CSI 5 ; 1 0 H"),
//   };
//   ExpectTable(rows);
//
// Each call runs alone, captured, and its bytes must be exactly the row's
// tokens (bytes.hpp notation).
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "bytes.hpp"
#include "capture.hpp"

namespace vtseq::test {

struct OpRow {
  const char* call;
  void (*run)();
  const char* tokens;
};

// clang-format off
#define WRITES(call, tokens) ::vtseq::test::OpRow{#call, [] { call; }, tokens}
// clang-format on

inline void ExpectTable(std::span<const OpRow> rows) {
  for (const OpRow& row : rows) {
    EXPECT_EQ(Escape(Capture(row.run)), Escape(Bytes(row.tokens))) << row.call;
  }
}

}  // namespace vtseq::test
