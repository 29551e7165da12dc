// What a fuzz target's console calls write, kept in memory: from the first
// call on, the console hands every flush here instead of writing it to
// standard output.
#pragma once

#include <vtseq/console.hpp>

#include <cstddef>
#include <string>

namespace vtseq::fuzz {

inline std::string& ConsoleOutput() {
  static std::string written;
  static const bool sunk = (console::SetSink(
                                [](void* context, const char* data, std::size_t size) noexcept {
                                  static_cast<std::string*>(context)->append(data, size);
                                  return 0;
                                },
                                &written),
                            true);
  (void)sunk;
  return written;
}

}  // namespace vtseq::fuzz
