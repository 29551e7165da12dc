// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
/// @file
/// A screen that draws itself: a grid of cells the program draws into, and
/// Present, which brings the terminal to what the grid holds with the
/// fewest bytes it can find.
///
///   vtseq::Guard::RawMode raw;
///   vtseq::Guard::AltScreen alt;
///   vtseq::Guard::HiddenCursor hidden;
///   vtseq::Screen::Canvas canvas;                 // the terminal's size
///   vtseq::Input::Reader reader;
///   for (;;) {
///     canvas.Clear();
///     canvas.Put(1, 1, "Hello, 世界",
///     vtseq::Screen::Style().Fg(vtseq::Screen::Color::Index(2)).With(vtseq::Screen::kBold)); canvas.Present(); // one
///     write vtseq::Input::Event event; if (reader.Next(event) != vtseq::Input::ReadStatus::kEvent) break;
///     canvas.Handle(event);                        // a resize, or fg after Ctrl-Z
///   }
///
/// Each cell holds one grapheme cluster (a character with its combining
/// marks, an emoji sequence, a flag), its width in columns (a wide
/// character's second cell is its continuation) and a Style. Clusters and
/// widths come from utf8proc (Unicode 15). Rows and columns count from 1.
///
/// Present compares the grid with what the terminal shows (what earlier
/// Presents left there) and writes the difference: cursor moves by the
/// shortest form, blanks by erasing, repeated characters by REP, lines that
/// moved by deleting and inserting lines, and each change of rendition as
/// one SGR of the parameters that change (or a reset when that is shorter).
/// It writes through the console buffer and goes out in one write when the
/// frame fits the buffer (64 KiB); drawing and Present allocate nothing once
/// the canvas exists, except Link. What the terminal cannot be trusted to
/// show (after a resize, after the program was stopped and continued, or on
/// request: Invalidate) is drawn again whole by the next Present.
///
/// The terminal is assumed to wrap at the right margin (its default), to
/// erase with the current background colour (as xterm, libvterm, tmux,
/// kitty and the VTE terminals do), to have no scrolling region set, and
/// to have tab stops every 8 columns unless Options::tabs is false.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/Input.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vtseq::Screen {

/// A colour: the terminal's default, an entry of the 256-colour palette (0
/// to 15 are the 16 named colours, written with their short SGR codes), or
/// direct RGB.
class Color {
 public:
  /// The terminal's default colour.
  constexpr Color() noexcept = default;
  /// The terminal's default colour.
  static constexpr Color Default() noexcept { return Color(); }
  /// Palette entry i: 0-7 the named colours (Black, Red, Green, Yellow,
  /// Blue, Magenta, Cyan, White), 8-15 their bright forms, 16-255 the rest.
  static constexpr Color Index(std::uint8_t i) noexcept { return Color(kIndexed | i); }
  /// Direct colour.
  static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return Color(kRgb | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
  }

  /// Whether this is the default colour.
  constexpr bool IsDefault() const noexcept { return bits_ == 0; }
  /// Whether this is a palette entry (index()).
  constexpr bool IsIndexed() const noexcept { return (bits_ & kKind) == kIndexed; }
  /// Whether this is direct colour (red(), green(), blue()).
  constexpr bool IsRgb() const noexcept { return (bits_ & kKind) == kRgb; }
  /// The palette entry of an indexed colour.
  constexpr std::uint8_t index() const noexcept { return static_cast<std::uint8_t>(bits_); }
  /// The red component of a direct colour.
  constexpr std::uint8_t red() const noexcept { return static_cast<std::uint8_t>(bits_ >> 16); }
  /// The green component of a direct colour.
  constexpr std::uint8_t green() const noexcept { return static_cast<std::uint8_t>(bits_ >> 8); }
  /// The blue component of a direct colour.
  constexpr std::uint8_t blue() const noexcept { return static_cast<std::uint8_t>(bits_); }
  /// The colour as one number (its kind in the top byte).
  constexpr std::uint32_t bits() const noexcept { return bits_; }
  /// The colour whose bits() are bits.
  static constexpr Color FromBits(std::uint32_t bits) noexcept { return Color(bits); }

