// Sixel of a ReGIS picture: the colour registers it uses, then 80 bands of
// six rows, in each band its commonest colour over the whole band and every
// other colour's pixels over that, each colour one run-length encoded line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <vtseq/RegisRender.hpp>

namespace vtseq::RegisRender {

namespace {

static_assert(kHeight % 6 == 0, "the picture is a whole number of sixel bands");
constexpr int kBands = kHeight / 6;

// A channel of 0..255 as the nearest percentage, the unit of sixel colours:
// the very value a ReGIS colour given in percentages came from.
unsigned Percent(std::uint8_t v) { return (v * 100u + 127u) / 255u; }

char* Number(char* out, unsigned n) {
  char digits[10];
  int k = 0;
  do digits[k++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) != 0);
  while (k > 0) *out++ = digits[--k];
  return out;
}

// n sixels of one value: the repeat "!n" and the sixel where that is shorter.
char* Run(char* out, unsigned n, char sixel) {
  if (n > 3) {
    *out++ = '!';
    out = Number(out, n);
    *out++ = sixel;
  } else {
    while (n-- > 0) *out++ = sixel;
  }
  return out;
}

char* Select(char* out, int colour) {
  *out++ = '#';
  return Number(out, static_cast<unsigned>(colour));
}

}  // namespace

std::string EncodeSixel(const Picture& picture) {
  // The head (introducer, raster attributes and the definitions of the
  // colours used) is known only after the bands, which are written after
  // room for the longest head; the head then goes at the end of that room.
  constexpr std::size_t kHeadMost = 32 + kRegisters * 20;
  // The most a band can take: every colour a selector, a '$' and a sixel a
  // column.
  constexpr std::size_t kBandMost = kRegisters * (kWidth + 5) + 1;
  std::string out;
  std::size_t capacity = kHeadMost + 4 * kBandMost;
  out.resize(capacity);
  char* o = out.data() + kHeadMost;
  std::array<bool, kRegisters> used{};

  // line[c][x]: the sixel of colour c in column x of the band, a bit a row.
  std::array<std::array<std::uint8_t, kWidth>, kRegisters> line{};
  int selected = -1;
  for (int band = 0; band < kBands; ++band) {
    const auto at = static_cast<std::size_t>(o - out.data());
    if (capacity - at < kBandMost) {
      capacity = capacity * 2;
      out.resize(capacity);
      o = out.data() + at;
    }
    // Column by column: a column of one colour (the common case) is one
    // store; the pixel counts run in registers while the colour repeats.
    std::array<int, kRegisters> count{};
    const std::uint8_t* r0 = picture.pixels.data() + static_cast<std::size_t>(band) * 6 * kWidth;
    const std::uint8_t *r1 = r0 + kWidth, *r2 = r1 + kWidth, *r3 = r2 + kWidth, *r4 = r3 + kWidth, *r5 = r4 + kWidth;
    int runColour = r0[0] & 15, run = 0;
    for (int x = 0; x < kWidth; ++x) {
      const int a = r0[x] & 15;
      if (a == (r1[x] & 15) && a == (r2[x] & 15) && a == (r3[x] & 15) && a == (r4[x] & 15) && a == (r5[x] & 15)) {
        line[a][x] = 0x3F;
        if (a != runColour) {
          count[runColour] += run;
          for (int c = 0; c < kRegisters; ++c) used[c] = used[c] || count[c] > 0;
          runColour = a;
          run = 0;
        }
        run += 6;
      } else {
        line[a][x] |= 0x01;
        line[r1[x] & 15][x] |= 0x02;
        line[r2[x] & 15][x] |= 0x04;
        line[r3[x] & 15][x] |= 0x08;
        line[r4[x] & 15][x] |= 0x10;
        line[r5[x] & 15][x] |= 0x20;
        ++count[a];
        ++count[r1[x] & 15];
        ++count[r2[x] & 15];
        ++count[r3[x] & 15];
        ++count[r4[x] & 15];
        ++count[r5[x] & 15];
      }
    }
    count[runColour] += run;
    for (int c = 0; c < kRegisters; ++c) used[c] = used[c] || count[c] > 0;
    if (band > 0) *o++ = '-';
    int common = 0;
    for (int c = 1; c < kRegisters; ++c)
      if (count[c] > count[common]) common = c;
    if (common != selected) o = Select(o, selected = common);
    o = Run(o, kWidth, '~');
    line[common].fill(0);
    for (int c = 0; c < kRegisters; ++c) {
      if (c == common || count[c] == 0) continue;
      std::uint8_t* sixels = line[c].data();
      int end = kWidth;
      while (sixels[end - 1] == 0) --end;
      *o++ = '$';
      o = Select(o, selected = c);
      for (int x = 0; x < end;) {
        const std::uint8_t v = sixels[x];
        int n = 1;
        while (x + n < end && sixels[x + n] == v) ++n;
        o = Run(o, static_cast<unsigned>(n), static_cast<char>('?' + v));
        x += n;
      }
      std::memset(sixels, 0, static_cast<std::size_t>(end));
    }
  }
  *o++ = '\x1b';
  *o++ = '\\';
  out.resize(static_cast<std::size_t>(o - out.data()));

  char head[kHeadMost];
  char* h = head;
  for (const char c : std::string_view("\x1bP9;1q\"1;1;")) *h++ = c;
  h = Number(h, kWidth);
  *h++ = ';';
  h = Number(h, kHeight);
  for (int r = 0; r < kRegisters; ++r) {
    if (!used[r]) continue;
    h = Select(h, r);
    *h++ = ';';
    *h++ = '2';
    for (const std::uint8_t v : {picture.map[r].r, picture.map[r].g, picture.map[r].b}) {
      *h++ = ';';
      h = Number(h, Percent(v));
    }
  }
  const auto headSize = static_cast<std::size_t>(h - head);
  std::memcpy(out.data() + kHeadMost - headSize, head, headSize);
  out.erase(0, kHeadMost - headSize);
  return out;
}

}  // namespace vtseq::RegisRender
