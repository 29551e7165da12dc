// The canvas: its grid, grapheme clusters and widths (from utf8proc), and
// the drawing calls.
#include <utf8proc.h>
#include <vtseq/Ansi.hpp>
#include <vtseq/Screen.hpp>
#include <vtseq/console.hpp>
#include <vtseq/console/facts.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Cells.hpp"

namespace vtseq::Screen {

using namespace cells;

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Intern and Collect must place a cluster by the same hash, or a lookup would miss a cluster that
// is stored and store it twice. Both keep just the low bits, as the table's size is a power of
// two.
std::uint64_t HashBytes(const char* bytes, std::size_t length) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  return h;
}

// Cluster uses this twice: a mark with no base gets a blank to sit on, and a following code point
// that is no mark makes the width uncertain.
bool IsMark(const utf8proc_property_t* p) noexcept {
  return p->category == UTF8PROC_CATEGORY_MN || p->category == UTF8PROC_CATEGORY_MC ||
         p->category == UTF8PROC_CATEGORY_ME;
}

bool IsPictographic(const utf8proc_property_t* p) noexcept {
  return p->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC || p->boundclass == UTF8PROC_BOUNDCLASS_E_ZWG;
}

// The next code point of text from at (advanced past it): U+FFFD for a byte
// that starts no well-formed UTF-8 sequence (one byte at a time), and for a
// control character.
std::int32_t NextCodePoint(std::string_view text, std::size_t& at) noexcept {
  // The caller makes sure that at is inside text. Every path below advances it by at least one
  // byte, which is what ends the callers' loops.
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) {
    ++at;
    return (c < 0x20 || c == 0x7f) ? static_cast<std::int32_t>(kReplacement) : c;
  }
  utf8proc_int32_t cp = 0;
  const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                              static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
  if (n <= 0) {
    ++at;
    return static_cast<std::int32_t>(kReplacement);
  }
  at += static_cast<std::size_t>(n);
  // U+0080 to U+009F are well-formed two-byte sequences but still control characters, so they are
  // caught here, after decoding.
  if (utf8proc_get_property(cp)->category == UTF8PROC_CATEGORY_CC) return static_cast<std::int32_t>(kReplacement);
  return cp;
}

}  // namespace

Canvas::Canvas(const Options& options) : options_(options) {
  const console::TerminalSize size = console::GetTerminalSize();
  Allocate(size.rows, size.cols);
}

Canvas::Canvas(std::uint32_t rows, std::uint32_t cols, const Options& options) : options_(options) {
  Allocate(rows, cols);
}

Canvas::~Canvas() = default;

void Canvas::Allocate(std::uint32_t rows, std::uint32_t cols) {
  // At least one row and one column, so that the clamps to 1..rows_ and 1..cols_ elsewhere have a
  // valid range.
  rows_ = std::max<std::uint32_t>(rows, 1);
  cols_ = std::max<std::uint32_t>(cols, 1);
  const std::size_t cells = std::size_t{rows_} * cols_;
  const Cell blank{kBlank, 0, 0, 0, 0};
  back_.assign(cells, blank);
  front_.assign(cells, blank);
  // Every row starts out dirty and no hash is taken as known, since nothing from an earlier grid
  // carries over.
  dirty_.assign(rows_, 1);
  hashes_.assign(rows_, 0);
  frontHashes_.assign(rows_, 0);
  frontHashKnown_.assign(rows_, 0);
  backHashed_ = false;
  // Every cluster a cell of either grid holds, and one more: a collection
  // then always frees a slot for the cluster being drawn. The slots are left
  // as they come (a slot is in use only once Intern filled it).
  slotCount_ = 2 * cells + 2;
  slots_.reset(new Slot[slotCount_]);
  marks_.reset(new std::uint8_t[slotCount_]);
  freeSlots_.reset(new std::uint32_t[slotCount_]);
  // The free list is a stack filled in descending order, so Intern hands out slot 0 first.
  for (std::size_t i = 0; i < slotCount_; ++i) freeSlots_[i] = static_cast<std::uint32_t>(slotCount_ - 1 - i);
  freeCount_ = slotCount_;
  // A power of two lets a mask replace the modulo, and at least twice the slots keeps half the
  // table empty, so a probe always ends. For 24 by 80 there are 3842 slots, and the table gets
  // 8192 entries.
  std::size_t tableSize = 16;
  while (tableSize < 2 * slotCount_) tableSize *= 2;
  // An entry is a slot number plus one, which leaves 0 to mean empty.
  table_.assign(tableSize, 0);
  trusted_ = false;
}