  /// Colours are equal when they are the same kind and value.
  friend constexpr bool operator==(Color, Color) noexcept = default;

 private:
  static constexpr std::uint32_t kKind = 0xFF000000u;
  static constexpr std::uint32_t kIndexed = 0x01000000u;
  static constexpr std::uint32_t kRgb = 0x02000000u;
  constexpr explicit Color(std::uint32_t bits) noexcept : bits_(bits) {}
  std::uint32_t bits_ = 0;
};

/// Attributes of a Style, to be or-ed together.
enum Attr : std::uint16_t {
  kBold = 1u << 0,       ///< SGR 1
  kDim = 1u << 1,        ///< SGR 2
  kItalic = 1u << 2,     ///< SGR 3
  kUnderline = 1u << 3,  ///< SGR 4
  kBlink = 1u << 4,      ///< SGR 5
  kReverse = 1u << 5,    ///< SGR 7
  kHidden = 1u << 6,     ///< SGR 8
  kStrike = 1u << 7,     ///< SGR 9
};

/// How a cell looks: colours, attributes and an optional hyperlink.
struct Style {
  Color fg;                 ///< foreground colour
  Color bg;                 ///< background colour
  std::uint16_t attrs = 0;  ///< Attr values or-ed together
  /// A hyperlink from Canvas::Link, or 0 for none.
  std::uint16_t link = 0;
  /// This style with foreground c.
  constexpr Style Fg(Color c) const noexcept { return Style{c, bg, attrs, link}; }
  /// This style with background c.
  constexpr Style Bg(Color c) const noexcept { return Style{fg, c, attrs, link}; }
  /// This style with the attributes a (Attr values or-ed) added.
  constexpr Style With(std::uint16_t a) const noexcept {
    return Style{fg, bg, static_cast<std::uint16_t>(attrs | a), link};
  }
  /// This style with hyperlink l (from Canvas::Link).
  constexpr Style Link(std::uint16_t l) const noexcept { return Style{fg, bg, attrs, l}; }
  /// Styles are equal when every field is.
  friend constexpr bool operator==(const Style&, const Style&) noexcept = default;
};

/// What Present may use besides the sequences every ECMA-48 terminal knows
/// (CUP, CUU/CUD/CUF/CUB, CHA, VPA, EL, ED, ECH, IL, DL, SGR).
struct Options {
  /// Synchronized output: each frame between CSI ? 2026 h and CSI ? 2026 l
  /// (16 bytes a frame), so that a terminal that knows mode 2026 shows it
  /// whole; for terminals that answer a DECRQM for the mode.
  bool sync = false;
  /// REP (CSI n b) for a character repeated, which xterm, tmux, kitty and
  /// the VTE terminals know (libvterm 0.1.4 does not).
  bool repeat = true;
  /// Whole lines that moved are moved by IL and DL.
  bool moveLines = true;
  /// Horizontal tabs as cursor moves, for tab stops every 8 columns.
  bool tabs = true;
  /// OSC 8 hyperlinks for styles with a link.
  bool hyperlinks = true;
};

/// A grid of cells and the minimal update of the terminal to it.
class VTSEQ_EXPORT Canvas {
 public:
  /// The size of the output terminal (console::GetTerminalSize).
  explicit Canvas(const Options& options = {});
  /// rows x cols (each at least 1).
  Canvas(std::uint32_t rows, std::uint32_t cols, const Options& options = {});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  /// The number of rows.
  std::uint32_t rows() const noexcept { return rows_; }
  /// The number of columns.
  std::uint32_t cols() const noexcept { return cols_; }
  /// What Present may use.
  const Options& options() const noexcept { return options_; }

  // ---- Drawing ----------------------------------------------------------

