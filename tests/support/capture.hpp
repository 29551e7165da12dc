// Runs library calls in this process with standard output sent to a
// temporary file, and returns exactly the bytes they wrote.
#pragma once

#include <functional>
#include <string>

namespace vtseq::test {

std::string Capture(const std::function<void()>& calls);

// Reads fd to its end (or to an error), then closes it: what came.
std::string ReadToEnd(int fd);

}  // namespace vtseq::test
