// The screen: what drawing leaves in the grid (clusters, widths, the edges),
// and the bytes Present writes for the changes whose cheapest form is
// plain (the forms as ECMA-48 and xterm's control sequences define them),
// one write per frame, no allocation per frame, and a redraw after a
// resize or after the program was continued.
#include <gtest/gtest.h>
#include <vtseq/Screen.hpp>
#include <vtseq/console.hpp>

#include <string>
#include <vector>

#include "allocations.hpp"
#include "bytes.hpp"
#include "referee.hpp"

namespace vtseq::test {
namespace {

using Screen::Canvas;
using Screen::Color;
using Screen::Style;

// What one Present writes, in the byte notation's escaped form.
std::string Frame(Canvas& canvas) {
  std::string sunk;
  console::Flush();
  console::SetSink(
      [](void* to, const char* data, std::size_t size) noexcept {
        static_cast<std::string*>(to)->append(data, size);
        return 0;
      },
      &sunk);
  canvas.Present();
  console::SetOutputFd(1);
  return Escape(sunk);
}

TEST(ScreenDrawing, ClustersWidthsAndEdges) {
  Canvas canvas(2, 6);
  // A base with two marks is one cell; a wide character two.
  EXPECT_EQ(canvas.Put(1, 1,
                       "o\xcc\x88\xcc\xa3\xe4\xb8\xad"
                       "a"),
            5);
  EXPECT_EQ(canvas.Text(1, 1), "o\xcc\x88\xcc\xa3");
  EXPECT_EQ(canvas.Width(1, 2), 2u);
  EXPECT_EQ(canvas.Width(1, 3), 0u);
  EXPECT_EQ(canvas.Text(1, 4), "a");
  // A wide character that does not fit in the last column leaves a blank.
  EXPECT_EQ(canvas.Put(1, 6, "\xe4\xb8\xad", Style().With(Screen::kUnderline)), 7);
  EXPECT_EQ(canvas.Text(1, 6), " ");
  EXPECT_EQ(canvas.StyleAt(1, 6).attrs, Screen::kUnderline);
  // Over the second half of a wide character, its first half is a blank.
  canvas.Put(1, 3, "x");
  EXPECT_EQ(canvas.Text(1, 2), " ");
  EXPECT_EQ(canvas.Width(1, 2), 1u);
  // Controls and bytes that are not UTF-8 are U+FFFD; a zero-width space
  // takes no column; a mark with nothing before it goes on a blank.
  EXPECT_EQ(canvas.Put(2, 1, "\x07\xff\xe2\x80\x8b\xcc\x81"), 4);
  EXPECT_EQ(canvas.Text(2, 1), "\xef\xbf\xbd");
  EXPECT_EQ(canvas.Text(2, 2), "\xef\xbf\xbd");
  EXPECT_EQ(canvas.Text(2, 3), " \xcc\x81");
  // Cut on the left: the second half of a wide character in column 1 is a
  // blank; rows outside draw nothing.
  EXPECT_EQ(canvas.Put(2, 0,
                       "\xe4\xb8\xad"
                       "b"),
            3);
  EXPECT_EQ(canvas.Text(2, 1), " ");
  EXPECT_EQ(canvas.Text(2, 2), "b");
  EXPECT_EQ(canvas.Put(3, 1, "zz"), 1);
  // Emoji sequences, flags and wide emoji are one cell of uncertain width.
  canvas.Put(2, 1,
             "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"
             "\xc3\xa9");
  EXPECT_EQ(canvas.Width(2, 1), 2u);
  EXPECT_FALSE(canvas.WidthCertain(2, 1));
  EXPECT_TRUE(canvas.WidthCertain(2, 3));
}

// A blank that shows no attribute keeps only its background: any
// foreground and bold look the same on it.
TEST(ScreenDrawing, PlainBlanksKeepTheirBackgroundAlone) {
  Canvas canvas(1, 3);
  canvas.Put(1, 1, "  ", Style().Fg(Color::Index(1)).Bg(Color::Index(4)).With(Screen::kBold));
  canvas.Put(1, 2, " ", Style().Fg(Color::Index(1)).With(Screen::kReverse));
  EXPECT_EQ(canvas.StyleAt(1, 1), Style().Bg(Color::Index(4)));
  EXPECT_EQ(canvas.StyleAt(1, 2), Style().Fg(Color::Index(1)).With(Screen::kReverse));
}

// Each move from where the last character left the cursor, in its one
// cheapest form.
TEST(ScreenPresent, CursorMovesTakeTheShortestForm) {
  struct Case {
    const char* what;
    int row, col;      // where the next character goes
    const char* want;  // the frame's bytes
  } const cases[] = {
      {"next cell: nothing", 3, 7, "x"},
      {"one back: BS", 3, 6, "0x08 x"},
      {"next line's start: LF CR", 4, 1, "LF CR x"},
      {"a tab stop: HT", 3, 9, "HT x"},
      {"far: CUP", 20, 50, "CSI 2 0 ; 5 0 H x"},
      {"back to the start, over a cell: CR and the cell", 3, 2, "CR a x"},
  };
  for (const Case& c : cases) {
    Canvas canvas(24, 80);
    canvas.Put(3, 1, "abcdef");
    Frame(canvas);
    canvas.Put(c.row, c.col, "x");
    EXPECT_EQ(Frame(canvas), Escape(Bytes(c.want))) << c.what;
  }
}

// SGR changes only what differs, in one sequence, or resets when that is
// shorter.
TEST(ScreenPresent, RenditionChangesOnlyWhatDiffers) {
  struct Case {
    const char* what;
    Style from, to;
    const char* want;
  } const cases[] = {
      {"colour only", Style().Fg(Color::Index(1)).With(Screen::kBold), Style().Fg(Color::Index(2)).With(Screen::kBold),
       "CSI 3 2 m y"},
      {"back to plain: a reset", Style().Fg(Color::Index(1)).With(Screen::kBold | Screen::kUnderline), {}, "CSI m y"},
      {"dim stays when bold goes", Style().With(Screen::kBold | Screen::kDim | Screen::kUnderline),
       Style().With(Screen::kDim | Screen::kUnderline), "CSI 2 2 ; 2 m y"},
      {"bright and palette colours",
       {},
       Style().Fg(Color::Index(9)).Bg(Color::Index(200)),
       "CSI 9 1 ; 4 8 ; 5 ; 2 0 0 m y"},
      {"direct colour and italic", Style().Fg(Color::Index(3)), Style().Fg(Color::Rgb(1, 2, 3)).With(Screen::kItalic),
       "CSI 3 ; 3 8 ; 2 ; 1 ; 2 ; 3 m y"},
  };
  for (const Case& c : cases) {
    Canvas canvas(2, 10);
    canvas.Put(1, 1, "x", c.from);
    Frame(canvas);
    canvas.Put(1, 2, "y", c.to);
    EXPECT_EQ(Frame(canvas), Escape(Bytes(c.want))) << c.what;
  }
}

// Blanks are erased: the rest of a line by EL, a run inside it by ECH.
TEST(ScreenPresent, BlanksAreErased) {
  Canvas canvas(2, 40);
  canvas.Put(1, 1, "a line of text that will go away, and 12");
  Frame(canvas);
  canvas.Fill(1, 10, 1, 31, "");
  EXPECT_EQ(Frame(canvas), Escape(Bytes("CSI 1 1 G CSI K")));  // column 10 was a blank already
  canvas.Put(1, 1, "a line of text");
  canvas.Put(1, 25, "end");
  Frame(canvas);
  canvas.Fill(1, 2, 1, 20, "");
  EXPECT_EQ(Frame(canvas), Escape(Bytes("CR \"a \" CSI 2 2 X")));
}

// A log whose lines move up by one costs about one line: DL where the band
// starts, the new line at the bottom.
TEST(ScreenPresent, ALogScrolledByOneLineCostsAboutOneLine) {
  Canvas canvas(12, 60);
  std::vector<std::string> log;
  auto draw = [&] {
    canvas.Put(1, 1, "header", Style().With(Screen::kReverse));
    for (std::size_t i = 0; i < 11 && i < log.size(); ++i) {
      canvas.Fill(static_cast<int>(i) + 2, 1, 1, 60, "");
      canvas.Put(static_cast<int>(i) + 2, 1, log[log.size() - std::min<std::size_t>(11, log.size()) + i]);
    }
  };
  for (int i = 0; i < 11; ++i) log.push_back("line " + std::to_string(i) + " of the log, with words in it");
  draw();
  Frame(canvas);
  log.push_back("the newest line");
  draw();
  const std::string bytes = Frame(canvas);
  EXPECT_EQ(bytes, Escape(Bytes("CSI 2 d CR CSI 1 M CSI 1 0 E \"the newest line\"")));
}

// In raw mode, where every console call goes out at once, a frame is still
// one write; and after the first frame no frame allocates.
TEST(ScreenPresent, OneWriteAndNoAllocationPerFrame) {
  std::size_t writes = 0;
  console::Flush();
  console::SetSink(
      [](void* count, const char*, std::size_t) noexcept {
        ++*static_cast<std::size_t*>(count);
        return 0;
      },
      &writes);
  console::UnBufferedMode(1, true);
  Canvas canvas(10, 30);
  canvas.Put(1, 1, "first frame \xe4\xb8\xad \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", Style().Fg(Color::Rgb(9, 9, 9)));
  canvas.Present();
  EXPECT_EQ(writes, 1u);
  const long allocations = AllocationsOf([&] {
    for (int frame = 0; frame < 50; ++frame) {
      canvas.Put(1 + frame % 10, 1 + frame % 20, "e\xcc\x81 \xe2\x9d\xa4\xef\xb8\x8f frame",
                 Style().With(Screen::kBold));
      canvas.Fill(5, 5, 3, 3, "#", Style().Bg(Color::Index(static_cast<std::uint8_t>(frame))));
      canvas.Present();
    }
  });
  console::BufferedMode(1, true);
  console::SetOutputFd(1);
  EXPECT_EQ(writes, 51u);
  if (AllocationCounterLive()) {
    EXPECT_EQ(allocations, 0);
  }
}

// A hyperlink opens before its cells and closes after them (OSC 8, as
// terminals that show hyperlinks read it), and the same URI gives
// the same link; one with a control character is refused.
TEST(ScreenPresent, HyperlinksAroundTheirCells) {
  Canvas canvas(1, 20);
  Frame(canvas);
  const std::uint16_t link = canvas.Link("https://example.org/a");
  EXPECT_EQ(canvas.Link("https://example.org/a"), link);
  EXPECT_EQ(canvas.Link("bad\x1b uri"), 0);
  canvas.Put(1, 1, "see ");
  canvas.Put(1, 5, "here", Style().Link(link));
  EXPECT_EQ(Frame(canvas),
            Escape(Bytes("CSI H \"see \" ESC ] 8 ; ; \"https://example.org/a\" ESC \\ \"here\" ESC ] 8 ; ; ESC \\")));
}

// Where terminals disagree on a cluster's width, the cells after it stay in
// place: on libvterm each of these clusters is followed by '|' in the column
// the canvas gives it, whatever width libvterm gives the cluster itself.
TEST(ScreenPresent, CellsAfterAClusterOfUncertainWidthStayInPlace) {
  const char* const clusters[] = {
      "\xe4\xb8\xad",                      // 中: two columns everywhere
      "e\xcc\x81",                         // e and a combining acute
      "\xf0\x9f\x98\x80",                  // 😀 (Unicode 6)
      "\xf0\x9f\xa4\x8c",                  // 🤌 (Unicode 13): one column on libvterm 0.1.4
      "\xe2\x9d\xa4\xef\xb8\x8f",          // ❤️: one column on libvterm
      "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",  // 🇩🇪: two cells of one on libvterm
      "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",  // 👨‍👩‍👧: three on
                                                                                   // libvterm
      "\xce\xb1",                                                                  // α (East Asian ambiguous)
  };
  for (const char* cluster : clusters) {
    Referee referee(3, 12);
    Canvas canvas(3, 12);
    canvas.Put(2, 1, "abcdefghijkl");
    canvas.Present();
    const int after = canvas.Put(2, 3, std::string(cluster) + "|");
    canvas.Present();
    EXPECT_EQ(canvas.Text(2, static_cast<std::uint32_t>(after - 1)), "|");
    EXPECT_EQ(referee.Compare(canvas), "") << Escape(cluster) << "\n" << referee.Dump();
  }
}

// After fg (a Resume event) and on request the whole screen is drawn again;
// a Resize event gives the grid the new size.
TEST(ScreenPresent, ResumeAndResizeRedraw) {
  Canvas canvas(3, 10);
  canvas.Put(2, 2, "kept");
  Frame(canvas);
  EXPECT_EQ(Frame(canvas), "");
  Input::Event resume;
  resume.type = Input::Type::Resume;
  EXPECT_TRUE(canvas.Handle(resume));
  EXPECT_EQ(Frame(canvas), Escape(Bytes("CSI m CSI 2 J CSI ? 2 5 l CSI 2 ; 2 H \"kept\"")));
  Input::Event resize;
  resize.type = Input::Type::Resize;
  resize.row = 5;
  resize.col = 4;
  EXPECT_TRUE(canvas.Handle(resize));
  EXPECT_EQ(canvas.rows(), 5u);
  EXPECT_EQ(canvas.cols(), 4u);
  EXPECT_EQ(canvas.Text(2, 4), "p");
  EXPECT_EQ(Frame(canvas), Escape(Bytes("CSI m CSI 2 J CSI ? 2 5 l CSI 2 ; 2 H \"kep\"")));
  Input::Event key;
  key.type = Input::Type::Key;
  EXPECT_FALSE(canvas.Handle(key));
}

}  // namespace
}  // namespace vtseq::test
