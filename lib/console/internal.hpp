// What the console's sources share and its public headers do not show.
#pragma once

#include <vtseq/console.hpp>

#include <cstddef>

namespace vtseq::console::detail {

// The fill level past which buffered output is flushed.
inline constexpr std::size_t kBufferedLimit = kBufferSize - kSlack;

// Writes all of [data, data + size) to fd, retrying partial writes and EINTR.
// Returns 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size) noexcept;

// Restores the terminal and flushes the output: what the program's exit does.
void AtExit() noexcept;

// The descriptor the console reads and whose terminal modes it switches:
// standard input, or the controlling terminal (UseControllingTerminal).
extern int inputFd;

}  // namespace vtseq::console::detail
