// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Console output: every writer appends to one fixed 64 KiB buffer. The buffer
// goes to where output goes (standard output unless the program chose a
// descriptor or a sink, see below), in call order, before every pause
// (Delay), before every read of input (Read), at program exit, when it is
// (nearly) full, and by the end of each console call while the output is in
// unbuffered mode. A sequence written through a Sequence (below), as every
// dialect operation of fixed shape writes its sequence, is one console call:
// unbuffered, it goes out whole, in one write, by the time the operation
// returns. Nothing on the output path allocates. A failed write is
// remembered (WriteError) and the output that could not be written is
// dropped, so that nothing is ever written twice; the demo frame reports it.
//
// One thread: the console keeps one buffer and no lock, so a program calls
// it from one thread at a time (see docs/console.md on threads). Compiled
// with VTSEQ_THREAD_CHECK defined to 1 (-DVTSEQ_THREAD_CHECK=1, or the
// library configured with -DVTSEQ_THREAD_CHECK=ON, which passes it on to
// every program that links it), the console stops with a message when a
// second thread writes while another is in a console call. It is off
// otherwise, whatever NDEBUG says: it costs several times what the output
// itself costs. Without it, two threads writing at once may interleave, lose or
// repeat bytes, and that is all: the flushes and the writers of unbounded
// text and of padding never read or write outside the buffer whatever the
// other thread does, and the buffer has a spare tail for the pieces the
// inline writers add past a level another thread has just raised.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#ifndef VTSEQ_THREAD_CHECK
#define VTSEQ_THREAD_CHECK 0
#endif

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace vtseq::console {

namespace detail {

inline constexpr std::size_t kBufferSize = 64 * 1024;
/// Every call leaves at least this many free bytes at the end of the buffer,
/// so a character, a number (at most 11 bytes) or a whole Sequence needs no
/// capacity check.
inline constexpr std::size_t kSlack = 64;

/// The fill level is an index into the buffer, not a pointer: a byte stored
/// into the buffer array then cannot be taken for a store into `out`, so the
/// compiler keeps the index in a register across the inlined calls of one
/// operation and writes it back once.
struct Output {
  std::size_t used;   ///< bytes waiting in the buffer
  std::size_t limit;  ///< the buffer is flushed as soon as used passes this
};

// The buffer, and a spare tail of kSlack bytes that only a second thread
// writing at once (see the one-thread rule above) can reach.
extern VTSEQ_EXPORT char buffer[kBufferSize + kSlack];
extern VTSEQ_EXPORT Output out;

VTSEQ_EXPORT void FlushSlow() noexcept;
VTSEQ_EXPORT void WriteStringSlow(const char* text, std::size_t length) noexcept;
VTSEQ_EXPORT void WritePadded(std::uint32_t magnitude, bool negative, std::uint32_t width) noexcept;

/// The one-thread rule, checked when asked for (VTSEQ_THREAD_CHECK, below):
/// every writer holds a CallCheck while it runs, and a thread that enters
/// while another thread is inside stops the program with a message on
/// standard error. The same thread may enter again: a nested call is never
/// taken for a second thread. Otherwise it is empty.
VTSEQ_EXPORT void EnterCall() noexcept;
VTSEQ_EXPORT void LeaveCall() noexcept;
struct CallCheck {
#if VTSEQ_THREAD_CHECK
  CallCheck() noexcept { EnterCall(); }
  ~CallCheck() { LeaveCall(); }
  CallCheck(const CallCheck&) = delete;
  CallCheck& operator=(const CallCheck&) = delete;
#endif
};

/// The digits of every number below 1000 (rows, columns, counts and colour
/// components nearly always are), left-aligned, and how many there are.
inline constexpr std::uint32_t kSmallLimit = 1000;
struct SmallNumber {
  char digits[3];
  std::uint8_t length;
};
static_assert(sizeof(SmallNumber) == 4);
inline constexpr auto kSmallNumbers = [] {
  std::array<SmallNumber, kSmallLimit> table{};
  for (std::uint32_t n = 0; n < kSmallLimit; ++n) {
    char* t = table[n].digits;
    if (n >= 100) *t++ = static_cast<char>('0' + n / 100);
    if (n >= 10) *t++ = static_cast<char>('0' + n / 10 % 10);
    *t = static_cast<char>('0' + n % 10);
    table[n].length = static_cast<std::uint8_t>(1 + (n >= 10) + (n >= 100));
  }
  return table;
}();

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline unsigned CountDigits(std::uint32_t n) noexcept {
  if (n < 10) return 1;
  if (n < 100) return 2;
  if (n < 1000) return 3;
  if (n < 10000) return 4;
  if (n < 100000) return 5;
  if (n < 1000000) return 6;
  if (n < 10000000) return 7;
  if (n < 100000000) return 8;
  if (n < 1000000000) return 9;
  return 10;
}

/// Writes n in decimal into the buffer at index at; returns the index after
/// it. A small number is one four-byte copy of its table entry (what follows
/// its digits is scratch, inside the slack), its length from the same entry. A
/// larger one goes two digits at a time; it stays inline too, since a call
/// here would make every operation store its fill level before each number.
[[gnu::always_inline]] inline std::size_t PutDigits(std::size_t at, std::uint32_t n) noexcept {
  if (n < kSmallLimit) [[likely]] {
    std::memcpy(buffer + at, &kSmallNumbers[n], 4);
    return at + kSmallNumbers[n].length;
  }
  const unsigned length = CountDigits(n);
  char* q = buffer + at + length;
  while (n >= 100) {
    const unsigned pair = n % 100;
    n /= 100;
    q -= 2;
    std::memcpy(q, &kDigitPairs[pair * 2], 2);
  }
  if (n >= 10) {
    std::memcpy(q - 2, &kDigitPairs[n * 2], 2);
  } else {
    q[-1] = static_cast<char>('0' + n);
  }
  return at + length;
}

/// Ends every console call, with used the new fill level: flushes when the
/// buffer is nearly full, or at once in unbuffered mode (there the limit is
/// 0). The fill level is stored in each branch, not once before the test:
/// then, in an operation made of several inlined calls, each call's store is
/// overwritten by the next call's on both paths, and only the last one is
/// left.
[[gnu::always_inline]] inline void Settle(std::size_t used) noexcept {
  if (used > out.limit) [[unlikely]] {
    out.used = used;
    FlushSlow();
  } else {
    out.used = used;
  }
}

/// An empty span may have no storage at all (data() is null), which memchr
/// and memcpy must not be given, even with a size of 0.
[[gnu::always_inline]] inline std::size_t TextLength(std::span<const char> s) noexcept {
  if (s.empty()) return 0;
  const void* nul = std::memchr(s.data(), '\0', s.size());
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - s.data()) : s.size();
}

/// Writes the length bytes at text (text may be null when length is 0).
[[gnu::always_inline]] inline void WriteText(const char* text, std::size_t length) noexcept {
  [[maybe_unused]] CallCheck check;
  if (length <= kSlack) {
    const std::size_t at = out.used;
    if (length != 0) std::memcpy(buffer + at, text, length);
    Settle(at + length);
  } else {
    WriteStringSlow(text, length);
  }
}

template <class T>
inline constexpr bool kIsCharPointer = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

/// What converts to a std::string_view (std::string among them) but is neither
/// a character array nor a pointer, which have writers of their own.
template <class T>
inline constexpr bool kIsTextView = std::is_convertible_v<const T&, std::string_view> && !std::is_array_v<T> &&
                                    !std::is_pointer_v<T> && !std::is_null_pointer_v<T>;

}  // namespace detail

