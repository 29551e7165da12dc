/*
 * Switches a descriptor with dup2 and restores it from a saved duplicate. Both buffers, stdio's
 * and the console's, are emptied before each switch, or their bytes would go to the wrong target.
 */
#include "redirect.hpp"

#include <unistd.h>
#include <vtseq/console.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace vtseq::test {

namespace {

void FlushFor(int fd) {
  if (fd == 1) {
    std::fflush(stdout);
    console::Flush();
  }
}

}  // namespace

Redirect::Redirect(int fd, int target) : fd_(fd), saved_(::dup(fd)) {
  FlushFor(fd_);
  if (saved_ < 0 || ::dup2(target, fd_) < 0) {
    // The destructor does not run when the constructor throws.
    if (saved_ >= 0) ::close(saved_);
    throw std::runtime_error("cannot redirect descriptor " + std::to_string(fd));
  }
}

Redirect::~Redirect() {
  FlushFor(fd_);
  ::dup2(saved_, fd_);
  ::close(saved_);
}

}  // namespace vtseq::test
