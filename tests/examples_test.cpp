// The examples do what the README says of them: the table degrades to plain
// text with NO_COLOR (even when colour is forced) and is coloured by the
// 256-colour palette where the terminal has it; the progress bar through a
// pipe is its last line alone, without a sequence. SGR from ECMA-48, the
// palette's 38;5 form from xterm's control sequences.
#include <gtest/gtest.h>

#include <string>

#include "bytes.hpp"
#include "process.hpp"

namespace vtseq::test {
namespace {

TEST(Examples, TableDegradesWithNoColor) {
  Options options;
  options.env = {"NO_COLOR=1", "CLICOLOR_FORCE=1", "TERM=xterm-256color", "COLORTERM="};
  const Outcome plain = RunProgram(VTSEQ_EXAMPLE_TABLE, options);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.Out(), "job     load\nbuild    92%\ntests    61%\ndocs     12%\nbench    47%\n");

  options.env = {"NO_COLOR=", "CLICOLOR_FORCE=1", "TERM=xterm-256color", "COLORTERM="};
  const Outcome coloured = RunProgram(VTSEQ_EXAMPLE_TABLE, options);
  EXPECT_EQ(coloured.status, 0);
  EXPECT_EQ(Escape(coloured.Out()), Escape(Bytes("CSI 1 m") + "job     load" + Bytes("CSI 0 m") + "\nbuild   " +
                                           Bytes("CSI 3 8 ; 5 ; 1 6 0 m") + " 92%" + Bytes("CSI 0 m") + "\ntests   " +
                                           Bytes("CSI 3 8 ; 5 ; 1 7 8 m") + " 61%" + Bytes("CSI 0 m") + "\ndocs    " +
                                           Bytes("CSI 3 8 ; 5 ; 3 4 m") + " 12%" + Bytes("CSI 0 m") + "\nbench   " +
                                           Bytes("CSI 3 8 ; 5 ; 3 4 m") + " 47%" + Bytes("CSI 0 m") + "\n"));
}

TEST(Examples, ProgressThroughAPipeIsItsLastLineAlone) {
  const Outcome run = RunProgram(VTSEQ_EXAMPLE_PROGRESS);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Out(), "[" + std::string(40, '#') + "] 100%\n");
}

}  // namespace
}  // namespace vtseq::test
