// vtseq-regis, the tool: input from a file or standard input, PNG or SVG
// output, the trace, and its failures: a clear message, a non-zero status
// and no file left behind, not even a partial one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process.hpp"

namespace vtseq::test {
namespace {

namespace fs = std::filesystem;

class RegisTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "regis_tool_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    const Outcome demo = RunProgram(DemoPath("demo_regis_house"));
    ASSERT_EQ(demo.status, 0);
    house = demo.Out();
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome Tool(std::vector<std::string> args, const std::string& in = "") {
    Options options;
    options.args = std::move(args);
    options.in = in;
    return RunProgram(VTSEQ_REGIS_TOOL, options);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
  std::string house;
};

TEST_F(RegisTool, DrawsStandardInputOrAFileAsPngOrSvg) {
  const Outcome png = Tool({"-o", Path("house.png")}, house);
  EXPECT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(Read(Path("house.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");

  std::ofstream(Path("house.regis"), std::ios::binary) << house;
  const Outcome svg = Tool({Path("house.regis"), "-o", Path("house.svg")});
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(Read(Path("house.svg")).substr(0, 5), "<svg ");
  // The option wins over the extension.
  EXPECT_EQ(Tool({"--png", Path("house.regis"), "--output=" + Path("forced.svg")}).status, 0);
  EXPECT_EQ(Read(Path("forced.svg")).substr(0, 4), "\x89PNG");
  // The pictures and the input, nothing else (no temporary file left).
  EXPECT_EQ(Files(), (std::vector<std::string>{"forced.svg", "house.png", "house.regis", "house.svg"}));
}

TEST_F(RegisTool, TraceListsEachCommandDrawn) {
  const Outcome run = Tool({"--trace"}, house);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string out = run.Out();
  // Three rectangles of four vectors and the roof's two.
  std::size_t vectors = 0;
  for (std::size_t at = 0; (at = out.find("V vector ", at)) != std::string::npos; ++at) ++vectors;
  EXPECT_EQ(vectors, 14u) << out;
  EXPECT_NE(out.find("V vector [50,50] to [750,50]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("V vector [400,150] to [520,250]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("C circle about [650,120] radius 50.0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("T text 'ReGIS house' at [300,445]\n"), std::string::npos) << out;
  EXPECT_TRUE(Files().empty());
}

TEST_F(RegisTool, FailuresLeaveNoFile) {
  fs::create_directory(dir / "sub");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;
  } rows[] = {
      {"missing input",
       {Path("missing.regis"), "-o", Path("out.png")},
       1,
       "vtseq-regis: cannot read '" + Path("missing.regis") + "': No such file or directory"},
      {"a directory as input",
       {Path("sub"), "-o", Path("out.png")},
       1,
       "vtseq-regis: cannot read '" + Path("sub") + "'"},
      {"output in a missing directory",
       {"-o", Path("none/out.png")},
       1,
       "vtseq-regis: cannot write '" + Path("none/out.png") + "': No such file or directory"},
      {"output onto a directory", {"-o", Path("sub")}, 1, "vtseq-regis: cannot write '" + Path("sub") + "'"},
      {"unknown option", {"--colour"}, 2, "vtseq-regis: unknown option --colour"},
      {"nothing to do", {}, 2, "vtseq-regis: nothing to do"},
      {"-o without a name", {"-o"}, 2, "vtseq-regis: -o needs a file name"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome run = Tool(row.args, house);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err.find(row.message), 0u) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
  }
}

TEST_F(RegisTool, AWriteThatFailsHalfWayKeepsTheOldFile) {
  // A file size limit of 512 bytes makes the write fail part of the way
  // through (SIGXFSZ ignored, so the write returns EFBIG instead).
  std::ofstream(Path("out.png"), std::ios::binary) << "old";
  Options options;
  options.args = {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" -o \"$1\"", VTSEQ_REGIS_TOOL, Path("out.png")};
  options.in = house;
  const Outcome run = RunProgram("/bin/sh", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("vtseq-regis: cannot write '" + Path("out.png") + "': File too large"), 0u) << run.err;
  EXPECT_EQ(Read(Path("out.png")), "old");
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
}

}  // namespace
}  // namespace vtseq::test
