// The input decoder's benchmark: workloads of about 1 MB each, decoded by
// Input::Decoder, by libtermkey and by a plain memchr scan for ESC (the
// limit), all fed in the same 4 KiB pieces a read(2) loop would hand them,
// and again one byte at a time (vtseq and libtermkey).
//
// ascii:  typing: letters, digits, blanks, punctuation, Enter
// utf8:   typed words in Latin with accents, Greek, Cyrillic, Arabic,
//         Devanagari, CJK and emoji
// keys:   typed keys: letters, Enter, Tab, arrows with and without xterm
//         modifiers, editing and function keys, Alt with a letter, Ctrl keys
// mouse:  SGR mouse motion reports across a 300 x 100 screen
// paste:  UTF-8 text (mostly ASCII, some two-, three- and four-byte
//         characters, line ends) inside one bracketed paste
// params: control sequences of 16 to 60 parameters
// alt:    Alt with letters, Ctrl letters and digits: ESC-heavy input
// csiu:   key reports CSI code ; modifiers u, kitty's F13-F35 among them
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vtseq::bench {

// Before timing: every workload decodes to what it was made of (the decoder
// to exactly the keys, reports and text generated, libtermkey to as many
// keys or reports); false, with the reason on stderr, if not.
bool CheckInput();

// Registers input/<workload>/<variant>, appending the names to registered.
void RegisterInput(std::vector<std::string>& registered);

// The medians of each workload side by side, and the goals. median(name)
// is the median CPU time of a registered benchmark, or a negative number.
void InputSummary(std::ostream& out, const std::vector<std::string>& registered,
                  const std::function<double(const std::string&)>& median);

// Reads the keys, mouse and typing workloads from a real pseudo-terminal
// with vtseq's Reader and with libtermkey, each in a child process, and
// writes their CPU time per MB side by side; every run is bounded in time.
void PtyInput(std::ostream& out);

}  // namespace vtseq::bench
