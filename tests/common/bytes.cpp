/*
 * Converts between raw terminal bytes and a readable token notation, so that tests can state
 * control sequences as text. Bytes reads tokens into bytes, Tokens writes bytes as tokens that
 * Bytes reads back, and Escape gives a separate form for messages that Bytes does not read. The
 * name table serves both directions, so a new name in it takes effect in Bytes and Tokens
 * together. CSI stands apart from that table because it is two bytes, and both functions test for
 * it before they look at single names.
 */
#include "bytes.hpp"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace vtseq::test {

namespace {

// The bytes that have a name in the notation, both ways.
constexpr std::pair<std::string_view, char> kNames[] = {
    {"ESC", '\x1b'}, {"LF", '\n'}, {"CR", '\r'}, {"NUL", '\0'},  {"BEL", '\a'},  {"BS", '\b'},
    {"HT", '\t'},    {"VT", '\v'}, {"FF", '\f'}, {"SO", '\x0e'}, {"SI", '\x0f'}, {"DEL", '\x7f'},
};
constexpr std::string_view kCsi = "CSI";
constexpr char kHex[] = "0123456789ABCDEF";

// Scans the table for the byte and gives a view of a string literal, which stays valid for the
// whole run. An empty view means that the byte has no name; NUL does have one, so a zero byte
// gives "NUL".
std::string_view NameOf(char byte) {
  for (const auto& [name, named] : kNames) {
    if (named == byte) return name;
  }
  return {};
}

// Printable characters that the notation (or a Markdown table cell) would
// read as something else: the blank separates tokens, " opens a quoted text,
// # at the start of a line opens a comment, | ends a table cell and ` ends
// a code span.
bool NeedsHex(unsigned char b, bool first) {
  // The parameter is unsigned so that bytes from 0x80 up compare as large values and not as
  // negative ones. Tokens writes a single line, so # can open a comment only as the very first
  // byte, which is what first says.
  return b <= 0x20 || b >= 0x7F || b == '"' || b == '|' || b == '`' || (first && b == '#');
}

void AppendHex(std::string& out, unsigned char b) {
  // High digit first: for 0x9B, b >> 4 is 9 and b & 15 is 11, which gives "9B". A signed char
  // would shift to a negative index for such a byte.
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char comes first because std::tolower is undefined for negative values
  // other than EOF, and a plain char from 0x80 up may be negative.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Each pass of the loop takes one blank, comment, quoted text or token at i. The comment and quote
// tests look only at the start of a token, so a # or a quote in the middle of one is an ordinary
// character.
std::string Bytes(std::string_view tokens) {
  std::string out;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const char c = tokens[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    // The search for the previous line feed starts before i, and i == 0 is kept apart because i -
    // 1 would wrap around. In "A", line feed, " # x" the # is at 3, the line feed at 1, and the
    // first non-blank from 2 on is 3, so it opens a comment. In "ESC # 8" the first non-blank is
    // at 0 and the # at 4, so it stays a byte.
    const std::size_t lineStart = tokens.rfind('\n', i == 0 ? 0 : i - 1);
    const bool firstOnLine =
        tokens.find_first_not_of(" \t", lineStart == std::string_view::npos ? 0 : lineStart + 1) == i;
    if (c == '#' && firstOnLine) {
      while (i < tokens.size() && tokens[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      // The first ++i steps over the opening quote. A quoted text may run across line feeds when
      // the caller passes several lines at once.
      for (++i;; ++i) {
        if (i >= tokens.size()) throw std::invalid_argument("unterminated quote in: " + std::string(tokens));
        if (tokens[i] == '"') break;
        // A backslash makes the next character literal, whichever it is, so a quote after it does
        // not end the text. Inside quotes, backslash n therefore gives the letter n and not a line
        // feed.
        if (tokens[i] == '\\' && i + 1 < tokens.size()) ++i;
        out += tokens[i];
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    // Only white space ends a token. A quoted text that follows other characters therefore needs a
    // blank before its opening quote, or the quote is taken as part of the token.
    while (end < tokens.size() && tokens[end] != ' ' && tokens[end] != '\t' && tokens[end] != '\n' &&
           tokens[end] != '\r')
      ++end;
    const std::string_view token = tokens.substr(i, end - i);
    i = end;
    if (token == kCsi) {
      out += "\x1b[";
      continue;
    }
    bool named = false;
    // Names match whole tokens in capitals only. To get the two letters LF as output, write them
    // quoted or apart, as "L F".
    for (const auto& [name, byte] : kNames) {
      if (token == name) {
        out += byte;
        named = true;
      }
    }
    if (named) continue;
    if (token.size() == 4 && token[0] == '0' && token[1] == 'x') {
      const int hi = HexValue(token[2]), lo = HexValue(token[3]);
      if (hi < 0 || lo < 0) throw std::invalid_argument("bad byte token: " + std::string(token));
      // For 0x9B, hi is 9 and lo is 11, so the value is 9 * 16 + 11 = 155; the largest, 0xFF,
      // gives 255 and still fits a byte.
      out += static_cast<char>(hi * 16 + lo);
      continue;
    }
    out += token;
  }
  return out;
}

// The bytes 1B 5B 31 30 48 come out as "CSI 1 0 H". Each branch appends at least one character, so
// a non-empty out is enough to tell that a separating blank is due.
std::string Tokens(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!out.empty()) out += ' ';
    // This test has to come before the name lookup, which would write the pair as "ESC [". The
    // bound lets an ESC that is the last byte fall through to its name.
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      out += kCsi;
      ++i;
    } else if (const std::string_view name = NameOf(bytes[i]); !name.empty()) {
      out += name;
    } else if (NeedsHex(b, i == 0)) {
      out += "0x";
      AppendHex(out, b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Different bytes never give the same text. Doubling the backslash keeps a real backslash followed
// by e apart from ESC, and \x takes exactly two digits, so BEL followed by the letter A is \x07A
// and can be read in one way only.
std::string Escape(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1b) {
      out += "\\e";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7f) {
      out += ch;
    } else {
      out += "\\x";
      AppendHex(out, b);
    }
  }
  return out;
}

}  // namespace vtseq::test
