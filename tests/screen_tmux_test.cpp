// The screen on tmux, a real terminal multiplexer, for a few fixed
// workloads: a log that scrolls (moved lines, REP), every attribute and kind
// of colour (dim and hidden among them, which libvterm does not keep), and
// text in several scripts with wide characters cut in half. The canvas's
// output goes through a FIFO to `cat` in a tmux pane of 24 x 80; tmux's
// `capture-pane -e` (the pane's text with its renditions as SGR) must show
// what the canvas holds, cell by cell (capture-pane does not give the
// background of cleared cells at a line's end, so those are compared as
// blanks alone). Skipped where tmux is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8proc.h>
#include <vtseq/Screen.hpp>
#include <vtseq/console.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vtseq::test {
namespace {

using Screen::Canvas;
using Screen::Color;
using Screen::Style;

constexpr int kRows = 24, kCols = 80;

// What command writes, through a file: the tmux server that a command
// starts keeps the descriptors it was given, so a pipe would never end.
std::string Run(const std::string& command, const std::string& scratch) {
  const std::string file = scratch + "/out";
  std::system((command + " > '" + file + "' 2>&1 < /dev/null").c_str());
  std::string out;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, n);
    std::fclose(f);
  }
  return out;
}

// A cell as tmux shows it.
struct Shown {
  std::string text = " ";
  unsigned width = 1;
  std::uint16_t attrs = 0;
  Color fg, bg;
  bool printed = false;  // capture-pane wrote it (it writes no cleared cell at a line's end)
};

// The pane from capture-pane -e: text, and the SGR before it.
std::vector<std::vector<Shown>> Parse(const std::string& capture) {
  std::vector<std::vector<Shown>> rows(kRows, std::vector<Shown>(kCols));
  Shown pen;
  int row = 0, col = 0;
  auto color = [](const std::vector<unsigned>& p, std::size_t& i) {
    if (p[i] == 5 && i + 1 < p.size()) return Color::Index(static_cast<std::uint8_t>(p[++i]));
    if (p[i] == 2 && i + 3 < p.size()) {
      i += 3;
      return Color::Rgb(static_cast<std::uint8_t>(p[i - 2]), static_cast<std::uint8_t>(p[i - 1]),
                        static_cast<std::uint8_t>(p[i]));
    }
    return Color::Default();
  };
  for (std::size_t at = 0; at < capture.size() && row < kRows;) {
    const char c = capture[at];
    if (c == '\n') {
      ++row, col = 0, ++at;
      continue;
    }
    if (c == '\x1b' && at + 1 < capture.size() && capture[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<unsigned> p;
        unsigned v = 0;
        bool any = false;
        for (std::size_t k = at + 2; k < end; ++k) {
          if (capture[k] == ';' || capture[k] == ':') {
            p.push_back(v), v = 0, any = false;
          } else {
            v = v * 10 + static_cast<unsigned>(capture[k] - '0'), any = true;
          }
        }
        if (any || p.empty()) p.push_back(v);
        static constexpr std::uint16_t kOn[10] = {
            0, Screen::kBold,    Screen::kDim,    Screen::kItalic, Screen::kUnderline, Screen::kBlink,
            0, Screen::kReverse, Screen::kHidden, Screen::kStrike};
        for (std::size_t i = 0; i < p.size(); ++i) {
          const unsigned n = p[i];
          if (n == 0) {
            pen = Shown{};
          } else if (n < 10) {
            pen.attrs |= kOn[n];
          } else if (n == 22) {
            pen.attrs &= static_cast<std::uint16_t>(~(Screen::kBold | Screen::kDim));
          } else if (n > 22 && n < 30) {
            pen.attrs &= static_cast<std::uint16_t>(~kOn[n - 20]);
          } else if (n >= 30 && n <= 37) {
            pen.fg = Color::Index(static_cast<std::uint8_t>(n - 30));
          } else if (n == 38 && i + 1 < p.size()) {
            pen.fg = color(p, ++i);
          } else if (n == 39) {
            pen.fg = Color::Default();
          } else if (n >= 40 && n <= 47) {
            pen.bg = Color::Index(static_cast<std::uint8_t>(n - 40));
          } else if (n == 48 && i + 1 < p.size()) {
            pen.bg = color(p, ++i);
          } else if (n == 49) {
            pen.bg = Color::Default();
          } else if (n >= 90 && n <= 97) {
            pen.fg = Color::Index(static_cast<std::uint8_t>(n - 90 + 8));
          } else if (n >= 100 && n <= 107) {
            pen.bg = Color::Index(static_cast<std::uint8_t>(n - 100 + 8));
          }
        }
      }
      at = end + 1;
      continue;
    }
    // One cluster of text.
    std::size_t end = at;
    utf8proc_int32_t cp = 0, prev = -1, state = 0;
    int width = 0;
    while (end < capture.size()) {
      const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(capture.data() + end),
                                      static_cast<utf8proc_ssize_t>(capture.size() - end), &cp);
      if (n <= 0) {
        ++end;
        break;
      }
      if (prev >= 0 && (cp == '\x1b' || cp == '\n' || utf8proc_grapheme_break_stateful(prev, cp, &state))) break;
      if (prev < 0) width = utf8proc_charwidth(cp);
      prev = cp;
      end += static_cast<std::size_t>(n);
    }
    if (col < kCols) {
      Shown& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      cell = pen;
      cell.text = capture.substr(at, end - at);
      cell.width = width == 2 ? 2 : 1;
      cell.printed = true;
    }
    col += width == 2 ? 2 : 1;
    at = end;
  }
  return rows;
}