  /// Draws UTF-8 text from row, col in style, one grapheme cluster per cell
  /// (two for a wide one), and returns the column after the last cell drawn.
  /// Text is cut at the right edge; a wide character that would not fit in
  /// the last column leaves a blank there, as a terminal leaves it. A row
  /// or column outside the grid draws nothing (a column below 1 cuts the
  /// text's start). Control characters and bytes that are not UTF-8 are
  /// drawn as U+FFFD; a combining mark with nothing before it goes on a
  /// blank. Drawing over half of a wide character blanks its other half.
  std::int32_t Put(std::int32_t row, std::int32_t col, std::string_view text, const Style& style = {}) noexcept;
  /// Fills the rectangle of height x width cells from row, col (cut at the
  /// edges) with the cluster of text (a blank when empty) in style.
  void Fill(std::int32_t row, std::int32_t col, std::int32_t height, std::int32_t width, std::string_view text,
            const Style& style = {}) noexcept;
  /// Every cell blank in style.
  void Clear(const Style& style = {}) noexcept;
  /// Shows the cursor at row, col after each Present.
  void ShowCursor(std::uint32_t row, std::uint32_t col) noexcept;
  /// Hides the cursor (the state a canvas starts in). The canvas does not
  /// show it again when it ends: a Guard::HiddenCursor held around it does,
  /// on every way out and while the program is stopped.
  void HideCursor() noexcept;

  /// A hyperlink for Style::link: the same URI gives the same number; 0
  /// when 65535 links are in use or the URI holds a byte outside printable
  /// ASCII (which could end the sequence early).
  std::uint16_t Link(std::string_view uri);

  // ---- What the grid holds -----------------------------------------------

  /// The cluster of a cell as UTF-8 (empty for a wide character's
  /// continuation, and outside the grid).
  std::string Text(std::uint32_t row, std::uint32_t col) const;
  /// The width of a cell: 1, 2 for a wide character, 0 for its continuation
  /// (and outside the grid).
  unsigned Width(std::uint32_t row, std::uint32_t col) const noexcept;
  /// The style of a cell. A blank that shows no attribute (no underline,
  /// reverse or strike) keeps only its background and link.
  Style StyleAt(std::uint32_t row, std::uint32_t col) const noexcept;
  /// Whether terminals agree on the width of a cell's cluster (an emoji
  /// sequence, a flag or a wide emoji may take one column on some and two
  /// on others). Present writes such a cluster on blanks and moves the
  /// cursor absolutely after it, so that later cells stay in place either
  /// way.
  bool WidthCertain(std::uint32_t row, std::uint32_t col) const noexcept;

  // ---- Life around the screen ---------------------------------------------

  /// A new size: the grid keeps what fits (from the top left), new cells are
  /// blank, and the next Present draws the whole screen.
  void Resize(std::uint32_t rows, std::uint32_t cols);
  /// The terminal's contents, rendition and cursor are not to be trusted:
  /// the next Present draws the whole screen.
  void Invalidate() noexcept;
  /// Takes the events that concern the screen: Resize (the new size) and
  /// Resume (continued after Ctrl-Z: Invalidate). True when it took one.
  bool Handle(const Input::Event& event);

  /// Brings the terminal to the grid.
  void Present() noexcept;

  /// One cell as the canvas keeps it (for the implementation).
  struct Cell {
    std::uint32_t glyph;  ///< the code point or cluster, with width and flags
    std::uint16_t attrs;  ///< Attr values
    std::uint16_t link;   ///< Style::link
    std::uint32_t fg;     ///< Color::bits of the foreground
    std::uint32_t bg;     ///< Color::bits of the background
    /// Cells are equal when every field is.
    friend bool operator==(const Cell&, const Cell&) noexcept = default;
  };

 private:
  struct Cursor {
    std::uint32_t row = 0, col = 0;  // 1-based; 0: not known
  };
  struct Pen {
    Cell style{};  // glyph unused
    bool known = false;
  };

