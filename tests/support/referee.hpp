// libvterm as the referee of a canvas: the console's output is fed into a
// libvterm screen, and the screen is compared with the canvas's grid cell
// by cell (characters, widths, attributes, colours).
#pragma once

#include <vterm.h>
#include <vtseq/Screen.hpp>

#include <cstddef>
#include <string>

namespace vtseq::test {

class Referee {
 public:
  // A libvterm screen of rows x cols that takes the console's output (a
  // sink) from now on, until the referee ends.
  Referee(int rows, int cols);
  ~Referee();
  Referee(const Referee&) = delete;
  Referee& operator=(const Referee&) = delete;

  // The terminal's new size (its contents as libvterm keeps them).
  void Resize(int rows, int cols);

  // "" when the screen shows what the canvas holds, else where and how the
  // first cell differs. libvterm keeps neither dim nor hidden, nor
  // hyperlinks, and those are not compared, nor a cell's code points past
  // the six that libvterm keeps. A cell whose width terminals
  // disagree on (Canvas::WidthCertain) is compared by its first code point
  // alone, and the cell beside a wide one of those not at all.
  std::string Compare(const Screen::Canvas& canvas) const;

  // The whole screen as text, one line per row.
  std::string Dump() const;

  // Bytes fed so far, and writes (sink calls).
  std::size_t bytes = 0;
  std::size_t writes = 0;
  // What the last write held.
  std::string last, before;

  VTerm* vt;
  VTermScreen* screen;

 private:
  static int Feed(void* self, const char* data, std::size_t size) noexcept;
};

}  // namespace vtseq::test