// "" when the pane shows the canvas, else the first cell that differs.
std::string Differs(const Canvas& canvas, const std::string& capture) {
  const auto shown = Parse(capture);
  for (std::uint32_t r = 1; r <= canvas.rows(); ++r) {
    for (std::uint32_t c = 1; c <= canvas.cols(); ++c) {
      const unsigned width = canvas.Width(r, c);
      if (width == 0) continue;
      const Shown& got = shown[r - 1][c - 1];
      const std::string text = canvas.Text(r, c);
      const Style want = canvas.StyleAt(r, c);
      const std::string where = "row " + std::to_string(r) + " col " + std::to_string(c) + ": ";
      if (got.text != text) return where + "'" + got.text + "' is not '" + text + "'";
      const bool plainBlank =
          text == " " && (want.attrs & (Screen::kUnderline | Screen::kReverse | Screen::kStrike)) == 0;
      if (plainBlank) {
        // A blank that capture-pane did not write was cleared (by EL, ECH, a
        // scroll): it says nothing of its background.
        if (!got.printed) continue;
        if (got.bg != want.bg || (got.attrs & (Screen::kUnderline | Screen::kReverse | Screen::kStrike)) != 0) {
          return where + "a blank in another background or rendition";
        }
        continue;
      }
      if (got.attrs != want.attrs)
        return where + "attributes " + std::to_string(got.attrs) + " not " + std::to_string(want.attrs);
      if (got.fg != want.fg) return where + "another foreground";
      if (got.bg != want.bg) return where + "another background";
    }
  }
  return "";
}

