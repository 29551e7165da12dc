// RegisRender::Interpreter on any bytes: it must end (the work and
// macrograph expansion limits bound every input), stay within its memory,
// keep its picture's size, and count what it
// skipped without failing. The first byte chooses how the rest arrives:
// bit 0 wraps it in ESC P 1 p ... ESC \ (so that plain command text is read
// as ReGIS), bits 1 and 2 cut it into up to four pieces fed one after
// another. (The encoders are checked by decoding, in regis_png_check.py and
// the SVG test; on every input here they would cost more than the rest.)
#include <vtseq/RegisRender.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"

namespace R = vtseq::RegisRender;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
  if (flags & 1) stream = "\x1bP1p" + stream + "\x1b\\";

  R::Options options;
  options.workLimit = std::size_t{1} << 21;
  options.workPerByte = 64;
  options.expansionLimit = std::size_t{1} << 16;
  options.expansionPerByte = 16;
  std::size_t traced = 0;
  options.trace = [&](char, std::string_view what) { traced += what.size(); };
  R::Interpreter interpreter(options);
  const std::size_t pieces = 1 + ((flags >> 1) & 3);
  const std::string_view all(stream);
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::size_t from = all.size() * i / pieces, to = all.size() * (i + 1) / pieces;
    interpreter.Feed(all.substr(from, to - from));
  }

  interpreter.Finish();

  FUZZ_CHECK(interpreter.Picture().pixels.size() == std::size_t{R::kWidth} * R::kHeight, "picture resized");
  const R::Stats& stats = interpreter.Stats();
  FUZZ_CHECK(stats.commands <= stream.size() * (1 + options.expansionPerByte) + options.expansionLimit,
             "more commands than bytes read: " + std::to_string(stats.commands));
  if (pieces > 1) {
    // The picture does not depend on how the stream was cut.
    options.trace = nullptr;
    R::Interpreter whole(options);
    whole.Feed(all);
    whole.Finish();
    FUZZ_CHECK(whole.Picture().pixels == interpreter.Picture().pixels, "the pieces drew another picture");
    FUZZ_CHECK(whole.Picture().map == interpreter.Picture().map, "the pieces set other colours");
    FUZZ_CHECK(whole.Stats().commands == stats.commands && whole.Stats().skipped == stats.skipped &&
                   whole.Stats().macroRefused == stats.macroRefused,
               "the pieces read other commands");
  }
  return 0;
}
