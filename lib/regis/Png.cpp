// PNG of a ReGIS picture: a 4-bit palette image (the colour map is the
// palette, each pixel its register), its rows compressed by zlib.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <vtseq/RegisRender.hpp>

namespace vtseq::RegisRender {

namespace {

using Bytes = std::vector<std::uint8_t>;

void Big32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
void Chunk(Bytes& png, std::string_view type, const std::uint8_t* data, std::size_t size) {
  Big32(png, static_cast<std::uint32_t>(size));
  const std::size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data, data + size);
  Big32(png, static_cast<std::uint32_t>(::crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// The zlib stream of the rows, each the filter byte 0 (none; a palette
// image of flat regions gains nothing from the others) and two pixels a
// byte, or an empty one when zlib cannot have its memory. The rows go in and
// the stream comes out through small buffers, so that nothing the size of
// the picture is allocated (and faulted in) on the way. Level 6, as libpng's
// default, tuned for what a ReGIS picture is, long runs and repeated rows:
// a match is looked for until one of the longest length (258, not 128) and
// is put off for a longer one at the next byte whatever its length (not
// only up to 16), but along at most 16 earlier places with the same hash
// (not 128). Smaller and faster than libpng's default on the demos' pictures
// and on a busy one (the benchmark's regis/png).
Bytes Deflate(const Picture& picture, bool compress) {
  z_stream z{};
  if (deflateInit2(&z, compress ? 6 : 0, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  if (compress) deflateTune(&z, 32, 258, 258, 16);
  constexpr std::size_t kRow = 1 + kWidth / 2, kRows = 16;
  std::uint8_t in[kRow * kRows], chunk[16384];
  Bytes out;
  const std::uint8_t* p = picture.pixels.data();
  int status = Z_OK;
  for (std::size_t y = 0; y < kHeight && status == Z_OK;) {
    std::uint8_t* row = in;
    const std::size_t rows = std::min(kRows, kHeight - y);
    for (std::size_t r = 0; r < rows; ++r, row += kRow) {
      row[0] = 0;
      for (std::size_t x = 0; x < kWidth / 2; ++x, p += 2)
        row[1 + x] = static_cast<std::uint8_t>((p[0] & 15) << 4 | (p[1] & 15));
    }
    y += rows;
    z.next_in = in;
    z.avail_in = static_cast<uInt>(rows * kRow);
    const int flush = y == kHeight ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      status = deflate(&z, flush);
      out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
  }
  deflateEnd(&z);
  return status == Z_STREAM_END ? out : Bytes{};
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture, bool compress) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Big32(header, kWidth);
  Big32(header, kHeight);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter, no interlace
  Chunk(png, "IHDR", header.data(), header.size());
  Bytes palette;
  for (const Rgb& c : picture.map) palette.insert(palette.end(), {c.r, c.g, c.b});
  Chunk(png, "PLTE", palette.data(), palette.size());
  const Bytes z = Deflate(picture, compress);
  if (z.empty()) return {};
  Chunk(png, "IDAT", z.data(), z.size());
  Chunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace vtseq::RegisRender
