// A progress bar on the normal screen: one line, redrawn in place, the
// cursor hidden meanwhile (and shown again however the program ends).
// Through a pipe it writes the finished line alone, with no sequences.
#include <vtseq/Ansi.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/console.hpp>

#include <cstdint>

namespace {

using namespace vtseq;

void Bar(std::uint32_t done) {
  constexpr std::uint32_t kWidth = 40;
  const std::uint32_t filled = done * kWidth / 100;
  console::WriteChar('[');
  for (std::uint32_t i = 0; i < kWidth; ++i) console::WriteChar(i < filled ? '#' : '.');
  console::WriteString("] ");
  console::WriteCard(done, 3);  // right-aligned in three columns
  console::WriteChar('%');
}

}  // namespace

int main() {
  if (!console::OutputIsTerminal()) {
    Bar(100);
    console::WriteLn();
    return 0;
  }
  Guard::HiddenCursor hidden;
  for (std::uint32_t done = 0; done <= 100; ++done) {
    Ansi::CarriageReturn();
    Bar(done);
    Ansi::EraseLineRight();
    console::Delay(20);  // the work; a pause also sends the line out
  }
  console::WriteLn();
}
