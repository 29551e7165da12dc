/*
 * Drives a child process on a pty and, if one is attached, a libvterm terminal that shows its
 * output. Bytes move only inside a call, as waits such as WaitFor and Finish repeat Pump, which
 * reads the pty, drains standard error and reaps the child. ReadSome keeps the output in out_ and
 * feeds it to the VTerm, whose answers come back during that call through Answer into Write.
 * Emulator borrows the same output callback for its own questions and then puts the attached one
 * back.
 */
#include "emulator.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <cstdio>

#include "pacer.hpp"
#include "terminal.hpp"

namespace vtseq::test {

PtyProgram::PtyProgram(const std::string& path, unsigned short rows, unsigned short cols,
                       const std::vector<std::string>& args, const PtyMode& mode) {
  Adopt(StartOnPty(path, rows, cols, "", args, mode));
}

PtyProgram::PtyProgram(const std::function<int()>& body, unsigned short rows, unsigned short cols) {
  console::Flush();  // the child starts with nothing of this process's pending
  Adopt(StartOnPty(body, rows, cols));
}

void PtyProgram::Adopt(const PtyChild& child) {
  master_ = child.master;
  slave_ = child.slave;
  err_ = child.err;
  pid_ = child.pid;
  before_ = child.before;
  ::fcntl(err_, F_SETFL, O_NONBLOCK);  // read as it comes, beside the output
}

PtyProgram::~PtyProgram() {
  // Once the child is reaped its pid may belong to another process, so only one not yet reaped is
  // killed and waited for.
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

void PtyProgram::Attach(Emulator& emulator, bool replay) {
  Attach(emulator.vt);
  // Sent replaces the output callback for a while and restores it from these two. They lead to
  // this object, so the emulator must not produce answers after it is destroyed.
  emulator.answers_ = &PtyProgram::Answer;
  emulator.answersTo_ = this;
  if (replay) vterm_input_write(vt_, out_.data(), out_.size());
}

bool PtyProgram::WaitForErr(std::string_view what, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (err.find(what) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    // An ended child writes no more: Finish collects what is left in the pipe, and one last search
    // decides.
    if (ended_) {
      Finish(std::chrono::seconds(0));
      return err.find(what) != std::string::npos;
    }
    Pump();
  }
  return true;
}

void PtyProgram::ReadErr() {
  for (char chunk[4096];;) {
    const ssize_t n = ::read(err_, chunk, sizeof chunk);
    // Zero is the end, negative an error or, while the pipe is nonblocking, nothing there yet.
    // Finish makes it blocking first, so there the loop runs to the end.
    if (n <= 0) break;
    err.append(chunk, static_cast<std::size_t>(n));
  }
}

bool PtyProgram::WaitFor(std::string_view what, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  // The search covers all output since the start, so text that came before the call counts, as
  // does text split between two reads.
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
  ::fcntl(err_, F_SETFL, 0);
  ReadErr();
  return true;
}

std::string PtyProgram::NextStep(Pacer& pacer, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!pacer.Ready()) {
    if (ended_ || Clock::now() > deadline) return "";
    Pump();
  }
  const std::string line = pacer.Next(std::chrono::milliseconds(0));
  // A read that finds nothing makes the pty pass on what is on its way.
  while (ReadSome(0)) {
  }
  return line;
}

void PtyProgram::ReadFor(Clock::duration d) {
  const auto until = Clock::now() + d;
  while (!ended_ && Clock::now() < until) Pump();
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
  // In line mode the count leaves out a line without its end: out of line
  // mode for the count, and back (TCSANOW: nothing is dropped).
  termios now{};
  ::tcgetattr(slave_, &now);
  termios raw = now;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ::tcsetattr(slave_, TCSANOW, &raw);
  // A poll that finds nothing makes the pty pass on what is on its way.
  pollfd p{slave_, POLLIN, 0};
  ::poll(&p, 1, 0);
  int waiting = 0;
  ::ioctl(slave_, FIONREAD, &waiting);
  ::tcsetattr(slave_, TCSANOW, &now);
  return waiting;
}

void PtyProgram::Answer(const char* bytes, std::size_t length, void* self) {
  static_cast<PtyProgram*>(self)->Write(bytes, length);
}

void PtyProgram::Write(const char* bytes, std::size_t length) const {
  if (length > 0 && SameAttributes(Attributes(), before_)) ++sentInStartingModes_;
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
  // The wait of up to 20 ms keeps the loops around Pump from spinning; a deadline can be overrun
  // by about as much.
  ReadSome(20);
  ReadErr();
  Reap(WNOHANG);
}

void PtyProgram::Reap(int options) {
  int wstatus = 0;
  // With WNOHANG waitpid gives 0 while nothing has changed. After the end it is not called again,
  // so status and signal keep their values.
  if (ended_ || ::waitpid(pid_, &wstatus, options) != pid_) return;
  if (WIFSTOPPED(wstatus)) {
    stopped_ = true;
    return;
  }
  ended_ = true;
  if (WIFEXITED(wstatus)) status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) signal = WTERMSIG(wstatus);
}

