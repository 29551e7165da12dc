// The control function's mnemonic of each dialect operation ("CUP",
// "SGR 0", "DECSET 1049"), read from the one place it is written: the
// comment beside the operation in its header (the trailing comment of its
// first or last line, else the first line of the doc comment above it). The
// mnemonic is how that comment starts: a word in capitals and digits, with
// any numeric parameters after it ("SGR 38 ; 5"), followed by the comment's
// end, a blank or one of ": , ;". A comment that starts with other text
// (ReGIS's, VT52's, one that spells the sequence out: "CSI > flags u") gives
// none.
#pragma once

#include <string>
#include <string_view>

#include "operations.hpp"

namespace vtseq::test {

// The mnemonic of module's operation, or "" when its comment has none (or
// the header has no such operation).
std::string Mnemonic(const Module& module, std::string_view operation);

// The mnemonic that text starts with, by the rule above, or "".
std::string LeadingMnemonic(std::string_view text);

}  // namespace vtseq::test