// ---- Writers ---------------------------------------------------------------

/// Writes the byte ch.
[[gnu::always_inline]] inline void WriteChar(char ch) noexcept {
  [[maybe_unused]] detail::CallCheck check;
  const std::size_t at = detail::out.used;
  detail::buffer[at] = ch;
  detail::Settle(at + 1);
}

/// Writes the text of s (up to its first NUL, or the whole span when it holds
/// none), without the NUL.
[[gnu::always_inline]] inline void WriteString(std::span<const char> s) noexcept {
  detail::WriteText(s.data(), detail::TextLength(s));
}

/// The same for a character array, a string literal among them: its text ends
/// at its first NUL or at the end of the array, so a full array is written
/// whole and never read past, and a literal writes its text.
template <std::size_t N>
[[gnu::always_inline]] inline void WriteString(const char (&s)[N]) noexcept {
  WriteString(std::span<const char>(s, N));
}

/// A C string (const char* or char*, such as argv[0]): the characters before
/// its NUL. A null pointer is the empty text.
template <class P>
requires detail::kIsCharPointer<P>
[[gnu::always_inline]] inline void WriteString(const P& s) noexcept {
  if (s != nullptr) detail::WriteText(s, std::strlen(s));
}

/// A std::string_view, or what converts to one (a std::string): all its
/// characters, NULs included, since a view carries its length.
template <class S>
requires detail::kIsTextView<S>
[[gnu::always_inline]] inline void WriteString(const S& s) noexcept {
  const std::string_view text = s;
  detail::WriteText(text.data(), text.size());
}

