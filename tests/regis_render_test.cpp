// The ReGIS renderer against DEC's VT330/VT340 graphics programming manual:
// small streams of each command, whose pixels are checked where the manual
// says the figure lies (most streams are the manual's own examples), and the
// three ReGIS demos at the named points of their scripts.
#include <vtseq/RegisRender.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "process.hpp"

namespace vtseq::test {
namespace {

namespace R = RegisRender;

// The commands inside one ReGIS device control string.
std::string Dcs(std::string_view commands) { return "\x1bP1p" + std::string(commands) + "\x1b\\"; }

R::Picture Draw(std::string_view commands, R::Stats* stats = nullptr, const R::Options& options = {}) {
  R::Interpreter interpreter(options);
  interpreter.Feed(Dcs(commands));
  if (stats) *stats = interpreter.Stats();
  return interpreter.Picture();
}

bool Lit(const R::Picture& p, int x, int y) { return p.At(x, y) != 0; }

struct Box {
  int minX = R::kWidth, minY = R::kHeight, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};
Box LitBox(const R::Picture& p) {
  Box b;
  for (int y = 0; y < R::kHeight; ++y)
    for (int x = 0; x < R::kWidth; ++x)
      if (Lit(p, x, y))
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x), b.minY = std::min(b.minY, y),
        b.maxY = std::max(b.maxY, y);
  return b;
}

using Points = std::vector<std::pair<int, int>>;
struct Figure {
  const char* name;
  const char* commands;
  Points lit, dark;
};

void ExpectFigures(const std::vector<Figure>& figures) {
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    const R::Picture p = Draw(f.commands);
    for (const auto& [x, y] : f.lit) EXPECT_TRUE(Lit(p, x, y)) << "(" << x << "," << y << ") should be lit";
    for (const auto& [x, y] : f.dark) EXPECT_FALSE(Lit(p, x, y)) << "(" << x << "," << y << ") should be dark";
  }
}

TEST(RegisRender, PositionsAndVectors) {
  ExpectFigures({
      // The point drawn to is not lit: the next vector of a figure starts there.
      {"absolute vector",
       "P[100,100]V[200,150]",
       {{100, 100}, {199, 150}, {150, 125}},
       {{200, 150}, {150, 100}, {100, 150}}},
      {"relative vector, signed", "P[100,100]V[+50,-20]", {{100, 100}, {149, 80}}, {{150, 80}, {150, 120}, {50, 80}}},
      // A component without a sign is absolute, one with a sign relative.
      {"absolute and relative mixed", "P[100,100]V[+100,300]", {{200, 299}}, {{200, 300}, {100, 300}}},
      {"x alone, then y alone",
       "P[100,100]V[300][,200]",
       {{200, 100}, {300, 150}, {300, 199}},
       {{300, 200}, {200, 200}}},
      {"dot", "P[10,20]V[]", {{10, 20}}, {{11, 20}, {10, 21}, {9, 20}, {10, 19}}},
      {"position draws nothing", "P[100,100]P[200,200]P[+5,+5]", {}, {{100, 100}, {200, 200}, {205, 205}}},
      // The manual's example of PV multiplication: from (400,100) to (400,400).
      {"pixel vectors, multiplier 100",
       "P[400,100]W(M100)V642446064600206",
       {{400, 150}, {350, 200}, {150, 400}, {400, 350}, {400, 399}},
       {{400, 250}, {400, 400}, {400, 450}}},
      // Position stack: (E) goes back to (B), so the circle is about (400,250).
      {"bounded position stack",
       "P[400,250](B)[+100,-100]V[,+200][-200][,-200][+200]P(E)C[+100]",
       {{500, 250}, {300, 250}, {470, 179}},
       {{600, 150}}},
      {"vector stack closes the figure",
       "P[100,100]V(B)[+100][,+100][-100](E)",
       {{100, 150}, {150, 100}, {150, 200}},
       {}},
      {"resynchronization ends the command", "P[100,100]V[+10,+0];[+0,+10]", {{105, 100}}, {{110, 105}}},
      {"scroll: the point becomes the upper-left corner", "P[10,10]V[]S[0,5]", {{10, 5}}, {{10, 10}}},
  });
}

std::size_t LitCount(const R::Picture& p) {
  return static_cast<std::size_t>(std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint8_t v) { return v; }));
}

// The VT300's vector includes the point it is drawn from, not the point drawn
// to (DEC's manual, appendix B), so that the joints of a figure drawn as
// separate vectors are lit once, and a complemented outline keeps its corners.
TEST(RegisRender, VectorsLightThePointDrawnFromOnly) {
  EXPECT_EQ(LitCount(Draw("P[100,100]V[110,100]")), 10u);
  EXPECT_EQ(LitCount(Draw("P[100,100]V[+0,+0]")), 1u);                              // no length: the point itself
  for (const char* square : {"P[100,100]V[200,100]V[200,200]V[100,200]V[100,100]",  // as Regis::Rect writes it
                             "P[100,100]V[200,100][200,200][100,200][100,100]"}) {
    SCOPED_TRACE(square);
    const R::Picture p = Draw(std::string("W(C)") + square);
    EXPECT_EQ(LitCount(p), 400u);
    for (const auto& [x, y] : Points{{100, 100}, {200, 100}, {200, 200}, {100, 200}}) EXPECT_EQ(p.At(x, y), 15);
  }
}

