// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Pauses, the clock and error reports.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <chrono>
#include <cstdint>

namespace vtseq::console {

// Flushes pending output, then returns after ms milliseconds.
VTSEQ_EXPORT void Delay(std::uint32_t ms) noexcept;

// The clock that time-outs are measured on: it only goes forward.
using Clock = std::chrono::steady_clock;

// The time now, on Clock.
VTSEQ_EXPORT Clock::time_point Now() noexcept;

// Writes "<program>: <what>" and a line end to standard error.
VTSEQ_EXPORT void ReportError(const char* program, const char* what) noexcept;

}  // namespace vtseq::console

#endif
