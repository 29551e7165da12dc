// Fixed-capacity strings.
#include "internal.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vtseq::console {

namespace {

// Ends the text at length when there is room for a NUL.
void Terminate(std::span<char> s, std::size_t length) noexcept {
  if (length < s.size()) s[length] = '\0';
}

}  // namespace

std::size_t Length(std::span<const char> s) noexcept { return detail::TextLength(s); }

void Append(std::span<const char> source, std::span<char> destination) noexcept {
  const std::size_t have = detail::TextLength(destination);
  const std::size_t add = std::min(detail::TextLength(source), destination.size() - have);
  if (add != 0) std::memmove(destination.data() + have, source.data(), add);
  Terminate(destination, have + add);
}

void Concat(std::span<const char> first, std::span<const char> second, std::span<char> destination) noexcept {
  const std::size_t capacity = destination.size();
  const std::size_t firstLength = std::min(detail::TextLength(first), capacity);
  const std::size_t secondLength = std::min(detail::TextLength(second), capacity - firstLength);
  // The second text goes to its place first: when destination is first, that
  // leaves first's text untouched; when it is second, first's copy cannot
  // overwrite text still to be moved.
  if (secondLength != 0) std::memmove(destination.data() + firstLength, second.data(), secondLength);
  if (firstLength != 0) std::memmove(destination.data(), first.data(), firstLength);
  Terminate(destination, firstLength + secondLength);
}

void Delete(std::span<char> s, std::uint32_t start, std::uint32_t count) noexcept {
  const std::size_t length = detail::TextLength(s);
  if (start >= length || count == 0) return;
  const std::size_t removed = std::min<std::size_t>(count, length - start);
  std::memmove(s.data() + start, s.data() + start + removed, length - start - removed);
  s[length - removed] = '\0';
}

void StrToCard(std::span<const char> s, std::uint32_t& n) noexcept {
  const std::size_t length = detail::TextLength(s);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < length && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(s[i] - '0'), 0xFFFFFFFFu);
  }
  n = static_cast<std::uint32_t>(value);
}

}  // namespace vtseq::console
