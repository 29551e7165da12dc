// The ReGIS interpreter's argument and option readers (internal): numbers,
// bracketed positions, option groups, colours and registers, and the
// skipping of what a command does not understand.
#pragma once

#include <optional>
#include <string>

#include "Context.hpp"

namespace vtseq::RegisRender::detail {

// A decimal number with an optional sign, fraction and exponent. Returns
// false when there is none (the reader has not moved then).
bool Number(Reader& in, double& value, bool* signedValue = nullptr);
int Integer(Reader& in, int fallback);

// [x,y] after its opening bracket has been read.
Coords Bracket(Context& cx);

// The next letter of an option group whose opening parenthesis has been
// read, consumed; false at the closing parenthesis (consumed too) or where
// the command ends. A string, bracket or group in place of a letter is
// skipped.
bool NextInGroup(Context& cx, int& c);
// The next argument of a command, consumed; false at the next command
// letter, at ; and, inside a fill, at the fill's closing parenthesis.
bool NextArgument(Context& cx, int& c, bool inFill);

// The rest of a quoted string whose opening quote has been read, a doubled
// quote standing for one: its text, or skipped.
std::string QuotedString(Reader& in, int quote);
void SkipString(Reader& in, int quote);
// The rest of a group whose opening parenthesis has been read.
void SkipGroup(Context& cx);
// When c, just read, opens a string, bracket or group: the rest of it,
// skipped whole. Returns whether c opened one.
bool SkipOpened(Context& cx, int c);
// An argument that a command does not take, just read: counted, and a
// string, bracket or group that it opens skipped whole.
void SkipArgument(Context& cx, int c);
// Whatever follows an option letter that is not understood: a number, a
// bracket, a group or a string.
void SkipOptionArgument(Context& cx);
// The arguments of a command that is not understood, up to the next command
// letter.
void SkipArguments(Context& cx, bool inFill);

// A colour in parentheses, after the opening one: a letter, RGB
// percentages, HLS, or a lightness alone.
std::optional<Rgb> ColourSpec(Context& cx);
// I n or I(colour): a register, the nearest one for a colour.
std::optional<int> Register(Context& cx);

}  // namespace vtseq::RegisRender::detail
