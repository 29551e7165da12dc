/*
 * Feeds the console's output to a libvterm terminal and checks the resulting screen against a
 * canvas. The constructor installs Feed as the console's sink, so flushed output updates the
 * terminal and the counters; Compare then walks both grids in step and reports the first
 * difference as text. Output still pending in the console is not on the screen yet, so flush
 * before comparing. The helpers above the class's methods bring both sides to common forms: code
 * points for characters, and short names for colours.
 */
#include "referee.hpp"

#include <utf8proc.h>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace vtseq::test {

namespace {

// The first VTERM_MAX_CHARS_PER_CELL code points of a cell, as libvterm
// keeps them: it drops the rest of a long run of combining marks, which the
// canvas keeps whole, as terminals with more room do.
struct Points {
  std::uint32_t cp[VTERM_MAX_CHARS_PER_CELL];
  unsigned n = 0;
  void push_back(std::uint32_t v) {
    if (n < VTERM_MAX_CHARS_PER_CELL) cp[n++] = v;
  }
  bool empty() const { return n == 0; }
  std::uint32_t front() const { return cp[0]; }
  std::size_t size() const { return n; }
  std::uint32_t operator[](std::size_t i) const { return cp[i]; }
  // Only the first n entries are compared, as the rest of cp is never set.
  friend bool operator==(const Points& a, const Points& b) { return a.n == b.n && std::equal(a.cp, a.cp + a.n, b.cp); }
};

Points CodePoints(const std::string& text) {
  Points cps;
  for (std::size_t at = 0; at < text.size();) {
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                    static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
    // Zero or a negative result means the bytes could not be decoded; the code points before them
    // are kept.
    if (n <= 0) break;
    cps.push_back(static_cast<std::uint32_t>(cp));
    at += static_cast<std::size_t>(n);
  }
  return cps;
}

std::string Rgb(unsigned r, unsigned g, unsigned b) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  // The shift binds tighter than the mask, so each value gives its high digit and then its low
  // one: 171 becomes "ab".
  for (const unsigned v : {r, g, b}) s += kHex[v >> 4 & 15], s += kHex[v & 15];
  return s;
}

std::string Indexed(unsigned i) {
  std::string s(1, 'i');
  s += std::to_string(i);
  return s;
}

// A colour as "default", "iN" or "#rrggbb", libvterm's and the canvas's alike.
std::string Name(const VTermColor& c, bool background) {
  // libvterm marks a default colour by a flag beside its indexed or RGB form, so the flag has to
  // be tested before the form.
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c)) return "default";
  if (VTERM_COLOR_IS_INDEXED(&c)) return Indexed(c.indexed.idx);
  return Rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

std::string Name(Screen::Color c) {
  if (c.IsDefault()) return "default";
  if (c.IsIndexed()) return Indexed(c.index());
  return Rgb(c.red(), c.green(), c.blue());
}

// Colours must match in kind as well as value: an indexed colour does not equal an RGB one, even
// if both would look the same.
bool SameColor(const VTermColor& c, bool background, Screen::Color want) {
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c)) return want.IsDefault();
  if (VTERM_COLOR_IS_INDEXED(&c)) return want.IsIndexed() && want.index() == c.indexed.idx;
  return want.IsRgb() && want.red() == c.rgb.red && want.green() == c.rgb.green && want.blue() == c.rgb.blue;
}

std::string Hex(const Points& cps) {
  std::ostringstream out;
  for (unsigned i = 0; i < cps.n; ++i) out << " U+" << std::hex << cps.cp[i];
  return out.str();
}

}  // namespace

Referee::Referee(int rows, int cols) : vt(vterm_new(rows, cols)), screen(vterm_obtain_screen(vt)) {
  vterm_set_utf8(vt, 1);
  vterm_screen_reset(screen, 1);
  // Output from before the referee goes to its earlier destination, not onto the new screen.
  console::Flush();
  console::SetSink(Feed, this);
}

Referee::~Referee() {
  // The last output passes through Feed while vt still exists; vt is freed only after the console
  // has been pointed elsewhere.
  console::Flush();
  console::SetOutputFd(1);
  vterm_free(vt);
}

int Referee::Feed(void* self, const char* data, std::size_t size) noexcept {
  auto* r = static_cast<Referee*>(self);
  r->bytes += size;
  ++r->writes;
  // The previous write moves to before, so the two latest are at hand when a comparison fails.
  r->before = std::move(r->last);
  r->last.assign(data, size);
  vterm_input_write(r->vt, data, size);
  return 0;
}

void Referee::Resize(int rows, int cols) { vterm_set_size(vt, rows, cols); }

