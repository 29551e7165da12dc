/*
 * Keeps a socket pair between a program and its test: the program sends a line for each timed
 * step, Next reads it, and Go answers with one byte. Started has to follow the child's start,
 * since the stream ends only when the last copy of the program's end is closed.
 */
#include "pacer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vtseq::test {

Pacer::Pacer() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair failed");
  program_ = ends[0];
  test_ = ends[1];
}

Pacer::~Pacer() {
  for (int fd : {program_, test_})
    if (fd >= 0) ::close(fd);
}

void Pacer::Started() {
  ::close(program_);
  program_ = -1;
}

bool Pacer::Ready() const {
  pollfd p{test_, POLLIN, 0};
  return test_ >= 0 && ::poll(&p, 1, 0) > 0;
}

std::string Pacer::Next(std::chrono::milliseconds limit) {
  if (test_ < 0) return "";
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string line;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{test_, POLLIN, 0};
    // A deadline already passed gives 0, as a negative time-out would make poll wait without
    // limit.
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return "";
    char c;
    // Single-byte reads leave a following line in the socket, where Ready can still see it.
    const ssize_t n = ::read(test_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    if (c == '\n') return line;
    line += c;
  }
}

void Pacer::Go() const {
  const char go = 'g';
  while (::write(test_, &go, 1) < 0 && errno == EINTR) {
  }
}

void Pacer::Release() {
  if (test_ >= 0) ::close(test_);
  test_ = -1;
}

}  // namespace vtseq::test
