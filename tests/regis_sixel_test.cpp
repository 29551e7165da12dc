// The renderer's sixel encoder and the tool's sixel modes: the sixel read
// back by libsixel's decoder (not this project's) gives the very pixels and
// colours of the picture; the head is as the sixel format and the VT340 ask
// (raster attributes, colours in percentages); vtseq-regis --sixel writes
// it, and vtseq-regis --run puts it in place of each ReGIS device control
// string of a program's output and passes the rest through.
#include <vtseq/RegisRender.hpp>

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "expected.hpp"
#include "process.hpp"
#include "regis_run.hpp"

namespace vtseq::test {
namespace {

namespace R = RegisRender;

std::string Dcs(std::string_view commands) { return "\x1bP1p" + std::string(commands) + "\x1b\\"; }

// libsixel's reading of a sixel: the size, and each pixel's colour.
struct Decoded {
  int width = 0, height = 0;
  std::vector<R::Rgb> pixels;
  R::Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Decoded Decode(std::string sixel) {
  unsigned char *pixels = nullptr, *palette = nullptr;
  int width = 0, height = 0, colours = 0;
  Decoded d;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()), static_cast<int>(sixel.size()),
                                    &pixels, &width, &height, &palette, &colours, nullptr)))
    return d;
  d.width = width, d.height = height;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* c = palette + 3 * pixels[i];
    d.pixels.push_back({c[0], c[1], c[2]});
  }
  std::free(pixels);
  std::free(palette);
  return d;
}

// The number of pixels whose colour differs, or -1 when the size does.
long Differences(const R::Picture& picture, const Decoded& d) {
  if (d.width != R::kWidth || d.height != R::kHeight) return -1;
  long n = 0;
  for (int y = 0; y < R::kHeight; ++y)
    for (int x = 0; x < R::kWidth; ++x) n += !(d.At(x, y) == picture.ColorAt(x, y));
  return n;
}

std::string DemoStream(const char* demo) { return LoadExpected(ExpectedPath(demo)).All(); }

// Every register, in runs, single pixels, columns of mixed colours and
// colours that change in every row of a band.
std::string Busy() {
  std::string s = "S(E)";
  for (int c = 0; c < 16; ++c) {
    s += "W(I" + std::to_string(c) + ")P[" + std::to_string(400 + 20 * c - 160) + ",240]C[+" +
         std::to_string(5 + 12 * c) + "]";
    s += "P[" + std::to_string(c) + "," + std::to_string(c) + "]V[799," + std::to_string(479 - c) + "]";
    s += "P[" + std::to_string(3 * c + 1) + ",400]V[]";  // a single pixel
  }
  for (int y = 0; y < 12; ++y) s += "W(I" + std::to_string(y % 16) + ")P[700," + std::to_string(y) + "]V[+99,+0]";
  return s;
}

TEST(RegisSixel, DecodesToThePictureDrawn) {
  const struct {
    const char* name;
    std::string stream;
  } pictures[] = {
      {"empty", ""},
      {"house", DemoStream("demo_regis_house")},
      {"colour", DemoStream("demo_regis_colour")},
      {"macros", DemoStream("demo_regis_macros")},
      {"every register", Dcs(Busy())},
      // Registers set by percentages, and the background register 0 too.
      {"colour map", Dcs("S(M0(R37G61B100)1(R3G0B99)7(L42))S(E)W(I1)P[10,10]V[790,470]W(I7)C[+50]")},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    const R::Picture picture = R::Render(p.stream);
    EXPECT_EQ(Differences(picture, Decode(R::EncodeSixel(picture))), 0);
  }
}

TEST(RegisSixel, HeadAndBands) {
  // A picture of register 0 alone: the introducer with the background
  // parameter 1, raster attributes of aspect 1:1 and the picture's size,
  // register 0's colour (black), then each of the 80 bands of six rows one
  // repeat of 800 full sixels, bands apart by graphics new lines.
  std::string bands = "#0!800~";
  for (int band = 1; band < 80; ++band) bands += "-!800~";
  EXPECT_EQ(R::EncodeSixel(R::Picture{}), "\x1bP9;1q\"1;1;800;480#0;2;0;0;0" + bands + "\x1b\\");

  // The default grey of register 7 is 53 % (135 of 255), sent as 53, not
  // rounded to another palette's entry; a register the picture does not
  // hold is not defined.
  const std::string house = R::EncodeSixel(R::Render(DemoStream("demo_regis_house")));
  EXPECT_NE(house.find("#7;2;53;53;53"), std::string::npos);
  EXPECT_EQ(house.find("#1;2;"), std::string::npos);

  // Colours from percentages go out as those percentages.
  const std::string map = R::EncodeSixel(R::Render(Dcs("S(M2(R37G61B100))W(I2)P[0,0]V[799,0]")));
  EXPECT_NE(map.find("#2;2;37;61;100"), std::string::npos);
}

