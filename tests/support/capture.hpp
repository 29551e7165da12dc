// Runs library calls in this process with standard output sent to a
// temporary file, and returns exactly the bytes they wrote.
#pragma once

#include <functional>
#include <string>

namespace vtseq::test {

std::string Capture(const std::function<void()>& calls);

}  // namespace vtseq::test
