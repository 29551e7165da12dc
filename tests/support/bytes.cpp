/*
 * Turns the token notation into bytes, and bytes into printable text. Bytes scans left to right
 * with one index: each round skips a blank, drops a comment line, copies a quoted text or takes
 * one token up to the next blank. Escape writes another notation (\e, not ESC), so its output is
 * not input for Bytes.
 */
#include "bytes.hpp"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace vtseq::test {

namespace {

constexpr std::pair<std::string_view, char> kNames[] = {
    {"ESC", '\x1b'}, {"LF", '\n'}, {"CR", '\r'}, {"NUL", '\0'},  {"BEL", '\a'},  {"BS", '\b'},
    {"HT", '\t'},    {"VT", '\v'}, {"FF", '\f'}, {"SO", '\x0e'}, {"SI", '\x0f'}, {"DEL", '\x7f'},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Bytes(std::string_view tokens) {
  std::string out;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const char c = tokens[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    const std::size_t lineStart = tokens.rfind('\n', i == 0 ? 0 : i - 1);
    // A # opens a comment only when nothing but spaces and tabs stands before it on its line: in
    // "ESC # 8" the first other character is at 0 and the # at 4, so it stays text.
    const bool firstOnLine =
        tokens.find_first_not_of(" \t", lineStart == std::string_view::npos ? 0 : lineStart + 1) == i;
    if (c == '#' && firstOnLine) {
      while (i < tokens.size() && tokens[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      for (++i;; ++i) {
        if (i >= tokens.size()) throw std::invalid_argument("unterminated quote in: " + std::string(tokens));
        if (tokens[i] == '"') break;
        // A backslash gives the next character as it is, so \n in quotes is the letter n, not a
        // line feed.
        if (tokens[i] == '\\' && i + 1 < tokens.size()) ++i;
        out += tokens[i];
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < tokens.size() && tokens[end] != ' ' && tokens[end] != '\t' && tokens[end] != '\n' &&
           tokens[end] != '\r')
      ++end;
    const std::string_view token = tokens.substr(i, end - i);
    i = end;
    if (token == "CSI") {
      out += "\x1b[";
      continue;
    }
    bool named = false;
    for (const auto& [name, byte] : kNames) {
      if (token == name) {
        out += byte;
        named = true;
      }
    }
    if (named) continue;
    // Only exactly four characters make a byte value; "0x1" falls through and is copied as text.
    // 0x9B gives 9 * 16 + 11 = 155.
    if (token.size() == 4 && token[0] == '0' && token[1] == 'x') {
      const int hi = HexValue(token[2]), lo = HexValue(token[3]);
      if (hi < 0 || lo < 0) throw std::invalid_argument("bad byte token: " + std::string(token));
      out += static_cast<char>(hi * 16 + lo);
      continue;
    }
    out += token;
  }
  return out;
}

std::string Escape(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : bytes) {
    // Unsigned, or a byte from 0x80 up could be negative and index outside kHex.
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
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace vtseq::test