// A vector is the points a + i (b - a) / n for i = 0 to n - 1, n the
// longer side, each coordinate rounded to the nearest pixel, halves away
// from zero (an incremental integer stepping in the raster): from the
// screen to on and off it, in every direction and slope.
TEST(RegisRender, VectorsAreTheRoundedPointsOfTheLine) {
  std::uint32_t seed = 2024;
  const auto next = [&](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  const auto sign = [](int v) {
    std::string text(1, v < 0 ? '-' : '+');
    text += std::to_string(std::abs(v));
    return text;
  };
  for (int k = 0; k < 300; ++k) {
    // From a point of the screen, by a relative vector (a signed component
    // is relative) that may leave the screen.
    const int ax = next(0, R::kWidth - 1), ay = next(0, R::kHeight - 1);
    const int reach = k % 3 == 0 ? 9 : 1200;
    const int bx = ax + next(-reach, reach), by = ay + next(-reach, reach);
    const R::Picture p =
        Draw("P[" + std::to_string(ax) + "," + std::to_string(ay) + "]V[" + sign(bx - ax) + "," + sign(by - ay) + "]");
    std::vector<std::uint8_t> want(p.pixels.size(), 0);
    const long dx = bx - ax, dy = by - ay, n = std::max(std::labs(dx), std::labs(dy));
    const auto round = [&](long v) { return v >= 0 ? (2 * v + n) / (2 * n) : -((-2 * v + n) / (2 * n)); };
    for (long i = 0; i < std::max(n, 1L); ++i) {
      const long x = ax + (n ? round(i * dx) : 0), y = ay + (n ? round(i * dy) : 0);
      if (x >= 0 && y >= 0 && x < R::kWidth && y < R::kHeight) want[static_cast<std::size_t>(y * R::kWidth + x)] = 7;
    }
    ASSERT_EQ(p.pixels, want) << "[" << ax << "," << ay << "] to [" << bx << "," << by << "]";
  }
}

TEST(RegisRender, CirclesAndArcs) {
  ExpectFigures({
      {"circle about the current position",
       "P[400,240]C[+100]",
       {{500, 240}, {300, 240}, {400, 140}, {400, 340}, {470, 169}, {330, 311}},
       {{400, 240}, {490, 240}, {510, 240}, {400, 150}}},
      // The centre option: about the point, through the current position,
      // which does not move.
      {"circle about a given centre",
       "P[400,240]C(C)[+150]V[+0,+20]",
       {{700, 240}, {550, 90}, {550, 390}, {400, 255}},
       {{550, 240}}},
      // Positive angles run counterclockwise, negative clockwise; the position
      // stays at the centre.
      {"arcs about the current position",
       "P[200,200]C(A180)[+150]P[+400]C(A-180)[+150]V[]",
       {{200, 50}, {350, 200}, {50, 200}, {600, 350}, {600, 200}},
       {{200, 350}, {600, 50}}},
      // With a given centre the position follows the arc to its end (450,200).
      {"arcs about a given centre",
       "P[350,200]C(A180C)[-150]P[+700]C(A-180C)[-150]V[+0,+20]",
       {{200, 50}, {600, 350}, {450, 215}},
       {{200, 350}, {600, 50}}},
      // Interpolated curves pass through every point given.
      {"closed curve",
       "P[230,240]C(B)[320,160][480,120][570,160][480,240][320,280](E)",
       {{230, 240}, {320, 160}, {480, 120}, {570, 160}, {480, 240}, {320, 280}},
       {{400, 200}}},
      {"open curve with null ends",
       "P[75,125]C(S)[][150,200][225,125][300,200][375,125][450,200][525,125][](E)",
       {{75, 125}, {150, 200}, {225, 125}, {300, 200}, {375, 125}, {450, 200}, {525, 125}},
       {}},
      // Without them it runs from the first given point to the next to last.
      {"open curve without null ends",
       "P[75,125]C(S)[150,200][225,125][300,200][375,125][450,200][525,125](E)",
       {{150, 200}, {300, 200}, {450, 200}},
       {{75, 125}, {525, 125}}},
  });
}

// A circle is the pixels nearest the true circle, one step a pixel: each
// within half a pixel of it, a closed line one pixel thin (two lit
// neighbours each), each pixel written once (complement lights them all),
// and the pattern runs counterclockwise from the point it passes through.
TEST(RegisRender, CirclesAreThePixelsNearestTheCircle) {
  for (const int r : {1, 2, 3, 5, 12, 37, 100, 239}) {
    SCOPED_TRACE("radius " + std::to_string(r));
    const std::string circle = "P[400,240]C[+" + std::to_string(r) + "]";
    const R::Picture p = Draw(circle);
    int lit = 0;
    for (int y = 0; y < R::kHeight; ++y)
      for (int x = 0; x < R::kWidth; ++x) {
        if (!Lit(p, x, y)) continue;
        ++lit;
        EXPECT_LE(std::fabs(std::hypot(x - 400, y - 240) - r), 0.5) << "(" << x << "," << y << ")";
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            const bool inside = nx >= 0 && ny >= 0 && nx < R::kWidth && ny < R::kHeight;
            neighbours += (dx != 0 || dy != 0) && inside && Lit(p, nx, ny);
          }
        EXPECT_EQ(neighbours, 2) << "(" << x << "," << y << ")";
      }
    EXPECT_GE(lit, 4 * r);
    const R::Picture complement = Draw("W(C)" + circle);
    long differ = 0;
    for (int y = 0; y < R::kHeight; ++y)
      for (int x = 0; x < R::kWidth; ++x) differ += Lit(complement, x, y) != Lit(p, x, y);
    EXPECT_EQ(differ, 0) << "complement lights other pixels";
  }
  // One pixel in eight from (500,240), upwards first.
  const R::Picture dotted = Draw("W(P10000000(M1))P[400,240]C[+100]");
  EXPECT_TRUE(Lit(dotted, 500, 240));
  EXPECT_TRUE(Lit(dotted, 500, 232));
  for (int y = 233; y < 240; ++y) EXPECT_FALSE(Lit(dotted, 500, y)) << y;
}

TEST(RegisRender, PolygonFill) {
  ExpectFigures({
      // The triangle's first corner is the current position, to which the
      // position returns afterwards.
      {"triangle",
       "P[150,350]F(V[300,350][225,200])V[+0,+40]",
       {{225, 300}, {225, 210}, {160, 348}, {150, 350}, {300, 350}, {225, 200}, {150, 380}},
       {{150, 200}, {300, 200}, {225, 360}, {290, 300}}},
      {"square from a bounded stack",
       "P[50,200]F(V(B)[+100][,+100][-100](E))",
       {{100, 250}, {51, 201}, {149, 299}},
       {{160, 250}, {100, 310}}},
      {"circle", "P[500,300]F(C[+100])", {{500, 300}, {590, 300}, {500, 210}}, {{610, 300}, {500, 410}}},
      // Moves inside a fill add no corner: the two arcs join into one figure.
      {"connected arcs",
       "P[200,200]F(C(A+270)[+50,-50]P[+100]C(A+270)[-50,+50])",
       {{200, 200}, {300, 200}},
       {{250, 260}}},
      // A macrograph inside the fill supplies its outline.
      {"outline from a macrograph", "@:XV[+100][,+100][-100][,-100]@;P[100,100]F(@X)", {{150, 150}}, {{210, 150}}},
  });
}

TEST(RegisRender, AddressWindowScalesAndKeepsTheAspect) {
  ExpectFigures({
      {"half-size window doubles",
       "S(A[0,0][399,239])P[100,100]V[200,100]",
       {{200, 200}, {300, 200}, {399, 200}},
       {{400, 200}, {150, 100}, {200, 100}}},
      {"x decreasing to the right", "S(A[799,0][0,479])P[100,100]V[]", {{699, 100}}, {{100, 100}}},
      // Twice as wide as the screen: one scale, one half, for both axes.
      {"squares stay square",
       "S(A[0,0][1599,479])P[800,400]V[]P[0,0]V[+200,+200]",
       {{400, 200}, {50, 50}, {99, 99}},
       {{100, 100}, {200, 100}}},
  });
}

TEST(RegisRender, LineWidthAndShading) {
  ExpectFigures({
      {"shading towards the line y = 300",
       "W(S[,300])P[100,200]V[+100,+0]W(S0)",
       {{150, 250}, {150, 300}, {100, 200}, {199, 299}},
       {{150, 301}, {150, 199}, {99, 250}, {200, 250}}},
      // W(S1) shades towards the y of the position where it was given.
      {"shading on at the current position",
       "P[100,300]W(S1)V[+100,-100]W(S0)",
       {{190, 295}, {150, 260}},
       {{150, 240}, {150, 305}}},
      {"shading off again", "W(S1)W(S0)P[100,100]V[+100,+50]", {{150, 125}}, {{150, 130}}},
      {"screen erase turns shading off", "W(S1)S(E)P[100,100]V[+100,+50]", {{150, 125}}, {{150, 130}}},
  });
}

// The VT340 has no line width (the manual's table of write controls lists
// none): W(L n) is read and draws one pixel wide, unless the extension is
// asked for.
TEST(RegisRender, LineWidthIsAnExtension) {
  const std::string line = "W(L3)P[100,100]V[200,100]";
  R::Stats stats;
  const R::Picture vt340 = Draw(line, &stats);
  EXPECT_EQ(LitCount(vt340), 100u);
  EXPECT_EQ(stats.skipped, 0u);
  EXPECT_EQ(stats.ignored, 1u);
  R::Options wide;
  wide.wideLines = true;
  const R::Picture p = Draw(line, nullptr, wide);
  EXPECT_EQ(LitCount(p), 3u * 102);  // the pen reaches one pixel beyond each end
  for (const int y : {99, 100, 101}) EXPECT_TRUE(Lit(p, 150, y));
  for (const int y : {98, 102}) EXPECT_FALSE(Lit(p, 150, y));
}

