// Text for people: code points as UTF-8, bytes escaped, wide numbers, the
// colour levels' names.
#include <vtseq/console/text.hpp>

#include <iterator>

#include "internal.hpp"

namespace vtseq::console {

void WriteUtf8(char32_t cp) noexcept {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so U+FFFD is written for them, as
  // three bytes.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  char bytes[4];
  std::size_t n = 0;
  if (cp < 0x80) {
    bytes[n++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | cp >> 6);
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // The lead byte takes the top four bits and each later byte six: U+20AC gives E2 82 AC.
    bytes[n++] = static_cast<char>(0xE0 | cp >> 12);
    bytes[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xF0 | cp >> 18);
    bytes[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  WriteString(std::string_view(bytes, n));
}

void WriteEscaped(std::string_view bytes) noexcept {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Runs of bytes that stand for themselves go out in one piece.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b < 0x7f && b != '\\') continue;
    // The run from plain up to this byte goes out before its escape, which keeps the order; it is
    // empty when two escaped bytes are adjacent.
    WriteString(bytes.substr(plain, i - plain));
    plain = i + 1;
    switch (b) {
      case '\\':
        WriteString("\\\\");
        break;
      case 0x1b:
        WriteString("\\e");
        break;
      case '\r':
        WriteString("\\r");
        break;
      case '\n':
        WriteString("\\n");
        break;
      case '\t':
        WriteString("\\t");
        break;
      default: {
        // Bytes from 0x80 up land here one by one, so a UTF-8 character becomes several escapes:
        // C3 A9 is written \xC3\xA9.
        const char hex[] = {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
        WriteString(std::string_view(hex, sizeof hex));
      }
    }
  }
  // When the last byte was escaped, plain equals the size, which substr accepts and answers with
  // an empty view.
  WriteString(bytes.substr(plain));
}

// The sign comes apart from the magnitude, so even the lowest 64-bit integer fits:
// 9223372036854775808 with negative set.
void WriteNumber(std::uint64_t magnitude, bool negative) noexcept {
  // The largest magnitude has 20 digits, and the sign takes one more.
  char digits[21];
  std::size_t at = sizeof digits;
  // Digits fill the array from its end, lowest first; testing after the first pass lets 0 come out
  // as "0".
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[--at] = '-';
  WriteString(std::string_view(digits + at, sizeof digits - at));
}

std::string_view ColorLevelName(ColorLevel level) noexcept {
  static constexpr std::string_view kNames[] = {"None", "Colors16", "Colors256", "Direct"};
  // The names are indexed by the enumerator's value, so their order must follow ColorLevel's.
  const auto i = static_cast<std::size_t>(level);
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace vtseq::console
