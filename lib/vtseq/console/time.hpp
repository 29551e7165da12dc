// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Pauses, the clock and error reports.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <chrono>
#include <cstdint>

namespace vtseq::console {

/// Flushes pending output, then returns after ms milliseconds (a step of
/// the pacer's while the time is paced, see PaceTime).
VTSEQ_EXPORT void Delay(std::uint32_t ms) noexcept;

/// The clock that time-outs are measured on: it only goes forward.
using Clock = std::chrono::steady_clock;

/// The time now, on Clock (while the time is paced, the pacer's time).
VTSEQ_EXPORT Clock::time_point Now() noexcept;

/// Hands the console's time to a pacer, the program at the other end of fd,
/// so that a test can drive a program's pauses and time-outs without
/// depending on the machine's speed. From then on each wait on the clock is
/// a step that the pacer ends: a Delay, a time-out of ReadAvailable (so the
/// event reader's delays and queries), DropInput's quiet time. At each step
/// the console writes a line to fd, "pause <ms>" for a Delay and
/// "wait <ms>" for a wait for input, and blocks until it reads one byte from
/// fd; the step's whole time has then passed (Now moves on by it), and the
/// input that has arrived by then counts as come within it. Output is
/// flushed before a step, and input that is there already ends a wait for
/// input without one. Signals do not end a step.
///
/// fd is a stream socket (socketpair(2)); when the pacer closes its end or
/// the socket fails, the time is the machine's again, as after
/// PaceTime(-1), and Now never goes back.
VTSEQ_EXPORT void PaceTime(int fd) noexcept;

/// Writes "<program>: <what>" and a line end to standard error.
VTSEQ_EXPORT void ReportError(const char* program, const char* what) noexcept;

}  // namespace vtseq::console

#endif