// The manual's table of write controls: S[,y] selects a horizontal reference
// line and S(X)[x] a vertical one; a vertical line chosen once does not
// outlast S0, S1, S[,y] or the screen's erase.
TEST(RegisRender, ShadingReferenceLine) {
  const std::string vertical = "W(S(X)[100])P[200,100]V[+0,+50]W(S0)";
  const std::string horizontal = "P[400,100]V[+50,+0]";  // shaded down to y = 300
  EXPECT_TRUE(Lit(Draw(vertical), 150, 125));
  for (const char* between : {"", "W(S0)", "S(E)", "W(S1)W(S0)"}) {
    SCOPED_TRACE(between);
    const R::Picture p = Draw(vertical + between + "W(S[,300])" + horizontal + "W(S0)");
    EXPECT_TRUE(Lit(p, 425, 250));
    EXPECT_TRUE(Lit(p, 425, 300));
    EXPECT_FALSE(Lit(p, 425, 301));
    EXPECT_FALSE(Lit(p, 300, 100));  // nothing towards a vertical line
  }
}

// A curve sequence ends at the next command letter as it ends at (E): the
// manual's figure 11-5 draws its paper icon that way. The open curve is
// drawn and the position moves to its last point, so the icon closes.
TEST(RegisRender, ACommandLetterEndsAnOpenCurve) {
  const std::string icon =
      "P[200,200]@:XV[+100][,+70]P[-25,-10]C(S)[+25,+10][-25,+10][-50,-20][-25,+10][+25,+10]P[-25,-10]V[,-70]@;";
  const R::Picture filled = Draw(icon + "F(W(I1),@X)");
  for (const auto& [x, y] : Points{{210, 230}, {290, 230}, {200, 240}, {250, 262}}) EXPECT_EQ(filled.At(x, y), 1);
  for (const auto& [x, y] : Points{{250, 190}, {210, 290}, {310, 230}}) EXPECT_FALSE(Lit(filled, x, y));
  const R::Picture outline = Draw(icon + "@X");
  EXPECT_TRUE(Lit(outline, 200, 235));  // the left edge, from (200,270) back up to (200,200)
  EXPECT_TRUE(Lit(outline, 275, 280));  // the curve, through its points
  EXPECT_TRUE(Lit(outline, 225, 260));
  // Outside a fill: the position after the curve is its last point.
  EXPECT_TRUE(Lit(Draw("P[275,260]C(S)[+25,+10][-25,+10][-50,-20][-25,+10][+25,+10]V[]"), 225, 280));
  EXPECT_TRUE(Lit(Draw("P[275,260]C(S)[+25,+10][-25,+10][-50,-20][-25,+10][+25,+10];V[]"), 225, 280));
}

// The load command (the manual's chapter 8 and figure 8-1): hex digits after
// a call letter are the rows of a cell, never commands, and T(A n) draws
// with the set loaded.
TEST(RegisRender, LoadedCharacterSets) {
  R::Stats stats;
  // 'C' FF,89,...: a C alone would draw a circle about (100,100).
  const std::string load = "L(A3\"alpha\")'C' FF,89,EB,81,E3,81,EB,89,FF'c' 4,E,15,15,15,E,4;";
  const R::Picture p = Draw("P[100,100]" + load + "P[100,100]T(A3)'C'", &stats);
  EXPECT_EQ(stats.skipped, 0u);
  // Row 0 is FF, row 1 89 (10001001): from the cell's corner, 8 x 20 pixels
  // a cell at size 1, so each row is two pixels high.
  for (int x = 100; x < 108; ++x) EXPECT_TRUE(Lit(p, x, 100)) << x;
  const bool row1[8] = {true, false, false, false, true, false, false, true};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Lit(p, 100 + x, 102), row1[x]) << x;
  EXPECT_FALSE(Lit(p, 100, 118));  // the tenth row was never given: blank
  EXPECT_FALSE(Lit(p, 100, 150));  // no circle
  // One digit is the row's right half: 4 is 00000100.
  const R::Picture small = Draw(load + "P[100,100]T(A3)'c'");
  EXPECT_TRUE(Lit(small, 105, 100));
  EXPECT_FALSE(Lit(small, 101, 100));
  // A character the set lacks, and any character of a set never loaded:
  // the solid block; set 0 is the built-in one.
  const auto block = [](const R::Picture& q) {
    for (int y = 100; y < 120; ++y)
      for (int x = 100; x < 108; ++x)
        if (!Lit(q, x, y)) return false;
    return true;
  };
  EXPECT_TRUE(block(Draw(load + "P[100,100]T(A3)'X'")));
  EXPECT_TRUE(block(Draw("P[100,100]T(A2)'A'")));
  EXPECT_FALSE(block(Draw(load + "P[100,100]T(A3)(A0)'C'")));
}

// Character spacing (the manual's chapters 7 and 12): the standard spacing
// runs along the baseline; [x,y] is an offset on the screen whatever the
// direction, and a display cell S[w,h] leaves it alone.
TEST(RegisRender, CharacterSpacing) {
  // Figure 12-1's label: down the screen from (40,200), 12 pixels a character.
  const R::Picture label = Draw("P[40,200]T(B)[+0,+12](D270,S[9,20],U[8,20])'% OF BUDGET'(E)");
  const Box b = LitBox(label);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.minX, 19);
  EXPECT_LE(b.maxX, 40);
  EXPECT_GE(b.minY, 200);
  EXPECT_GE(b.maxY, 200 + 10 * 12);
  EXPECT_LE(b.maxY, 200 + 11 * 12);
  // (E) restored the standard spacing: the next string runs to the right.
  const Box after = LitBox(Draw("P[40,200]T(B)[+0,+12](D270)'AB'(E)S(E)P[350,450]T'QUARTER'"));
  EXPECT_EQ(after.minY, 452);  // the capitals' top row is the cell's second
  EXPECT_GE(after.maxX, 350 + 6 * 9);
  // An explicit spacing survives a display cell; a standard size replaces it.
  // (The stem of an I is the cell's fourth column.)
  EXPECT_TRUE(Lit(Draw("P[100,100]T[30,0](S[9,20])'II'"), 133, 110));
  EXPECT_TRUE(Lit(Draw("P[100,100]T[30,0](S1)'II'"), 112, 110));
  // The standard spacing turns with the direction: D90 writes upwards.
  const Box up = LitBox(Draw("P[100,300]T(D90)'IIII'"));
  EXPECT_LT(up.minY, 300 - 3 * 9);
  EXPECT_LE(up.maxX, 120);
}

