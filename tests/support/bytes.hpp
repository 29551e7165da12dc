// Byte notation for expected output, the one the sequence tables use:
// tokens separated by blanks, where
//   ESC            the byte 0x1B           CSI   the two bytes ESC [
//   LF CR NUL BEL BS HT VT FF SO SI DEL    the C0 control (or DEL) of that name
//   0xNN           the byte with that hexadecimal value
//   "text"         the text exactly, blanks included (\" and \\ inside)
//   anything else  its own characters (so "1 0" and "10" are both "10")
// A line whose first token starts with '#' is a comment; elsewhere # is
// itself (ESC # 8).
#pragma once

#include <string>
#include <string_view>

namespace vtseq::test {

// The bytes that a token line stands for. Throws std::invalid_argument on a
// malformed token (an unterminated quote, a bad 0x value).
std::string Bytes(std::string_view tokens);

// A readable, unambiguous form of bytes for comparisons and failure
// messages: printable ASCII as itself (backslash doubled), ESC as \e, line
// feed as \n, every other byte as \xNN.
std::string Escape(std::string_view bytes);

}  // namespace vtseq::test