// ---- Clusters ---------------------------------------------------------------

std::uint32_t Canvas::Intern(const char* bytes, std::size_t length) noexcept {
  // The caller keeps length within kClusterBytes, as nothing here checks it. The slot returned is
  // held by no cell yet, so its glyph must be stored in a grid before the next call, or a
  // collection could free it.
  const std::size_t mask = table_.size() - 1;
  std::size_t i = static_cast<std::size_t>(HashBytes(bytes, length)) & mask;
  // Linear probing: the search goes on from the hashed place, wrapping at the end, until it meets
  // the same bytes or an empty entry. That empty entry is where a new cluster goes.
  for (; table_[i] != 0; i = (i + 1) & mask) {
    const Slot& s = slots_[table_[i] - 1];
    if (s.length == length && std::memcmp(s.bytes, bytes, length) == 0) return table_[i] - 1;
  }
  // Collect rebuilds the table, which makes i stale, so the search starts over. It does so once at
  // most: the cells of both grids hold no more than slotCount_ - 2 clusters, so a slot is free
  // afterwards.
  if (freeCount_ == 0) {
    Collect();
    return Intern(bytes, length);
  }
  const std::uint32_t slot = freeSlots_[--freeCount_];
  Slot& s = slots_[slot];
  s.length = static_cast<std::uint8_t>(length);
  std::memcpy(s.bytes, bytes, length);
  table_[i] = slot + 1;
  return slot;
}

// Frees the clusters that no cell of either grid holds, and builds the
// table again from those that are left.
void Canvas::Collect() noexcept {
  std::fill(marks_.get(), marks_.get() + slotCount_, 0);
  for (const std::vector<Cell>* grid : {&back_, &front_}) {
    for (const Cell& c : *grid) {
      // The two special values are ruled out first, so that their bits are never read as a slot
      // number.
      if (c.glyph != kUnknown && c.glyph != kContinuation && (c.glyph & kCluster)) marks_[c.glyph & kValue] = 1;
    }
  }
  // The table is rebuilt whole because removing single entries would leave gaps in the probe
  // chains and hide clusters behind them. Surviving slots keep their numbers, so the glyphs in the
  // cells stay valid.
  std::fill(table_.begin(), table_.end(), 0);
  const std::size_t mask = table_.size() - 1;
  freeCount_ = 0;
  for (std::size_t slot = 0; slot < slotCount_; ++slot) {
    Slot& s = slots_[slot];
    if (!marks_[slot]) {
      s.length = 0;
      freeSlots_[freeCount_++] = static_cast<std::uint32_t>(slot);
      continue;
    }
    std::size_t i = static_cast<std::size_t>(HashBytes(s.bytes, s.length)) & mask;
    while (table_[i] != 0) i = (i + 1) & mask;
    table_[i] = static_cast<std::uint32_t>(slot + 1);
  }
}