// At 45 degrees ReGIS does not compensate for the diagonal (the manual's
// figures 7-6 and 7-7): a cell unit is a step of one pixel along each axis,
// so the character comes out wider than upright, and halving its width, as
// the manual advises, brings it back.
TEST(RegisRender, DiagonalTextIsDistortedAsOnTheTerminal) {
  const Box upright = LitBox(Draw("P[200,200]T(D90)'I'"));
  const Box diagonal = LitBox(Draw("P[200,200]T(D45)'I'"));
  const Box corrected = LitBox(Draw("P[200,200]T(D45,S0,H1)'I'"));
  // The I's stem runs 7 cell rows of 2 pixels down the character; on the
  // diagonal that is 14 steps of one pixel in x and in y.
  // Turned cleanly it would span 14 / 1.4 + 3 / 1.4, about 12 pixels.
  EXPECT_EQ(upright.maxX - upright.minX + 1, 14);
  EXPECT_GE(diagonal.maxX - diagonal.minX + 1, 16);
  EXPECT_GE(diagonal.maxY - diagonal.minY + 1, 16);
  EXPECT_LT(corrected.maxY - corrected.minY, diagonal.maxY - diagonal.minY);
  // The string advances by the spacing's 9 units a character: 9 pixels in x
  // and 9 in y at 45 degrees.
  const Box two = LitBox(Draw("P[200,200]T(D45)'II'"));
  EXPECT_EQ(two.maxX - diagonal.maxX, 9);
  EXPECT_EQ(diagonal.minY - two.minY, 9);
}

// A horizontal line of 48 pixels from (100,100), as # and . from the left.
std::string Row(const R::Picture& p) {
  std::string s;
  for (int x = 100; x < 148; ++x) s += Lit(p, x, 100) ? '#' : '.';
  return s;
}

TEST(RegisRender, PatternsAndTheirMultiplier) {
  const struct {
    const char* write;
    const char* expected;
  } rows[] = {
      // The default multiplier is 2: each bit of 11110000 covers two pixels.
      {"W(P2)", "########........########........########........"},
      {"W(P2(M1))", "####....####....####....####....####....####...."},
      {"W(P4(M5))", "#####.....#####.....#####.....#####.....#####..."},
      {"W(P5(M1))", "###.#.#.###.#.#.###.#.#.###.#.#.###.#.#.###.#.#."},
      {"W(P0)", "................................................"},
      // Bits: fewer than 8 repeat as far as they go, more keep the last 8.
      {"W(P110(M1))", "##.##.####.##.####.##.####.##.####.##.####.##.##"},
      {"W(P1010101011(M1))", "#.#.#.###.#.#.###.#.#.###.#.#.###.#.#.###.#.#.##"},
      {"W(P11000011(M3))", "######............############............######"},
      {"W(P2(M1),N1)", "....####....####....####....####....####....####"},
      // The multiplier alone applies to the pattern in force.
      {"W(P2)W(P(M4))", "################................################"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.write);
    EXPECT_EQ(Row(Draw(std::string(row.write) + "P[100,100]V[+48,+0]")), std::string(row.expected).substr(0, 48));
  }
  // The pattern runs on through the vectors of one command and starts again
  // at each command letter.
  EXPECT_EQ(Row(Draw("W(P2(M1))P[100,100]V[+5,+0][+43,+0]")), "####....####....####....####....####....####....");
  EXPECT_EQ(Row(Draw("W(P2(M1))P[100,100]V[+5,+0]V[+43,+0]")), "####.####....####....####....####....####....###");
}

TEST(RegisRender, WritingModes) {
  const std::string line = "P[100,100]V[+48,+0]";
  // Complement inverts every plane: register 0 becomes 15, 7 becomes 8; a
  // second time restores the picture.
  const R::Picture base = Draw(line);
  const std::string cross = "W(C)P[120,50]V[120,150]";
  const R::Picture once = Draw(line + cross);
  EXPECT_EQ(once.At(120, 100), 8);
  EXPECT_EQ(once.At(120, 60), 15);
  EXPECT_EQ(once.At(110, 100), 7);
  EXPECT_EQ(Draw(line + cross + cross).pixels, base.pixels);
  // Within one command each pixel is complemented once, so a figure's
  // closing point and a figure drawn twice over do not cancel.
  const R::Picture circles = Draw("W(C)P[400,240]C[+50][+50]");
  EXPECT_EQ(circles.At(450, 240), 15);

  // Replace writes the background for the pattern's off bits; overlay leaves
  // them alone; erase writes the background where the pattern is on.
  const R::Picture replace = Draw(line + "W(R,I2,P2(M1))" + line);
  EXPECT_EQ(replace.At(100, 100), 2);
  EXPECT_EQ(replace.At(104, 100), 0);
  const R::Picture overlay = Draw(line + "W(I2,P2(M1))" + line);
  EXPECT_EQ(overlay.At(100, 100), 2);
  EXPECT_EQ(overlay.At(104, 100), 7);
  EXPECT_EQ(Row(Draw(line + "W(E)" + line)), std::string(48, '.'));

  // The plane mask: only the planes it selects are written or complemented.
  EXPECT_EQ(Draw("W(F1,I15)P[10,10]V[]").At(10, 10), 1);
  EXPECT_EQ(Draw("P[10,10]V[]W(F1,C)V[]").At(10, 10), 6);
}

// Erase writing ignores the pattern: the figure takes the background, or the
// foreground with the negative pattern (the manual's figures 3-8 and 3-9: a
// slashed square erased by a solid one).
TEST(RegisRender, EraseWritesTheForegroundUnderTheNegativePattern) {
  const std::string slashed = "W(I3,P4(M1),S[,200])P[100,100]V[+100]W(S0,P1)";
  const std::string square = "W(S[,200])P[100,100]V[+100]W(S0)";
  const auto count = [](const R::Picture& p, int value) {
    int n = 0;
    for (int y = 100; y <= 200; ++y)
      for (int x = 100; x < 200; ++x) n += p.At(x, y) == value;
    return n;
  };
  const int all = 101 * 100;
  const R::Picture before = Draw(slashed);
  EXPECT_GT(count(before, 3), 0);
  EXPECT_GT(count(before, 0), 0);
  EXPECT_EQ(count(Draw(slashed + "W(E)" + square), 0), all);          // A
  EXPECT_EQ(count(Draw(slashed + "W(N1,E,P4)" + square), 3), all);    // B, whatever the pattern
  EXPECT_EQ(count(Draw(slashed + "W(N1)W(E)" + square), 3), all);     // B, N1 given before
  EXPECT_EQ(count(Draw(slashed + "W(N1,E,I12)" + square), 12), all);  // figure 3-9
  const R::Picture dashed = Draw("W(I3,P2,E,N1)P[100,100]V[+100]");   // a vector: every pixel, not the dashes
  EXPECT_EQ(LitCount(dashed), 100u);
  EXPECT_EQ(dashed.At(105, 100), 3);
}

