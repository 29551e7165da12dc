// The byte notation of the sequence reference: bytes as blank-separated
// tokens, one token per byte, with ESC [ shown as CSI, ESC and the named C0
// controls by name, and every byte that would not read back as itself in
// the notation as 0xNN (the blank, ", |, `, and # at the start).
#pragma once

#include <string>
#include <string_view>

namespace vtseq::docs {

std::string Tokens(std::string_view bytes);

}  // namespace vtseq::docs
