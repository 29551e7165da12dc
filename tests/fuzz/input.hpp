// Reads a fuzz input as a stream of choices. Every read succeeds: past the
// end of the data it yields zeros, so any input, the empty one included, is
// a valid run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vtseq::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) noexcept : data_(data), left_(size) {}

  bool Empty() const noexcept { return left_ == 0; }

  std::uint8_t Byte() noexcept {
    if (left_ == 0) return 0;
    --left_;
    return *data_++;
  }

  std::uint32_t U32() noexcept {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }

  // A value from 0 to n - 1 (0 when n is 0), from one byte when n fits one.
  std::uint32_t Below(std::uint32_t n) noexcept {
    if (n == 0) return 0;
    return (n <= 256 ? Byte() : U32()) % n;
  }

  bool Flag() noexcept { return Byte() & 1; }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

}  // namespace vtseq::fuzz
