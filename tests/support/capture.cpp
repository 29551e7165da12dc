#include "capture.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <cstdio>
#include <stdexcept>

namespace vtseq::test {

std::string Capture(const std::function<void()>& calls) {
  std::fflush(stdout);
  console::Flush();
  const int file = ::memfd_create("vtseq-capture", 0);
  const int saved = ::dup(1);
  if (file < 0 || saved < 0 || ::dup2(file, 1) < 0) throw std::runtime_error("capture: cannot redirect fd 1");
  calls();
  console::Flush();
  ::dup2(saved, 1);
  ::close(saved);
  std::string bytes;
  char chunk[4096];
  ::lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(file, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(file);
  return bytes;
}

}  // namespace vtseq::test
