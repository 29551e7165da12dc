// The ReGIS renderer's benchmark (regis.hpp).
//
// Pictures: the streams of the three ReGIS demos, as tests/expected holds
// them, and "vectors", about 1 MB of positions, vectors and circles of every
// size in all 16 colours, the same each run (a fixed-seed generator).
//
// raster: the stream drawn by a fresh interpreter; "fill" writes every pixel
//         of the raster once (std::fill), the least a picture can cost.
// png:    the drawn picture encoded by EncodePng and by libpng at its
//         defaults (4-bit palette rows, zlib level 6, no filter).
// sixel:  the picture encoded by EncodeSixel and by libsixel, given the
//         colour map as its palette (PAL8 pixels, no quantising) and its
//         size-optimising encode policy.
#include "regis.hpp"

#include <benchmark/benchmark.h>
#include <png.h>
#include <sixel.h>
#include <vtseq/RegisRender.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "expected.hpp"

namespace vtseq::bench {

namespace {

namespace Render = RegisRender;
using Bytes = std::vector<std::uint8_t>;

// What this renderer cost before its raster had integer lines and circles
// and a compact drawn-mark, and before its PNG encoder was zlib (commit
// 522c98c, the medians of nine runs of this benchmark on the development
// machine, a loaded 15-core one): the vectors stream's raster in ms, and as
// a multiple of the plain fill measured in the same run. The PNG encoder
// then took 3.9 ms for the house (3,424 bytes; libpng 0.97 ms, 2,551
// bytes) and 12.4 ms for the vectors picture (192,551 bytes; libpng 9.3 ms,
// 172,016 bytes).
constexpr double kVectorsBeforeMs = 899.0;
constexpr double kVectorsBeforeFills = 140267.0;

// ---- The pictures ----

struct Picture {
  const char* name;
  std::string stream;
  Render::Picture drawn;
};

std::string DemoStream(const char* demo) { return test::LoadExpected(test::ExpectedPath(demo)).All(); }

// About 1 MB of ReGIS: runs of vectors from a position, circles about a
// point (radius 1 to 200), colour changes; every coordinate on screen or
// near it, relative and absolute mixed, as a program drawing a chart might.
std::string VectorsStream() {
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::string s = "\x1bP1p S(E)";
  char piece[64];
  // The numbers are drawn last argument first (as the stream was first
  // made, and as its figures before were measured).
  while (s.size() < 1000000) {
    switch (next(8)) {
      case 0:
        std::snprintf(piece, sizeof piece, "W(I%u)", next(16));
        break;
      case 1:
      case 2: {
        const std::uint32_t y = next(480), x = next(800);
        std::snprintf(piece, sizeof piece, "P[%u,%u]", x, y);
        break;
      }
      case 3:
        std::snprintf(piece, sizeof piece, "C[+%u]", 1 + next(200));
        break;
      case 4:
        std::snprintf(piece, sizeof piece, "C[+%u]", 1 + next(20));
        break;
      case 5: {
        const std::uint32_t y = next(120), x = next(120);
        std::snprintf(piece, sizeof piece, "V[+%u,-%u]", x, y);
        break;
      }
      default: {
        const std::uint32_t y2 = next(480), x2 = next(800), y1 = next(480), x1 = next(800);
        std::snprintf(piece, sizeof piece, "V[%u,%u][%u,%u]", x1, y1, x2, y2);
        break;
      }
    }
    s += piece;
  }
  return s + "\x1b\\";
}

std::vector<Picture>& Pictures() {
  static std::vector<Picture> all = [] {
    std::vector<Picture> p;
    for (const char* demo : {"demo_regis_house", "demo_regis_colour", "demo_regis_macros"})
      p.push_back({demo + 11, DemoStream(demo), {}});  // "house", "colour", "macros"
    p.push_back({"vectors", VectorsStream(), {}});
    for (Picture& one : p) one.drawn = Render::Render(one.stream);
    return p;
  }();
  return all;
}

// ---- libpng ----

Bytes LibpngEncode(const Render::Picture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, Render::kWidth, Render::kHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[Render::kRegisters];
  for (int i = 0; i < Render::kRegisters; ++i) palette[i] = {picture.map[i].r, picture.map[i].g, picture.map[i].b};
  png_set_PLTE(png, info, palette, Render::kRegisters);
  png_write_info(png, info);
  std::uint8_t row[Render::kWidth / 2];
  for (int y = 0; y < Render::kHeight; ++y) {
    const std::uint8_t* p = picture.pixels.data() + static_cast<std::size_t>(y) * Render::kWidth;
    for (int x = 0; x < Render::kWidth / 2; ++x) row[x] = static_cast<std::uint8_t>(p[2 * x] << 4 | p[2 * x + 1]);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The PNG decoded by libpng as RGB; empty when it does not read.
Bytes LibpngDecode(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  if (image.width != Render::kWidth || image.height != Render::kHeight) return {};
  return rgb;
}

// ---- libsixel ----

int AppendSixel(char* data, int size, void* priv) {
  auto* out = static_cast<Bytes*>(priv);
  out->insert(out->end(), data, data + size);
  return 0;
}

Bytes LibsixelEncode(const Render::Picture& picture) {
  Bytes out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, AppendSixel, &out, nullptr))) return {};
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  if (SIXEL_FAILED(sixel_dither_new(&dither, Render::kRegisters, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  unsigned char palette[3 * Render::kRegisters];
  for (int i = 0; i < Render::kRegisters; ++i) {
    palette[3 * i] = picture.map[i].r;
    palette[3 * i + 1] = picture.map[i].g;
    palette[3 * i + 2] = picture.map[i].b;
  }
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  const SIXELSTATUS status = sixel_encode(const_cast<unsigned char*>(picture.pixels.data()), Render::kWidth,
                                          Render::kHeight, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return SIXEL_FAILED(status) ? Bytes{} : out;
}

// The sixel decoded by libsixel as RGB; empty when it does not read.
Bytes LibsixelDecode(const Bytes& sixel) {
  unsigned char *pixels = nullptr, *palette = nullptr;
  int width = 0, height = 0, colours = 0;
  Bytes copy = sixel;
  if (SIXEL_FAILED(sixel_decode_raw(copy.data(), static_cast<int>(copy.size()), &pixels, &width, &height, &palette,
                                    &colours, nullptr)))
    return {};
  Bytes rgb;
  if (width >= Render::kWidth && height >= Render::kHeight) {
    rgb.reserve(std::size_t{3} * Render::kWidth * Render::kHeight);
    for (int y = 0; y < Render::kHeight; ++y)
      for (int x = 0; x < Render::kWidth; ++x) {
        const unsigned char* c = palette + 3 * pixels[static_cast<std::size_t>(y) * width + x];
        rgb.insert(rgb.end(), c, c + 3);
      }
  }
  std::free(pixels);
  std::free(palette);
  return rgb;
}

Bytes Rgb(const Render::Picture& picture) {
  Bytes rgb;
  rgb.reserve(std::size_t{3} * picture.pixels.size());
  for (const std::uint8_t p : picture.pixels)
    rgb.insert(rgb.end(), {picture.map[p].r, picture.map[p].g, picture.map[p].b});
  return rgb;
}

// ---- The variants ----

enum class Stage { kRaster, kPng, kSixel };
const char* Name(Stage s) { return s == Stage::kRaster ? "raster" : s == Stage::kPng ? "png" : "sixel"; }

struct Variant {
  Stage stage;
  const char* name;
  // Runs once on the picture; returns the size of what it made.
  std::size_t (*run)(const Picture&);
};

const Variant kVariants[] = {
    {Stage::kRaster, "vtseq",
     [](const Picture& p) {
       const Render::Picture drawn = Render::Render(p.stream);
       benchmark::DoNotOptimize(drawn.pixels.data());
       return drawn.pixels.size();
     }},
    {Stage::kRaster, "fill",
     [](const Picture& p) {
       static Render::Picture raster;
       std::fill(raster.pixels.begin(), raster.pixels.end(), static_cast<std::uint8_t>(p.stream.size() & 15));
       benchmark::DoNotOptimize(raster.pixels.data());
       benchmark::ClobberMemory();
       return raster.pixels.size();
     }},
    {Stage::kPng, "vtseq", [](const Picture& p) { return Render::EncodePng(p.drawn).size(); }},
    {Stage::kPng, "libpng", [](const Picture& p) { return LibpngEncode(p.drawn).size(); }},
    {Stage::kSixel, "vtseq", [](const Picture& p) { return Render::EncodeSixel(p.drawn).size(); }},
    {Stage::kSixel, "libsixel", [](const Picture& p) { return LibsixelEncode(p.drawn).size(); }},
};

std::map<std::string, std::size_t> sizes;  // encoded sizes by benchmark name

void Run(benchmark::State& state, const Picture& picture, const Variant& variant) {
  std::size_t size = 0;
  for (auto _ : state) size = variant.run(picture);
  sizes[std::string("regis/") + Name(variant.stage) + "/" + picture.name + "/" + variant.name] = size;
  state.counters["bytes"] = static_cast<double>(size);
}

}  // namespace

bool CheckRegis() {
  bool good = true;
  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "regis check: %s\n", what.c_str());
    good = false;
  };
  for (const Picture& p : Pictures()) {
    const Bytes rgb = Rgb(p.drawn);
    if (LibpngDecode(Render::EncodePng(p.drawn)) != rgb)
      fail(std::string(p.name) + ": vtseq's PNG does not decode to the picture");
    if (LibpngDecode(LibpngEncode(p.drawn)) != rgb)
      fail(std::string(p.name) + ": libpng's PNG does not decode to the picture");
    const std::string sixel = Render::EncodeSixel(p.drawn);
    if (LibsixelDecode(Bytes(sixel.begin(), sixel.end())) != rgb)
      fail(std::string(p.name) + ": vtseq's sixel does not decode to the picture");
    if (LibsixelDecode(LibsixelEncode(p.drawn)) != rgb)
      fail(std::string(p.name) + ": libsixel's sixel does not decode to the picture");
  }
  if (good)
    std::printf(
        "regis check: the PNGs (vtseq's, libpng's) and sixels (vtseq's, libsixel's) of %zu pictures decode to "
        "them\n",
        Pictures().size());
  return good;
}

void RegisterRegis(std::vector<std::string>& registered) {
  for (const Stage stage : {Stage::kRaster, Stage::kPng, Stage::kSixel})
    for (const Picture& p : Pictures())
      for (const Variant& v : kVariants) {
        if (v.stage != stage) continue;
        const std::string name = std::string("regis/") + Name(stage) + "/" + p.name + "/" + v.name;
        benchmark::RegisterBenchmark(name.c_str(), Run, std::cref(p), std::cref(v))->Unit(benchmark::kMicrosecond);
        registered.push_back(name);
      }
}

void RegisSummary(std::ostream& out, const std::function<double(const std::string&)>& median) {
  bool any = false;
  for (const Stage stage : {Stage::kRaster, Stage::kPng, Stage::kSixel})
    for (const Picture& p : Pictures()) {
      const std::string group = std::string("regis/") + Name(stage) + "/" + p.name;
      const double ours = median(group + "/vtseq");
      double base = ours;
      if (base <= 0) {
        for (const Variant& v : kVariants)
          if (v.stage == stage && median(group + "/" + v.name) > 0) {
            base = median(group + "/" + v.name);
            break;
          }
        if (base <= 0) continue;
      }
      any = true;
      out << "\n"
          << group << " (stream " << p.stream.size() << " bytes): median CPU time, its ratio to "
          << (ours > 0 ? "vtseq" : "the first") << (stage == Stage::kRaster ? "" : ", and the encoded size") << "\n";
      for (const Variant& v : kVariants) {
        if (v.stage != stage) continue;
        const double t = median(group + "/" + v.name);
        if (t <= 0) continue;
        out << "  " << std::left << std::setw(20) << v.name << std::right << std::setw(12) << std::setprecision(1) << t
            << " us" << std::setw(10) << std::setprecision(2) << t / base << " x";
        if (stage != Stage::kRaster) out << std::setw(12) << sizes[group + "/" + v.name] << " bytes";
        out << "\n";
      }
    }
  if (!any) return;
  const double raster = median("regis/raster/vectors/vtseq"), fill = median("regis/raster/vectors/fill");
  out << "\ngoals for the ReGIS renderer (medians of this run):\n";
  auto line = [&](const std::string& what, double value, const char* goal, bool met) {
    out << "  " << std::left << std::setw(44) << what << std::right << std::setw(8) << std::setprecision(2) << value
        << "  " << std::left << std::setw(8) << goal << (met ? "met" : "NOT MET") << std::right << "\n";
  };
  if (raster > 0 && fill > 0) {
    out << "  vectors: " << std::setprecision(0) << raster / 1e3 << " ms, " << std::setprecision(3)
        << raster * 1e3 / static_cast<double>(Pictures()[3].stream.size()) << " ns per input byte, "
        << std::setprecision(0) << raster / fill << " fills of the raster (before: " << kVectorsBeforeMs << " ms, "
        << kVectorsBeforeFills << " fills)\n";
    const double now = raster / fill / kVectorsBeforeFills;
    line("vectors raster, in fills: now / before", now, "<= 0.25", now <= 0.25);
  }
  for (const char* encoder : {"png", "sixel"}) {
    const char* theirs = std::string_view(encoder) == "png" ? "libpng" : "libsixel";
    for (const Picture& p : Pictures()) {
      const std::string group = std::string("regis/") + encoder + "/" + p.name;
      const double ours = median(group + "/vtseq"), other = median(group + "/" + theirs);
      if (ours <= 0 || other <= 0) continue;
      line(std::string(encoder) + " " + p.name + ": time vtseq / " + theirs, ours / other, "<= 1", ours <= other);
      const auto a = static_cast<double>(sizes[group + "/vtseq"]), b = static_cast<double>(sizes[group + "/" + theirs]);
      line(std::string(encoder) + " " + p.name + ": size vtseq / " + theirs, a / b, "<= 1", a <= b);
    }
  }
}

}  // namespace vtseq::bench
