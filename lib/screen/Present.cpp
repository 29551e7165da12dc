// Present: the difference between the grid and what the terminal shows,
// written with the fewest bytes the cost model finds.
//
// The terminal's state is kept as the canvas last wrote it: its cells
// (front_), the cursor (a row or column of 0 is not known: after a
// character in the last column the terminal waits to wrap, and terminals
// differ in where a relative move goes from there), the rendition and the
// hyperlink. Each change is written by the cheapest of the forms that reach
// the same state, counted in bytes.
#include <utf8proc.h>
#include <vtseq/Ansi.hpp>
#include <vtseq/Screen.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "Cells.hpp"

namespace vtseq::Screen {

using namespace cells;

namespace {

constexpr unsigned Digits(std::uint32_t n) noexcept {
  if (n < 10) return 1;
  if (n < 100) return 2;
  unsigned d = 3;
  for (n /= 1000; n != 0; n /= 10) ++d;
  return d;
}

// Tab stops every 8 columns: 9, 17, 25, ...
constexpr std::uint32_t kTab = 8;

// ---- Renditions ----------------------------------------------------------------

// SGR parameters collected for one change of rendition, in units that stay
// together (an attribute's code, a colour's 1, 3 or 5 numbers); more than
// one Ansi::SGRParams holds are written as two sequences, split between
// units.
struct Params {
  std::uint8_t values[32];
  std::uint8_t units[32];  // the length of each unit
  unsigned count = 0, unitCount = 0;
  unsigned bytes = 0;  // the parameters and their separators
  void Add(std::uint8_t v) noexcept { Add({v}); }
  void Add(std::initializer_list<std::uint8_t> unit) noexcept {
    for (const std::uint8_t v : unit) {
      bytes += Digits(v) + (count != 0);
      values[count++] = v;
    }
    units[unitCount++] = static_cast<std::uint8_t>(unit.size());
  }
  // Calls sequence(first, n) for each sequence's parameters.
  template <class F>
  void Split(F sequence) const noexcept {
    unsigned from = 0, n = 0, at = 0;
    for (unsigned u = 0; u < unitCount; ++u) {
      if (n + units[u] > Ansi::SGRParams::kCapacity) {
        sequence(from, n);
        from = at, n = 0;
      }
      n += units[u];
      at += units[u];
    }
    sequence(from, n);
  }
  void Write() const noexcept {
    Split([&](unsigned from, unsigned n) {
      Ansi::SGRParams p;
      for (unsigned i = from; i < from + n; ++i) p.Add(values[i]);
      Ansi::SGRList(p);
    });
  }
  // What Write costs: CSI, the parameters, m (per sequence).
  unsigned Cost() const noexcept {
    unsigned sequences = 0;
    Split([&](unsigned, unsigned) { ++sequences; });
    return bytes + 3 * sequences - (sequences - 1);
  }
};

void AddColor(Params& p, std::uint32_t bits, bool background) noexcept {
  const Color c = Color::FromBits(bits);
  const std::uint8_t base = background ? 40 : 30;
  if (c.IsDefault()) {
    p.Add(static_cast<std::uint8_t>(base + 9));
  } else if (c.IsIndexed() && c.index() < 8) {
    p.Add(static_cast<std::uint8_t>(base + c.index()));
  } else if (c.IsIndexed() && c.index() < 16) {
    p.Add(static_cast<std::uint8_t>(base + 60 + c.index() - 8));
  } else if (c.IsIndexed()) {
    p.Add({static_cast<std::uint8_t>(base + 8), 5, c.index()});
  } else {
    p.Add({static_cast<std::uint8_t>(base + 8), 2, c.red(), c.green(), c.blue()});
  }
}

struct AttrCode {
  std::uint16_t attr;
  std::uint8_t on, off;
};
constexpr AttrCode kAttrCodes[] = {
    {kBold, 1, 22},  {kDim, 2, 22},     {kItalic, 3, 23}, {kUnderline, 4, 24},
    {kBlink, 5, 25}, {kReverse, 7, 27}, {kHidden, 8, 28}, {kStrike, 9, 29},
};

void AddAttrsOn(Params& p, std::uint16_t attrs) noexcept {
  for (const AttrCode& a : kAttrCodes) {
    if (attrs & a.attr) p.Add(a.on);
  }
}

// The parameters that take the terminal from `from` to `to`, changing only
// what differs.
Params Changes(const Cell& from, const Cell& to) noexcept {
  Params p;
  std::uint16_t on = to.attrs & ~from.attrs;
  const std::uint16_t off = from.attrs & ~to.attrs;
  if (off & (kBold | kDim)) {
    p.Add(22);  // both off: the one still wanted goes on again
    on |= to.attrs & (kBold | kDim);
  }
  for (const AttrCode& a : kAttrCodes) {
    if ((off & a.attr) && a.off != 22) p.Add(a.off);
  }
  AddAttrsOn(p, on);
  if (from.fg != to.fg) AddColor(p, to.fg, false);
  if (from.bg != to.bg) AddColor(p, to.bg, true);
  return p;
}

// The parameters that set `to` from nothing: a reset, then what it has.
Params FromReset(const Cell& to) noexcept {
  Params p;
  if (to.attrs == 0 && to.fg == 0 && to.bg == 0) return p;  // CSI m
  p.Add(0);
  AddAttrsOn(p, to.attrs);
  if (to.fg != 0) AddColor(p, to.fg, false);
  if (to.bg != 0) AddColor(p, to.bg, true);
  return p;
}

bool SameRendition(const Cell& a, const Cell& b) noexcept { return a.attrs == b.attrs && a.fg == b.fg && a.bg == b.bg; }

// Whether cell shows as it should when written in the rendition of pen: the
// same rendition, or a plain blank of the pen's background with nothing of
// the pen that shows on a blank.
bool Fits(const Cell& cell, const Cell& pen) noexcept {
  if (IsPlainBlank(cell)) return cell.bg == pen.bg && (pen.attrs & kShownOnBlank) == 0;
  return SameRendition(cell, pen);
}

constexpr std::uint64_t Rotate(std::uint64_t v, int by) noexcept { return v << by | v >> (64 - by); }

// A hash of a row's cells, in two lanes so that the multiplications do not
// wait for each other.
std::uint64_t HashRow(const Cell* row, std::uint32_t cols) noexcept {
  std::uint64_t h1 = 0x9e3779b97f4a7c15ull, h2 = 0x6a09e667f3bcc909ull;
  for (std::uint32_t c = 0; c < cols; ++c) {
    std::uint64_t a, b;
    std::memcpy(&a, &row[c], 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&row[c]) + 8, 8);
    h1 = Rotate(h1, 5) ^ (a * 0xff51afd7ed558ccdull);
    h2 = Rotate(h2, 7) ^ (b * 0xc4ceb9fe1a85ec53ull);
  }
  return (h1 ^ Rotate(h2, 31)) * 0x9fb21c651e98df25ull;
}

}  // namespace

