// Runs a demo with its standard output on a pipe and saves that output in
// stretches, cut where the demo paused: <dir>/1.bin, <dir>/2.bin, ... and the
// pause lengths in milliseconds, one a line, in <dir>/pauses. Each stretch
// arrives in one piece and every pause lasts at least 300 ms, so a quiet gap
// of 150 ms or more between two reads marks a pause. docs/gallery.sh replays
// the stretches on a terminal one by one to picture the screen at each pause.
//
//   vtseq_record <program> <dir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "process.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vtseq_record <program> <dir>\n", stderr);
    return 2;
  }
  const std::string dir = argv[2];
  const vtseq::test::Outcome run = vtseq::test::RunProgram(argv[1]);
  if (run.status != 0 || !run.err.empty()) {
    std::fprintf(stderr, "vtseq_record: %s ended with status %d, stderr: %s\n", argv[1], run.status, run.err.c_str());
    return 1;
  }
  using std::chrono::milliseconds;
  std::vector<std::string> stretches;
  std::vector<long long> pauses;
  for (std::size_t i = 0; i < run.pieces.size(); ++i) {
    const auto gap =
        i == 0 ? milliseconds(0) : std::chrono::duration_cast<milliseconds>(run.pieces[i].at - run.pieces[i - 1].at);
    if (stretches.empty() || gap >= milliseconds(150)) {
      if (!stretches.empty()) pauses.push_back(gap.count());
      stretches.emplace_back();
    }
    stretches.back() += run.pieces[i].bytes;
  }
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    std::ofstream(dir + "/" + std::to_string(i + 1) + ".bin", std::ios::binary) << stretches[i];
  }
  std::ofstream list(dir + "/pauses");
  for (const long long p : pauses) list << p << '\n';
  std::printf("%s: %zu stretches\n", argv[1], stretches.size());
  return list ? 0 : 1;
}