// The grapheme cluster of text at at (advanced past it) as a glyph, its
// width in width; 0 with width 0 for a cluster that takes no column (a
// format character such as U+200B alone).
std::uint32_t Canvas::Cluster(std::string_view text, std::size_t& at, unsigned& width) noexcept {
  // ASCII followed by ASCII (or the end) is a cluster of its own: the
  // common case, without utf8proc.
  const auto c0 = static_cast<unsigned char>(text[at]);
  if (c0 >= 0x20 && c0 < 0x7f && (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80)) {
    ++at;
    width = 1;
    return c0;
  }
  // From here first is a valid code point: malformed bytes and control characters have already
  // become U+FFFD.
  std::int32_t first = NextCodePoint(text, at);
  const utf8proc_property_t* fp = utf8proc_get_property(first);
  int w = utf8proc_charwidth(first);
  char bytes[kClusterBytes];
  std::size_t length = 0;
  bool leadingBlank = false;
  if (w == 0) {
    if (!IsMark(fp)) {
      // A format character alone: no column. Its marks, if any, go with it.
      utf8proc_int32_t state = 0;
      std::int32_t prev = first;
      while (at < text.size()) {
        std::size_t next = at;
        const std::int32_t cp = NextCodePoint(text, next);
        // The position moves on only after this test, so at stays on the code point that starts
        // the next cluster.
        if (utf8proc_grapheme_break_stateful(prev, cp, &state)) break;
        prev = cp;
        at = next;
      }
      width = 0;
      return 0;
    }
    // A mark with nothing before it is joined to a blank and takes one column.
    bytes[length++] = ' ';
    leadingBlank = true;
    w = 1;
  }
  length += static_cast<std::size_t>(utf8proc_encode_char(first, reinterpret_cast<utf8proc_uint8_t*>(bytes + length)));

  // The width counts as uncertain for a wide pictograph or a regional indicator, and later for any
  // added code point that is not a plain mark, variation selectors U+FE0E and U+FE0F included.
  // This changes no width here; it ends up as a flag in the glyph.
  bool certain = !(IsPictographic(fp) && w == 2) && fp->boundclass != UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  bool several = leadingBlank;
  int indicators = fp->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR ? 1 : 0;
  bool emojiPresentation = false;
  utf8proc_int32_t state = 0;
  std::int32_t prev = first;
  while (at < text.size()) {
    std::size_t next = at;
    const std::int32_t cp = NextCodePoint(text, next);
    if (utf8proc_grapheme_break_stateful(prev, cp, &state)) break;
    at = next;
    prev = cp;
    const utf8proc_property_t* p = utf8proc_get_property(cp);
    if (cp == 0xFE0F) emojiPresentation = true;
    if (p->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) ++indicators;
    if (!IsMark(p) || cp == 0xFE0F || cp == 0xFE0E) certain = false;
    utf8proc_uint8_t encoded[4];
    const auto n = static_cast<std::size_t>(utf8proc_encode_char(cp, encoded));
    // The code point is already consumed, so a cluster too long for its slot loses bytes but is
    // never split in two. A shorter code point after it may still fit.
    if (length + n > kClusterBytes) continue;  // kept to what a cell holds
    std::memcpy(bytes + length, encoded, n);
    length += n;
    several = true;
  }
  // The width is that of the first code point unless the cluster as a whole is wider: U+2764
  // followed by U+FE0F goes from 1 to 2, as do two regional indicators that form one flag.
  if (w == 1 && ((emojiPresentation && IsPictographic(fp)) || indicators == 2)) w = 2;
  width = static_cast<unsigned>(w);
  // A single code point is stored in the glyph itself and needs no slot. An e followed by U+0301
  // is three bytes and goes through Intern.
  std::uint32_t glyph = several ? (kCluster | Intern(bytes, length)) : static_cast<std::uint32_t>(first);
  if (w == 2) glyph |= kWide;
  if (!certain) glyph |= kUncertain;
  return glyph;
}

// ---- Drawing ------------------------------------------------------------------

// Stores cell at row, col (in the grid): over half of a wide character, the
// other half becomes a blank of its style.
void Canvas::SetCell(std::uint32_t row, std::uint32_t col, const Cell& cell) noexcept {
  // Rows and columns count from 1 and are not checked here; Put has them in range before it calls.
  Cell* line = &back_[std::size_t{row - 1} * cols_];
  Cell& at = line[col - 1];
  if (at.glyph == kContinuation && col > 1) {
    // The blank keeps the link and background of the half it replaces and drops its attributes and
    // foreground.
    line[col - 2] = Cell{kBlank, 0, line[col - 2].link, 0, line[col - 2].bg};
  } else if ((at.glyph & kWide) && at.glyph != kContinuation && col < cols_) {
    line[col] = Cell{kBlank, 0, line[col].link, 0, line[col].bg};
  }
  at = cell;
  dirty_[row - 1] = 1;
}