// ---- Output pieces ----------------------------------------------------------------

std::uint32_t Canvas::GlyphBytes(std::uint32_t glyph) const noexcept {
  if (glyph & kCluster) return slots_[glyph & kValue].length;
  const std::uint32_t cp = glyph & 0x1FFFFF;
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// The columns a cluster may cover on a terminal that gives each of its
// characters its own width.
std::uint32_t Canvas::Reach(std::uint32_t glyph) const noexcept {
  std::uint32_t columns = 0;
  if (glyph & kCluster) {
    const Slot& s = slots_[glyph & kValue];
    for (std::size_t at = 0; at < s.length;) {
      utf8proc_int32_t cp = 0;
      const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.bytes + at),
                                      static_cast<utf8proc_ssize_t>(s.length - at), &cp);
      if (n <= 0) break;
      columns += static_cast<std::uint32_t>(utf8proc_charwidth(cp));
      at += static_cast<std::size_t>(n);
    }
  } else {
    columns = static_cast<std::uint32_t>(utf8proc_charwidth(static_cast<utf8proc_int32_t>(glyph & 0x1FFFFF)));
  }
  return std::max(columns, WidthOf(glyph));
}

void Canvas::EmitFirst(std::uint32_t glyph) noexcept {
  if (!(glyph & kCluster)) {
    EmitGlyph(glyph);
    return;
  }
  const Slot& s = slots_[glyph & kValue];
  utf8proc_int32_t cp = 0;
  const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.bytes),
                                  static_cast<utf8proc_ssize_t>(s.length), &cp);
  if (n > 0) console::WriteString(std::string_view(s.bytes, static_cast<std::size_t>(n)));
}