  void Allocate(std::uint32_t rows, std::uint32_t cols);
  std::uint32_t Intern(const char* bytes, std::size_t length) noexcept;
  void Collect() noexcept;
  void SetCell(std::uint32_t row, std::uint32_t col, const Cell& cell) noexcept;
  void Blank(std::uint32_t row, std::uint32_t col) noexcept;
  std::uint32_t Cluster(std::string_view text, std::size_t& at, unsigned& width) noexcept;

  // Present's steps (Present.cpp).
  struct Horizontal {
    enum Way : std::uint8_t {
      kNone,
      kColumn,
      kReturn,
      kReturnRight,
      kReturnRewrite,
      kRight,
      kRewrite,
      kTabs,
      kLeft,
      kBackspace
    } way;
    unsigned cost;
    std::uint32_t tabs;
  };
  void FullClear() noexcept;
  void MoveLines() noexcept;
  void ShiftRows(std::uint32_t at, std::int32_t by) noexcept;
  void DiffRow(std::uint32_t row) noexcept;
  void Orphan(Cell* front, std::uint32_t last) noexcept;
  void MoveTo(std::uint32_t row, std::uint32_t col) noexcept;
  Horizontal BestHorizontal(std::uint32_t row, std::uint32_t from, std::uint32_t to, bool returnSafe) const noexcept;
  void WriteHorizontal(std::uint32_t row, std::uint32_t from, std::uint32_t to, const Horizontal& h) noexcept;
  unsigned RewriteCost(std::uint32_t row, std::uint32_t from, std::uint32_t to) const noexcept;
  void Rewrite(std::uint32_t row, std::uint32_t from, std::uint32_t to) noexcept;
  void SetPen(const Cell& style) noexcept;
  void SetBlankPen(std::uint32_t bg) noexcept;
  void SetLink(std::uint16_t link) noexcept;
  void EmitGlyph(std::uint32_t glyph) noexcept;
  void EmitFirst(std::uint32_t glyph) noexcept;
  std::uint32_t Reach(std::uint32_t glyph) const noexcept;
  std::uint32_t GlyphBytes(std::uint32_t glyph) const noexcept;

  Options options_;
  std::uint32_t rows_ = 0, cols_ = 0;
  std::vector<Cell> back_;                  // what the program drew
  std::vector<Cell> front_;                 // what the terminal shows
  std::vector<std::uint8_t> dirty_;         // rows drawn since the last Present
  std::vector<std::uint64_t> hashes_;       // the back rows' hashes, while backHashed_
  std::vector<std::uint64_t> frontHashes_;  // the front rows' hashes where frontHashKnown_
  std::vector<std::uint8_t> frontHashKnown_;
  bool backHashed_ = false;

  // Clusters of more than one code point, interned so that equal clusters
  // have equal numbers: fixed slots of UTF-8 and an open hash table.
  static constexpr std::size_t kClusterBytes = 31;
  struct Slot {
    std::uint8_t length;  // 0: free
    char bytes[kClusterBytes];
  };
  std::unique_ptr<Slot[]> slots_;
  std::size_t slotCount_ = 0;
  std::vector<std::uint32_t> table_;            // slot + 1, 0 empty
  std::unique_ptr<std::uint32_t[]> freeSlots_;  // a stack of the free slots
  std::size_t freeCount_ = 0;
  std::unique_ptr<std::uint8_t[]> marks_;  // scratch of Collect

  std::vector<std::string> links_;

  Cursor cursor_;               // the terminal's cursor as last written
  bool wrapFromFirst_ = false;  // waiting to wrap after a character that starts in column 1
  Pen pen_;                     // the terminal's rendition as last written
  std::uint16_t linkOn_ = 0;    // the hyperlink the terminal has open
  bool trusted_ = false;        // front_ is what the terminal shows
  bool wantCursor_ = false;
  std::uint32_t wantRow_ = 1, wantCol_ = 1;
  int cursorShown_ = -1;  // -1 not known, 0 hidden, 1 shown
};

}  // namespace vtseq::Screen

#endif
