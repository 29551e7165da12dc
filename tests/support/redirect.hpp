// Points one of this process's descriptors somewhere else for a while.
#pragma once

namespace vtseq::test {

// While it lives, descriptor fd refers to what target refers to (target is
// duplicated, so the caller may close it); at its end fd refers again to
// what it did before. When fd is standard output, the console's pending
// output is flushed at both switches, so that it reaches the file it was
// written for. Throws std::runtime_error when the switch cannot be made.
class Redirect {
 public:
  Redirect(int fd, int target);
  ~Redirect();
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

}  // namespace vtseq::test
