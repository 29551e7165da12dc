// What the console's sources share and its public headers do not show.
#pragma once

#include <vtseq/console.hpp>

#include <poll.h>

#include <cstddef>
#include <cstdint>

namespace vtseq::console::detail {

// The fill level past which buffered output is flushed.
inline constexpr std::size_t kBufferedLimit = kBufferSize - kSlack;

// Writes all of [data, data + size) to fd, retrying partial writes and EINTR,
// and waiting (poll) while a non-blocking fd is full. Returns 0 or the errno
// of the failure.
int WriteAll(int fd, const char* data, std::size_t size) noexcept;

// For the signal handlers: writes data where the console's output goes, past
// the buffer (what is buffered stays as it is), taking only what the
// descriptor takes at once. Async-signal-safe unless output goes to a sink
// that is not.
void WriteNow(const char* data, std::size_t size) noexcept;

// Runs fn with its output going into [into, into + capacity) instead of out;
// the output pending before stays pending. Returns how many bytes fn wrote;
// more than capacity means that what did not fit was dropped.
std::size_t Capture(void (*fn)(), char* into, std::size_t capacity) noexcept;

// Restores the terminal and flushes the output: what the program's exit
// does. Output written after it goes out at once.
void AtExit() noexcept;

// fd itself when it is above 2, else a close-on-exec copy of it at 3 or
// above (fd closed), so that a descriptor the library opens never takes the
// place of a closed standard input, output or error. -1 (fd closed) when no
// copy can be made.
int AboveStandard(int fd) noexcept;

// The descriptor the console reads and whose terminal modes it switches:
// standard input, or the controlling terminal (UseControllingTerminal).
extern int inputFd;

// poll(2) for up to timeoutMs (-1: without limit). While the time is paced
// (PaceTime), a timed wait that finds nothing ready at once is a step of the
// pacer's, after which what is ready then is the answer.
int PollFor(pollfd* fds, nfds_t count, int timeoutMs) noexcept;

}  // namespace vtseq::console::detail
