// vtseq_screen_bench: the screen against ncurses, termbox and libtickit on
// the same workloads (screen_workloads.cpp), each library used as its users
// use it, writing to a pseudo-terminal whose other end is read by a thread:
//
//   ncurses    newterm on the pty, the runs drawn with mvaddnstr in colour
//              pairs, refresh (doupdate) once a frame; resizeterm
//   termbox    tb_init_fd on the pty, tb_change_cell per character,
//              tb_present; a resize through SIGWINCH and tb_peek_event
//   libtickit  a root window on a TickitTerm writing to the pty: the program
//              exposes what changed (and scrolls a scrolled band), its
//              expose handler draws from the program's picture, then
//              tickit_window_flush
//   vtseq      Screen::Canvas::Put for the runs, Present
//
// For each workload and library: the bytes a frame costs, the CPU time a
// frame costs (this thread's, drawing and the library's work and its
// writes, median of runs), and what the bytes take on a 9600-baud line.
// The first frame, which draws the whole screen, is not counted.
//
//   vtseq_screen_bench             every workload, the table and the goals
//   vtseq_screen_bench --check     each workload's frames through vtseq
//                                  with libvterm as the referee, few frames
#include <curses.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termbox.h>
#include <termios.h>
#include <tickit.h>
#include <unistd.h>
#include <vtseq/Screen.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "referee.hpp"
#include "screen_workloads.hpp"

