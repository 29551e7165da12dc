#include <vtseq/Regis.hpp>
#include <vtseq/console.hpp>

#include <algorithm>

// The commands of fixed shape are inline in the header; what is left is the
// quoted text. The module's raw-mode switch is in RawMode.cpp.

namespace vtseq::Regis {

using namespace console;

namespace {

// 'text' with every apostrophe in it doubled. The text goes out in the
// pieces between its apostrophes, straight from the caller's array.
void Quoted(std::span<const char> text) {
  WriteChar('\'');
  std::span<const char> rest = text.first(Length(text));
  while (!rest.empty()) {
    const auto quote = std::find(rest.begin(), rest.end(), '\'');
    if (quote == rest.end()) {
      WriteString(rest);
      break;
    }
    const std::size_t through = static_cast<std::size_t>(quote - rest.begin()) + 1;
    WriteString(rest.first(through));
    WriteChar('\'');
    rest = rest.subspan(through);
  }
  WriteChar('\'');
}

}  // namespace

void TextOut(std::span<const char> text) {
  WriteChar('T');
  Quoted(text);
}

}  // namespace vtseq::Regis
