// SplitV1::SplitStr against a reference model built straight from the
// algorithm as the module documents it: copy the line, apply the mode steps
// one character at a time, then scan it, storing the current field into
// record k after every character. The input chooses the five mode flags, the
// separator, how the table starts out (initialised, all zero, or filled with
// a pattern) and the line: any bytes, of any capacity, a full array without
// NUL included.
//
// After the split, for each of the 21 records: a record that holds a field
// has the model's text and its number unchanged; a vacant record has number
// 4294967295 and its text bytes untouched; with an empty text record 0 is
// untouched altogether. The caller's line must be unchanged byte for byte.
// Fields after the 21st are dropped (the module's choice; the model does the
// same by storing only into records 0 to 20).
#include <vtseq/SplitV1.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "check.hpp"
#include "input.hpp"

namespace {

using vtseq::fuzz::Input;
using vtseq::fuzz::Show;
namespace SplitV1 = vtseq::SplitV1;

constexpr std::size_t kRecords = 21;
constexpr std::size_t kField = 256;
constexpr std::uint32_t kVacant = 4294967295u;

struct Flags {
  bool trimMode, ltrim, rtrim, noDupMode, allTrimMode;
};

// The model's mode steps, on a std::string, as written: delete one
// character at a time.
void Ltrim(std::string& s, char c) {
  while (!s.empty() && s.front() == c) s.erase(0, 1);
}
void Rtrim(std::string& s, char c) {
  while (!s.empty() && s.back() == c) s.erase(s.size() - 1, 1);
}
void RemoveDuplicate(std::string& s, char c) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == c) {
      ++i;
      while (i < s.size() && s[i] == c) s.erase(i, 1);
    } else {
      ++i;
    }
  }
}

// What the split leaves in each record: a field's text, or vacant
// (nullopt with vacant set), or untouched (nullopt, vacant clear).
struct Model {
  std::array<std::optional<std::string>, kRecords> text;
  std::array<bool, kRecords> vacant{};
};

Model Split(std::string work, char sep, const Flags& f) {
  if (f.trimMode) {
    Rtrim(work, sep);
    Ltrim(work, sep);
  }
  if (f.ltrim) Ltrim(work, sep);
  if (f.rtrim) Rtrim(work, sep);
  if (f.noDupMode) RemoveDuplicate(work, sep);
  if (f.allTrimMode) {
    Rtrim(work, sep);
    Ltrim(work, sep);
    RemoveDuplicate(work, sep);
  }
  Model m;
  std::size_t k = 0;
  std::string field;
  const auto store = [&] {
    if (k < kRecords) m.text[k] = field;
  };
  for (char ch : work) {
    if (ch == sep) {
      store();
      field.clear();
      ++k;
    } else if (field.size() < kField) {
      field += ch;
    }
    store();
  }
  for (std::size_t r = k + 1; r < kRecords; ++r) m.vacant[r] = true;
  return m;
}

std::string TextOf(const SplitV1::FieldRec& r) {
  const void* nul = std::memchr(r.text, '\0', kField);
  return std::string(r.text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - r.text) : kField);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t bits = in.Byte();
  const Flags flags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
  const char sep = static_cast<char>(in.Byte());
  const std::uint8_t start = in.Byte();
  const std::uint8_t room = in.Byte();

  // The table as the caller left it.
  static SplitV1::Structure table;
  switch (start % 3) {
    case 0:
      SplitV1::InitStructure(table);
      break;
    case 1:
      std::memset(&table, 0, sizeof table);
      break;
    default:
      for (std::size_t r = 0; r < kRecords; ++r) {
        table[r].number = static_cast<std::uint32_t>(start * 0x01010101u + r);
        std::memset(table[r].text, static_cast<char>(start + r), kField);  // no NUL in most
      }
      break;
  }
  const SplitV1::Structure before = table;

  // The line: every remaining byte, in an array of exactly that size (a full
  // array, no NUL) or with room % 8 NULs after it.
  std::vector<char> line;
  while (!in.Empty()) line.push_back(static_cast<char>(in.Byte()));
  line.resize(line.size() + room % 8, '\0');
  const std::vector<char> original = line;
  const std::string text(line.begin(), std::find(line.begin(), line.end(), '\0'));

  SplitV1::trimMode = flags.trimMode;
  SplitV1::ltrim = flags.ltrim;
  SplitV1::rtrim = flags.rtrim;
  SplitV1::noDupMode = flags.noDupMode;
  SplitV1::allTrimMode = flags.allTrimMode;
  SplitV1::SplitStr(line, sep, table);

  const Model m = Split(text, sep, flags);
  const auto where = [&](std::size_t r) {
    return "flags " + std::to_string(bits & 31) + ", sep " + Show(std::string(1, sep)) + ", line " + Show(text) +
           ", record " + std::to_string(r);
  };
  FUZZ_CHECK(line == original, where(0) + ": the caller's line was changed");
  for (std::size_t r = 0; r < kRecords; ++r) {
    if (m.text[r]) {
      FUZZ_CHECK(table[r].number == before[r].number,
                 where(r) + ": number " + std::to_string(table[r].number) + " of a record that holds a field");
      FUZZ_CHECK(TextOf(table[r]) == *m.text[r],
                 where(r) + ": text " + Show(TextOf(table[r])) + ", model " + Show(*m.text[r]));
    } else {
      const std::uint32_t want = m.vacant[r] ? kVacant : before[r].number;
      FUZZ_CHECK(table[r].number == want,
                 where(r) + ": number " + std::to_string(table[r].number) + ", model " + std::to_string(want));
      FUZZ_CHECK(std::memcmp(table[r].text, before[r].text, kField) == 0,
                 where(r) + ": text of a record without a field");
    }
  }
  return 0;
}