class RegisSixelTool : public ::testing::Test {
 protected:
  static Outcome Tool(std::vector<std::string> args, const std::string& in = "") {
    Options options;
    options.args = std::move(args);
    options.in = in;
    return RunProgram(VTSEQ_REGIS_TOOL, options);
  }
};

TEST_F(RegisSixelTool, WritesTheSixelOfTheStream) {
  const std::string house = DemoStream("demo_regis_house");
  const Outcome out = Tool({"--sixel", "-o", "-"}, house);
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.Out(), R::EncodeSixel(R::Render(house)));
  // Without -o the sixel goes to standard output too.
  const Outcome plain = Tool({"--sixel"}, house);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.Out(), out.Out());
}

// The output of a program run through the filter, split at the sixels: the
// text between them, and the sixels.
struct Filtered {
  std::vector<std::string> text, sixels;
};
Filtered Split(const std::string& out) {
  Filtered f;
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = out.find("\x1bP9;1q", at);
    f.text.push_back(out.substr(at, start == std::string::npos ? std::string::npos : start - at));
    if (start == std::string::npos) return f;
    const std::size_t end = out.find("\x1b\\", start);
    if (end == std::string::npos) return f;
    f.sixels.push_back(out.substr(start, end + 2 - start));
    at = end + 2;
  }
}

TEST_F(RegisSixelTool, RunReplacesEachReGISStringBySixel) {
  // A program (the shell) that writes text, a ReGIS picture, more text, a
  // second ReGIS string that adds to the same screen, a DCS that is not
  // ReGIS (passed through) and a last line; on the pty each line end
  // becomes CR LF, as on any terminal.
  const std::string first = Dcs("P[100,100]V[700,100]");
  const std::string second = "\x1bP0pW(I2)P[100,200]C[+50]\x1b\\";
  const std::string other = "\x1bP$qm\x1b\\";
  const std::string script =
      "printf 'before\\n%s' '" + first + "'; printf 'middle%s%s\\n' '" + second + "' '" + other + "'; printf 'after'";
  const Outcome out = Tool({"--run", "sh", "-c", script});
  ASSERT_EQ(out.status, 0) << out.err;
  const Filtered f = Split(out.Out());
  ASSERT_EQ(f.sixels.size(), 2u) << out.Out();
  // Each sixel is drawn from the screen's top left, the cursor kept.
  EXPECT_EQ(f.text[0],
            "before\r\n\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[1],
            "\x1b"
            "8middle\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[2],
            "\x1b"
            "8" +
                other + "\r\nafter");
  R::Interpreter screen;
  screen.Feed(first);
  EXPECT_EQ(Differences(screen.Picture(), Decode(f.sixels[0])), 0);
  screen.Feed(second);
  EXPECT_EQ(Differences(screen.Picture(), Decode(f.sixels[1])), 0);
}

// The filter gives the same bytes however the program's output is cut
// into reads: every cut in two, and byte by byte. ESC alone, ESC P
// without p, CAN, an ESC that ends ReGIS and starts a sequence of its own,
// and a string left open at the end are all in the stream.
TEST(RegisFilter, SameOutputWhateverTheReads) {
  const std::string stream = std::string("a\x1b[1mb\x1bP1pP[10,10]V[100,100]\x1b\\c\x1bP$qm\x1b\\d\x1b\x1bP0p") +
                             "W(I2)C[+20]\x18"
                             "e\x1bP1pV[0,0]\x1b[2Jf\x1bP123pP[5,5]V[+9,+9]";
  const auto run = [](const std::vector<std::string_view>& reads) {
    tools::RegisFilter filter(R::Options{});
    std::string out;
    for (const std::string_view read : reads) filter.Take(read, out);
    filter.Finish(out);
    return out;
  };
  const std::string whole = run({stream});
  const Filtered f = Split(whole);
  ASSERT_EQ(f.sixels.size(), 4u);
  EXPECT_EQ(f.text[0],
            "a\x1b[1mb\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[1],
            "\x1b"
            "8c\x1bP$qm\x1b\\d\x1b\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[2],
            "\x1b"
            "8e\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[3],
            "\x1b"
            "8\x1b[2Jf\x1b"
            "7\x1b[H");
  EXPECT_EQ(f.text[4],
            "\x1b"
            "8");
  for (std::size_t cut = 1; cut < stream.size(); ++cut)
    ASSERT_EQ(run({std::string_view(stream).substr(0, cut), std::string_view(stream).substr(cut)}), whole) << cut;
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < stream.size(); ++i) bytes.push_back(std::string_view(stream).substr(i, 1));
  EXPECT_EQ(run(bytes), whole);
}

TEST_F(RegisSixelTool, RunPassesTheProgramsStatus) {
  EXPECT_EQ(Tool({"--run", "sh", "-c", "exit 3"}).status, 3);
  const Outcome missing = Tool({"--run", "/nonexistent/program"});
  EXPECT_EQ(missing.status, 127);
  EXPECT_NE(missing.err.find("/nonexistent/program"), std::string::npos) << missing.err;
  const Outcome none = Tool({"--run"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--run needs a program"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace vtseq::test
