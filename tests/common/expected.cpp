/*
 * Loads a demo's expected output from a text file and splits it at the pauses. LoadExpected reads
 * the file line by line, keeps the pause and bytes lines for itself and passes the others to
 * Bytes. The result always has one segment more than it has pauses, and AfterThePauseFollowing
 * depends on that when it pairs the two by index. ExpectedDemos and ExpectedPath share one
 * directory and one file extension, so a name from the first can be passed to the second.
 */
#include "expected.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bytes.hpp"

namespace vtseq::test {

std::string Expected::All() const {
  std::string all;
  for (const std::string& s : segments) all += s;
  return all;
}

// Looks for the first segment that has a pause after it and ends with text, then skips empty
// segments, which arise where pauses follow each other directly. With the segments "ab", "", "cd"
// and two pauses, the text "b" gives "cd". The last segment is not searched for text, since no
// pause follows it.
std::string Expected::AfterThePauseFollowing(const std::string& text) const {
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    const std::string& s = segments[i];
    // The size test guards the subtraction after it, which is unsigned and would wrap if text were
    // longer than the segment. An empty text matches the first segment tried.
    if (s.size() < text.size() || s.compare(s.size() - text.size(), text.size(), text) != 0) continue;
    for (std::size_t j = i + 1; j < segments.size(); ++j) {
      if (!segments[j].empty()) return segments[j];
    }
    return "";
  }
  return "";
}

Expected LoadExpected(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  Expected e;
  // The first segment exists before any line is read, so back() is valid below and a file without
  // pauses still has one segment.
  e.segments.emplace_back();
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string first;
    // On a blank line first stays empty, and the line then goes to Bytes, which adds nothing for
    // it.
    words >> first;
    // These words count only as the first on their line. Output that begins with one of them has
    // to be quoted, as in "pause".
    if (first == "pause" || first == "bytes") {
      long long n = -1;
      // Negative numbers are refused along with unreadable ones, so a total of -1 can only mean
      // that the file has no bytes line.
      if (!(words >> n) || n < 0) throw std::runtime_error(path + ": bad line: " + line);
      if (first == "bytes") {
        // The total is only stored here and not compared with the segments; if there are several
        // such lines, the last one counts.
        e.total = n;
      } else {
        e.pauses.push_back(static_cast<std::uint32_t>(n));
        // A new segment opens with each pause, even when no output follows, which keeps segments
        // one longer than pauses.
        e.segments.emplace_back();
      }
      continue;
    }
    // Bytes sees one line at a time, so a quoted text must close on the line where it opens. A
    // comment line yields no bytes, and the segment stays as it was.
    e.segments.back() += Bytes(line);
  }
  return e;
}

std::string ExpectedPath(const std::string& demo) { return std::string(VTSEQ_EXPECTED_DIR) + "/" + demo + ".txt"; }

std::vector<std::string> ExpectedDemos() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(VTSEQ_EXPECTED_DIR)) {
    // stem() removes only the last extension, so "a.b.txt" gives the name "a.b", from which
    // ExpectedPath builds the same file name again.
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  // The directory iterator gives entries in no specified order; sorting makes the list the same on
  // every platform.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vtseq::test
