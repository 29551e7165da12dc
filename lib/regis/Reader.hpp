// The ReGIS interpreter's byte reader (internal): the bytes of the device
// control string, with macrographs defined, cleared and played back in place
// of their calls, so that the command parsers never see an @.
#pragma once

#include <vtseq/RegisRender.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vtseq::RegisRender::detail {

inline constexpr int kEnd = -1;   // no more input
inline constexpr int kExit = -2;  // the device control string ended

inline bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline int Upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
// Bytes that end a device control string wherever they stand.
inline bool EndsString(int c) { return c == 0x1B || c == 0x18 || c == 0x1A || c == 0x9C || c == 0x90; }

// The reader keeps the bytes of the string that have arrived but not yet
// been read, so that a command cut between two Feed calls is read whole
// once the rest arrives. A scanner runs ahead of the parsers over the bytes
// kept and marks where each complete unit ends (a bracket, an option group
// with its nested groups, a quoted string, a macrograph definition, a call
// with the body it plays back, or any other single byte); the parsers read
// only up to the last such mark, so the picture is the same however the
// input was split.
class Reader {
 public:
  Reader(const Options& options, Stats& stats) : options_(options), stats_(stats) {}

  // Bytes of the string as they arrive, up to its terminator.
  void Append(std::string_view bytes) { pending_.append(bytes); }
  // The string has ended: everything kept is complete, and after it the
  // reader returns kExit.
  void Close() { closed_ = true; }
  // Whether the parsers have anything to read: complete units, or the end
  // of a closed string.
  bool Ready();
  // Drops what the parsers have read.
  void Compact();
  // True once the parsers have reached the end of a closed string.
  bool Exited() const { return exited_; }
  // After the end of a string: ready for the next.
  void Leave();

  // Bytes of strings read so far, in all: the work and expansion budgets
  // grow with it.
  const std::size_t& Read() const { return read_; }

  // The next byte as it stands (control characters, @ and all), or kEnd
  // or kExit.
  int RawPeek();
  void RawAdvance();
  int RawGet();
  // The byte after the next one in the same source, for the exponent of a
  // number; -1 when there is none.
  int PeekSecond();

  // The next byte of a command: control characters are dropped and
  // macrograph operations carried out.
  int Peek();
  void Advance() { RawAdvance(); }
  int Get();
  // Past blanks and commas, which separate arguments and options.
  int PeekPast();

 private:
  struct Frame {
    std::string body;
    std::size_t pos = 0;
    int macro = 0;
  };
  // Where the scanner is in the bytes kept: the state that says whether a
  // unit is open.
  struct Scanner {
    std::size_t pos = 0;    // next byte of pending_ to scan
    std::size_t ready = 0;  // end of the last complete unit
    int depth = 0;          // open parentheses
    bool bracket = false;
    bool number = false;    // in a bracket, just after a digit or point
    bool exponent = false;  // in a bracket, an E after a number: the next byte tells
    int quote = 0;          // the open string's quote
    bool quoteEnd = false;  // its quote again: the next byte tells whether it was doubled
    enum class Macro { kNone, kAt, kName, kBody, kBodyAt } macro = Macro::kNone;
    bool defined = false;  // a macrograph definition or clear since the last unit
    std::size_t expanded = 0;
    std::vector<int> playing;  // the macrographs whose bodies are being scanned
    bool Clean() const { return depth == 0 && !bracket && !exponent && quote == 0 && macro == Macro::kNone; }
  };

  void Scan();
  void Step(int c, std::size_t read);
  void Play(int macro, std::size_t read);
  bool MayExpand(std::size_t size, std::size_t expanded, std::size_t read) const;

  void Macrograph();
  void Define();
  void Invoke(int macro);
  void Trace(const std::string& what) const;

  const Options& options_;
  Stats& stats_;
  std::string pending_;  // bytes of the string kept, from the next one to read
  std::size_t pos_ = 0;
  std::size_t read_ = 0;
  bool closed_ = false;
  bool exited_ = false;
  Scanner scan_;
  std::vector<Frame> frames_;
  std::array<std::string, 26> macros_;
  std::size_t expanded_ = 0;
};

}  // namespace vtseq::RegisRender::detail
