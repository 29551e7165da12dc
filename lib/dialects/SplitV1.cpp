#include <vtseq/SplitV1.hpp>
#include <vtseq/console.hpp>

namespace vtseq::SplitV1 {

namespace {

// The characters of c at the start / at the end of s's first length ones.
std::size_t LeadingRun(std::span<const char> s, std::size_t length, char c) noexcept {
  std::size_t n = 0;
  while (n < length && s[n] == c) ++n;
  return n;
}
std::size_t TrailingRun(std::span<const char> s, std::size_t length, char c) noexcept {
  std::size_t n = 0;
  while (n < length && s[length - 1 - n] == c) ++n;
  return n;
}

}  // namespace

void InitStructure(Structure& table) noexcept {
  for (std::uint32_t i = 0; i < kRecords; ++i) {
    table[i].number = i;
    table[i].text[0] = '\0';
  }
}

// Each run goes in one Delete, so a long run costs one move of the rest of
// the text rather than one per character.
void Ltrim(std::span<char> s, char c) noexcept {
  const std::size_t run = LeadingRun(s, console::Length(s), c);
  if (run > 0) console::Delete(s, 0, static_cast<std::uint32_t>(run));
}

void Rtrim(std::span<char> s, char c) noexcept {
  const std::size_t length = console::Length(s);
  const std::size_t run = TrailingRun(s, length, c);
  if (run > 0) console::Delete(s, static_cast<std::uint32_t>(length - run), static_cast<std::uint32_t>(run));
}

// One pass: a c is dropped when the character kept before it is a c too, so
// the first c of every run stays and nothing else moves but to close up.
void removeDuplicate(std::span<char> s, char c) noexcept {
  const std::size_t length = console::Length(s);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (s[i] == c && kept > 0 && s[kept - 1] == c) continue;
    s[kept++] = s[i];
  }
  if (kept < length) s[kept] = '\0';
}

void SplitStr(std::span<const char> line, char sep, Structure& table) noexcept {
  // The mode steps only ever drop separators at the two ends and shorten
  // runs of separators, so they are applied to a window on the caller's text
  // instead of a copy of it: trimming moves an end of the window, collapsing
  // is done while scanning. The result is that of trimming and collapsing a
  // copy, for a line of any capacity, and line is never written.
  std::size_t begin = 0;
  std::size_t end = console::Length(line);
  bool collapse = false;
  const auto trimStart = [&] { begin += LeadingRun(line.subspan(begin), end - begin, sep); };
  const auto trimEnd = [&] { end -= TrailingRun(line.subspan(begin), end - begin, sep); };
  if (trimMode) {
    trimEnd();
    trimStart();
  }
  if (ltrim) trimStart();
  if (rtrim) trimEnd();
  if (noDupMode) collapse = true;
  if (allTrimMode) {
    trimEnd();
    trimStart();
    collapse = true;
  }

  // The current field is built straight in its record: k is the record (the
  // separators seen so far), length the characters of the field. A record
  // past the table's last is never written, so the fields after the 21st
  // are dropped.
  std::size_t k = 0;
  std::size_t length = 0;
  const auto store = [&] {
    if (k < kRecords && length < kTextSize) table[k].text[length] = '\0';
  };
  for (std::size_t p = begin; p < end; ++p) {
    const char ch = line[p];
    if (ch == sep) {
      if (collapse && p > begin && line[p - 1] == sep) continue;
      store();
      ++k;
      length = 0;
    } else if (length < kTextSize) {
      if (k < kRecords) table[k].text[length] = ch;
      ++length;
    }
    store();
  }
  for (std::size_t r = k + 1; r < kRecords; ++r) table[r].number = kVacant;
}

}  // namespace vtseq::SplitV1