class Tmux {
 public:
  Tmux() {
    char dir[] = "/tmp/vtseq-tmux-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    fifo_ = dir_ + "/fifo";
    ::mkfifo(fifo_.c_str(), 0600);
    // A server of its own for each workload: the last one's may still be
    // going away when the next starts.
    static int servers = 0;
    socket_ = "vtseq-screen-" + std::to_string(::getpid()) + "-" + std::to_string(++servers);
    Run("tmux -L " + socket_ + " -f /dev/null new-session -d -x " + std::to_string(kCols) + " -y " +
            std::to_string(kRows) + " 'stty raw -echo; cat " + fifo_ + "; sleep 60'",
        dir_);
    // The FIFO opens once cat has opened it: waited for 10 s at most.
    for (int tries = 0; tries < 200 && fd_ < 0; ++tries) {
      fd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd_ < 0) return;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    console::Flush();
    console::SetOutputFd(fd_);
  }
  ~Tmux() {
    if (dir_.empty()) return;
    console::Flush();
    console::SetOutputFd(1);
    if (fd_ >= 0) ::close(fd_);
    Run("tmux -L " + socket_ + " kill-server", dir_);
    ::unlink(fifo_.c_str());
    ::unlink((dir_ + "/out").c_str());
    ::rmdir(dir_.c_str());
  }
  bool Ready() const { return fd_ >= 0; }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;
  // Waits until the pane shows the canvas (tmux takes the bytes in on its own
  // time), at most 10 s; "" or the last difference.
  std::string Shows(const Canvas& canvas) const {
    std::string differs;
    for (int tries = 0; tries < 200; ++tries) {
      differs = Differs(canvas, Run("tmux -L " + socket_ + " capture-pane -p -e -N -t 0", dir_));
      if (differs.empty()) return differs;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return differs;
  }

 private:
  std::string dir_, fifo_, socket_;
  int fd_ = -1;
};

Screen::Options Synchronized() {
  Screen::Options options;
  options.sync = true;
  return options;
}

bool HaveTmux() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

TEST(ScreenTmux, FixedWorkloadsShowOnTmux) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct Workload {
    const char* name;
    Screen::Options options;
    std::function<void(Canvas&, int)> frame;
    int frames;
  } workloads[] = {
      {"a log scrolling under a header",
       {},
       [](Canvas& canvas, int f) {
         canvas.Fill(1, 1, 1, kCols, "", Style().Bg(Color::Index(24)));
         canvas.Put(1, 2, "service log", Style().Bg(Color::Index(24)).Fg(Color::Index(231)).With(Screen::kBold));
         for (int r = 2; r <= kRows; ++r) {
           const int n = f + r;
           canvas.Fill(r, 1, 1, kCols, "");
           canvas.Put(r, 1, "12:00:" + std::to_string(10 + n % 50), Style().With(Screen::kDim));
           canvas.Put(r, 10, n % 5 == 0 ? std::string(40, '=') : "request " + std::to_string(n * 37) + " served",
                      Style().Fg(Color::Index(static_cast<std::uint8_t>(n % 7 + 1))));
         }
       },
       12},
      {"every attribute and colour", Synchronized(),
       [](Canvas& canvas, int f) {
         const std::uint16_t attrs[] = {
             Screen::kBold,    Screen::kDim,    Screen::kItalic, Screen::kUnderline,
             Screen::kReverse, Screen::kHidden, Screen::kStrike, Screen::kBold | Screen::kDim};
         for (int r = 1; r <= kRows; ++r) {
           for (int k = 0; k < 8; ++k) {
             const int v = r * 8 + k + f;
             const Color fg = v % 3 == 0 ? Color::Index(static_cast<std::uint8_t>(v % 16))
                              : v % 3 == 1
                                  ? Color::Index(static_cast<std::uint8_t>(16 + v % 240))
                                  : Color::Rgb(static_cast<std::uint8_t>(v * 7), 90, static_cast<std::uint8_t>(v));
             canvas.Put(r, 1 + k * 10, "cell " + std::to_string(v % 100) + " ",
                        Style().Fg(fg).Bg(v % 4 ? Color::Default() : Color::Index(238)).With(attrs[(v + f) % 8]));
           }
         }
       },
       4},
      {"scripts and wide characters",
       {},
       [](Canvas& canvas, int f) {
         for (int r = 1; r <= kRows; ++r) {
           canvas.Put(r, 1 + (r + f) % 9,
                      "λόγος жизнь 中文字 한국어 e\xcc\x81t\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 Ａ",
                      Style().Fg(Color::Index(static_cast<std::uint8_t>((r + f) % 8 + 1))));
           canvas.Put(r, 12 + f % 3, "x");  // over half of a wide character, at times
         }
       },
       6},
  };
  for (const Workload& w : workloads) {
    Tmux tmux;
    ASSERT_TRUE(tmux.Ready()) << "tmux did not start";
    Canvas canvas(kRows, kCols, w.options);
    for (int f = 0; f < w.frames; ++f) {
      w.frame(canvas, f);
      canvas.Present();
      if (f == 0 || f == w.frames - 1) {
        EXPECT_EQ(tmux.Shows(canvas), "") << w.name << ", frame " << f;
      }
    }
  }
}

}  // namespace
}  // namespace vtseq::test
