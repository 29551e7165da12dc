// The byte notation of the operation table, the expected demo output and the
// sequence reference, in both directions: tokens separated by blanks, where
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

// The tokens that bytes are, in the form the sequence reference shows: one
// token per byte, ESC [ as CSI, ESC and the named C0 controls (and DEL) by
// name, and as 0xNN every byte that would not read back as itself here or in
// a Markdown table cell (the blank, ", |, `, # at the start, other bytes
// outside printable ASCII). Bytes(Tokens(b)) is b for every b.
std::string Tokens(std::string_view bytes);

// A readable, unambiguous form of bytes for comparisons and failure
// messages: printable ASCII as itself (backslash doubled), ESC as \e, line
// feed as \n, every other byte as \xNN.
std::string Escape(std::string_view bytes);

}  // namespace vtseq::test