std::int32_t Canvas::Put(std::int32_t row, std::int32_t col, std::string_view text, const Style& style) noexcept {
  // A row off the screen draws nothing and returns col unchanged, so the result does not tell the
  // text's width in that case.
  if (row < 1 || static_cast<std::uint32_t>(row) > rows_) return col;
  const auto r = static_cast<std::uint32_t>(row);
  const auto last = static_cast<std::int32_t>(cols_);
  std::size_t at = 0;
  std::int32_t c = col;
  // Text does not wrap: what lies past the last column is left unread. The result is the column
  // after the last cluster handled.
  while (at < text.size() && c <= last) {
    if (c >= 1) {
      // Printable ASCII not followed by a mark: a cell a byte, with only the
      // wide characters cut at the run's two ends to mend.
      std::size_t end = at;
      // The run is limited to the columns left. Subtracting 0x20 as unsigned wraps lower bytes
      // round to large values, so one comparison accepts exactly 0x20 to 0x7e.
      const auto room = static_cast<std::size_t>(last - c + 1);
      while (end < text.size() && end - at < room && static_cast<unsigned char>(text[end]) - 0x20u < 0x5fu) ++end;
      // The last ASCII byte is given back when a non-ASCII byte follows, since that may begin a
      // mark belonging to it. In "ae" followed by U+0301, the a is stored here and the e goes to
      // Cluster with its mark.
      if (end < text.size() && end > at && static_cast<unsigned char>(text[end]) >= 0x80) --end;
      if (end > at) {
        const auto first = static_cast<std::uint32_t>(c);
        const auto n = static_cast<std::uint32_t>(end - at);
        Cell* line = &back_[std::size_t{r - 1} * cols_];
        // Both ends are mended before the run is written, because the tests need the old glyphs.
        // Wide characters wholly inside the run are overwritten in both halves and need nothing.
        if (line[first - 1].glyph == kContinuation && first > 1) {
          line[first - 2] = Cell{kBlank, 0, line[first - 2].link, 0, line[first - 2].bg};
        }
        const std::uint32_t lastCol = first + n - 1;
        if ((line[lastCol - 1].glyph & kWide) && line[lastCol - 1].glyph != kContinuation && lastCol < cols_) {
          line[lastCol] = Cell{kBlank, 0, line[lastCol].link, 0, line[lastCol].bg};
        }
        // The style is worked out once for the run; the 'x' only stands for a non-blank character
        // and is replaced by the real one in the loop.
        const Cell glyph = Make('x', style), blank = Make(kBlank, style);
        for (std::uint32_t i = 0; i < n; ++i) {
          const auto ch = static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + i]));
          Cell& cell = line[first - 1 + i];
          cell = ch == kBlank ? blank : glyph;
          cell.glyph = ch;
        }
        dirty_[r - 1] = 1;
        at = end;
        c += static_cast<std::int32_t>(n);
        continue;
      }
    }
    unsigned w = 0;
    const std::uint32_t glyph = Cluster(text, at, w);
    // A cluster without a column is dropped, but at has moved past it, so the loop still makes
    // progress.
    if (w == 0) continue;
    if (c < 1) {
      // Cut off on the left; the right half of a wide character that
      // reaches column 1 is a blank.
      if (w == 2 && c == 0) SetCell(r, 1, Make(kBlank, style));
      c += static_cast<std::int32_t>(w);
      continue;
    }
    const auto uc = static_cast<std::uint32_t>(c);
    // A wide character cannot be halved, so in the last column a blank takes its place. With 80
    // columns the result is then 81, as after a character that fits.
    if (w == 2 && c == last) {
      SetCell(r, uc, Make(kBlank, style));
      return c + 1;
    }
    SetCell(r, uc, Make(glyph, style));
    if (w == 2) {
      Cell* line = &back_[std::size_t{r - 1} * cols_];
      // SetCell mended only the first column. If the second holds the left half of another wide
      // character, the right half beyond it must be blanked too, before the continuation
      // overwrites the evidence.
      if (uc + 1 < cols_ && (line[uc].glyph & kWide) && line[uc].glyph != kContinuation) {
        line[uc + 1] = Cell{kBlank, 0, line[uc + 1].link, 0, line[uc + 1].bg};
      }
      line[uc] = Make(kContinuation, style);
    }
    c += static_cast<std::int32_t>(w);
  }
  return c;
}