TEST(RegisRender, ColourRegisters) {
  // HLS on DEC's hue circle: 0 blue, 120 red, 240 green.
  const struct {
    int h, l, s;
    R::Rgb rgb;
  } hls[] = {
      {0, 50, 100, {0, 0, 255}},    {120, 50, 100, {255, 0, 0}},   {240, 50, 100, {0, 255, 0}},
      {60, 50, 100, {255, 0, 255}}, {180, 50, 100, {255, 255, 0}}, {300, 50, 100, {0, 255, 255}},
      {360, 50, 100, {0, 0, 255}},  {0, 100, 0, {255, 255, 255}},  {0, 0, 100, {0, 0, 0}},
  };
  for (const auto& row : hls) {
    const R::Rgb c = R::FromHls(row.h, row.l, row.s);
    EXPECT_EQ(c, row.rgb) << "H" << row.h << "L" << row.l << "S" << row.s;
  }
  // The manual's default colour map gives each register in HLS and in RGB;
  // both columns agree within the table's rounding.
  const int table[16][3] = {{0, 0, 0},     {0, 50, 60},   {120, 46, 72}, {240, 50, 60}, {60, 50, 60},  {300, 50, 60},
                            {180, 50, 60}, {0, 53, 0},    {0, 26, 0},    {0, 46, 29},   {120, 43, 39}, {240, 46, 29},
                            {60, 46, 29},  {300, 46, 29}, {180, 46, 29}, {0, 80, 0}};
  const auto map = R::DefaultMap();
  for (int i = 0; i < 16; ++i) {
    const R::Rgb c = R::FromHls(table[i][0], table[i][1], table[i][2]);
    EXPECT_NEAR(c.r, map[i].r, 4) << "register " << i;
    EXPECT_NEAR(c.g, map[i].g, 4) << "register " << i;
    EXPECT_NEAR(c.b, map[i].b, 4) << "register " << i;
  }
  EXPECT_EQ(map[2], (R::Rgb{204, 33, 33}));  // red: 80, 13, 13 percent

  const R::Picture p = Draw("S(M1(H120L50S100)2(R0G100B0))S(M3(AB))S(M4(L50))");
  EXPECT_EQ(p.map[1], (R::Rgb{255, 0, 0}));
  EXPECT_EQ(p.map[2], (R::Rgb{0, 255, 0}));
  EXPECT_EQ(p.map[3], (R::Rgb{0, 0, 255}));
  EXPECT_EQ(p.map[4], (R::Rgb{128, 128, 128}));

  // Colour by register, by letter and by HLS: the nearest register.
  EXPECT_EQ(Draw("P[10,10]V[]").At(10, 10), 7);  // the default foreground
  EXPECT_EQ(Draw("W(I12)P[10,10]V[]").At(10, 10), 12);
  EXPECT_EQ(Draw("W(I(G))P[10,10]V[]").At(10, 10), 3);
  EXPECT_EQ(Draw("W(I(R))P[10,10]V[]").At(10, 10), 2);
  EXPECT_EQ(Draw("W(I(H0L50S60))P[10,10]V[]").At(10, 10), 1);
  // Redefining a register recolours what is drawn in it.
  EXPECT_EQ(Draw("P[10,10]V[]S(M7(R100G0B0))").ColorAt(10, 10), (R::Rgb{255, 0, 0}));
  // The background register is what the screen is erased to.
  const R::Picture erased = Draw("S(I3)S(E)");
  EXPECT_EQ(erased.At(0, 0), 3);
  EXPECT_EQ(erased.At(799, 479), 3);
  EXPECT_EQ(Draw("S(I5,E)").At(400, 240), 5);
}

TEST(RegisRender, Text) {
  // Standard size 1: a 9 x 20 display cell at the position, below and to its
  // right; the position moves on by 9 for each character.
  const Box one = LitBox(Draw("P[100,100]T'I'"));
  ASSERT_FALSE(one.empty());
  EXPECT_GE(one.minX, 100);
  EXPECT_LE(one.maxX, 108);
  EXPECT_GE(one.minY, 100);
  EXPECT_LE(one.maxY, 119);
  // Size 2: 18 x 30 cells.
  const Box two = LitBox(Draw("P[100,100]T(S2)'AB'"));
  EXPECT_GE(two.minX, 100);
  EXPECT_GE(two.maxX, 118);
  EXPECT_LE(two.maxX, 135);
  EXPECT_LE(two.maxY, 129);
  EXPECT_GE(two.maxY, 110);
  // A doubled apostrophe is one character; both kinds of quote delimit.
  EXPECT_TRUE(Lit(Draw("P[100,100]T'don''t'V[]"), 145, 100));
  EXPECT_TRUE(Lit(Draw("P[100,100]T\"it's\"V[]"), 136, 100));
  EXPECT_TRUE(Lit(Draw("P[100,100]T'a','b'V[]"), 118, 100));
  // The cell size as width and height, and the spacing argument.
  EXPECT_TRUE(Lit(Draw("P[100,100]T(S[20,20])'ab'V[]"), 140, 100));
  EXPECT_TRUE(Lit(Draw("P[100,100]T[30,10]'ab'V[]"), 160, 120));
  // Direction 90: the string runs upwards from the position.
  const R::Picture up = Draw("P[400,300]T(D90)'AAAA'");
  const Box b = LitBox(up);
  EXPECT_GE(b.minX, 400);
  EXPECT_LT(b.maxX, 420);
  EXPECT_GE(b.minY, 264);
  EXPECT_LE(b.maxY, 300);
  EXPECT_TRUE(Lit(Draw("P[400,300]T(D90)'AAAA'V[]"), 400, 264));
  // Slant: positive leans the top to the left, negative to the right.
  EXPECT_LT(LitBox(Draw("P[100,100]T(I45)'I'")).minX, 100);
  EXPECT_GT(LitBox(Draw("P[100,100]T(I-45)'I'")).maxX, 108);
  // CR goes back to where the string started, LF down one cell.
  EXPECT_TRUE(Lit(Draw("P[100,100]T'ab\r\nc'V[]"), 109, 120));
}

// When ReGIS is entered the right half of the character set is ISO Latin-1
// (the manual's chapter 7): its characters are drawn, not the solid block,
// and C1 controls in a string are ignored like other controls.
TEST(RegisRender, TextInTheRightHalfIsLatin1) {
  const auto cell = [](const R::Picture& p, int x0) {
    std::string rows;
    for (int y = 100; y < 120; y += 2)
      for (int x = x0; x < x0 + 8; ++x) rows += Lit(p, x, y) ? '#' : '.';
    return rows;
  };
  const R::Picture p = Draw("P[100,100]T'E\xC9\xE9\xFC\xDF\xA9'");
  const std::string block(80, '#'), e = cell(p, 100), eAcute = cell(p, 109), small = cell(p, 118);
  for (int k = 1; k < 6; ++k) EXPECT_NE(cell(p, 100 + 9 * k), block) << k;
  EXPECT_NE(eAcute, e);
  // The acute of É: the cell's first row, fourth and fifth columns from the
  // left; é carries it over the x-height.
  EXPECT_EQ(eAcute.substr(0, 8), "....#...");
  EXPECT_EQ(small.substr(8, 8), "....#...");
  // No-break space: nothing; a C1 control: not even a cell.
  EXPECT_TRUE(LitBox(Draw("P[100,100]T'\xA0'")).empty());
  EXPECT_TRUE(Lit(Draw("P[100,100]T'\x85I'"), 103, 110));
}

