// vtseq-regis --run: a program on a pseudo-terminal, its output passed to
// standard output as it comes, each ReGIS device control string replaced by
// the sixel picture of the screen it drew.
#pragma once

#include <vtseq/RegisRender.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace vtseq::tools {

// The filter over the program's output, in whatever pieces it arrives: the
// bytes outside ReGIS pass unchanged (another DCS too); a ReGIS device
// control string (ESC P, digits, p, up to ESC \, or whatever else ends ReGIS
// for the renderer: another ESC, CAN, SUB, the 8-bit ST) is drawn on one
// screen that lives as long as the filter, and at its end the filter writes
// ESC 7, ESC [ H, the screen's sixel and ESC 8: the picture from the top
// left corner, as a VT340 shows its graphics, with the text cursor where it
// was.
class RegisFilter {
 public:
  explicit RegisFilter(const RegisRender::Options& options) : screen_(options) {}

  // Appends to out what the terminal is to be sent for these bytes.
  void Take(std::string_view bytes, std::string& out);
  // At the end of the output: what was held back (an ESC or an introducer
  // cut short), or the picture of a ReGIS string left open.
  void Finish(std::string& out);

 private:
  enum class State { kGround, kEscape, kParameters, kRegis, kRegisEscape };
  // A string's bytes are held and fed to the screen at its end (its picture
  // is not shown before), so that the screen reads them whole whatever the
  // reads that brought them; a string longer than kHold goes in pieces.
  static constexpr std::size_t kHold = std::size_t{1} << 20;
  void Draw(std::string_view bytes);
  void Flush();
  void Picture(std::string& out);

  RegisRender::Interpreter screen_;
  std::string regis_;  // the string's bytes not yet fed
  State state_ = State::kGround;
  std::string held_;  // ESC, ESC P and digits, not yet known to start ReGIS
};

// Writes all of data to fd, through interrupted writes; false on an error
// (errno says which).
bool WriteAll(int fd, const void* data, std::size_t size);

// Runs argv[0] (found on PATH) with its arguments on a new pseudo-terminal
// of standard output's size (else standard input's, else 24 x 80), its
// output through the filter to standard output, standard input passed to it
// (a terminal put in raw mode meanwhile, its modes given to the
// pseudo-terminal). Returns the program's exit status (128 + the signal
// that ended it), 127 when it cannot be run.
int Run(char** argv, const RegisRender::Options& options);

}  // namespace vtseq::tools
