// The end of a guard probe: the guards are held, the test plays the user.
#pragma once

#include <vtseq/console.hpp>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vtseq::test {

// Writes "ready", waits for a key (or a signal, or Ctrl-Z), then leaves the
// guards held by the way how names: "exit" std::exit(3), "throw" an
// exception that escapes main; anything else returns, and the guards go out
// of scope.
inline void ReadyThenLeave(const char* how) {
  console::WriteString("ready");
  console::Flush();
  char c;
  console::Read(c);
  if (std::strcmp(how, "exit") == 0) std::exit(3);
  if (std::strcmp(how, "throw") == 0) throw std::runtime_error("escaped");
}

}  // namespace vtseq::test