TEST(RegisRender, MacrographsDrawWhereTheyAreCalled) {
  const R::Picture twice = Draw("@:AV[+50,+0]@;P[100,100]@AP[300,200]@a");
  EXPECT_TRUE(Lit(twice, 125, 100));
  EXPECT_TRUE(Lit(twice, 149, 100));
  EXPECT_TRUE(Lit(twice, 325, 200));
  EXPECT_TRUE(Lit(twice, 349, 200));
  EXPECT_FALSE(Lit(twice, 25, 0));  // the definition itself draws nothing
  EXPECT_FALSE(Lit(twice, 200, 100));

  const R::Picture nested = Draw("@:BV[+0,+10]@;@:AV[+10,+0]@B@;P[100,100]@A");
  EXPECT_TRUE(Lit(nested, 105, 100));
  EXPECT_TRUE(Lit(nested, 110, 105));
  EXPECT_FALSE(Lit(Draw("@:AV[+10,+0]@;@.P[100,100]@A"), 105, 100));                          // cleared
  EXPECT_TRUE(Lit(Draw("@:AV[+10,+0]@;@:A@;@:AP[+0,+5]V[+10,+0]@;P[100,100]@A"), 105, 105));  // redefined

  // A macrograph cannot call itself, and calls nest 16 deep.
  R::Stats stats;
  const R::Picture self = Draw("@:AV[+10,+0]@A@;P[100,100]@A", &stats);
  EXPECT_TRUE(Lit(self, 105, 100));
  EXPECT_FALSE(Lit(self, 115, 100));
  EXPECT_EQ(stats.macroRefused, 1u);
  const auto chain = [](int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) {
      s += "@:";
      s += static_cast<char>('A' + i);
      if (i + 1 < levels)
        s += std::string("@") + static_cast<char>('B' + i);
      else
        s += "V[+10,+0]";
      s += "@;";
    }
    return s + "P[100,100]@A";
  };
  EXPECT_TRUE(Lit(Draw(chain(16)), 105, 100));
  EXPECT_FALSE(Lit(Draw(chain(17), &stats), 105, 100));
  EXPECT_EQ(stats.macroRefused, 1u);

  // Calls that multiply (each macrograph calls the next four times) end at
  // the expansion limit.
  std::string fan;
  for (char m = 'A'; m < 'P'; ++m) {
    fan += "@:";
    fan += m;
    for (int k = 0; k < 4; ++k) fan += std::string("@") + static_cast<char>(m + 1);
    fan += "@;";
  }
  fan += "@:PV[+1,+0]@;P[0,0]@A";
  R::Options small;
  small.expansionLimit = 100000;
  Draw(fan, &stats, small);
  EXPECT_GT(stats.macroRefused, 0u);
}

TEST(RegisRender, DeviceControlString) {
  R::Interpreter outside;
  outside.Feed("P[10,10]V[20,20]");  // no DCS: text, not ReGIS
  EXPECT_TRUE(LitBox(outside.Picture()).empty());

  const struct {
    const char* name;
    std::string bytes;
    bool lit;  // whether (15,15), on the line from (10,10) to (20,20), is drawn
  } rows[] = {
      {"7-bit", "\x1bP1pP[10,10]V[20,20]\x1b\\", true},
      {"8-bit DCS and ST",
       "\x90"
       "1pP[10,10]V[20,20]\x9c",
       true},
      {"after the terminator", "\x1bP1pP[10,10]\x1b\\V[20,20]", false},
      {"p resumes the command", "\x1bP1pP[10,10]V\x1b\\text\x1bPp[20,20]\x1b\\", true},
      {"0p resumes too", "\x1bP1pP[10,10]V\x1b\\\x1bP0p[20,20]\x1b\\", true},
      {"1p starts a new command", "\x1bP1pP[10,10]V\x1b\\\x1bP1p[20,20]\x1b\\", false},
      {"ESC before the introducer", "\x1b\x1bP1pP[10,10]V[20,20]\x1b\\", true},
      {"CAN ends the string", "\x1bP1pP[10,10]\x18V[20,20]", false},
      {"another DCS is skipped", "\x1bPqP[10,10]V[20,20]\x1b\\", false},
      {"blanks, line ends and commas between arguments", "\x1bP1p P [10, 10]\r\n v , [20,20] \x1b\\", true},
      {"lower-case letters", "\x1bP1pp[10,10]v[20,20]\x1b\\", true},
  };
  for (const auto& row : rows) {
    R::Interpreter interpreter;
    interpreter.Feed(row.bytes);
    EXPECT_EQ(Lit(interpreter.Picture(), 15, 15), row.lit) << row.name;
  }
}

TEST(RegisRender, UnknownInputIsSkippedAndCounted) {
  R::Stats stats;
  // An unknown command, with every kind of argument, up to the next letter.
  EXPECT_TRUE(Lit(Draw("Z(1,(2))[3,4]'a)b'P[100,100]V[+10,+0]", &stats), 105, 100));
  EXPECT_EQ(stats.skipped, 1u);
  // An unknown option of a known command: the rest of it still counts.
  EXPECT_EQ(Draw("W(Q5,I2)P[10,10]V[]", &stats).At(10, 10), 2);
  EXPECT_EQ(stats.skipped, 1u);
  // Reports are read and draw nothing.
  EXPECT_TRUE(LitBox(Draw("R(P)R(E)", &stats)).empty());
  EXPECT_EQ(stats.ignored, 2u);
  EXPECT_EQ(stats.skipped, 0u);
  // Out of range: a register, a standard text size, an (E) without (B).
  Draw("W(I16)T(S17)P(E)", &stats);
  EXPECT_EQ(stats.skipped, 3u);
  // Unclosed brackets, options and strings end with the string terminator.
  for (const char* bytes : {"V[10,10", "W(I(", "T'abc", "@:A V[1,1]", "F(V[1,1][2,2]", "C(B)[1,1][2,2]"}) {
    R::Interpreter interpreter;
    interpreter.Feed(std::string("\x1bP1p") + bytes + "\x1b\\\x1bP1pP[10,10]V[20,20]\x1b\\");
    EXPECT_TRUE(Lit(interpreter.Picture(), 15, 15)) << bytes;
  }
}

// The budgets bound the work of any input, per picture and per byte read,
// yet a long animation (erase and redraw, thousands of times) draws to its
// end.
TEST(RegisRender, WorkLimitsBoundEachPictureAndEachByte) {
  R::Options options;
  options.workLimit = 2000;
  R::Stats stats;
  // Per picture: the third line is past it; an erase starts a new picture.
  const std::string lines = "P[0,10]V[799,10]P[0,20]V[799,20]P[0,30]V[799,30]";
  const R::Picture p = Draw(lines, &stats, options);
  EXPECT_TRUE(stats.workExhausted);
  EXPECT_TRUE(Lit(p, 400, 10));
  EXPECT_FALSE(Lit(p, 600, 30));
  const R::Picture again = Draw(lines + "S(E)P[0,40]V[799,40]", &stats, options);
  EXPECT_TRUE(Lit(again, 400, 40));
  EXPECT_FALSE(Lit(again, 400, 10));
  // Per byte: with no budget to start with, a macrograph that draws far
  // more than its call's bytes are worth is cut short.
  options.workLimit = 0;
  options.workPerByte = 8;
  const R::Picture macro = Draw("@:AP[0,100]V[799,100]@;@AS(E)P[0,200]V[+10]", &stats, options);
  EXPECT_TRUE(stats.workExhausted);
  EXPECT_FALSE(Lit(macro, 700, 100));
  // Erases and scrolls cost what they take: erases called from a macrograph
  // use up the budget of the bytes that called them, and a scroll moves
  // every pixel (the third here is past the picture's budget).
  Draw("@:AS(E)S(E)S(E)S(E)S(E)S(E)S(E)S(E)@;@A@A@A@A", &stats, options);
  EXPECT_TRUE(stats.workExhausted);
  options.workLimit = std::size_t{1} << 20;
  options.workPerByte = 0;
  const R::Picture scrolled = Draw("P[10,10]V[]S[0,1]S[0,1]S[0,1]", &stats, options);
  EXPECT_TRUE(Lit(scrolled, 10, 8));
  EXPECT_TRUE(stats.workExhausted);

  // A long animation: 200 frames of erase and redraw, where an erase used to
  // be charged the whole screen against one budget for the whole stream
  // (which 200 erases would overrun here), and 2,000 calls of a macrograph of
  // 96 bytes, three times expansionLimit in all.
  R::Options budget;
  budget.workLimit = std::size_t{1} << 22;
  budget.expansionLimit = std::size_t{1} << 16;
  std::string animation = "@:AP[0,0]V[799,479]C[+100]@;";
  for (int frame = 0; frame < 200; ++frame) animation += "S(E)@A";
  animation += "P[400,100]V[]";
  const R::Picture last = Draw(animation, &stats, budget);
  EXPECT_FALSE(stats.workExhausted);
  EXPECT_TRUE(Lit(last, 400, 100));
  std::string calls = "@:A";
  for (int k = 0; k < 16; ++k) calls += "P[1,1]";
  calls += "@;@:BP[10,10]V[]@;";
  for (int k = 0; k < 2000; ++k) calls += "@A";
  calls += "@B";
  EXPECT_TRUE(Lit(Draw(calls, &stats, budget), 10, 10));
  EXPECT_EQ(stats.macroRefused, 0u);
}