/// nullptr is no text.
void WriteString(std::nullptr_t) = delete;

/// Writes a line end (a single line feed).
[[gnu::always_inline]] inline void WriteLn() noexcept { WriteChar('\n'); }

/// Writes n in decimal, right-aligned in width columns with leading blanks
/// (width 1, the default: just the digits);
/// never cut when it is wider than width.
[[gnu::always_inline]] inline void WriteCard(std::uint32_t n, std::uint32_t width = 1) noexcept {
  [[maybe_unused]] detail::CallCheck check;
  if (width <= 1) {
    detail::Settle(detail::PutDigits(detail::out.used, n));
  } else {
    detail::WritePadded(n, false, width);
  }
}

/// As WriteCard, with a minus sign before a negative n (counted in width).
[[gnu::always_inline]] inline void WriteInt(std::int32_t n, std::uint32_t width = 1) noexcept {
  [[maybe_unused]] detail::CallCheck check;
  const bool negative = n < 0;
  const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  if (width <= 1) {
    std::size_t at = detail::out.used;
    if (negative) detail::buffer[at++] = '-';
    detail::Settle(detail::PutDigits(at, magnitude));
  } else {
    detail::WritePadded(magnitude, negative, width);
  }
}

/// Sends everything buffered to where output goes now.
VTSEQ_EXPORT void Flush() noexcept;

/// Holds output in the buffer while it lives, in unbuffered mode too, so
/// that a frame drawn inside one goes out in one write when it fits the
/// 64 KiB buffer (a larger one in a write per buffer-full). In unbuffered
/// mode the outermost hold sends what waits when it ends; buffered output
/// waits for its next flush point (Flush) as ever. Holds nest.
class VTSEQ_EXPORT HoldOutput {
 public:
  HoldOutput() noexcept;
  ~HoldOutput();
  HoldOutput(const HoldOutput&) = delete;
  HoldOutput& operator=(const HoldOutput&) = delete;

 private:
  std::size_t limit_;
};

/// The errno of the first failed write (or the first failure a sink
/// reported), or 0. After a failure, further output to the same target is
/// dropped instead of being retried; a new target (below) is written again.
VTSEQ_EXPORT int WriteError() noexcept;

// ---- Where output goes -------------------------------------------------------

// Output goes to standard output (descriptor 1) unless the program chooses
// another target. Each change first sends what is pending to where it was
// going. The program keeps the descriptors it hands over open, and closes
// them.

/// Output goes to fd from now on; SetOutputFd(1) goes back to standard
/// output.
VTSEQ_EXPORT void SetOutputFd(int fd) noexcept;