void Canvas::EmitGlyph(std::uint32_t glyph) noexcept {
  if (glyph & kCluster) {
    const Slot& s = slots_[glyph & kValue];
    console::WriteString(std::string_view(s.bytes, s.length));
    return;
  }
  const std::uint32_t cp = glyph & 0x1FFFFF;
  if (cp < 0x80) {
    console::WriteChar(static_cast<char>(cp));
    return;
  }
  char bytes[4];
  const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), reinterpret_cast<utf8proc_uint8_t*>(bytes));
  console::WriteString(std::string_view(bytes, static_cast<std::size_t>(n)));
}

void Canvas::SetPen(const Cell& style) noexcept {
  if (pen_.known && SameRendition(pen_.style, style)) return;
  if (pen_.known) {
    const Params change = Changes(pen_.style, style);
    // A reset can be shorter only where something goes: an attribute, or a
    // colour back to the default.
    const bool goes = (pen_.style.attrs & ~style.attrs) != 0 || (style.fg == 0 && pen_.style.fg != 0) ||
                      (style.bg == 0 && pen_.style.bg != 0);
    const Params reset = goes ? FromReset(style) : Params{};
    if (!goes || change.Cost() <= reset.Cost()) {
      change.Write();
    } else {
      reset.Write();
    }
  } else {
    FromReset(style).Write();
  }
  pen_.style.attrs = style.attrs;
  pen_.style.fg = style.fg;
  pen_.style.bg = style.bg;
  pen_.known = true;
}

// A rendition in which blanks (written or erased) look as a plain blank of
// background bg: the pen as it is where it shows nothing on a blank.
void Canvas::SetBlankPen(std::uint32_t bg) noexcept {
  if (pen_.known && pen_.style.bg == bg && (pen_.style.attrs & kShownOnBlank) == 0) return;
  Cell want{};
  if (pen_.known) want = pen_.style;
  want.bg = bg;
  want.attrs &= static_cast<std::uint16_t>(~kShownOnBlank);
  if (!pen_.known) want.fg = 0, want.attrs = 0;
  SetPen(want);
}

void Canvas::SetLink(std::uint16_t link) noexcept {
  if (!options_.hyperlinks || link == linkOn_) return;
  if (link == 0) {
    Ansi::HyperlinkEnd();
  } else {
    Ansi::Hyperlink(links_[link - 1]);
  }
  linkOn_ = link;
}

// ---- Cursor moves ----------------------------------------------------------------

// What writing the cells of row from column `from` up to before `to` again
// costs (they show what they should), or a large number when they cannot be
// written as they are: in another rendition or link than the pen, of
// uncertain width, not known, or cut at either end.
unsigned Canvas::RewriteCost(std::uint32_t row, std::uint32_t from, std::uint32_t to) const noexcept {
  constexpr unsigned kNo = 1u << 20;
  if (to <= from) return 0;
  if (to - from > 16 || !pen_.known) return kNo;
  const Cell* b = &back_[std::size_t{row - 1} * cols_];
  const Cell* f = &front_[std::size_t{row - 1} * cols_];
  unsigned bytes = 0;
  for (std::uint32_t c = from; c < to; ++c) {
    const Cell& cell = f[c - 1];
    if (!(cell == b[c - 1]) || cell.glyph == kUnknown || (cell.glyph & kUncertain) || cell.glyph == kContinuation) {
      return kNo;
    }
    if (!Fits(cell, pen_.style) || (options_.hyperlinks && cell.link != linkOn_)) return kNo;
    if (cell.glyph & kWide) {
      if (c + 1 >= to) return kNo;
      ++c;
    }
    bytes += GlyphBytes(cell.glyph);
  }
  return bytes;
}