// The manual's examples (figures 3-12, 3-14, 6-9, 7-2, 7-3, 8-1, 11-5, 12-1
// and 12-2, with their line ends), and a few forms that need a byte of
// look-ahead (an exponent, a doubled quote).
const std::vector<std::string>& ManualExamples() {
  static const std::vector<std::string> examples = {
      "P[100,100]V[200,150]",
      "P[150,200]\r\nW(S1)\r\nC[+100]\r\nP[400]\r\nW(S1)\r\nC(W(I1))\r\n\r\n[+100]\r\nP[650]\r\nW(S1)\r\nC(W(I2))\r\n"
      "[+100]\r\nW(S0)",
      "P[100,100]\r\nV[,+300]\r\n[+400]\r\nP[-300]\r\nW(S1)\r\nV(W(I2))\r\n[,-200]\r\n[+100]\r\n[,+200]\r\nW(S0)\r\n"
      "V[,-200]\r\n[-100]\r\n[,+200]",
      "P[100,100]\r\nC(B)\r\n[]\r\n[75,125]\r\n[150,200]\r\n[225,125]\r\n[300,200]\r\n[375,125]\r\n[450,200]\r\n"
      "[525,125]\r\n[]\r\n(E)",
      "P[100,100]\r\nT(S4)\r\n'ABCD'\r\nP[300]\r\nT[35,25]\r\n'ABCD'\r\nP[575,100]\r\nT[-35,25]\r\n'ABCD'",
      "P[100,100]\r\nT[54](S[36,60],U[40,60])\r\n\r\n[25,]'ABCD'\r\nP[300,200]\r\nT(S[54,90])\r\n[50,]'ABCD'\r\n"
      "P[300,300]\r\nT(S[27,45])\r\n[25,]'ABCD'",
      "L(A3\"alpha\")\r\n\"S\" 00,14,3E,54,3E,15,3E,14\r\n\r\n'c' 4,E,15,15,15,E,4\r\n\r\n"
      "'C' FF,89,EB,81,E3,81,EB,89,FF\r\n\r\n\"b\" 7F,41,41,41,41,49,55,55,55,63\r\n\r\n"
      "'1' 0,1C,1C,1C,7F,3E,1C,8\r\n\r\n\".\" 0,1F,8F,47,29,10,28,44,82;P[100,100]T(A3)'SC1b.'",
      "P[200,200]\r\n@:X\r\nV[+100]\r\n      [,+70]\r\nP[-25,-10]\r\nC(S)[+25,+10]\r\n      [-25,+10]\r\n"
      "      [-50,-20]\r\n      [-25,+10]\r\n      [+25,+10]\r\nP[-25,-10]\r\nV[,-70] @;\r\n \r\nF(W(I1),@X)\r\n"
      "P[200,200]\r\nW(P4) @X W(P1)",
      "S(M0(L0) 1(L33) 2(L67) 3(L100))\r\n(I3,E)\r\nW(I0,P1(M1),F3,V,S0)\r\n@:TV[-10]P[+10,+50]@;\r\n\r\n"
      "@:MV[,+10]P[+100,-10]@;\r\nP[100,100]\r\nV[,+300] [+500]\r\nP[100,150]\r\n@T@T@T@T@T\r\nP[60,140]\r\n\r\n"
      "T(A0,S1,I0)(D0,S1,D0)\r\nT'100'P[60,+50]\r\nT' 80'P[60,+50]\r\nT' 60'P[60,+50]\r\nT' 40'P[60,+50]\r\n"
      "T' 20'P[60,+50]\r\n\r\nT'  0'P[225,400]\r\n@M@M@M@M\r\nP[225,400] [-10,+20]\r\nT'Q1'P[+85]\r\n"
      "T'Q2'P[+80]\r\nT'Q3'P[+80]\r\nT'Q4'P[40,200]\r\n\r\nT(B)[+0,+12](D270,S[9,20],U[8,20])\r\n"
      "'% OF BUDGET'(E)\r\nP[350,450]\r\nT'QUARTER'",
      "S(E)\r\nP[300,320]\r\nW(S'/')\r\nC[+135]\r\nW(S0)\r\nC[+135]\r\nP[+135]\r\nW(S1)(I3)\r\n\r\n"
      "C(C,A+45)[300,320]\r\nV[300,320]\r\nP[+25,-7]\r\nW(S1)(I0)\r\nP[+150]\r\nC(C,A+45)[-150]\r\nV[325,313]\r\n"
      "\r\nP[220,220]\r\nT(S2,W(R))'other\r\n90.0%'\r\nP[495,225]\r\nT'Administrative\r\n10.0%'\r\n\r\n"
      "P[30,60]\r\nT(B)(S3,I-22)\r\n'Administrative Costs Are\r\n\r\n\r\nSmall Portion of Total'\r\n(E)",
      "P[1E2,1.5e2]V[+5E1,+0]T'don''t'T\"ditto (\"\")\"P[+0E0,+10]V4444",
  };
  return examples;
}

void ExpectSamePicture(const R::Interpreter& a, const R::Interpreter& b, const std::string& where) {
  EXPECT_TRUE(a.Picture().pixels == b.Picture().pixels) << where;
  EXPECT_TRUE(a.Picture().map == b.Picture().map) << where;
  const R::Stats &s = a.Stats(), &t = b.Stats();
  EXPECT_EQ(std::tie(s.commands, s.skipped, s.ignored, s.macroRefused, s.workExhausted),
            std::tie(t.commands, t.skipped, t.ignored, t.macroRefused, t.workExhausted))
      << where;
}

// The picture does not depend on how the input was split: every cut of each
// example into two pieces, and one byte at a time, draws what the whole
// stream draws.
TEST(RegisRender, EveryCutOfTheManualsExamplesDrawsTheSamePicture) {
  for (const std::string& example : ManualExamples()) {
    SCOPED_TRACE(example);
    const std::string bytes = Dcs(example);
    R::Interpreter whole;
    whole.Feed(bytes);
    EXPECT_FALSE(LitBox(whole.Picture()).empty());
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      R::Interpreter two;
      two.Feed(std::string_view(bytes).substr(0, cut));
      two.Feed(std::string_view(bytes).substr(cut));
      ExpectSamePicture(whole, two, "cut at " + std::to_string(cut));
      if (HasFailure()) return;
    }
    R::Interpreter bytewise;
    for (const char c : bytes) bytewise.Feed(std::string_view(&c, 1));
    ExpectSamePicture(whole, bytewise, "one byte at a time");
  }
}

// The demos, at the points their scripts name.
R::Picture Demo(const std::string& name) {
  const Outcome run = RunProgram(DemoPath(name));
  EXPECT_EQ(run.status, 0) << name;
  R::Interpreter interpreter;
  interpreter.Feed(run.Out());
  EXPECT_EQ(interpreter.Stats().skipped, 0u) << name;
  return interpreter.Picture();
}