std::string Referee::Compare(const Screen::Canvas& canvas) const {
  int rows = 0, cols = 0;
  vterm_get_size(vt, &rows, &cols);
  if (static_cast<std::uint32_t>(rows) != canvas.rows() || static_cast<std::uint32_t>(cols) != canvas.cols()) {
    return "the sizes differ";
  }
  bool skipNext = false;
  for (int r = 0; r < rows; ++r) {
    skipNext = false;
    for (int c = 0; c < cols; ++c) {
      // The canvas counts from 1 and libvterm from 0, so r 0, c 4 is row 1, col 5.
      const auto row = static_cast<std::uint32_t>(r + 1), col = static_cast<std::uint32_t>(c + 1);
      if (skipNext) {
        skipNext = false;
        continue;
      }
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      Points got;
      // A 0 ends the characters, but a full cell has none, hence the bound as well.
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) got.push_back(cell.chars[k]);
      const unsigned width = canvas.Width(row, col);
      const Screen::Style style = canvas.StyleAt(row, col);
      auto where = [&] {
        std::ostringstream at;
        at << "row " << row << " col " << col << ": ";
        return at;
      };
      if (width == 0) {
        // The second half of a wide character: libvterm marks it with -1.
        if (cell.chars[0] != static_cast<std::uint32_t>(-1))
          return where().str() + "not the second half of a wide character";
        continue;
      }
      const Points want = CodePoints(canvas.Text(row, col));
      // libvterm keeps a cell that was never written or was erased without characters; it counts
      // as a space here.
      if (got.empty()) got.push_back(' ');
      const bool certain = canvas.WidthCertain(row, col);
      // Where the width is in doubt libvterm may have laid the text out differently, so attributes
      // and colours are left out too, and so is the column after a cell the canvas holds as wide.
      if (!certain) {
        if (got.front() != want.front()) return where().str() + "first character" + Hex(got) + " is not" + Hex(want);
        skipNext = width == 2;
        continue;
      }
      if (got != want) return where().str() + "characters" + Hex(got) + " are not" + Hex(want);
      if (static_cast<unsigned>(cell.width) != width) {
        return where().str() + "width " + std::to_string(cell.width) + " is not " + std::to_string(width);
      }
      const bool blank = want.size() == 1 && want[0] == ' ';
      const std::uint16_t shownOnBlank = Screen::kUnderline | Screen::kReverse | Screen::kStrike;
      // A space without underline, reverse or strike shows nothing but its background. Bold,
      // italic, blink and foreground may then differ: a bold space matches a plain one. The three
      // visible attributes are still compared, so an underline only libvterm has is reported.
      const bool plainBlank = blank && (style.attrs & shownOnBlank) == 0;
      struct {
        const char* name;
        bool got, want;
        bool onBlank;
      } const attrs[] = {
          {"bold", cell.attrs.bold != 0, (style.attrs & Screen::kBold) != 0, false},
          {"italic", cell.attrs.italic != 0, (style.attrs & Screen::kItalic) != 0, false},
          {"underline", cell.attrs.underline != 0, (style.attrs & Screen::kUnderline) != 0, true},
          {"blink", cell.attrs.blink != 0, (style.attrs & Screen::kBlink) != 0, false},
          {"reverse", cell.attrs.reverse != 0, (style.attrs & Screen::kReverse) != 0, true},
          {"strike", cell.attrs.strike != 0, (style.attrs & Screen::kStrike) != 0, true},
      };
      for (const auto& a : attrs) {
        if ((!plainBlank || a.onBlank) && a.got != a.want) return where().str() + a.name + (a.got ? " on" : " off");
      }
      if (!plainBlank && !SameColor(cell.fg, false, style.fg)) {
        return where().str() + "foreground " + Name(cell.fg, false) + " is not " + Name(style.fg);
      }
      // Compared on blanks too, since a space shows its background.
      if (!SameColor(cell.bg, true, style.bg)) {
        return where().str() + "background " + Name(cell.bg, true) + " is not " + Name(style.bg);
      }
      if (width == 2) skipNext = true;
    }
  }
  return "";
}

std::string Referee::Dump() const {
  int rows = 0, cols = 0;
  vterm_get_size(vt, &rows, &cols);
  std::string all;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      // The second half of a wide character adds nothing, so such a character appears once and its
      // row has fewer characters than columns.
      if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;
      if (cell.chars[0] == 0) {
        all += ' ';
        continue;
      }
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
        // A code point takes at most four bytes in UTF-8, and n is the number used.
        char bytes[4];
        const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cell.chars[k]),
                                            reinterpret_cast<utf8proc_uint8_t*>(bytes));
        all.append(bytes, static_cast<std::size_t>(n));
      }
    }
    all += '\n';
  }
  return all;
}

}  // namespace vtseq::test
