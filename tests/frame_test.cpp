/*
 * Passes throwing and non-throwing scripts to demo::Run in this process, capturing standard error
 * in a memory file, and checks the returned status and message.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <stdexcept>
#include <string>

#include "frame.hpp"
#include "redirect.hpp"

namespace vtseq::test {
namespace {

// Runs the frame in this process with standard error captured.
int RunFrame(void (*script)(), std::string& err) {
  const int file = ::memfd_create("frame-err", 0);
  int status = -1;
  {
    const Redirect toFile(2, file);
    status = demo::Run("demo_x", script);
  }
  char text[512];
  // Reads from offset 0 whatever position the writes left, so no seek is needed.
  const ssize_t n = ::pread(file, text, sizeof text, 0);
  ::close(file);
  // A failed or empty read gives an empty string; text has no terminating NUL, hence the explicit
  // length.
  err.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  return status;
}

TEST(DemoFrame, FaultEscapingTheScriptIsReportedWithStatusOne) {
  struct Case {
    void (*script)();
    int status;
    const char* err;
  } const cases[] = {
      {[] {}, 0, ""},
      {[] { throw std::runtime_error("the terminal caught fire"); }, 1, "demo_x: the terminal caught fire\n"},
      {[] { throw 42; }, 1, "demo_x: unknown fault\n"},
      {[] { throw std::runtime_error(std::string(600, 'x')); }, 1, nullptr},  // long text is cut, not overrun
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(RunFrame(c.script, err), c.status);
    if (c.err) {
      EXPECT_EQ(err, c.err);
    } else {
      // Uncut, the message would be 8 + 600 + 1 = 609 bytes; RunFrame keeps at most 512, so it
      // would end in 'x', not the newline.
      EXPECT_EQ(err.substr(0, 8), "demo_x: ");
      EXPECT_EQ(err.back(), '\n');
    }
  }
}

}  // namespace
}  // namespace vtseq::test