TEST(RegisRenderDemo, House) {
  const R::Picture p = Demo("demo_regis_house");
  const Points lit = {
      {50, 50},   {750, 50},  {750, 430}, {50, 430},  {400, 50},   // frame
      {300, 250}, {500, 400}, {400, 250}, {500, 325},              // body
      {280, 250}, {400, 150}, {519, 249}, {340, 200}, {460, 200},  // roof, apex
      {380, 320}, {420, 320}, {380, 360}, {420, 360}, {400, 320},  // door
      {700, 120}, {600, 120}, {650, 70},  {650, 170}, {685, 84},   // sun
  };
  for (const auto& [x, y] : lit) {
    EXPECT_TRUE(Lit(p, x, y)) << "(" << x << "," << y << ")";
    EXPECT_EQ(p.At(x, y), 7) << "the default foreground";
  }
  for (const auto& [x, y] : Points{{400, 360}, {650, 120}, {400, 200}, {400, 140}, {650, 60}})
    EXPECT_FALSE(Lit(p, x, y)) << "(" << x << "," << y << ")";
  // The caption, size 2: 11 cells of 18 x 30 from (300,445), below the frame.
  int caption = 0;
  for (int y = 431; y < R::kHeight; ++y)
    for (int x = 0; x < R::kWidth; ++x)
      if (Lit(p, x, y)) {
        EXPECT_TRUE(x >= 300 && x < 300 + 11 * 18 && y >= 445 && y < 475) << "(" << x << "," << y << ")";
        ++caption;
      }
  EXPECT_GT(caption, 100);
}

TEST(RegisRenderDemo, Colour) {
  const R::Picture p = Demo("demo_regis_colour");
  const R::Rgb red{255, 0, 0}, green{51, 204, 51};
  // Register 1 by RGB and register 2 by HLS are both pure red.
  EXPECT_EQ(p.map[1], red);
  EXPECT_EQ(p.map[2], red);
  // The circle of radius 100 about (100,240), one pixel wide as on a VT340,
  // which has no line width (the demo's W(L3) is read and ignored).
  for (const auto& [x, y] : Points{{200, 240}, {100, 140}, {100, 340}, {0, 240}, {170, 169}}) {
    EXPECT_EQ(p.At(x, y), 1) << "(" << x << "," << y << ")";
    EXPECT_EQ(p.ColorAt(x, y), red);
  }
  for (const auto& [x, y] : Points{{100, 240}, {199, 240}, {201, 240}}) EXPECT_FALSE(Lit(p, x, y));
  // The arc about (400,240) from (500,240), 180 degrees counterclockwise:
  // the upper half, dashed by pattern 2 in register 2.
  int upper = 0, lower = 0;
  for (int y = 130; y <= 350; ++y)
    for (int x = 290; x <= 510; ++x)
      if (p.At(x, y) == 2) (y <= 241 ? upper : lower)++;
  EXPECT_GT(upper, 100);
  EXPECT_EQ(lower, 0);
  EXPECT_FALSE(Lit(p, 400, 340));
  int gaps = 0;
  for (int a = 0; a <= 180; ++a) {
    const double t = a * 3.14159265358979 / 180;
    if (!Lit(p, static_cast<int>(std::lround(400 + 100 * std::cos(t))),
             static_cast<int>(std::lround(240 - 100 * std::sin(t)))))
      ++gaps;
  }
  EXPECT_GT(gaps, 20);  // dashes, not a solid arc
  // The triangle (150,350) (300,350) (225,200), filled in the register
  // nearest green: register 3.
  for (int y = 210; y <= 348; y += 2) {
    const int half = (y - 200) / 2 - 2;  // the triangle's half-width at y, less a margin
    for (int x = 225 - half; x <= 225 + half; x += 3) {
      ASSERT_EQ(p.At(x, y), 3) << "(" << x << "," << y << ")";
    }
  }
  EXPECT_EQ(p.ColorAt(225, 300), green);
  for (const auto& [x, y] : Points{{150, 250}, {300, 250}, {225, 360}, {280, 300}})
    EXPECT_NE(p.At(x, y), 3) << "(" << x << "," << y << ")";
  // The caption is written in register 0, the background: nothing shows.
  for (int y = 350; y < 370; ++y)
    for (int x = 500; x < 500 + 22 * 9 && x < R::kWidth; ++x) ASSERT_EQ(p.At(x, y), 0);
}

TEST(RegisRenderDemo, Macros) {
  const R::Picture p = Demo("demo_regis_macros");
  // Macrograph B, a square of side 100, stamped at (100,100) and (400,250).
  for (const int ox : {100, 400}) {
    const int oy = ox == 100 ? 100 : 250;
    for (const auto& [x, y] : Points{{ox, oy},
                                     {ox + 50, oy},
                                     {ox + 100, oy},
                                     {ox + 100, oy + 50},
                                     {ox + 100, oy + 100},
                                     {ox + 50, oy + 100},
                                     {ox, oy + 100},
                                     {ox, oy + 50}})
      EXPECT_TRUE(Lit(p, x, y)) << "(" << x << "," << y << ")";
    EXPECT_FALSE(Lit(p, ox + 50, oy + 50));
    EXPECT_FALSE(Lit(p, ox + 101, oy + 50));
  }
  EXPECT_FALSE(Lit(p, 250, 175));
  // The caption at (100,400): 20 cells of 9 x 20.
  const Box all = LitBox(p);
  EXPECT_LE(all.maxY, 419);
  bool caption = false;
  for (int x = 100; x < 280; ++x)
    for (int y = 400; y < 420; ++y) caption = caption || Lit(p, x, y);
  EXPECT_TRUE(caption);
}

// The SVG read back: its rectangles, painted in order, give every pixel's
// colour.
TEST(RegisRender, SvgShowsThePixels) {
  const R::Picture p = Draw("S(M1(R100G0B0))W(I1)P[100,100]F(C[+60])W(I3,L3)P[0,0]V[799,479]W(I7)P[10,400]T'svg'");
  const std::string svg = R::EncodeSvg(p);
  ASSERT_EQ(svg.rfind("<svg ", 0), 0u);
  std::vector<std::uint32_t> painted(p.pixels.size(), 0xFFFFFFFF);
  std::size_t at = 0, rects = 0;
  while ((at = svg.find("<rect ", at)) != std::string::npos) {
    const std::size_t end = svg.find("/>", at);
    const std::string r = svg.substr(at, end - at);
    const auto attr = [&](const char* name, int fallback) {
      const std::size_t k = r.find(std::string(" ") + name + "=\"");
      return k == std::string::npos ? fallback : std::stoi(r.substr(k + std::string(name).size() + 3));
    };
    const std::size_t f = r.find("fill=\"#");
    const auto colour = static_cast<std::uint32_t>(std::stoul(r.substr(f + 7, 6), nullptr, 16));
    const int x = attr("x", 0), y = attr("y", 0), w = attr("width", 0), h = attr("height", 0);
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) painted[static_cast<std::size_t>(yy) * R::kWidth + xx] = colour;
    ++rects;
    at = end;
  }
  EXPECT_LT(rects, 2000u);
  for (int y = 0; y < R::kHeight; ++y)
    for (int x = 0; x < R::kWidth; ++x) {
      const R::Rgb c = p.ColorAt(x, y);
      ASSERT_EQ(painted[static_cast<std::size_t>(y) * R::kWidth + x],
                static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b))
          << "(" << x << "," << y << ")";
    }
}

}  // namespace
}  // namespace vtseq::test
