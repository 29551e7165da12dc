// Writes one picture, with every register in use, three ways for the PNG
// check (regis_png_check.py): OUT/deflate.png and OUT/stored.png from
// EncodePng, and OUT/pixels.bin, the registers row by row followed by the
// colour map as 16 RGB triples, which the decoded PNGs must reproduce.
#include <vtseq/RegisRender.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace R = vtseq::RegisRender;

static bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: regis_png_writer OUT_DIR\n");
    return 2;
  }
  std::string stream = "\x1bP1pS(M5(H60L40S80))";
  for (int i = 0; i < R::kRegisters; ++i)
    stream +=
        "W(I" + std::to_string(i) + ")P[" + std::to_string(i * 50 + 10) + ",20]F(C[+20])T'" + std::to_string(i) + "'";
  stream += "W(I9,L2)P[0,479]V[799,100]W(C)P[400,240]F(C[+150])\x1b\\";
  const R::Picture picture = R::Render(stream);
  std::vector<std::uint8_t> raw(picture.pixels);
  for (const R::Rgb& c : picture.map) raw.insert(raw.end(), {c.r, c.g, c.b});
  const std::string out = argv[1];
  if (!Save(out + "/deflate.png", R::EncodePng(picture, true)) ||
      !Save(out + "/stored.png", R::EncodePng(picture, false)) || !Save(out + "/pixels.bin", raw)) {
    std::fprintf(stderr, "regis_png_writer: cannot write in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
