// The input decoder fed arbitrary bytes: no crash, no hang, and the two
// properties the decoder promises. The first byte chooses the switches (VT52
// mode, a position request pending, UTF-8 mouse, string answers awaited,
// eight-bit Meta, st's profile), the next four the sizes of
// the pieces the input is cut into, the next one up to three flush points;
// the rest is the input. Its events' bytes must be exactly the input, fed
// whole or in pieces, and the events must be the same either way (pasted
// text may come in other pieces); no event but pasted text may be longer
// than the bound, none may be empty, and nothing may be left pending after a
// flush.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "input.hpp"
#include "input_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vtseq::fuzz::Input in(data, size);
  const std::uint8_t switches = in.Byte();
  using Decoder = vtseq::Input::Decoder;
  const vtseq::test::InputSetup setup{(switches & 1) != 0,
                                      (switches & 2) != 0,
                                      (switches & 4) != 0,
                                      (switches & 8) != 0 ? vtseq::Input::kAllStrings : vtseq::Input::Strings{0},
                                      static_cast<Decoder::Meta8>((switches >> 4) % 3),
                                      (switches & 64) != 0 ? Decoder::Profile::kSt : Decoder::Profile::kXterm};
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 4; ++i) sizes.push_back(in.Byte() % 16);  // 0: the rest of the segment
  const std::uint8_t flushByte = in.Byte();
  const std::size_t used = size < 6 ? size : 6;
  const std::string_view input(reinterpret_cast<const char*>(data) + used, size - used);
  std::vector<std::size_t> flushes;
  for (int i = 0; i < (flushByte & 3); ++i)
    if (!input.empty()) flushes.push_back((flushByte >> 2) * (i + 1) * input.size() / 64 % (input.size() + 1));
  std::sort(flushes.begin(), flushes.end());
  const std::string failed = vtseq::test::CheckInputProperties(input, setup, flushes, sizes);
  FUZZ_CHECK(failed.empty(), failed + "\ninput " + vtseq::fuzz::Show(input));
  return 0;
}
