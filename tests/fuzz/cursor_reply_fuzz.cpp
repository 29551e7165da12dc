// The cursor report program's handling of the terminal's reply, fed
// arbitrary bytes: the same ReadReply and WriteRowCol that the program runs,
// on a zero-filled report as the program starts with, the bytes arriving one
// Read at a time. Input that ends before an R must leave ReadReply false with
// nothing written; otherwise the Row/Col line must be what a model of the
// program's steps makes of the bytes up to the first R: each non-NUL byte
// appended while fewer than 32 are held, the first two and the last removed,
// records 0 and 1 the texts before the first ';' and between the first and
// the second, each number its leading digits (saturating at 4294967295).
#include <vtseq/SplitV1.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "check.hpp"
#include "cursor_report.hpp"
#include "output.hpp"

namespace {

using vtseq::fuzz::Show;
namespace console = vtseq::console;

const std::uint8_t* next;
const std::uint8_t* end;

bool ReadFromInput(char& c) noexcept {
  if (next == end) return false;
  c = static_cast<char>(*next++);
  return true;
}

std::uint32_t CardModel(const std::string& text) {
  std::uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') break;
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(ch - '0'), 0xFFFFFFFFu);
  }
  return static_cast<std::uint32_t>(value);
}

std::string RowColModel(const std::uint8_t* data, const std::uint8_t* r) {
  std::string str;
  for (const std::uint8_t* p = data; p <= r; ++p) {
    if (*p != 0 && str.size() < 32) str += static_cast<char>(*p);
  }
  str.erase(0, 2);
  if (!str.empty()) str.pop_back();
  const std::size_t first = str.find(';');
  const std::string row = str.substr(0, first);
  std::string col;
  if (first != std::string::npos) col = str.substr(first + 1, str.find(';', first + 1) - first - 1);
  return "Row=" + std::to_string(CardModel(row)) + " Col=" + std::to_string(CardModel(col)) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string& written = vtseq::fuzz::ConsoleOutput();
  static vtseq::demo::CursorReport report;
  std::memset(&report, 0, sizeof report);
  next = data;
  end = data + size;
  const std::uint8_t* const r = std::find(data, data + size, static_cast<std::uint8_t>('R'));

  written.clear();
  const bool answered = vtseq::demo::ReadReply(report, ReadFromInput);
  if (answered) vtseq::demo::WriteRowCol(report);
  console::Flush();
  const std::string& out = written;

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (r == data + size) {
    FUZZ_CHECK(!answered, "no R in " + Show(bytes) + ", yet a reply was taken");
    FUZZ_CHECK(out.empty(), "no R in " + Show(bytes) + ", yet " + Show(out) + " was written");
    FUZZ_CHECK(next == end, "input left unread before its end");
    return 0;
  }
  FUZZ_CHECK(answered, "the R in " + Show(bytes) + " did not end the reply");
  FUZZ_CHECK(next == r + 1, "reading went on past the first R of " + Show(bytes));
  const std::string want = RowColModel(data, r);
  FUZZ_CHECK(out == want, "reply " + Show(bytes) + ": wrote " + Show(out) + ", model " + Show(want));
  return 0;
}
