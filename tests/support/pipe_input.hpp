// A test whose standard input is a pipe it writes, with the console's
// output kept: the reader and its queries on bytes the test chooses.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events.hpp"
#include "redirect.hpp"

namespace vtseq::test {

class PipeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(pipe_), 0);
    in_.emplace(0, pipe_[0]);
    written.clear();
    console::SetSink(
        [](void* into, const char* data, std::size_t size) noexcept {
          static_cast<std::string*>(into)->append(data, size);
          return 0;
        },
        &written);
  }
  void TearDown() override {
    console::SetSink(nullptr, nullptr);
    in_.reset();
    for (int fd : pipe_)
      if (fd >= 0) ::close(fd);
  }
  void Send(std::string_view bytes) const {
    ASSERT_EQ(::write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    ::close(pipe_[1]);
    pipe_[1] = -1;
  }
  // Every event until the reader has none ready within timeoutMs, described.
  static std::vector<std::string> Drain(Input::Reader& reader, int timeoutMs = 0) {
    std::vector<std::string> events;
    Input::Event event;
    while (reader.Next(event, timeoutMs) == Input::ReadStatus::kEvent) events.push_back(Describe(event));
    return events;
  }

  // What the console has written (through its sink: flush first to see all).
  static inline std::string written;
  int pipe_[2] = {-1, -1};
  std::optional<Redirect> in_;
};

}  // namespace vtseq::test
