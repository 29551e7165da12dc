/*
 * Starts a child with fork and execv, its three standard streams set up from the options, and
 * gathers its output in one poll loop until both output pipes have ended, the time-out passes or
 * poll fails; then it reaps the child and decodes its status. With a pacer, the same loop answers
 * the program's steps, taking in standard output before each answer. The tracing run goes through
 * the same runner with strace as the child, and afterwards parses strace's log into write sizes
 * and start times.
 */
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "pacer.hpp"

namespace vtseq::test {

std::string Outcome::Out() const {
  std::string all;
  for (const Piece& p : pieces) all += p.bytes;
  return all;
}

TracedWrites RunTracingWrites(const std::string& path, const std::vector<std::string>& args) {
  char trace[] = "/tmp/vtseq-strace-XXXXXX";
  const int fd = ::mkstemp(trace);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  Options options;
  options.env = {"ASAN_OPTIONS=detect_leaks=0"};  // the leak checker cannot run under ptrace
  // -r: each line starts with the time since the start of the call on the
  // line before, on the monotonic clock, in seconds to the microsecond.
  options.args = {"-qq", "-r", "-e", "trace=write,exit_group", "-e", "signal=none", "-o", trace, path};
  options.args.insert(options.args.end(), args.begin(), args.end());
  TracedWrites traced;
  traced.run = RunProgram("/usr/bin/strace", options);
  std::ifstream file(trace);
  std::chrono::microseconds at{0};
  for (std::string line; std::getline(file, line);) {
    traced.trace += line + "\n";
    //      0.300377 write(1, "...", 15)      = 15: strace pads before the result.
    char* call = nullptr;
    // strtod skips the padding and leaves call just past the number, so after the spaces call
    // points at the name of the system call.
    const double seconds = std::strtod(line.c_str(), &call);
    while (*call == ' ') ++call;
    // The log gives differences, so they are summed: lines of 0.000000, 0.300377 and 0.100000 put
    // the third call at 400377 microseconds. Calls that are not recorded below still add their
    // time. Rounding keeps a product just under a whole number from losing a microsecond.
    at += std::chrono::microseconds(std::llround(seconds * 1e6));
    const std::string_view rest(call);
    // The last "= " is the one before the result, as the written text quoted earlier in the line
    // may hold the same characters. A result of "-1 EPIPE (Broken pipe)" parses as -1.
    const std::size_t result = rest.rfind("= ");
    if (rest.rfind("write(1,", 0) == 0 && result != std::string_view::npos) {
      traced.sizes.push_back(std::strtol(call + result + 2, nullptr, 10));
      traced.startedAt.push_back(at);
    } else if (rest.rfind("exit_group(", 0) == 0) {
      traced.exitAt = at;
    }
  }
  ::unlink(trace);
  return traced;
}

std::string DemoPath(const std::string& name) { return std::string(VTSEQ_DEMO_DIR) + "/" + name; }

Outcome RunProgram(const std::string& path, const Options& options) {
  int outPipe[2], errPipe[2], inPipe[2];
  // Close-on-exec removes the child's original pipe ends at execv, while the dup2 copies on 0, 1
  // and 2 stay. Without it the child would hold a write end of its own standard input and never
  // read end of file there.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0 || ::pipe2(inPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  Outcome outcome;
  outcome.started = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.inClosed) {
      ::close(0);
    } else if (!options.inFile.empty()) {
      const int file = ::open(options.inFile.c_str(), O_RDONLY);
      if (file < 0) ::_exit(127);
      ::dup2(file, 0);
    } else {
      ::dup2(inPipe[0], 0);
    }
    // An ignored signal stays ignored across execv, so this reaches the program.
    if (options.ignoreSigpipe) ::signal(SIGPIPE, SIG_IGN);
    ::dup2(errPipe[1], 2);
    switch (options.out) {
      case StdOut::Pipe:
        ::dup2(outPipe[1], 1);
        break;
      // Writes to /dev/full fail with ENOSPC. Here and in the closed case execv drops the child's
      // last write end of outPipe, so the parent soon reads end of file with no pieces.
      case StdOut::DevFull: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        break;
      }
      case StdOut::Closed:
        ::close(1);
        break;
    }
    // putenv keeps the pointer rather than a copy; the strings belong to options, which stays in
    // place until execv.
    for (const std::string& setting : options.env) ::putenv(const_cast<char*>(setting.c_str()));
    if (options.pacer != nullptr) {
      // The number is the same in the child, since fork copies the descriptor table. Clearing the
      // flag in the child alone leaves the parent's descriptor close-on-exec.
      const int fd = options.pacer->ProgramEnd();
      ::fcntl(fd, F_SETFD, 0);
      ::setenv(Pacer::kVariable, std::to_string(fd).c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ::close(inPipe[0]);
  if (options.pacer != nullptr) options.pacer->Started();
  // Standard input: write it all (small), then end of file.
  for (std::size_t done = 0; done < options.in.size();) {
    const ssize_t n = ::write(inPipe[1], options.in.data() + done, options.in.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(inPipe[1]);

  const auto deadline = outcome.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(options.timeoutSeconds));
  // poll passes over entries with a negative descriptor, so -1 marks a slot as unused or finished.
  pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {-1, POLLIN, 0}};
  if (options.pacer != nullptr) fds[2].fd = options.pacer->TestEnd();
  // Counts the two output pipes only; the pacer's end does not keep the loop running.
  int open = 2;
  // All of standard output that has come (a step's line comes after the
  // output before it has been written).
  const auto readOut = [&] {
    // Stops as soon as nothing is waiting. End of file is left to the main loop, which closes the
    // descriptor and sets ended.
    for (pollfd p{fds[0].fd, POLLIN, 0}; p.fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
      char chunk[65536];
      const ssize_t n = ::read(p.fd, chunk, sizeof chunk);
      if (n <= 0) break;
      outcome.pieces.push_back({std::string(chunk, static_cast<std::size_t>(n)), std::chrono::steady_clock::now()});
    }
  };
  bool killed = false;
  bool signalled = false;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      // The error is thrown only after the child has been reaped below.
      killed = true;
      break;
    }
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      const std::string line = options.pacer->Next(std::chrono::milliseconds(0));
      if (line.empty()) {
        fds[2].fd = -1;  // the program has ended
      } else {
        // Drained first so that outAt counts what the program wrote before this step, even when
        // poll reported the step and the output together.
        readOut();
        outcome.steps.push_back({line, outcome.Out().size()});
        // The step that draws the signal gets no Go, so the program is still held in it when the
        // signal comes. Later steps are let go as usual, because signalled is then set.
        if (options.signal != 0 && !signalled && outcome.Out().find(options.signalAfter) != std::string::npos) {
          ::kill(pid, options.signal);
          signalled = true;
        } else {
          options.pacer->Go();
        }
      }
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[65536];
      const ssize_t n = ::read(fds[k].fd, chunk, sizeof chunk);
      if (n > 0) {
        if (k == 0)
          outcome.pieces.push_back({std::string(chunk, static_cast<std::size_t>(n)), std::chrono::steady_clock::now()});
        else
          outcome.err.append(chunk, static_cast<std::size_t>(n));
        // The search covers all output so far, so a text split over two reads is found too. With a
        // pacer the signal waits for a step instead.
        if (k == 0 && options.signal != 0 && !signalled && options.pacer == nullptr &&
            outcome.Out().find(options.signalAfter) != std::string::npos) {
          ::kill(pid, options.signal);
          signalled = true;
        }
        // Checked after a whole read: with a limit of 10, a first read of 15 bytes is kept in full
        // and then the pipe is closed. The default, npos, is not reached.
        if (k == 0 && outcome.Out().size() >= options.readLimit) {  // the reader quits
          outcome.ended = std::chrono::steady_clock::now();
          ::close(fds[0].fd);
          fds[0].fd = -1;
          --open;
        }
      } else if (n == 0 || errno != EINTR) {
        if (k == 0) outcome.ended = std::chrono::steady_clock::now();
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // Still unset if the loop broke off before standard output ended.
  if (outcome.ended == std::chrono::steady_clock::time_point{}) outcome.ended = std::chrono::steady_clock::now();
  if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
  if (killed) throw std::runtime_error(path + " did not finish within the time-out");
  return outcome;
}

}  // namespace vtseq::test