/// Opens the controlling terminal (/dev/tty) for reading and writing and
/// makes it the console's output and input (Read, the raw-mode switches, the
/// terminal facts), so that a program whose standard input and output are
/// pipes still draws on the terminal and reads its keys. Call it before
/// switching to raw mode. Returns false, and changes nothing, when the
/// program has no controlling terminal. The descriptor stays open until the
/// program ends; later calls use it again.
VTSEQ_EXPORT bool UseControllingTerminal() noexcept;

/// A sink takes the console's output in place of a descriptor: at each flush
/// point it is called once with the bytes waiting (at most the 64 KiB of the
/// buffer) and the context given with it. It returns 0, or an errno value
/// for a failure, which counts as a failed write (WriteError).
///
/// It is also called from signal handlers. While anything is switched (a
/// guard, a console::ModeSwitch, a raw-mode switch with its modes, an
/// interrupt undo), the console's handlers hand the sink, past the buffer,
/// the bytes that put each mode back when a signal ends the program, and
/// those that put them back and on again around Ctrl-Z; that can happen at
/// any point of the program, also while the sink itself is running. A sink
/// in use then must be async-signal-safe and reentrant: call only
/// async-signal-safe functions (write(2), not printf, malloc or a lock),
/// touch only data it may see half changed, leave errno as it found it, and
/// not throw. What it returns there is not looked at.
using Sink = int (*)(void* context, const char* data, std::size_t size) noexcept;

/// Output goes to sink from now on; nullptr goes back to standard output.
VTSEQ_EXPORT void SetSink(Sink sink, void* context) noexcept;

/// The descriptor output goes to, or -1 while a sink takes it.
VTSEQ_EXPORT int OutputFd() noexcept;

/// Sends data to where output goes at once, past the buffer (what waits
/// there stays, for the next flush), and returns 0 or the errno of the
/// failure, which WriteError does not keep. Async-signal-safe while the
/// output is a descriptor, so a signal handler can put a terminal mode back
/// with it (a descriptor that takes nothing is waited on: poll); with a sink
/// as safe as the sink.
VTSEQ_EXPORT int SendNow(const char* data, std::size_t size) noexcept;

/// The second text writer. It writes to the same target through the same
/// buffer, so its output and that of the writers above stay in call order.
namespace InOut {
[[gnu::always_inline]] inline void Write(char ch) noexcept { console::WriteChar(ch); }  ///< one character
using console::WriteString;                                                             ///< every form of it
[[gnu::always_inline]] inline void WriteLn() noexcept { console::WriteLn(); }           ///< a line end
/// n in decimal, right-aligned in width columns.
[[gnu::always_inline]] inline void WriteCard(std::uint32_t n, std::uint32_t width = 1) noexcept {
  console::WriteCard(n, width);
}
}  // namespace InOut

/// A writer for one control sequence: it takes the fill level once, appends
/// without a capacity check, and settles once when it goes out of scope
/// (flushing when the buffer is nearly full, or at once in unbuffered mode).
/// So a sequence costs one capacity test instead of one per piece, and in
/// unbuffered mode it goes out in one write. The members mean what the free
/// writers of the same name mean; numbers are written without padding.
///
/// No check is needed because every console call leaves kSlack bytes free and
/// a Sequence takes at most kMaxBytes (60) of them, which leaves room for the
/// four bytes a number below 1000 is copied as. WriteSequence (below) proves
/// that bound at compile time from the types of its pieces; code that writes
/// through a Sequence itself keeps to it, and debug builds assert it. Text of
/// unbounded length goes through the free writers. While a Sequence is alive,
/// write only through it.
class Sequence {
 public:
  static constexpr std::size_t kMaxBytes = detail::kSlack - 4;  ///< the longest sequence

  [[gnu::always_inline]] Sequence() noexcept : start_(detail::out.used), at_(start_) {}
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  [[gnu::always_inline]] ~Sequence() {
    assert(at_ - start_ <= kMaxBytes && "a Sequence is longer than the buffer's slack");
    detail::Settle(at_);
  }

  [[gnu::always_inline]] void WriteChar(char ch) noexcept { detail::buffer[at_++] = ch; }  ///< one byte

