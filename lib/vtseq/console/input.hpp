// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Console input: one character at a time from standard input (or from the
// controlling terminal, see UseControllingTerminal), or what is there within
// a time-out.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <cstddef>
#include <cstdint>
#include <span>

namespace vtseq::console {

/// Flushes pending output, then waits for the next character of the input
/// and stores it in ch. Returns true when a character was read, false at end
/// of input or on a read error (ch is then left as it was), so that a read
/// loop can end.
VTSEQ_EXPORT bool Read(char& ch) noexcept;

/// The descriptor the console reads: standard input, or the controlling
/// terminal after UseControllingTerminal.
VTSEQ_EXPORT int InputFd() noexcept;

/// For the answers to requests that a program sends but does not read:
/// flushes pending output, then reads and drops what arrives on the input
/// until quietMs pass with nothing arriving, or limitMs in all, whichever
/// comes first, or the input ends. Returns the number of bytes dropped. On a
/// terminal in raw mode every byte counts as it arrives; in line mode only
/// whole lines arrive.
VTSEQ_EXPORT std::size_t DropInput(std::uint32_t quietMs, std::uint32_t limitMs) noexcept;

/// What ReadAvailable found.
enum class InputStatus {
  kBytes,    ///< size bytes were read (at least one)
  kTimeout,  ///< nothing arrived within the time-out
  kEnd,      ///< end of input: nothing more will come
  kError,    ///< reading failed; error holds the errno
  kWake,     ///< the wake descriptor became readable first; nothing was read
};

/// What ReadAvailable found, and how much.
struct InputResult {
  InputStatus status;  ///< how the read ended
  std::size_t size;    ///< bytes read, for kBytes
  int error;           ///< errno, for kError
};

/// Flushes pending output, then waits up to timeoutMs milliseconds for the
/// input to have something (0: not at all; negative: without limit) and reads
/// what is there, at most into.size() bytes (into must not be empty), without
/// waiting for more. A signal that interrupts the wait or the read does not
/// end it: the wait goes on for the time that is left. The input may be a
/// terminal (in any mode), a pipe or a file, blocking or not.
///
/// wakeFd, when not -1, is waited for too: when it becomes readable before
/// input arrives the result is kWake, and it is left for the caller to read
/// (a size-change notification, say). Input that is already there wins.
VTSEQ_EXPORT InputResult ReadAvailable(std::span<char> into, int timeoutMs, int wakeFd = -1) noexcept;

}  // namespace vtseq::console

#endif
