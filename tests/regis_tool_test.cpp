// vtseq-regis, the tool: input from a file or standard input, PNG or SVG
// output, the trace, and its failures: a clear message, a non-zero status
// and no file left behind, not even a partial one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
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

// -o names what is written, not a file to put in its place: a regular file
// (through a temporary file renamed over it), a symbolic link's target (the
// link stays), and what is no regular file (a FIFO, a terminal) written
// through, each given the same bytes.
TEST_F(RegisTool, TheOutputIsWrittenThroughWhatItNames) {
  ASSERT_EQ(Tool({"-o", Path("plain.png")}, house).status, 0);
  const std::string picture = Read(Path("plain.png"));
  ASSERT_FALSE(picture.empty());

  std::ofstream(Path("target.png"), std::ios::binary) << "old";
  fs::create_symlink("target.png", dir / "link.png");
  const Outcome linked = Tool({"-o", Path("link.png")}, house);
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  EXPECT_EQ(Read(Path("target.png")), picture);

  // Read as the tool writes (a pipe or a terminal holds less than a
  // picture) until the picture is in, or the tool has ended and nothing
  // more comes.
  std::atomic<bool> toolEnded{false};
  auto readAll = [&toolEnded](int fd, std::size_t want) {
    std::string got;
    char chunk[4096];
    while (got.size() < want) {
      pollfd p{fd, POLLIN, 0};
      const bool ended = toolEnded;
      if (::poll(&p, 1, ended ? 5000 : 50) <= 0) {
        if (ended) break;
        continue;
      }
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
      if (n <= 0 && ended) break;
    }
    return got;
  };

  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const int fifo = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  std::string fromFifo;
  std::thread fifoReader([&] { fromFifo = readAll(fifo, picture.size()); });
  const Outcome toFifo = Tool({"-o", Path("fifo")}, house);
  toolEnded = true;
  fifoReader.join();
  ::close(fifo);
  EXPECT_EQ(toFifo.status, 0) << toFifo.err;
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fromFifo == picture) << fromFifo.size() << " bytes of " << picture.size();

  // A terminal (a pty's slave, in raw mode so that no byte is changed on
  // its way), which no program may replace by a file.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slavePath = ::ptsname(master);
  const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
  std::string fromPty;
  toolEnded = false;
  std::thread ptyReader([&] { fromPty = readAll(master, picture.size()); });
  const Outcome toPty = Tool({"-o", slavePath}, house);
  toolEnded = true;
  ptyReader.join();
  ::close(slave);
  ::close(master);
  EXPECT_EQ(toPty.status, 0) << toPty.err;
  EXPECT_TRUE(fromPty == picture) << fromPty.size() << " bytes of " << picture.size();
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
