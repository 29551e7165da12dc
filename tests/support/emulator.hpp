// A program on a pseudo-terminal with a libvterm screen at the other end.
//
// The program's output goes into the libvterm screen, and what libvterm
// answers (a cursor position report, an identity) goes back to the program
// as terminal input, so that answers come from the emulator, not from the
// test.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal.hpp"

namespace vtseq::test {

struct Emulator;
class Pacer;

// The program on the slave side of a pty (its controlling terminal,
// standard input and output), standard error on a pipe. The test holds the
// master side and keeps a slave descriptor open to read the attributes.
class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;

  PtyProgram(const std::string& path, unsigned short rows, unsigned short cols,
             const std::vector<std::string>& args = {}, const PtyMode& mode = {});
  // body in a forked child in place of a program: what it returns is the
  // exit status. It writes its reports to standard error (WaitForErr).
  PtyProgram(const std::function<int()>& body, unsigned short rows, unsigned short cols);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // From now on the program's output is fed to vt, and vt's answers go back
  // to the program as terminal input.
  void Attach(VTerm* vt);
  // From now on the program's output is fed to vt; vt's answers are not
  // sent (Emulator::Key and Ask take them).
  void Watch(VTerm* vt) { vt_ = vt; }
  // As Attach(emulator.vt), and the emulator's Key and Ask hand its answers
  // back to the program afterwards. With replay, the output so far is fed to
  // the emulator first, so that it answers requests written before.
  void Attach(Emulator& emulator, bool replay = false);

  // Reads the program's output until it contains what, or the program ends,
  // or the time is up. True when what has arrived.
  bool WaitFor(std::string_view what, Clock::duration limit = std::chrono::seconds(20));

  // Reads until the program has ended and all its output is in. False when
  // the time ran out first.
  bool Finish(Clock::duration limit = std::chrono::seconds(20));

  // Waits, without reading the pty, until the program has ended. False when
  // the time ran out first.
  bool EndWithoutReading(Clock::duration limit);

  // Waits until the program has stopped (a stop signal), reading what it
  // writes meanwhile and then what is left in the pty. False when it did not
  // stop in time.
  bool WaitStopped(Clock::duration limit = std::chrono::seconds(10));

  // Reads (the output and standard error) until standard error contains
  // what, or the time is up. True when what has arrived.
  bool WaitForErr(std::string_view what, Clock::duration limit = std::chrono::seconds(20));

  // For a program whose time pacer paces (PtyMode::paceFd): reads the
  // output until the program is in its next step, then all the output it
  // wrote before it. The step's line ("pause 300"), or "" when the program
  // ended first or limit passed.
  std::string NextStep(Pacer& pacer, Clock::duration limit = std::chrono::seconds(20));

  // Reads the program's output for d (less when it ends first).
  void ReadFor(Clock::duration d);

  // Whether the program has ended (noticed while reading).
  bool Ended() const { return ended_; }

  // How many of the emulator's answers (and Type calls) came while the
  // terminal had the attributes the program started with: for a program
  // that reads in raw mode, before it switched or after it put them back,
  // so too late for it to read them. (A test that paces the program's time
  // answers within the program's raw mode whatever the machine's speed.)
  int SentInStartingModes() const { return sentInStartingModes_; }

  void Type(std::string_view keys) const { Write(keys.data(), keys.size()); }
  void Signal(int sig) const;
  // The terminal's new size (TIOCSWINSZ), which signals the program with
  // SIGWINCH.
  void Resize(unsigned short rows, unsigned short cols) const;
  termios Attributes() const;
  const termios& Before() const { return before_; }
  const std::string& Out() const { return out_; }
  // Bytes the program's side could still read from the terminal: typed
  // ahead or answered, and not read; a line not ended yet counts too. The
  // terminal's attributes are the same afterwards.
  int Unread() const;

  std::string err;
  int status = -1;  // exit status, when the program exited
  int signal = 0;   // the signal that ended it

 private:
  static void Answer(const char* bytes, std::size_t length, void* self);
  void Write(const char* bytes, std::size_t length) const;
  bool ReadSome(int timeoutMs);
  void Pump();
  void Reap(int options);
  void Adopt(const PtyChild& child);
  void ReadErr();

  int master_ = -1, slave_ = -1, err_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false, stopped_ = false;
  mutable int sentInStartingModes_ = 0;
  termios before_{};
  VTerm* vt_ = nullptr;
  std::string out_;
};

// A libvterm screen of the given size.
struct Emulator {
  Emulator(int rows, int cols);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // length characters of the screen from row, col (both 1-based); an empty
  // cell reads as a blank.
  std::string Text(int row, int col, int length) const;
  // The whole screen, one line per row, for failure messages.
  std::string Dump() const;
  // The cursor, 1-based.
  int CursorRow() const;
  int CursorCol() const;

  // What the terminal sends for a key, as the program's modes make it (the
  // keypad and cursor key modes), and its answer to a request written into
  // it; for a program watched, not attached.
  std::string Key(VTermKey key);
  std::string Ask(std::string_view request);
  // What the terminal sends around a paste (nothing of its own unless the
  // program asked for bracketed paste), and on gaining then losing the
  // focus (nothing unless the program asked for focus reports).
  std::string PasteMarks();
  std::string FocusInOut();
  // The state of DEC private mode `mode` as the emulator reports it to a
  // DECRQM (CSI ? mode $ p): 1 set, 2 reset, 0 not recognised; -1 for no
  // well-formed report.
  int DecMode(unsigned mode);

  VTerm* vt;
  VTermScreen* screen;
  // The modes the program switched the screen into.
  bool altScreen = false;
  bool reverse = false;
  bool cursorVisible = true;
  int mouse = VTERM_PROP_MOUSE_NONE;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;  // as DECSCUSR set it
  bool cursorBlink = true;

 private:
  friend class PtyProgram;
  static int SetTermProp(VTermProp prop, VTermValue* value, void* self);
  // What the emulator sends while act runs, taken from its answers.
  template <class Act>
  std::string Sent(Act act);
  VTermScreenCallbacks callbacks_{};
  // Where the emulator's answers go outside Key and Ask.
  VTermOutputCallback* answers_ = nullptr;
  void* answersTo_ = nullptr;
};

}  // namespace vtseq::test
