// Expected demo output, kept as data in tests/expected/<demo>.txt.
//
// Each line holds byte tokens (see bytes.hpp); the lines join without line
// ends of their own. A line "pause N" marks a Delay(N) at that point of the
// output; a line "bytes N" states the total the output must come to; a line
// starting with '#' is a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vtseq::test {

struct Expected {
  // Output between pauses: segments[i] is written, then pauses[i] ms pass.
  std::vector<std::string> segments;
  std::vector<std::uint32_t> pauses;
  long long total = -1;  // from the "bytes" line, -1 when there is none

  std::string All() const;
  // What comes out next after the pause that follows the first segment
  // ending with text: the first non-empty segment after it ("" when there
  // is none). A test that sends a signal at that pause tells by it that the
  // program had already gone on with its script.
  std::string AfterThePauseFollowing(const std::string& text) const;
};

// Parses the file; throws std::runtime_error when it is missing or malformed.
Expected LoadExpected(const std::string& path);

// The names of the demos that have a file in tests/expected.
std::vector<std::string> ExpectedDemos();

std::string ExpectedPath(const std::string& demo);

}  // namespace vtseq::test
