// Random drawing on a canvas, for the referee test and the fuzz target:
// text in several scripts (wide, combining, emoji, flags, bytes that are not
// UTF-8, control characters), every kind of colour and attribute, fills,
// clears, lines that scroll up or down in a band, and cursor moves; all
// taken from a source of numbers, so that a seed or a fuzzer's bytes make it.
#pragma once

#include <vtseq/Screen.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace vtseq::test {

// Pieces of text the drawing is made of: one cluster each.
inline constexpr const char* kClusters[] = {
    "a",
    "b",
    "x",
    "Z",
    "0",
    "7",
    " ",
    " ",
    " ",
    " ",
    "-",
    "#",
    "~",
    "|",
    "\xc3\xa9",           // é precomposed
    "e\xcc\x81",          // e + combining acute
    "o\xcc\x88\xcc\xa3",  // o + two marks
    "\xce\xbb",           // λ
    "\xd0\xb6",           // ж
    "\xe2\x94\x80",
    "\xe2\x94\x82",  // ─ │
    "\xe4\xb8\xad",
    "\xe5\xad\x97",              // 中 字 (wide)
    "\xed\x95\x9c",              // 한 (wide)
    "\xef\xbc\xa1",              // Ａ fullwidth
    "\xe0\xb8\x81\xe0\xb8\xb1",  // Thai ก + ั
    "\xcc\x81",                  // a mark with nothing before it
    "\xe2\x80\x8b",              // zero-width space: no column
    "\xff",
    "\x07",
    "\t",                                                                        // not UTF-8, controls: U+FFFD
    "\xf0\x9f\x98\x80",                                                          // 😀 (wide emoji)
    "\xe2\x9d\xa4\xef\xb8\x8f",                                                  // ❤️ (emoji presentation)
    "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",                                          // 🇩🇪
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",  // 👨‍👩‍👧
    "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",                                          // 👍🏽
};

// Draws one frame's worth of changes on canvas, taking numbers from next
// (each call gives a number below its argument, which is at least 1); a
// style links to one of links (Canvas::Link numbers) now and then.
template <class Next>
void DrawRandomFrame(Screen::Canvas& canvas, Next&& next, std::span<const std::uint16_t> links = {}) {
  const auto rows = static_cast<std::int32_t>(canvas.rows());
  const auto cols = static_cast<std::int32_t>(canvas.cols());
  auto color = [&]() {
    switch (next(4)) {
      case 0:
        return Screen::Color::Default();
      case 1:
        return Screen::Color::Index(static_cast<std::uint8_t>(next(16)));
      case 2:
        return Screen::Color::Index(static_cast<std::uint8_t>(next(256)));
      default:
        return Screen::Color::Rgb(static_cast<std::uint8_t>(next(256)), static_cast<std::uint8_t>(next(256)),
                                  static_cast<std::uint8_t>(next(256)));
    }
  };
  auto style = [&]() {
    Screen::Style s;
    if (next(3) != 0) s.fg = color();
    if (next(3) == 0) s.bg = color();
    if (next(2) == 0) s.attrs = static_cast<std::uint16_t>(next(256));
    if (!links.empty() && next(8) == 0) s.link = links[next(static_cast<std::uint32_t>(links.size()))];
    return s;
  };
  auto text = [&]() {
    std::string t;
    const std::uint32_t clusters = 1 + next(next(4) == 0 ? static_cast<std::uint32_t>(cols) + 2 : 8);
    const std::uint32_t pool = next(3) == 0 ? std::size(kClusters) : 14;  // often plain ASCII
    for (std::uint32_t i = 0; i < clusters; ++i) t += kClusters[next(pool)];
    return t;
  };
  const std::uint32_t steps = 1 + next(6);
  for (std::uint32_t i = 0; i < steps; ++i) {
    switch (next(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        canvas.Put(1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(rows))),
                   static_cast<std::int32_t>(next(static_cast<std::uint32_t>(cols) + 2)) - 1, text(), style());
        break;
      case 4: {
        const auto top = 1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(rows)));
        const auto left = 1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(cols)));
        canvas.Fill(top, left, 1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(rows))),
                    1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(cols))),
                    next(2) == 0 ? "" : kClusters[next(std::size(kClusters))], style());
        break;
      }
      case 5:
        if (next(8) == 0) canvas.Clear(next(2) == 0 ? Screen::Style{} : style());
        break;
      case 6:
      case 7: {
        // A band of rows moves up or down by a few lines, as a log or a
        // list scrolls: drawn again from the canvas itself.
        const auto top = 1 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(rows)));
        const auto bottom = top + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(rows - top + 1)));
        const auto by = 1 + static_cast<std::int32_t>(next(3));
        const bool up = next(2) == 0;
        const std::int32_t first = up ? top : bottom, last = up ? bottom - by : top + by, step = up ? 1 : -1;
        for (std::int32_t r = first; up ? r <= last : r >= last; r += step) {
          const std::int32_t from = r + (up ? by : -by);
          std::int32_t c = 1;
          while (c <= cols) {
            const unsigned w = canvas.Width(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(c));
            if (w == 0) {
              ++c;
              continue;
            }
            canvas.Put(r, c, canvas.Text(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(c)),
                       canvas.StyleAt(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(c)));
            c += static_cast<std::int32_t>(w);
          }
        }
        const std::int32_t newTop = up ? std::max(bottom - by + 1, top) : top;
        const std::int32_t newRows = std::min(by, bottom - top + 1);
        canvas.Fill(newTop, 1, newRows, cols, "", {});
        canvas.Put(newTop, 1, text(), style());
        break;
      }
      case 8:
        if (next(2) == 0) {
          canvas.ShowCursor(1 + next(static_cast<std::uint32_t>(rows)), 1 + next(static_cast<std::uint32_t>(cols)));
        } else {
          canvas.HideCursor();
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace vtseq::test
