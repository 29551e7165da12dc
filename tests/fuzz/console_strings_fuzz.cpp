// The console's fixed-capacity string operations against a model of texts
// as std::string. The input drives a pool of three strings of random
// capacities and contents (full arrays without NUL, garbage after the NUL,
// empty spans without storage) through Length, WriteString, Append, Concat,
// Delete and StrToCard, with every aliasing of sources and destination.
// After each operation every string's text must equal its model, and nothing
// may be written outside any array: each one sits between guard bytes that
// are checked (and, under AddressSanitizer, poisoned as well).
#include <vtseq/console.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "check.hpp"
#include "input.hpp"
#include "output.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VTSEQ_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VTSEQ_FUZZ_ASAN 1
#endif
#ifdef VTSEQ_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using vtseq::fuzz::Input;
using vtseq::fuzz::Show;
namespace console = vtseq::console;

constexpr std::size_t kMaxCapacity = 63;
constexpr std::size_t kGuard = 16;
constexpr char kGuardByte = static_cast<char>(0xA5);

// A character array of a given capacity between two guard zones, and the
// text that the model says it holds.
class Str {
 public:
  Str() { Reset(0); }
  ~Str() { Unpoison(); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;

  void Reset(std::size_t capacity) {
    Unpoison();
    capacity_ = capacity;
    storage_ = std::make_unique<char[]>(capacity + 2 * kGuard);
    std::memset(storage_.get(), kGuardByte, capacity + 2 * kGuard);
    Poison();
  }

  // An array of capacity 0 may also come without storage, as an empty span
  // does.
  std::span<char> Span() { return bare_ ? std::span<char>() : std::span<char>(storage_.get() + kGuard, capacity_); }
  void SetBare(bool bare) { bare_ = bare && capacity_ == 0; }
  std::size_t Capacity() const { return capacity_; }

  // The text as the string convention reads it: up to the first NUL, or the
  // whole array.
  std::string_view Text() const {
    const char* p = storage_.get() + kGuard;
    const void* nul = std::memchr(p, '\0', capacity_);
    return std::string_view(p, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) : capacity_);
  }

  bool GuardsIntact() {
    Unpoison();
    bool intact = true;
    for (std::size_t i = 0; i < kGuard; ++i) {
      intact = intact && storage_[i] == kGuardByte && storage_[kGuard + capacity_ + i] == kGuardByte;
    }
    Poison();
    return intact;
  }

  std::string model;

 private:
  void Poison() {
#ifdef VTSEQ_FUZZ_ASAN
    ASAN_POISON_MEMORY_REGION(storage_.get(), kGuard);
    ASAN_POISON_MEMORY_REGION(storage_.get() + kGuard + capacity_, kGuard);
#endif
  }
  void Unpoison() {
#ifdef VTSEQ_FUZZ_ASAN
    if (storage_) ASAN_UNPOISON_MEMORY_REGION(storage_.get(), capacity_ + 2 * kGuard);
#endif
  }

  std::unique_ptr<char[]> storage_;
  std::size_t capacity_ = 0;
  bool bare_ = false;
};

// Fills s with a new capacity and contents, biased towards what the
// programs store: digits, separators, the bytes of a cursor report.
void Fill(Str& s, Input& in) {
  s.Reset(in.Below(kMaxCapacity + 1));
  s.SetBare(in.Flag());
  static constexpr char kReport[] = "0123456789;R\x1b[";
  const std::uint8_t alphabet = in.Byte() % 4;
  const char repeated = static_cast<char>(in.Byte());
  std::span<char> a = s.Span();
  for (char& c : a) {
    const std::uint8_t b = in.Byte();
    switch (alphabet) {
      case 0:
        c = static_cast<char>(b);
        break;
      case 1:
        c = static_cast<char>('0' + b % 10);
        break;
      case 2:
        c = kReport[b % (sizeof kReport - 1)];
        break;
      default:
        c = repeated;
        break;
    }
  }
  // A NUL somewhere, with whatever lies behind it, or none: a full array.
  const std::uint32_t end = in.Below(static_cast<std::uint32_t>(a.size()) + 2);
  if (end < a.size()) a[end] = '\0';
  s.model = std::string(s.Text());
}

