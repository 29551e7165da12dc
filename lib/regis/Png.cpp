// PNG of a ReGIS picture: a 4-bit palette image (the colour map is the
// palette, each pixel its register), in a zlib stream of the project's own
// deflate: fixed Huffman codes over greedy LZ77 matches, or stored blocks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <vtseq/RegisRender.hpp>

namespace vtseq::RegisRender {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void Big32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bits in deflate's order: values least significant bit first, Huffman
// codes most significant bit first.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Flush() {
    if (used_) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(std::uint32_t b) {
    current_ = static_cast<std::uint8_t>(current_ | (b << used_));
    if (++used_ == 8) Flush();
  }
  Bytes& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of a symbol 0 to 287.
void Literal(BitWriter& w, int symbol) {
  if (symbol < 144)
    w.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.Code(symbol - 256, 7);
  else
    w.Code(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Literal(w, 257 + l);
  w.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  w.Code(static_cast<std::uint32_t>(d), 5);
  w.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

void DeflateFixed(const Bytes& data, Bytes& out) {
  constexpr std::size_t kWindow = 32768, kMaxMatch = 258, kChain = 64;
  constexpr std::size_t kHashSize = 1 << 15;
  std::vector<std::int64_t> head(kHashSize, -1), previous(data.size(), -1);
  const auto hash = [&](std::size_t i) {
    return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1);
  };
  BitWriter w(out);
  w.Bits(1, 1);  // the final block
  w.Bits(1, 2);  // fixed Huffman codes
  std::size_t i = 0;
  const auto insert = [&](std::size_t at) {
    if (at + 2 >= data.size()) return;
    const std::size_t h = hash(at);
    previous[at] = head[h];
    head[h] = static_cast<std::int64_t>(at);
  };
  while (i < data.size()) {
    std::size_t bestLength = 0, bestDistance = 0;
    if (i + 2 < data.size()) {
      std::int64_t candidate = head[hash(i)];
      const std::size_t limit = std::min(kMaxMatch, data.size() - i);
      for (std::size_t tries = 0; candidate >= 0 && tries < kChain; ++tries) {
        const auto c = static_cast<std::size_t>(candidate);
        if (i - c > kWindow) break;
        std::size_t n = 0;
        while (n < limit && data[c + n] == data[i + n]) ++n;
        if (n > bestLength) bestLength = n, bestDistance = i - c;
        if (n == limit) break;
        candidate = previous[c];
      }
    }
    if (bestLength >= 3) {
      Match(w, static_cast<int>(bestLength), static_cast<int>(bestDistance));
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      Literal(w, data[i]);
      insert(i);
      ++i;
    }
  }
  Literal(w, 256);  // end of block
  w.Flush();
}

void DeflateStored(const Bytes& data, Bytes& out) {
  std::size_t i = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, data.size() - i);
    out.push_back(i + n == data.size() ? 1 : 0);  // BFINAL, BTYPE 00, then aligned
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
               data.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n;
  } while (i < data.size());
}

void Chunk(Bytes& png, std::string_view type, const Bytes& data) {
  Big32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  Big32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture, bool compress) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Big32(header, kWidth);
  Big32(header, kHeight);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Bytes palette;
  for (const Rgb& c : picture.map) palette.insert(palette.end(), {c.r, c.g, c.b});
  Chunk(png, "PLTE", palette);

  Bytes raw;
  raw.reserve(static_cast<std::size_t>(kHeight) * (1 + kWidth / 2));
  for (int y = 0; y < kHeight; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < kWidth; x += 2)
      raw.push_back(static_cast<std::uint8_t>((picture.At(x, y) & 15) << 4 | (picture.At(x + 1, y) & 15)));
  }
  Bytes z = {0x78, 0x01};
  if (compress)
    DeflateFixed(raw, z);
  else
    DeflateStored(raw, z);
  Big32(z, Adler32(raw));
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace vtseq::RegisRender
