/*
 * Gathers a terminal reply byte by byte in one buffer, then trims and parses that same buffer in
 * place, so converting again needs a fresh read.
 */
#include "cursor_report.hpp"

#include <vtseq/console.hpp>

namespace vtseq::demo {

using namespace console;

bool TakeReplyChar(CursorReport& report, char c) noexcept {
  const char cc[1] = {c};
  Concat(report.str, cc, report.str);
  return c == 'R';
}

bool ReadReply(CursorReport& report, ReadChar read) noexcept {
  report.str[0] = '\0';
  for (;;) {
    char c;
    if (!read(c)) return false;
    if (TakeReplyChar(report, c)) return true;
  }
}

void WriteRowCol(CursorReport& report) noexcept {
  // For ESC [10;20R the two deletions leave 10;20, giving Row=10 Col=20.
  Delete(report.str, 0, 2);
  // Length is unsigned, so length - 1 would wrap around on an emptied string.
  if (const std::size_t length = Length(report.str); length > 0) {
    Delete(report.str, static_cast<std::uint32_t>(length - 1), 1);
  }
  SplitV1::SplitStr(report.str, ';', report.theStructure);
  StrToCard(report.theStructure[0].text, report.x);
  StrToCard(report.theStructure[1].text, report.y);
  WriteString("Row=");
  WriteCard(report.x, 1);
  WriteString(" Col=");
  WriteCard(report.y, 1);
  WriteLn();
}

}  // namespace vtseq::demo
