#include "tokens.hpp"

namespace vtseq::docs {

namespace {

const char* ControlName(unsigned char b) {
  switch (b) {
    case 0x00:
      return "NUL";
    case 0x07:
      return "BEL";
    case 0x08:
      return "BS";
    case 0x09:
      return "HT";
    case 0x0A:
      return "LF";
    case 0x0B:
      return "VT";
    case 0x0C:
      return "FF";
    case 0x0D:
      return "CR";
    case 0x0E:
      return "SO";
    case 0x0F:
      return "SI";
    case 0x1B:
      return "ESC";
    case 0x7F:
      return "DEL";
    default:
      return nullptr;
  }
}

// Printable characters that the notation (or a Markdown table cell) would
// read as something else: the blank separates tokens, " opens a quoted text,
// # at the start of a line opens a comment, | ends a table cell and ` ends
// a code span.
bool NeedsHex(unsigned char b, bool first) {
  return b <= 0x20 || b >= 0x7F || b == '"' || b == '|' || b == '`' || (first && b == '#');
}

}  // namespace

std::string Tokens(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!out.empty()) out += ' ';
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      out += "CSI";
      ++i;
    } else if (const char* name = ControlName(b)) {
      out += name;
    } else if (NeedsHex(b, i == 0)) {
      out += "0x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace vtseq::docs
