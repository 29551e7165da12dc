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

class Reader {
 public:
  Reader(const Options& options, Stats& stats) : options_(options), stats_(stats) {}

  // The input the reader reads from, until it ends or the string ends.
  void Start(std::string_view input) {
    input_ = input;
    pos_ = 0;
  }
  std::string_view Input() const { return input_; }
  std::size_t Position() const { return pos_; }
  void SetPosition(std::size_t pos) { pos_ = pos; }
  // True once a byte that ends the device control string has been read;
  // Leave() clears it and drops any macrograph being played back.
  bool Exited() const { return exited_; }
  void Leave() {
    exited_ = false;
    frames_.clear();
  }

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

  void Macrograph();
  void Define();
  void Invoke(int macro);
  void Trace(const std::string& what) const;

  const Options& options_;
  Stats& stats_;
  std::string_view input_;
  std::size_t pos_ = 0;
  std::vector<Frame> frames_;
  std::array<std::string, 26> macros_;
  std::size_t expanded_ = 0;
  bool exited_ = false;
};

}  // namespace vtseq::RegisRender::detail
