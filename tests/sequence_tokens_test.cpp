// The notation of the sequence reference must read back, through the
// notation the tests use, as exactly the bytes that were written; otherwise
// the reference would show the right calls with the wrong bytes.
#include <gtest/gtest.h>

#include <string>

#include "bytes.hpp"

namespace vtseq::test {
namespace {

TEST(SequenceTokens, EveryByteReadsBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Escape(Bytes(Tokens(one))), Escape(one)) << "byte " << b << " as " << Tokens(one);
    const std::string inside = "x" + one + "y";
    EXPECT_EQ(Escape(Bytes(Tokens(inside))), Escape(inside)) << "byte " << b << " as " << Tokens(inside);
  }
}

TEST(SequenceTokens, ReadableForms) {
  struct Case {
    std::string bytes, tokens;
  } const cases[] = {
      {"\x1b[5;10H", "CSI 5 ; 1 0 H"},
      {"\x1b#8", "ESC # 8"},
      {"\x1bY  ", "ESC Y 0x20 0x20"},
      {"\x1bP1p\x1b\\", "ESC P 1 p ESC \\"},
      {"\x1b\x1b[", "ESC CSI"},
      {"\x1b", "ESC"},
      {"\a\b\t\n\v\f\r", "BEL BS HT LF VT FF CR"},
      {"T'a\"b'", "T ' a 0x22 b '"},
      {"#|`", "0x23 0x7C 0x60"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.bytes), c.tokens) << Escape(c.bytes);
}

}  // namespace
}  // namespace vtseq::test