namespace vtseq::bench::screen {
namespace {

using Screen::Color;
using Screen::Style;

// A pty in raw mode (nothing changes the bytes on their way) whose master
// side a thread reads and counts.
class Pty {
 public:
  Pty(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    termios t;
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    reader_ = std::thread([this] {
      char chunk[1 << 16];
      for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        std::size_t count = static_cast<std::size_t>(n), marks = 0;
        for (ssize_t i = 0; i < n; ++i) marks += static_cast<unsigned char>(chunk[i]) == kMark;
        if (keep_) {
          const std::lock_guard<std::mutex> lock(keptLock_);
          kept_.append(chunk, count);
        }
        bytes_ += count - marks;
        marks_ += marks;
      }
    });
  }
  ~Pty() {
    ::close(slave_);
    reader_.join();
    ::close(master_);
  }
  int slave() const { return slave_; }
  void Resize(int rows, int cols) const {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Every byte written so far, once the reader has them all: a mark byte
  // (one no library writes here) goes after them, and the reader counts it.
  std::size_t Settled() {
    const std::size_t want = marks_ + 1;
    const char mark = static_cast<char>(kMark);
    if (::write(slave_, &mark, 1) != 1) std::abort();
    while (marks_ < want) std::this_thread::sleep_for(std::chrono::microseconds(50));
    return bytes_;
  }
  // What the reader saw from now on, when asked to keep it.
  void Keep() { keep_ = true; }
  std::string Kept() {
    const std::lock_guard<std::mutex> lock(keptLock_);
    return std::exchange(kept_, {});
  }

 private:
  static constexpr unsigned char kMark = 0xFE;  // not UTF-8; the workloads' text is ASCII
  int master_ = -1, slave_ = -1;
  std::atomic<std::size_t> bytes_{0}, marks_{0};
  std::atomic<bool> keep_{false};
  std::mutex keptLock_;
  std::string kept_;
  std::thread reader_;
};

double ThreadCpuNow() {
  timespec t;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One library on one workload: Start before the first frame, Draw for each.
class Library {
 public:
  virtual ~Library() = default;
  virtual void Start(const Frame& first, Pty& pty) = 0;
  virtual void Draw(const Frame& frame, Pty& pty) = 0;
  virtual void Stop() = 0;
};

// ---- vtseq ---------------------------------------------------------------

class Vtseq : public Library {
 public:
  void Start(const Frame& first, Pty& pty) override {
    console::SetOutputFd(pty.slave());
    canvas_ = std::make_unique<Screen::Canvas>(static_cast<std::uint32_t>(first.rows),
                                               static_cast<std::uint32_t>(first.cols));
    Draw(first, pty);
  }
  void Draw(const Frame& f, Pty& pty) override {
    if (f.resized) {
      pty.Resize(f.rows, f.cols);
      canvas_->Resize(static_cast<std::uint32_t>(f.rows), static_cast<std::uint32_t>(f.cols));
    }
    for (const Run& run : f.runs) canvas_->Put(run.row, run.col, run.text, run.style);
    if (f.cursorRow != 0) {
      canvas_->ShowCursor(static_cast<std::uint32_t>(f.cursorRow), static_cast<std::uint32_t>(f.cursorCol));
    } else {
      canvas_->HideCursor();
    }
    canvas_->Present();
  }
  void Stop() override {
    canvas_.reset();
    console::SetOutputFd(1);
  }

 private:
  std::unique_ptr<Screen::Canvas> canvas_;
};

// ---- ncurses -------------------------------------------------------------

int Index(Color c) { return c.IsDefault() ? -1 : c.index(); }

class Ncurses : public Library {
 public:
  void Start(const Frame& first, Pty& pty) override {
    out_ = ::fdopen(::dup(pty.slave()), "w");
    in_ = ::fdopen(::dup(pty.slave()), "r");
    screen_ = newterm("xterm-256color", out_, in_);
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    start_color();
    use_default_colors();
    Draw(first, pty);
  }
  void Draw(const Frame& f, Pty& pty) override {
    if (f.resized) {
      pty.Resize(f.rows, f.cols);
      resizeterm(f.rows, f.cols);
    }
    for (const Run& run : f.runs) {
      attr_t attrs = A_NORMAL;
      if (run.style.attrs & Screen::kBold) attrs |= A_BOLD;
      if (run.style.attrs & Screen::kUnderline) attrs |= A_UNDERLINE;
      if (run.style.attrs & Screen::kReverse) attrs |= A_REVERSE;
      attr_set(attrs, Pair(run.style), nullptr);
      mvaddnstr(run.row - 1, run.col - 1, run.text.data(), static_cast<int>(run.text.size()));
    }
    if (f.cursorRow != 0) {
      curs_set(1);
      move(f.cursorRow - 1, f.cursorCol - 1);
    } else {
      curs_set(0);
    }
    refresh();
  }
  void Stop() override {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    pairs_.clear();
  }

 private:
  // A colour pair per foreground and background, made the first time it is
  // used, as programs do.
  short Pair(const Style& s) {
    const int key = (Index(s.fg) + 1) * 257 + Index(s.bg) + 1;
    const auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    const auto pair = static_cast<short>(pairs_.size() + 1);
    init_pair(pair, static_cast<short>(Index(s.fg)), static_cast<short>(Index(s.bg)));
    pairs_.emplace(key, pair);
    return pair;
  }
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<int, short> pairs_;
};

// ---- termbox -------------------------------------------------------------

class Termbox : public Library {
 public:
  void Start(const Frame& first, Pty& pty) override {
    ::setenv("TERM", "xterm-256color", 1);
    if (::tb_init_fd(::dup(pty.slave())) != 0) std::abort();
    ::tb_select_output_mode(TB_OUTPUT_256);
    Draw(first, pty);
  }
  void Draw(const Frame& f, Pty& pty) override {
    if (f.resized) {
      pty.Resize(f.rows, f.cols);
      std::raise(SIGWINCH);
      tb_event event;
      while (::tb_peek_event(&event, 0) > 0 && event.type != TB_EVENT_RESIZE) {
      }
    }
    for (const Run& run : f.runs) {
      std::uint16_t fg = static_cast<std::uint16_t>(run.style.fg.IsDefault() ? TB_DEFAULT : run.style.fg.index());
      const std::uint16_t bg = static_cast<std::uint16_t>(run.style.bg.IsDefault() ? TB_DEFAULT : run.style.bg.index());
      if (run.style.attrs & Screen::kBold) fg |= TB_BOLD;
      if (run.style.attrs & Screen::kUnderline) fg |= TB_UNDERLINE;
      if (run.style.attrs & Screen::kReverse) fg |= TB_REVERSE;
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        ::tb_change_cell(run.col - 1 + static_cast<int>(i), run.row - 1, static_cast<unsigned char>(run.text[i]), fg,
                         bg);
      }
    }
    if (f.cursorRow != 0) {
      ::tb_set_cursor(f.cursorCol - 1, f.cursorRow - 1);
    } else {
      ::tb_set_cursor(TB_HIDE_CURSOR, TB_HIDE_CURSOR);
    }
    ::tb_present();
  }
  void Stop() override { ::tb_shutdown(); }
};

// ---- libtickit -----------------------------------------------------------

class TickitLibrary : public Library {
 public:
  void Start(const Frame& first, Pty& pty) override {
    term_ = ::tickit_term_new_for_termtype("xterm-256color");
    ::tickit_term_set_output_fd(term_, pty.slave());
    ::tickit_term_set_output_buffer(term_, 1 << 16);
    ::tickit_term_set_size(term_, first.rows, first.cols);
    root_ = ::tickit_window_new_root(term_);
    ::tickit_window_bind_event(root_, TICKIT_WINDOW_ON_EXPOSE, TickitBindFlags(0), Expose, this);
    Draw(first, pty);
  }
  void Draw(const Frame& f, Pty& pty) override {
    if (f.resized || rows_ == 0) {
      if (f.resized) pty.Resize(f.rows, f.cols);
      rows_ = f.rows, cols_ = f.cols;
      chars_.assign(static_cast<std::size_t>(rows_ * cols_), ' ');
      styles_.assign(chars_.size(), Style());
      if (f.resized) {
        ::tickit_term_set_size(term_, f.rows, f.cols);
        ::tickit_window_resize(root_, f.rows, f.cols);
      }
    }
    // The program's picture, from which the expose handler draws.
    for (const Run& run : f.runs) {
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        const auto at = static_cast<std::size_t>((run.row - 1) * cols_ + run.col - 1) + i;
        chars_[at] = run.text[i];
        styles_[at] = run.style;
      }
    }
    if (f.scroll != 0) {
      const TickitRect r{f.scrollRect.top - 1, f.scrollRect.left - 1, f.scrollRect.lines, f.scrollRect.cols};
      if (!::tickit_window_scrollrect(root_, &r, f.scroll, 0, nullptr)) ::tickit_window_expose(root_, &r);
    }
    for (const Rect& e : f.exposed) {
      const TickitRect r{e.top - 1, e.left - 1, e.lines, e.cols};
      ::tickit_window_expose(root_, &r);
    }
    if (f.cursorRow != 0) {
      ::tickit_window_set_cursor_position(root_, f.cursorRow - 1, f.cursorCol - 1);
      ::tickit_window_set_cursor_visible(root_, true);
    } else {
      ::tickit_window_set_cursor_visible(root_, false);
    }
    ::tickit_window_flush(root_);
    ::tickit_term_flush(term_);
  }
  void Stop() override {
    ::tickit_window_unref(root_);
    ::tickit_term_unref(term_);
    for (auto& [key, pen] : pens_) ::tickit_pen_unref(pen);
    pens_.clear();
    rows_ = cols_ = 0;
  }

