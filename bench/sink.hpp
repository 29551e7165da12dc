// Where the benchmarked writers put their bytes.
//
// Every variant writes into a 64 KiB buffer that is drained in large chunks:
// vtseq into the console's own buffer (its sink is DrainSink), the
// others into the Sink below, which has the same size. Drain either drops
// the chunk (only the making of the bytes is measured), writes it to
// /dev/null with one write(2) (the system call is measured too), or keeps it
// (the variant check before timing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vtseq::bench {

enum class Target { Memory, DevNull, Keep };

// Selects what Drain does with the chunks; DevNull opens /dev/null once.
void SetTarget(Target target);

// Takes one chunk of output. Counts the chunks and bytes (see Drained).
void Drain(const char* data, std::size_t size) noexcept;

// Drain as the console's sink.
int DrainSink(void* context, const char* data, std::size_t size) noexcept;

struct DrainCount {
  std::uint64_t chunks = 0;
  std::uint64_t bytes = 0;
};
// What Drain has taken since the last call, which starts the count anew.
DrainCount TakeCount() noexcept;

// The chunks kept while the target is Keep, in order; taking them empties
// the store.
std::vector<std::string> TakeKept();

// The buffer of the variants other than vtseq.
struct Sink {
  static constexpr std::size_t kSize = 64 * 1024;

  // A place for n more bytes: the buffer is drained first when less is left.
  char* Reserve(std::size_t n) noexcept {
    if (static_cast<std::size_t>(buf + kSize - pos) < n) Flush();
    return pos;
  }
  void Put(const char* data, std::size_t n) noexcept {
    std::memcpy(Reserve(n), data, n);
    pos += n;
  }
  void Flush() noexcept {
    Drain(buf, static_cast<std::size_t>(pos - buf));
    pos = buf;
  }

  char* pos = buf;
  alignas(64) char buf[kSize];
};

extern Sink sink;

}  // namespace vtseq::bench