void Canvas::Rewrite(std::uint32_t row, std::uint32_t from, std::uint32_t to) noexcept {
  const Cell* f = &front_[std::size_t{row - 1} * cols_];
  for (std::uint32_t c = from; c < to; c += WidthOf(f[c - 1].glyph)) EmitGlyph(f[c - 1].glyph);
}

// The cheapest way along a row from column `from` (0: not known) to `to`,
// as its cost and a way to write it.
Canvas::Horizontal Canvas::BestHorizontal(std::uint32_t row, std::uint32_t from, std::uint32_t to,
                                          bool returnSafe) const noexcept {
  Horizontal best{Horizontal::kColumn, 3 + Digits(to), 0};  // CHA
  auto consider = [&](Horizontal h) {
    if (h.cost < best.cost) best = h;
  };
  if (from == to) return {Horizontal::kNone, 0, 0};
  // From column 1 after a CR. (Not while the cursor waits to wrap after a
  // character that starts in column 1, on a screen one column wide or two
  // with a wide character: libvterm goes on waiting after a CR that moves
  // it nowhere, and the next character would wrap.)
  if (!returnSafe) {
  } else if (to == 1) {
    consider({Horizontal::kReturn, 1, 0});
  } else {
    consider({Horizontal::kReturnRight, 1 + 3 + Digits(to - 1), 0});
    consider({Horizontal::kReturnRewrite, 1 + RewriteCost(row, 1, to), 0});
  }
  if (from == 0) return best;
  if (to > from) {
    consider({Horizontal::kRight, 3 + Digits(to - from), 0});
    consider({Horizontal::kRewrite, RewriteCost(row, from, to), 0});
    if (options_.tabs) {
      const std::uint32_t tabs = (to - 1) / kTab - (from - 1) / kTab;
      if (tabs > 0) {
        const std::uint32_t stop = (to - 1) / kTab * kTab + 1;
        const unsigned rest = stop == to ? 0 : std::min(3 + Digits(to - stop), RewriteCost(row, stop, to));
        consider({Horizontal::kTabs, tabs + rest, tabs});
      }
    }
  } else {
    consider({Horizontal::kLeft, 3 + Digits(from - to), 0});
    consider({Horizontal::kBackspace, from - to, 0});
  }
  return best;
}

void Canvas::WriteHorizontal(std::uint32_t row, std::uint32_t from, std::uint32_t to, const Horizontal& h) noexcept {
  switch (h.way) {
    case Horizontal::kNone:
      break;
    case Horizontal::kColumn:
      Ansi::ToColumn(to);
      break;
    case Horizontal::kReturn:
      Ansi::CarriageReturn();
      break;
    case Horizontal::kReturnRight:
      Ansi::CarriageReturn();
      Ansi::Right(to - 1);
      break;
    case Horizontal::kReturnRewrite:
      Ansi::CarriageReturn();
      Rewrite(row, 1, to);
      break;
    case Horizontal::kRight:
      Ansi::Right(to - from);
      break;
    case Horizontal::kRewrite:
      Rewrite(row, from, to);
      break;
    case Horizontal::kTabs: {
      for (std::uint32_t i = 0; i < h.tabs; ++i) Ansi::HTab();
      const std::uint32_t stop = (to - 1) / kTab * kTab + 1;
      if (stop != to) {
        if (RewriteCost(row, stop, to) <= 3 + Digits(to - stop)) {
          Rewrite(row, stop, to);
        } else {
          Ansi::Right(to - stop);
        }
      }
      break;
    }
    case Horizontal::kLeft:
      Ansi::Left(from - to);
      break;
    case Horizontal::kBackspace:
      for (std::uint32_t i = from; i > to; --i) Ansi::Backspace();
      break;
  }
}