std::string Cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// Leading decimal digits, saturating at the largest 32-bit value.
std::uint32_t CardModel(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  std::size_t first = 0;
  while (first < digits && text[first] == '0') ++first;
  if (digits - first > 10) return 0xFFFFFFFFu;
  std::uint64_t value = 0;
  for (std::size_t i = first; i < digits; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

// A start or count for Delete: small, near the text's length, or anywhere
// in the 32-bit range (the sum of start and count may overflow).
std::uint32_t Position(Input& in, std::size_t length) {
  switch (in.Byte() % 3) {
    case 0:
      return in.Below(static_cast<std::uint32_t>(length) + 3);
    case 1:
      return 0xFFFFFFFFu - in.Byte();
    default:
      return in.U32();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string& written = vtseq::fuzz::ConsoleOutput();
  Input in(data, size);
  std::array<Str, 3> pool;
  for (Str& s : pool) Fill(s, in);
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    const std::uint8_t op = in.Byte() % 8;
    const std::uint32_t ia = in.Below(3), ib = in.Below(3), id = in.Below(3);
    Str& a = pool[ia];
    Str& b = pool[ib];
    Str& d = pool[id];
    // What ran, for the message of a failed check (the saved input replays it).
    const char* call = "Fill";
    std::uint32_t start = 0, count = 0;
    switch (op) {
      case 0:
        Fill(a, in);
        break;
      case 1: {
        const std::size_t n = console::Length(a.Span());
        FUZZ_CHECK(n == a.model.size(), "Length of " + Show(a.model) + " gave " + std::to_string(n));
        written.clear();
        console::WriteString(a.Span());
        console::Flush();
        FUZZ_CHECK(written == a.model, "WriteString of " + Show(a.model) + " wrote " + Show(written));
        break;
      }
      case 2:
        call = "Append(a, d)";
        d.model = Cut(d.model + a.model, d.Capacity());
        console::Append(a.Span(), d.Span());
        break;
      case 3:
        call = "Concat(a, b, d)";
        d.model = Cut(a.model + b.model, d.Capacity());
        console::Concat(a.Span(), b.Span(), d.Span());
        break;
      case 4:  // the destination as the first source, as a read loop appends
        call = "Concat(d, b, d)";
        d.model = Cut(d.model + b.model, d.Capacity());
        console::Concat(d.Span(), b.Span(), d.Span());
        break;
      case 5:
        call = "Delete(a, start, count)";
        start = Position(in, a.model.size());
        count = Position(in, a.model.size());
        if (start < a.model.size()) a.model.erase(start, count);
        console::Delete(a.Span(), start, count);
        break;
      case 6: {
        std::uint32_t n = in.U32();
        console::StrToCard(a.Span(), n);
        FUZZ_CHECK(n == CardModel(a.model), "StrToCard of " + Show(a.model) + " gave " + std::to_string(n));
        break;
      }
      default: {  // one character as a one-character string; NUL is the empty text
        call = "Concat(d, cc, d)";
        const char cc[1] = {static_cast<char>(in.Byte())};
        if (cc[0] != '\0') d.model = Cut(d.model + cc[0], d.Capacity());
        console::Concat(d.Span(), cc, d.Span());
        break;
      }
    }
    for (std::size_t i = 0; i < pool.size(); ++i) {
      const auto where = [&] {
        return std::string(call) + " with a, b, d = " + std::to_string(ia) + ", " + std::to_string(ib) + ", " +
               std::to_string(id) + ", start " + std::to_string(start) + ", count " + std::to_string(count) +
               ": string " + std::to_string(i) + " of capacity " + std::to_string(pool[i].Capacity());
      };
      FUZZ_CHECK(pool[i].GuardsIntact(), where() + ": written outside its array");
      FUZZ_CHECK(pool[i].Text() == pool[i].model,
                 where() + ": text " + Show(pool[i].Text()) + ", model " + Show(pool[i].model));
    }
  }
  return 0;
}