void Canvas::Fill(std::int32_t row, std::int32_t col, std::int32_t height, std::int32_t width, std::string_view text,
                  const Style& style) noexcept {
  // Only the first cluster that takes a column is used for filling; empty text, or text without
  // such a cluster, fills with blanks.
  std::uint32_t glyph = kBlank;
  unsigned w = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    glyph = Cluster(text, at, w);
    if (w != 0) break;
  }
  if (w == 0) glyph = kBlank, w = 1;
  // The edges are computed in 64 bits, as row + height - 1 could overflow 32. A height or width of
  // zero or less gives an empty range and returns below.
  const std::int64_t top = std::max<std::int64_t>(row, 1);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{row} + height - 1, rows_);
  const std::int64_t left = std::max<std::int64_t>(col, 1);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{col} + width - 1, cols_);
  if (top > bottom || left > right) return;
  const Cell cell = Make(glyph, style);
  const Cell cont = Make(kContinuation, style);
  const Cell blank = Make(kBlank, style);
  for (auto r = static_cast<std::uint32_t>(top); r <= bottom; ++r) {
    Cell* line = &back_[std::size_t{r - 1} * cols_];
    const auto l = static_cast<std::uint32_t>(left), rt = static_cast<std::uint32_t>(right);
    // The wide characters cut by the rectangle's edges lose their other half.
    if (line[l - 1].glyph == kContinuation && l > 1) line[l - 2] = Cell{kBlank, 0, line[l - 2].link, 0, line[l - 2].bg};
    if ((line[rt - 1].glyph & kWide) && line[rt - 1].glyph != kContinuation && rt < cols_) {
      line[rt] = Cell{kBlank, 0, line[rt].link, 0, line[rt].bg};
    }
    std::uint32_t c = l;
    // Pairs are laid from the clipped left edge. Over columns 1 to 5 a wide character fills 1-2
    // and 3-4, and the loop after this one puts a blank in 5.
    for (; w == 2 && c + 1 <= rt; c += 2) {
      line[c - 1] = cell;
      line[c] = cont;
    }
    for (; c <= rt; ++c) line[c - 1] = w == 2 ? blank : cell;
    dirty_[r - 1] = 1;
  }
}

void Canvas::Clear(const Style& style) noexcept {
  // The whole grid is replaced, so no halves need mending. Clusters no longer held keep their
  // slots until the next collection.
  std::fill(back_.begin(), back_.end(), Make(kBlank, style));
  std::fill(dirty_.begin(), dirty_.end(), 1);
}

void Canvas::ShowCursor(std::uint32_t row, std::uint32_t col) noexcept {
  // This records the wish only and does not mark any row dirty; a position off the screen is moved
  // to the nearest edge.
  wantCursor_ = true;
  wantRow_ = std::clamp<std::uint32_t>(row, 1, rows_);
  wantCol_ = std::clamp<std::uint32_t>(col, 1, cols_);
}

void Canvas::HideCursor() noexcept { wantCursor_ = false; }

std::uint16_t Canvas::Link(std::string_view uri) {
  if (uri.empty()) return 0;
  for (const char c : uri) {
    // Spaces, control characters and non-ASCII bytes refuse the whole link. Where char is signed,
    // bytes from 0x80 up are negative and fail the first test; where it is unsigned, they fail the
    // second.
    if (c <= 0x20 || c >= 0x7f) return 0;
  }
  for (std::size_t i = 0; i < links_.size(); ++i) {
    // The same address gets the same number again. Numbers start at 1, because 0 means no link,
    // and entries are not removed here, so numbers held in cells keep their meaning.
    if (links_[i] == uri) return static_cast<std::uint16_t>(i + 1);
  }
  // A cell's link number has 16 bits, so 65535 is the highest; further new addresses are drawn
  // without a link.
  if (links_.size() >= 65535) return 0;
  links_.emplace_back(uri);
  return static_cast<std::uint16_t>(links_.size());
}

