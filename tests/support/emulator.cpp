#include "emulator.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal.hpp"

namespace vtseq::test {

PtyProgram::PtyProgram(const std::string& path, unsigned short rows, unsigned short cols,
                       const std::vector<std::string>& args) {
  const PtyChild child = StartOnPty(path, rows, cols, "", args);
  master_ = child.master;
  slave_ = child.slave;
  err_ = child.err;
  pid_ = child.pid;
  before_ = child.before;
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, err_})
    if (fd >= 0) ::close(fd);
}

void PtyProgram::Attach(VTerm* vt) {
  vt_ = vt;
  vterm_output_set_callback(vt, &PtyProgram::Answer, this);
}

bool PtyProgram::WaitFor(std::string_view what, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (out_.find(what) == std::string::npos) {
    if (ended_ || Clock::now() > deadline) return false;
    Pump();
  }
  return true;
}

bool PtyProgram::Finish(Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!ended_) {
    if (Clock::now() > deadline) return false;
    Pump();
  }
  // What is still in the pty, and standard error to its end.
  while (ReadSome(0)) {
  }
  for (char chunk[4096];;) {
    const ssize_t n = ::read(err_, chunk, sizeof chunk);
    if (n <= 0) break;
    err.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

void PtyProgram::Signal(int sig) const { ::kill(pid_, sig); }

void PtyProgram::Resize(unsigned short rows, unsigned short cols) const {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = cols;
  ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyProgram::Attributes() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

int PtyProgram::Unread() const {
  int waiting = 0;
  ::ioctl(slave_, FIONREAD, &waiting);
  return waiting;
}

void PtyProgram::Answer(const char* bytes, std::size_t length, void* self) {
  static_cast<PtyProgram*>(self)->Write(bytes, length);
}

void PtyProgram::Write(const char* bytes, std::size_t length) const {
  while (length > 0) {
    const ssize_t n = ::write(master_, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// One read of the pty within timeoutMs; true when something was read.
bool PtyProgram::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return false;
  char chunk[4096];
  const ssize_t n = ::read(master_, chunk, sizeof chunk);
  if (n <= 0) return false;
  out_.append(chunk, static_cast<std::size_t>(n));
  if (vt_ != nullptr) vterm_input_write(vt_, chunk, static_cast<std::size_t>(n));
  return true;
}

void PtyProgram::Pump() {
  ReadSome(20);
  int wstatus = 0;
  if (::waitpid(pid_, &wstatus, WNOHANG) == pid_) {
    ended_ = true;
    if (WIFEXITED(wstatus)) status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) signal = WTERMSIG(wstatus);
  }
}

Emulator::Emulator(int rows, int cols) : vt(vterm_new(rows, cols)), screen(vterm_obtain_screen(vt)) {
  vterm_set_utf8(vt, 1);
  vterm_screen_reset(screen, 1);
}

Emulator::~Emulator() { vterm_free(vt); }

std::string Emulator::Text(int row, int col, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1 + i}, &cell);
    text += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
  }
  return text;
}

std::string Emulator::Dump() const {
  int rows = 0, cols = 0;
  vterm_get_size(vt, &rows, &cols);
  std::string all;
  for (int r = 1; r <= rows; ++r) all += Text(r, 1, cols) + "|\n";
  return all;
}

int Emulator::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.row + 1;
}

int Emulator::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.col + 1;
}

}  // namespace vtseq::test
