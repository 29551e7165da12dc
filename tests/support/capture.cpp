/*
 * Sends descriptor 1 into an in-memory file while the calls run, then rewinds it and reads it back
 * through ReadToEnd, which also closes it.
 */
#include "capture.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

#include "redirect.hpp"

namespace vtseq::test {

std::string Capture(const std::function<void()>& calls) {
  const int file = ::memfd_create("vtseq-capture", 0);
  if (file < 0) throw std::runtime_error("capture: no memory file");
  {
    // The block ends the Redirect before the file is read.
    const Redirect toFile(1, file);
    calls();
  }
  ::lseek(file, 0, SEEK_SET);
  return ReadToEnd(file);
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

}  // namespace vtseq::test