// ---- What the grid holds ---------------------------------------------------

std::string Canvas::Text(std::uint32_t row, std::uint32_t col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return {};
  const std::uint32_t glyph = back_[std::size_t{row - 1} * cols_ + col - 1].glyph;
  // The right half of a wide character has no text of its own, so joining a row's cells gives the
  // character once.
  if (glyph == kContinuation) return {};
  if (glyph & kCluster) {
    const Slot& s = slots_[glyph & kValue];
    return {s.bytes, s.length};
  }
  // The mask keeps the 21 bits of the code point, enough for U+10FFFF, and removes the width
  // flags. Four bytes hold any UTF-8 sequence.
  char out[4];
  const auto n =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(glyph & 0x1FFFFF), reinterpret_cast<utf8proc_uint8_t*>(out));
  return {out, static_cast<std::size_t>(n)};
}

unsigned Canvas::Width(std::uint32_t row, std::uint32_t col) const noexcept {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return 0;
  return WidthOf(back_[std::size_t{row - 1} * cols_ + col - 1].glyph);
}

bool Canvas::WidthCertain(std::uint32_t row, std::uint32_t col) const noexcept {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return true;
  const std::uint32_t glyph = back_[std::size_t{row - 1} * cols_ + col - 1].glyph;
  // The uncertain flag is kept on the left half, so the right half reports certain; ask at the
  // character's first column.
  return glyph == kContinuation || !(glyph & kUncertain);
}

Style Canvas::StyleAt(std::uint32_t row, std::uint32_t col) const noexcept {
  Style s;
  // Outside the grid the result is a default Style.
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return s;
  const Cell& c = back_[std::size_t{row - 1} * cols_ + col - 1];
  s.attrs = c.attrs;
  s.link = c.link;
  s.fg = Color::FromBits(c.fg);
  s.bg = Color::FromBits(c.bg);
  return s;
}

// ---- Life around the screen -----------------------------------------------------

void Canvas::Resize(std::uint32_t rows, std::uint32_t cols) {
  rows = std::max<std::uint32_t>(rows, 1);
  cols = std::max<std::uint32_t>(cols, 1);
  // With the size unchanged the drawing is kept as it is, and just the trust in the terminal's
  // content is dropped.
  if (rows == rows_ && cols == cols_) {
    Invalidate();
    return;
  }
  // The cells and their slots are moved out together before Allocate replaces both, because the
  // old cluster numbers mean something only in the old slots.
  const std::vector<Cell> old = std::move(back_);
  const std::unique_ptr<Slot[]> oldSlots = std::move(slots_);
  const std::uint32_t oldRows = rows_, oldCols = cols_;
  Allocate(rows, cols);
  for (std::uint32_t r = 1; r <= std::min(rows, oldRows); ++r) {
    for (std::uint32_t c = 1; c <= std::min(cols, oldCols); ++c) {
      Cell cell = old[std::size_t{r - 1} * oldCols + c - 1];
      if (cell.glyph != kContinuation && (cell.glyph & kCluster)) {
        const Slot& s = oldSlots[cell.glyph & kValue];
        // The cluster gets a number in the new slots, while the flag bits around it, such as wide
        // and uncertain, are carried over.
        cell.glyph = (cell.glyph & ~kValue) | Intern(s.bytes, s.length);
      }
      // A wide character whose second half no longer fits is a blank.
      if (c == cols && cell.glyph != kContinuation && (cell.glyph & kWide)) {
        cell = Cell{kBlank, 0, cell.link, 0, cell.bg};
      }
      back_[std::size_t{r - 1} * cols + c - 1] = cell;
    }
  }
}

void Canvas::Invalidate() noexcept { trusted_ = false; }

bool Canvas::Handle(const Input::Event& event) {
  if (event.type == Input::Type::Resize) {
    // The event's row and col are the new size here, not a position.
    Resize(event.row, event.col);
    return true;
  }
  if (event.type == Input::Type::Resume) {
    Invalidate();
    return true;
  }
  // False tells the caller that the event did not concern the canvas and nothing was changed.
  return false;
}

}  // namespace vtseq::Screen