void Canvas::MoveTo(std::uint32_t row, std::uint32_t col) noexcept {
  if (cursor_.row == row && cursor_.col == col) return;
  // CUP: always there.
  enum class Vertical { kNone, kDown, kUp, kLineFeeds, kNextLine, kPrevLine, kRow, kPosition };
  Vertical way = Vertical::kPosition;
  unsigned best = (row == 1 && col == 1) ? 3 : 4 + Digits(row) + Digits(col);
  Horizontal across{Horizontal::kNone, 0, 0};
  if (cursor_.row != 0) {
    auto consider = [&](Vertical v, unsigned cost, std::uint32_t colAfter) {
      if (cost >= best) return;
      const Horizontal h = BestHorizontal(row, colAfter, col, v != Vertical::kNone || !wrapFromFirst_);
      if (cost + h.cost < best) {
        best = cost + h.cost;
        way = v;
        across = h;
      }
    };
    const std::uint32_t from = cursor_.row;
    if (from == row) {
      consider(Vertical::kNone, 0, cursor_.col);
    } else if (row > from) {
      const std::uint32_t n = row - from;
      consider(Vertical::kDown, 3 + Digits(n), cursor_.col);
      consider(Vertical::kRow, 3 + Digits(row), cursor_.col);
      if (n <= 4) consider(Vertical::kLineFeeds, n, 0);
      consider(Vertical::kNextLine, 3 + Digits(n), 1);
    } else {
      const std::uint32_t n = from - row;
      consider(Vertical::kUp, 3 + Digits(n), cursor_.col);
      consider(Vertical::kRow, 3 + Digits(row), cursor_.col);
      consider(Vertical::kPrevLine, 3 + Digits(n), 1);
    }
  }
  std::uint32_t colAfter = cursor_.col;
  switch (way) {
    case Vertical::kPosition:
      if (row == 1 && col == 1) {
        Ansi::Home();
      } else {
        Ansi::Position(row, col);
      }
      cursor_ = {row, col};
      wrapFromFirst_ = false;
      return;
    case Vertical::kNone:
      break;
    case Vertical::kDown:
      Ansi::Down(row - cursor_.row);
      break;
    case Vertical::kUp:
      Ansi::Up(cursor_.row - row);
      break;
    case Vertical::kRow:
      Ansi::RowAbsolute(row);
      break;
    case Vertical::kLineFeeds:
      // A line feed may return the carriage too (a terminal's output
      // processing turns it into CR LF): the column is not known after it.
      for (std::uint32_t r = cursor_.row; r < row; ++r) Ansi::LineFeed();
      colAfter = 0;
      break;
    case Vertical::kNextLine:
      Ansi::NextLine(row - cursor_.row);
      colAfter = 1;
      break;
    case Vertical::kPrevLine:
      Ansi::PrevLine(cursor_.row - row);
      colAfter = 1;
      break;
  }
  WriteHorizontal(row, colAfter, col, across);
  cursor_ = {row, col};
  wrapFromFirst_ = false;
}

// ---- Frames -----------------------------------------------------------------------

// The terminal is not known: erase it all with the background most blanks
// of the grid have, so that they need no writing.
void Canvas::FullClear() noexcept {
  std::uint32_t candidates[4] = {0, 0, 0, 0};
  std::size_t counts[4] = {0, 0, 0, 0};
  unsigned kinds = 0;
  for (const Cell& c : back_) {
    if (!IsPlainBlank(c)) continue;
    unsigned i = 0;
    while (i < kinds && candidates[i] != c.bg) ++i;
    if (i == kinds) {
      if (kinds == 4) continue;
      candidates[kinds++] = c.bg;
    }
    ++counts[i];
  }
  std::uint32_t bg = 0;
  std::size_t most = 0;
  for (unsigned i = 0; i < kinds; ++i) {
    if (counts[i] > most) most = counts[i], bg = candidates[i];
  }
  pen_.known = false;
  cursor_ = {};
  cursorShown_ = -1;
  if (options_.hyperlinks && linkOn_ != 0) Ansi::HyperlinkEnd();
  linkOn_ = 0;
  SetBlankPen(bg);
  Ansi::EraseScreen();
  std::fill(front_.begin(), front_.end(), Cell{kBlank, 0, 0, 0, bg});
  std::fill(dirty_.begin(), dirty_.end(), 1);
  std::fill(frontHashKnown_.begin(), frontHashKnown_.end(), 0);
  trusted_ = true;
}