 private:
  TickitPen* Pen(const Style& s) {
    const long key = (long{Index(s.fg)} + 1) * 257 * 256 + (Index(s.bg) + 1) * 256 + s.attrs;
    const auto it = pens_.find(key);
    if (it != pens_.end()) return it->second;
    TickitPen* pen = ::tickit_pen_new();
    if (!s.fg.IsDefault()) ::tickit_pen_set_colour_attr(pen, TICKIT_PEN_FG, s.fg.index());
    if (!s.bg.IsDefault()) ::tickit_pen_set_colour_attr(pen, TICKIT_PEN_BG, s.bg.index());
    if (s.attrs & Screen::kBold) ::tickit_pen_set_bool_attr(pen, TICKIT_PEN_BOLD, true);
    if (s.attrs & Screen::kUnderline) ::tickit_pen_set_int_attr(pen, TICKIT_PEN_UNDER, 1);
    if (s.attrs & Screen::kReverse) ::tickit_pen_set_bool_attr(pen, TICKIT_PEN_REVERSE, true);
    pens_.emplace(key, pen);
    return pen;
  }
  static int Expose(TickitWindow*, TickitEventFlags, void* info, void* self) {
    auto* t = static_cast<TickitLibrary*>(self);
    const auto* e = static_cast<TickitExposeEventInfo*>(info);
    for (int line = e->rect.top; line < e->rect.top + e->rect.lines; ++line) {
      int col = e->rect.left;
      const int end = e->rect.left + e->rect.cols;
      while (col < end) {
        const auto at = static_cast<std::size_t>(line * t->cols_ + col);
        const Style style = t->styles_[at];
        int n = 1;
        while (col + n < end && t->styles_[at + static_cast<std::size_t>(n)] == style) ++n;
        ::tickit_renderbuffer_setpen(e->rb, t->Pen(style));
        ::tickit_renderbuffer_textn_at(e->rb, line, col, &t->chars_[at], static_cast<std::size_t>(n));
        col += n;
      }
    }
    return 1;
  }
  TickitTerm* term_ = nullptr;
  TickitWindow* root_ = nullptr;
  int rows_ = 0, cols_ = 0;
  std::vector<char> chars_;
  std::vector<Style> styles_;
  std::map<long, TickitPen*> pens_;
};

// ---- The runs -----------------------------------------------------------------

struct Result {
  double bytes = 0;  // a frame
  double cpuUs = 0;  // a frame
};

// One run of the workload: its bytes a frame, and the CPU a frame took.
Result Measure(Library& library, const Workload& w, int rep) {
  Result result;
  {
    Pty pty(w.frames[0].rows, w.frames[0].cols);
    library.Start(w.frames[0], pty);
    const std::size_t before = pty.Settled();
    double cpu = 0;
    // VTSEQ_SCREEN_DUMP=<workload>[:<frame>]: that frame's bytes shown (the second unless said).
    const char* dumpSpec = std::getenv("VTSEQ_SCREEN_DUMP");
    std::string dumpName = dumpSpec ? dumpSpec : "";
    std::size_t dumpFrame = 2;
    if (const std::size_t colon = dumpName.find(':'); colon != std::string::npos) {
      dumpFrame = std::strtoul(dumpName.c_str() + colon + 1, nullptr, 10);
      dumpName.resize(colon);
    }
    const bool dumping = dumpSpec && dumpName == w.name && rep == 0;
    for (std::size_t i = 1; i < w.frames.size(); ++i) {
      if (dumping && i == dumpFrame) {
        pty.Settled();
        pty.Kept();
        pty.Keep();
      }
      const double start = ThreadCpuNow();
      library.Draw(w.frames[i], pty);
      cpu += ThreadCpuNow() - start;
      if (dumping && i == dumpFrame) {
        pty.Settled();
        std::string bytes = pty.Kept();
        for (char& c : bytes) {
          if (c == '\x1b') c = '~';
        }
        std::printf("%s frame %zu: %zu bytes: %s\n", w.name, i, bytes.size(), bytes.c_str());
      }
    }
    const std::size_t after = pty.Settled();
    library.Stop();
    result.bytes = static_cast<double>(after - before) / static_cast<double>(w.frames.size() - 1);
    result.cpuUs = cpu / static_cast<double>(w.frames.size() - 1);
  }
  return result;
}

// libvterm 0.1.4 has no REP.
Screen::Options NoRepeat() {
  Screen::Options options;
  options.repeat = false;
  return options;
}

// Each workload's frames through vtseq with libvterm as the referee.
int Check() {
  int failures = 0;
  for (const Workload& w : MakeWorkloads(40)) {
    test::Referee referee(w.frames[0].rows, w.frames[0].cols);
    Screen::Canvas canvas(static_cast<std::uint32_t>(w.frames[0].rows), static_cast<std::uint32_t>(w.frames[0].cols),
                          NoRepeat());
    std::size_t frame = 0;
    for (const Frame& f : w.frames) {
      if (f.resized) {
        referee.Resize(f.rows, f.cols);
        canvas.Resize(static_cast<std::uint32_t>(f.rows), static_cast<std::uint32_t>(f.cols));
      }
      for (const Run& run : f.runs) canvas.Put(run.row, run.col, run.text, run.style);
      canvas.Present();
      const std::string differs = referee.Compare(canvas);
      if (!differs.empty()) {
        std::fprintf(stderr, "screen check: %s frame %zu: %s\n", w.name, frame, differs.c_str());
        ++failures;
        break;
      }
      ++frame;
    }
  }
  if (failures == 0) std::printf("screen check: every workload's frames show on libvterm as the canvas holds them\n");
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vtseq::bench::screen

int main(int argc, char** argv) {
  using namespace vtseq::bench::screen;
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return Check();
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  Vtseq vtseq;
  Ncurses ncurses;
  Termbox termbox;
  TickitLibrary tickit;
  struct Named {
    const char* name;
    Library* library;
  } const libraries[] = {{"vtseq", &vtseq}, {"ncurses", &ncurses}, {"termbox", &termbox}, {"libtickit", &tickit}};
  bool bytesGoal = true, cpuGoal = true;
  std::printf("%-8s %-10s %12s %12s %14s\n", "workload", "library", "bytes/frame", "CPU us/frame", "9600 baud ms");
  for (const Workload& w : MakeWorkloads(frames)) {
    // The libraries' runs taken in turn, so that a machine busy for a while
    // slows all of them alike; the median of each.
    constexpr int kRuns = 7;
    std::vector<double> cpus[4];
    Result results[4];
    for (int rep = 0; rep < kRuns; ++rep) {
      for (int i = 0; i < 4; ++i) {
        const Result r = Measure(*libraries[i].library, w, rep);
        results[i].bytes = r.bytes;
        cpus[i].push_back(r.cpuUs);
      }
    }
    for (int i = 0; i < 4; ++i) {
      std::sort(cpus[i].begin(), cpus[i].end());
      results[i].cpuUs = cpus[i][kRuns / 2];
      std::printf("%-8s %-10s %12.1f %12.1f %14.1f\n", w.name, libraries[i].name, results[i].bytes, results[i].cpuUs,
                  results[i].bytes * 10 / 9600 * 1000);
    }
    double best = results[1].bytes;
    const char* bestName = libraries[1].name;
    for (int i = 2; i < 4; ++i) {
      if (results[i].bytes < best) best = results[i].bytes, bestName = libraries[i].name;
    }
    const bool fewer = results[0].bytes < best;
    const bool faster = results[0].cpuUs <= results[2].cpuUs;
    bytesGoal = bytesGoal && fewer;
    cpuGoal = cpuGoal && faster;
    std::printf(
        "%-8s goals: bytes %.1f vs the best, %s, %.1f (%s, %.2fx); CPU %.1f us vs termbox %.1f us (%s, %.2fx)\n\n",
        w.name, results[0].bytes, bestName, best, fewer ? "met" : "NOT met", results[0].bytes / best, results[0].cpuUs,
        results[2].cpuUs, faster ? "met" : "NOT met", results[0].cpuUs / results[2].cpuUs);
  }
  std::printf("fewer bytes than the best of the three on every workload: %s\n", bytesGoal ? "yes" : "no");
  std::printf("no more CPU per frame than termbox on every workload: %s\n", cpuGoal ? "yes" : "no");
  return 0;
}
