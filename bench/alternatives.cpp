// What a C++ programmer would write instead of vtseq, each into the Sink:
// snprintf, iostreams, {fmt} (compiled formats, into a char* and into a
// std::string), ncurses' tiparm on the terminfo capability strings, two
// hand-written appenders, and memcpy of the finished bytes as the limit.
//
// Each writes a cursor position as one piece and a colour as another, the
// way a helper function per sequence would.
#include <fmt/compile.h>
#include <fmt/format.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <streambuf>

#include "sink.hpp"
#include "workload.hpp"

namespace vtseq::bench {

CopySources copySources;

namespace {

// ---- snprintf ----------------------------------------------------------------

void PositionSnprintf(const Cell& c) {
  constexpr std::size_t kMax = 32;
  sink.pos += std::snprintf(sink.Reserve(kMax), kMax, "\x1b[%u;%uH", c.row, c.col);
}
void ColourSnprintf(const Cell& c) {
  constexpr std::size_t kMax = 48;
  sink.pos += std::snprintf(sink.Reserve(kMax), kMax, "\x1b[38;2;%u;%u;%um", c.r, c.g, c.b);
}
void CharSnprintf(const Cell& c) {
  *sink.Reserve(1) = c.ch;
  ++sink.pos;
}

void FrameSnprintf() {
  ForEachCell([](const Cell& c) {
    PositionSnprintf(c);
    ColourSnprintf(c);
    CharSnprintf(c);
  });
  sink.Flush();
}
void CupSnprintf() {
  ForEachCell(PositionSnprintf);
  sink.Flush();
}

// ---- std::ostream ------------------------------------------------------------

// A stream buffer whose put area is the Sink's buffer.
class SinkBuf : public std::streambuf {
 public:
  SinkBuf() { Reset(); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Drain(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    Reset();
    return 0;
  }

 private:
  void Reset() { setp(sink.buf, sink.buf + Sink::kSize); }
};

SinkBuf streamBuf;
std::ostream stream(&streamBuf);

void PositionStream(const Cell& c) { stream << "\x1b[" << c.row << ';' << c.col << 'H'; }
void ColourStream(const Cell& c) { stream << "\x1b[38;2;" << c.r << ';' << c.g << ';' << c.b << 'm'; }

void FrameStream() {
  ForEachCell([](const Cell& c) {
    PositionStream(c);
    ColourStream(c);
    stream << c.ch;
  });
  stream.flush();
}
void CupStream() {
  ForEachCell(PositionStream);
  stream.flush();
}

// ---- {fmt}, compiled formats ---------------------------------------------------

void PositionFmt(const Cell& c) {
  sink.pos = fmt::format_to(sink.Reserve(32), FMT_COMPILE("\x1b[{};{}H"), c.row, c.col);
}
void ColourFmt(const Cell& c) {
  sink.pos = fmt::format_to(sink.Reserve(48), FMT_COMPILE("\x1b[38;2;{};{};{}m"), c.r, c.g, c.b);
}

void FrameFmt() {
  ForEachCell([](const Cell& c) {
    PositionFmt(c);
    ColourFmt(c);
    CharSnprintf(c);
  });
  sink.Flush();
}
void CupFmt() {
  ForEachCell(PositionFmt);
  sink.Flush();
}

// Into a std::string of the buffer's size, drained when nearly full. It
// keeps its capacity, so only its first use allocates.
std::string text;

void DrainTextWhenFull() {
  if (text.size() > Sink::kSize - 64) {
    Drain(text.data(), text.size());
    text.clear();
  }
}
void FlushText() {
  Drain(text.data(), text.size());
  text.clear();
}

void FrameFmtString() {
  text.reserve(Sink::kSize);
  ForEachCell([](const Cell& c) {
    fmt::format_to(std::back_inserter(text), FMT_COMPILE("\x1b[{};{}H"), c.row, c.col);
    fmt::format_to(std::back_inserter(text), FMT_COMPILE("\x1b[38;2;{};{};{}m"), c.r, c.g, c.b);
    text.push_back(c.ch);
    DrainTextWhenFull();
  });
  FlushText();
}
void CupFmtString() {
  text.reserve(Sink::kSize);
  ForEachCell([](const Cell& c) {
    fmt::format_to(std::back_inserter(text), FMT_COMPILE("\x1b[{};{}H"), c.row, c.col);
    DrainTextWhenFull();
  });
  FlushText();
}

// ---- ncurses tiparm ------------------------------------------------------------

// The terminfo capabilities cup (zero-based row and column, %i adds one) and
// setrgbf, as an xterm-compatible entry has them.
char kCup[] = "\x1b[%i%p1%d;%p2%dH";
char kSetRgbF[] = "\x1b[38;2;%p1%d;%p2%d;%p3%dm";

void PutText(const char* s) { sink.Put(s, std::strlen(s)); }

void PositionTiparm(const Cell& c) { PutText(tiparm(kCup, static_cast<int>(c.row) - 1, static_cast<int>(c.col) - 1)); }
void ColourTiparm(const Cell& c) {
  PutText(tiparm(kSetRgbF, static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
}

void FrameTiparm() {
  ForEachCell([](const Cell& c) {
    PositionTiparm(c);
    ColourTiparm(c);
    CharSnprintf(c);
  });
  sink.Flush();
}
void CupTiparm() {
  ForEachCell(PositionTiparm);
  sink.Flush();
}

// ---- Hand-written appenders ----------------------------------------------------

// At most: CSI, ten digits, ;, ten digits, H, then CSI 38;2; and three
// numbers of ten digits with their separators and m, then the letter; plus
// the scratch byte a table copy may write.
constexpr std::size_t kMaxCell = 2 + 10 + 1 + 10 + 1 + 7 + 3 * 10 + 2 + 1 + 1 + 4;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline unsigned Digits(std::uint32_t n) {
  unsigned d = 1;
  for (; n >= 100; n /= 100) d += 2;
  return d + (n >= 10 ? 1 : 0);
}

// Two digits at a time, from the right.
inline char* PutPairs(char* p, std::uint32_t n) {
  char* const end = p + Digits(n);
  char* q = end;
  while (n >= 100) {
    q -= 2;
    std::memcpy(q, &kPairs[n % 100 * 2], 2);
    n /= 100;
  }
  if (n >= 10) {
    std::memcpy(q - 2, &kPairs[n * 2], 2);
  } else {
    q[-1] = static_cast<char>('0' + n);
  }
  return end;
}

// Numbers below 256 from a table of their digits and length.
struct Entry {
  char text[3];
  char length;
};
constexpr auto kBelow256 = [] {
  std::array<Entry, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    char* t = table[n].text;
    if (n >= 100) *t++ = static_cast<char>('0' + n / 100);
    if (n >= 10) *t++ = static_cast<char>('0' + n / 10 % 10);
    *t++ = static_cast<char>('0' + n % 10);
    table[n].length = static_cast<char>(t - table[n].text);
  }
  return table;
}();

inline char* PutTable(char* p, std::uint32_t n) {
  if (n < 256) {
    std::memcpy(p, &kBelow256[n], 4);
    return p + kBelow256[n].length;
  }
  return PutPairs(p, n);
}

// The fixed heads of the two sequences, without a NUL.
constexpr char kCsi[] = {'\x1b', '['};
constexpr char kFgRgb[] = {'\x1b', '[', '3', '8', ';', '2', ';'};

template <char* (*Put)(char*, std::uint32_t)>
inline char* PutPosition(char* p, const Cell& c) {
  std::memcpy(p, kCsi, sizeof kCsi);
  p = Put(p + sizeof kCsi, c.row);
  *p++ = ';';
  p = Put(p, c.col);
  *p++ = 'H';
  return p;
}

template <char* (*Put)(char*, std::uint32_t)>
inline char* PutColour(char* p, const Cell& c) {
  std::memcpy(p, kFgRgb, sizeof kFgRgb);
  p = Put(p + sizeof kFgRgb, c.r);
  *p++ = ';';
  p = Put(p, c.g);
  *p++ = ';';
  p = Put(p, c.b);
  *p++ = 'm';
  return p;
}

template <char* (*Put)(char*, std::uint32_t)>
void FrameHand() {
  ForEachCell([](const Cell& c) {
    char* p = sink.Reserve(kMaxCell);
    p = PutPosition<Put>(p, c);
    p = PutColour<Put>(p, c);
    *p++ = c.ch;
    sink.pos = p;
  });
  sink.Flush();
}
template <char* (*Put)(char*, std::uint32_t)>
void CupHand() {
  ForEachCell([](const Cell& c) { sink.pos = PutPosition<Put>(sink.Reserve(kMaxCell), c); });
  sink.Flush();
}

// ---- memcpy of the finished bytes ----------------------------------------------

void CopyThrough(const std::string& bytes) {
  const char* from = bytes.data();
  for (std::size_t left = bytes.size(); left > 0;) {
    const std::size_t n = std::min(left, static_cast<std::size_t>(sink.buf + Sink::kSize - sink.pos));
    std::memcpy(sink.pos, from, n);
    sink.pos += n;
    from += n;
    left -= n;
    if (sink.pos == sink.buf + Sink::kSize) sink.Flush();
  }
  sink.Flush();
}

}  // namespace

std::string ReferenceCup() {
  std::string bytes;
  ForEachCell([&](const Cell& c) { bytes += "\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.col) + "H"; });
  return bytes;
}

std::vector<Variant> Alternatives(Workload workload) {
  switch (workload) {
    case Workload::Frame:
      return {
          {"snprintf", FrameSnprintf},
          {"ostream", FrameStream},
          {"fmt_char_ptr", FrameFmt},
          {"fmt_string", FrameFmtString},
          {"tiparm", FrameTiparm},
          {"hand_pairs", FrameHand<PutPairs>},
          {"hand_table", FrameHand<PutTable>},
          {"memcpy", [] { CopyThrough(copySources.frame); }},
      };
    case Workload::Cup:
      return {
          {"snprintf", CupSnprintf},
          {"ostream", CupStream},
          {"fmt_char_ptr", CupFmt},
          {"fmt_string", CupFmtString},
          {"tiparm", CupTiparm},
          {"hand_pairs", CupHand<PutPairs>},
          {"hand_table", CupHand<PutTable>},
          {"memcpy", [] { CopyThrough(copySources.cup); }},
      };
    case Workload::Demos:
      return {{"memcpy", [] {
                 for (const std::string& piece : copySources.demos) CopyThrough(piece);
               }}};
  }
  return {};
}

}  // namespace vtseq::bench
