// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Pauses and error reports.
#pragma once

#include <cstdint>

namespace vtseq::console {

// Flushes pending output, then returns after ms milliseconds.
void Delay(std::uint32_t ms) noexcept;

// Writes "<program>: <what>" and a line end to standard error.
void ReportError(const char* program, const char* what) noexcept;

}  // namespace vtseq::console