// The rows of the front grid as IL and DL at row `at` move them: by > 0
// inserts `by` blank lines there, by < 0 deletes -by lines.
void Canvas::ShiftRows(std::uint32_t at, std::int32_t by) noexcept {
  const std::size_t width = cols_;
  Cell* f = front_.data();
  const Cell blank{kBlank, 0, 0, 0, pen_.style.bg};
  const std::uint32_t n = static_cast<std::uint32_t>(by < 0 ? -by : by);
  if (by < 0) {
    std::memmove(f + (at - 1) * width, f + (at - 1 + n) * width, (rows_ - (at - 1) - n) * width * sizeof(Cell));
    std::fill(f + (rows_ - n) * width, f + rows_ * width, blank);
  } else {
    std::memmove(f + (at - 1 + n) * width, f + (at - 1) * width, (rows_ - (at - 1) - n) * width * sizeof(Cell));
    std::fill(f + (at - 1) * width, f + (at - 1 + n) * width, blank);
  }
  for (std::uint32_t r = at; r <= rows_; ++r) dirty_[r - 1] = 1, frontHashKnown_[r - 1] = 0;
}

// Lines that moved: finds the shift most changed rows would be in their
// place after, and the longest band of rows that it puts right, and moves
// that band with DL and IL when that costs less than drawing its rows.
void Canvas::MoveLines() noexcept {
  if (rows_ < 3) return;
  std::uint32_t dirtyRows = 0;
  for (const std::uint8_t d : dirty_) dirtyRows += d;
  if (dirtyRows < 2) return;
  // The front rows' hashes are kept from the frames before (a row the
  // last Present drew shows what its back row held); a row not drawn since
  // shows what it holds, so its back hash is its front hash.
  std::uint64_t* hb = hashes_.data();
  std::uint64_t* hf = frontHashes_.data();
  for (std::uint32_t r = 0; r < rows_; ++r) {
    if (!frontHashKnown_[r]) {
      hf[r] = HashRow(&front_[std::size_t{r} * cols_], cols_);
      frontHashKnown_[r] = 1;
    }
    hb[r] = dirty_[r] ? HashRow(&back_[std::size_t{r} * cols_], cols_) : hf[r];
  }
  backHashed_ = true;
  // The shift d (back row i shows front row i + d) that the most changed
  // rows agree on, looked for near each row.
  constexpr std::int32_t kReach = 8;
  std::uint32_t votes[2 * kReach + 1] = {};
  for (std::uint32_t i = 0; i < rows_; ++i) {
    if (hb[i] == hf[i]) continue;
    for (std::int32_t d = -kReach; d <= kReach; ++d) {
      const std::int64_t j = std::int64_t{i} + d;
      if (d == 0 || j < 0 || j >= rows_) continue;
      if (hb[i] == hf[j]) ++votes[d + kReach];
    }
  }
  std::int32_t shift = 0;
  std::uint32_t most = 0;
  for (std::int32_t d = -kReach; d <= kReach; ++d) {
    if (votes[d + kReach] > most) most = votes[d + kReach], shift = d;
  }
  if (most < 2) return;
  // The longest band of rows [a, b] (0-based) with back row i == front row
  // i + shift, and what drawing its changed rows would cost.
  std::uint32_t bestA = 0, bestB = 0, bestLength = 0;
  for (std::uint32_t i = 0; i < rows_;) {
    const std::int64_t j = std::int64_t{i} + shift;
    if (j < 0 || j >= rows_ || hb[i] != hf[j]) {
      ++i;
      continue;
    }
    std::uint32_t e = i;
    while (e + 1 < rows_) {
      const std::int64_t k = std::int64_t{e} + 1 + shift;
      if (k < 0 || k >= rows_ || hb[e + 1] != hf[k]) break;
      ++e;
    }
    if (e - i + 1 > bestLength) bestLength = e - i + 1, bestA = i, bestB = e;
    i = e + 1;
  }
  if (bestLength == 0) return;
  unsigned saved = 0;
  for (std::uint32_t i = bestA; i <= bestB; ++i) {
    if (hb[i] == hf[i]) continue;
    const Cell* b = &back_[std::size_t{i} * cols_];
    const Cell* f = &front_[std::size_t{i} * cols_];
    for (std::uint32_t c = 0; c < cols_; ++c) saved += !(b[c] == f[c]);
  }
  // 1-based: the band's rows now and where they are in the terminal.
  const std::uint32_t a = bestA + 1, b = bestB + 1;
  const auto n = static_cast<std::uint32_t>(shift < 0 ? -shift : shift);
  const std::uint32_t bottom = shift > 0 ? b + n : b;  // the last row the move touches
  const unsigned cost = bottom == rows_ ? 12 : 24;
  if (saved <= cost) return;
  SetBlankPen(0);
  if (shift > 0) {
    // Front rows a + n .. b + n go up to a .. b.
    MoveTo(a, 1);
    Ansi::DeleteLines(n);
    ShiftRows(a, -shift);
    cursor_.col = 0;
    if (bottom < rows_) {
      MoveTo(b + 1, 1);
      Ansi::InsertLines(n);
      ShiftRows(b + 1, shift);
      cursor_.col = 0;
    }
  } else {
    // Front rows a - n .. b - n go down to a .. b.
    if (b < rows_) {
      MoveTo(b - n + 1, 1);
      Ansi::DeleteLines(n);
      ShiftRows(b - n + 1, shift);
      cursor_.col = 0;
    }
    MoveTo(a - n, 1);
    Ansi::InsertLines(n);
    ShiftRows(a - n, -shift);
    cursor_.col = 0;
  }
}