bool PtyProgram::EndWithoutReading(Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!ended_ && Clock::now() < deadline) {
    Reap(WNOHANG);
    // With no descriptors poll is a plain 10 ms sleep. The pty stays unread, so a child that fills
    // it blocks and does not end.
    if (!ended_) ::poll(nullptr, 0, 10);
  }
  return ended_;
}

bool PtyProgram::WaitStopped(Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  stopped_ = false;
  while (!stopped_ && !ended_ && Clock::now() < deadline) {
    ReadSome(10);
    // WUNTRACED makes waitpid report a stop; Pump leaves it out, so a stop during other waits is
    // still there to collect here.
    Reap(WNOHANG | WUNTRACED);
  }
  while (ReadSome(0)) {
  }
  return stopped_;
}

Emulator::Emulator(int rows, int cols) : vt(vterm_new(rows, cols)), screen(vterm_obtain_screen(vt)) {
  vterm_set_utf8(vt, 1);
  callbacks_.settermprop = &Emulator::SetTermProp;
  vterm_screen_set_callbacks(screen, &callbacks_, this);
  // Without this call libvterm has no alternate buffer to switch to. The callbacks are set before
  // the reset, so that the properties it sets reach SetTermProp.
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
}

namespace {

void Collect(const char* bytes, std::size_t length, void* into) {
  static_cast<std::string*>(into)->append(bytes, length);
}

}  // namespace

template <class Act>
std::string Emulator::Sent(Act act) {
  std::string got;
  vterm_output_set_callback(vt, Collect, &got);
  act();
  // got is about to go out of scope, so the callback must not point at it any longer. With no
  // program attached answers_ is null and no callback is left installed.
  vterm_output_set_callback(vt, answers_, answersTo_);
  return got;
}

std::string Emulator::Key(VTermKey key) {
  return Sent([&] { vterm_keyboard_key(vt, key, VTERM_MOD_NONE); });
}

std::string Emulator::Ask(std::string_view request) {
  return Sent([&] { vterm_input_write(vt, request.data(), request.size()); });
}

std::string Emulator::PasteMarks() {
  return Sent([&] {
    vterm_keyboard_start_paste(vt);
    vterm_keyboard_end_paste(vt);
  });
}

std::string Emulator::FocusInOut() {
  return Sent([&] {
    vterm_state_focus_in(vterm_obtain_state(vt));
    vterm_state_focus_out(vterm_obtain_state(vt));
  });
}

int Emulator::DecMode(unsigned mode) {
  const std::string answer = Ask("\x1b[?" + std::to_string(mode) + "$p");
  unsigned got = 0;
  int value = -1;
  char tail[3] = {};
  // For mode 25 when set, the answer ESC [ ? 25 ; 1 $ y fills got with 25, value with 1 and tail
  // with "$y": three conversions. Comparing got keeps an answer about another mode from passing.
  if (std::sscanf(answer.c_str(), "\x1b[?%u;%d%2c", &got, &value, tail) != 3 || got != mode ||
      std::string_view(tail, 2) != "$y")
    return -1;
  return value;
}

int Emulator::SetTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto& e = *static_cast<Emulator*>(self);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      e.altScreen = value->boolean != 0;
      break;
    case VTERM_PROP_REVERSE:
      e.reverse = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      e.cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      e.mouse = value->number;
      break;
    case VTERM_PROP_CURSORSHAPE:
      e.cursorShape = value->number;
      break;
    case VTERM_PROP_CURSORBLINK:
      e.cursorBlink = value->boolean != 0;
      break;
    default:
      break;
  }
  return 1;
}

Emulator::~Emulator() { vterm_free(vt); }

std::string Emulator::Text(int row, int col, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    VTermScreenCell cell{};
    // libvterm counts from 0, so row 1, col 1 is its cell 0,0. The cell's first code point alone
    // is taken, narrowed to one char.
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1 + i}, &cell);
    text += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
  }
  return text;
}

std::string Emulator::Dump() const {
  int rows = 0, cols = 0;
  vterm_get_size(vt, &rows, &cols);
  std::string all;
  // The bar marks where a row ends, so that trailing blanks can be seen.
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
