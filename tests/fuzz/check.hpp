// How a fuzz target reports a mismatch: a message on standard error, then
// abort(), which libFuzzer records as a crash and the corpus replay as a
// failed test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vtseq::fuzz {

// bytes in a readable form: printable ASCII as itself, the rest as \xNN.
inline std::string Show(std::string_view bytes) {
  std::string out = "'";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out + "'";
}

[[noreturn]] inline void Fail(const char* condition, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

}  // namespace vtseq::fuzz

// detail, a std::string expression, is evaluated only when cond is false.
#define FUZZ_CHECK(cond, detail)                                                      \
  do {                                                                                \
    if (!(cond)) ::vtseq::fuzz::Fail(#cond, __FILE__, __LINE__, std::string(detail)); \
  } while (0)