// After the terminal's cells up to column `last` of row were written or
// erased: a wide character whose first half that covered loses its second,
// which is then not known.
void Canvas::Orphan(Cell* f, std::uint32_t last) noexcept {
  if (last < cols_ && f[last].glyph == kContinuation) f[last].glyph = kUnknown;
}

void Canvas::DiffRow(std::uint32_t row) noexcept {
  const Cell* b = &back_[std::size_t{row - 1} * cols_];
  Cell* f = &front_[std::size_t{row - 1} * cols_];
  std::uint32_t c = 1;
  while (c <= cols_) {
    if (b[c - 1] == f[c - 1]) {
      ++c;
      continue;
    }
    if (b[c - 1].glyph == kContinuation && c > 1) --c;  // from its wide character
    const Cell& cell = b[c - 1];
    if (IsPlainBlank(cell) && (cell.link == 0 || !options_.hyperlinks)) {
      // A run of plain blanks of one background: erased when that is
      // cheaper than writing the blanks that differ.
      std::uint32_t e = c, lastDiffer = c;
      while (e <= cols_ && IsPlainBlank(b[e - 1]) && b[e - 1].bg == cell.bg && b[e - 1].link == cell.link) {
        if (!(b[e - 1] == f[e - 1])) lastDiffer = e;
        ++e;
      }
      const bool toEnd = e > cols_;
      bool moreAfter = false;
      for (std::uint32_t k = e; k <= cols_ && !moreAfter; ++k) moreAfter = !(b[k - 1] == f[k - 1]);
      const unsigned writing = lastDiffer - c + 1;
      const unsigned erasing = toEnd ? 3 : 3 + Digits(e - c) + (moreAfter ? 4 : 0);
      if (erasing < writing) {
        MoveTo(row, c);
        SetBlankPen(cell.bg);
        SetLink(0);
        if (toEnd) {
          Ansi::EraseLineRight();
        } else {
          Ansi::EraseChars(e - c);
        }
        for (std::uint32_t k = c; k < e; ++k) f[k - 1] = cell;
        Orphan(f, e - 1);
        c = e;
        continue;
      }
      // Written as blanks, one cell at a time below.
    }
    MoveTo(row, c);
    if (IsPlainBlank(cell)) {
      SetBlankPen(cell.bg);
    } else {
      SetPen(cell);
    }
    SetLink(cell.link);
    const unsigned w = WidthOf(cell.glyph);
    std::uint32_t next = c + w;
    if (cell.glyph & kUncertain) {
      // A cluster whose width terminals disagree on: blanks under it first,
      // so that a terminal that draws it one column wide leaves a blank
      // beside it; one that draws each of its characters apart may cover
      // up to `reach` columns, which are drawn again after it. Where that
      // would pass the right margin (and wrap, or scroll at the bottom),
      // its first character stands for it.
      const std::uint32_t reach = Reach(cell.glyph);
      if (w == 2) Ansi::EraseChars(2);
      if (c + reach - 1 > cols_) {
        EmitFirst(cell.glyph);
      } else {
        EmitGlyph(cell.glyph);
      }
      f[c - 1] = cell;
      if (w == 2) f[c] = b[c];
      for (std::uint32_t k = next; k <= std::min(cols_, c + reach - 1); ++k) f[k - 1].glyph = kUnknown;
      Orphan(f, std::min(cols_, c + reach - 1));
      cursor_.col = 0;
      wrapFromFirst_ = c == 1;
    } else {
      EmitGlyph(cell.glyph);
      f[c - 1] = cell;
      if (w == 2) f[c] = b[c];
      Orphan(f, c + w - 1);
      // The same character again: REP when that is shorter.
      if (options_.repeat && w == 1 && !(cell.glyph & kCluster)) {
        std::uint32_t k = 0;
        while (next + k <= cols_ && b[next + k - 1] == cell) ++k;
        if (k > 0 && 3 + Digits(k) < k * GlyphBytes(cell.glyph)) {
          Ansi::Repeat(k);
          for (std::uint32_t i = 0; i < k; ++i) f[next + i - 1] = cell;
          Orphan(f, next + k - 1);
          next += k;
        }
      }
      // The changed cells that follow in the same rendition, one write:
      // narrow characters of one code point, single blanks between them (a
      // run of blanks goes back to the loop, which may erase it), up to one
      // that the loop may repeat with REP.
      char text[256];
      std::size_t n = 0;
      while (next <= cols_ && n <= sizeof text - 4) {
        const Cell& nc = b[next - 1];
        if (nc == f[next - 1] || (nc.glyph & (kCluster | kUncertain | kWide | kContinuation))) break;
        if (!Fits(nc, pen_.style) || (options_.hyperlinks && nc.link != linkOn_)) break;
        if (IsPlainBlank(nc) && next < cols_ && IsPlainBlank(b[next])) break;
        if (options_.repeat && next < cols_ && b[next] == nc) break;
        const std::uint32_t cp = nc.glyph;
        if (cp < 0x80) {
          text[n++] = static_cast<char>(cp);
        } else {
          n += static_cast<std::size_t>(
              utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), reinterpret_cast<utf8proc_uint8_t*>(text + n)));
        }
        f[next - 1] = nc;
        Orphan(f, next);
        ++next;
      }
      if (n != 0) console::WriteString(std::string_view(text, n));
      cursor_.col = next > cols_ ? 0 : next;  // past the last column: waiting to wrap
      // (after REP or a run, the last character starts past column 1)
      wrapFromFirst_ = next > cols_ && next - w == 1 && n == 0;
    }
    c = next;
  }
}

void Canvas::Present() noexcept {
  const console::HoldOutput hold;
  if (options_.sync) Ansi::SyncOutputOn();
  if (!trusted_) {
    FullClear();
  } else if (options_.moveLines) {
    MoveLines();
  }
  if (!wantCursor_ && cursorShown_ != 0) {
    Ansi::CursorInvisible();
    cursorShown_ = 0;
  }
  for (std::uint32_t r = 1; r <= rows_; ++r) {
    if (!dirty_[r - 1]) continue;
    DiffRow(r);
    dirty_[r - 1] = 0;
    // The row shows its back row now.
    if (backHashed_) frontHashes_[r - 1] = hashes_[r - 1];
    frontHashKnown_[r - 1] = backHashed_;
  }
  backHashed_ = false;
  SetLink(0);
  if (wantCursor_) {
    MoveTo(std::min(wantRow_, rows_), std::min(wantCol_, cols_));
    if (cursorShown_ != 1) {
      Ansi::CursorVisible();
      cursorShown_ = 1;
    }
  }
  if (options_.sync) Ansi::SyncOutputOff();
  console::Flush();
}

}  // namespace vtseq::Screen
