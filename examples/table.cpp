// A coloured table that degrades: direct colour, 256 colours, the 16 named
// ones, or plain text with NO_COLOR set, on a dumb terminal or in a pipe.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstdint>
#include <string_view>

namespace {

using namespace vtseq;

struct Row {
  std::string_view name;
  std::uint32_t load;  // percent
};

// Green to red by load, as finely as the terminal shows colour.
void Colour(console::ColorLevel level, std::uint32_t load) {
  switch (level) {
    case console::ColorLevel::Direct:
      Ansi::FGRGB(load * 255 / 100, (100 - load) * 255 / 100, 0);
      break;
    case console::ColorLevel::Colors256:
      Ansi::FG256(load < 50 ? 34 : load < 80 ? 178 : 160);
      break;
    case console::ColorLevel::Colors16:
      Ansi::FG(load < 50 ? Ansi::Color::Green : load < 80 ? Ansi::Color::Yellow : Ansi::Color::Red);
      break;
    case console::ColorLevel::None:
      break;
  }
}

}  // namespace

int main() {
  constexpr Row kRows[] = {{"build", 92}, {"tests", 61}, {"docs", 12}, {"bench", 47}};
  const console::ColorLevel level = console::DetectColorLevel();
  const bool colour = level != console::ColorLevel::None;

  if (colour) Ansi::SGR(Ansi::Attribute::Bold);
  console::WriteString("job     load");
  if (colour) Ansi::SGRReset();
  console::WriteLn();
  for (const Row& row : kRows) {
    console::WriteString(row.name);
    for (std::size_t i = row.name.size(); i < 8; ++i) console::WriteChar(' ');
    Colour(level, row.load);
    console::WriteCard(row.load, 3);
    console::WriteChar('%');
    if (colour) Ansi::SGRReset();
    console::WriteLn();
  }
}