  /// A constant piece: the whole string literal, without its closing NUL (and
  /// so without one inside).
  template <std::size_t N>
  [[gnu::always_inline]] void WriteString(const char (&piece)[N]) noexcept {
    static_assert(N >= 1 && N - 1 <= kMaxBytes);
    std::memcpy(detail::buffer + at_, piece, N - 1);
    at_ += N - 1;
  }

  [[gnu::always_inline]] void WriteCard(std::uint32_t n) noexcept { at_ = detail::PutDigits(at_, n); }  ///< in decimal
  /// In decimal, with a minus sign when negative.
  [[gnu::always_inline]] void WriteInt(std::int32_t n) noexcept {
    if (n < 0) detail::buffer[at_++] = '-';
    at_ = detail::PutDigits(at_, n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n));
  }

 private:
  [[no_unique_address,
    maybe_unused]] detail::CallCheck check_;  ///< first: in before the fill level is read, out after it settles
  std::size_t start_;
  std::size_t at_;
};

// ---- Sequences from their pieces -------------------------------------------

/// WriteSequence(pieces...) writes one Sequence made of its pieces in order,
/// so that an operation reads like the token line of its sequence:
///
///   WriteSequence("\x1b[", row, ';', col, 'H');  // CSI {row} ; {col} H
///
/// A piece is a char (that byte), a string literal (its characters), a
/// std::uint32_t (in decimal) or a std::int32_t (in decimal, with a minus sign
/// when negative). A dialect module adds pieces of its own with a type that
/// has kMaxBytes, its longest form, and a WritePiece(Sequence&, piece) beside
/// it, found by argument-dependent lookup. A piece of any other type, such as
/// a number of another width, does not compile.
template <typename Piece>
struct PieceBytes {
  static constexpr std::size_t value = Piece::kMaxBytes;  ///< a piece's longest form, in bytes
};
/// A char is one byte.
template <>
struct PieceBytes<char> {
  static constexpr std::size_t value = 1;  ///< one byte
};
/// A std::uint32_t is at most ten digits.
template <>
struct PieceBytes<std::uint32_t> {
  static constexpr std::size_t value = 10;  ///< ten digits
};
/// A std::int32_t is at most a sign and ten digits.
template <>
struct PieceBytes<std::int32_t> {
  static constexpr std::size_t value = 11;  ///< a sign and ten digits
};
/// A string literal is its characters.
template <std::size_t N>
struct PieceBytes<char[N]> {
  static constexpr std::size_t value = N - 1;  ///< its characters, without the NUL
};

[[gnu::always_inline]] inline void WritePiece(Sequence& s, char ch) noexcept { s.WriteChar(ch); }  ///< that byte
/// In decimal.
[[gnu::always_inline]] inline void WritePiece(Sequence& s, std::uint32_t n) noexcept { s.WriteCard(n); }
/// In decimal, with a minus sign when negative.
[[gnu::always_inline]] inline void WritePiece(Sequence& s, std::int32_t n) noexcept { s.WriteInt(n); }
/// The literal's characters.
template <std::size_t N>
[[gnu::always_inline]] inline void WritePiece(Sequence& s, const char (&piece)[N]) noexcept {
  s.WriteString(piece);
}

/// The pieces into a Sequence that is already open (for a piece made of
/// pieces).
template <typename... Pieces>
[[gnu::always_inline]] inline void WritePieces(Sequence& s, const Pieces&... pieces) noexcept {
  (WritePiece(s, pieces), ...);
}

/// One Sequence of the pieces, in order (see PieceBytes above).
template <typename... Pieces>
[[gnu::always_inline]] inline void WriteSequence(const Pieces&... pieces) noexcept {
  static_assert((PieceBytes<Pieces>::value + ... + 0) <= Sequence::kMaxBytes,
                "a sequence longer than the buffer's slack needs the free writers");
  Sequence s;
  WritePieces(s, pieces...);
}

}  // namespace vtseq::console

#endif
