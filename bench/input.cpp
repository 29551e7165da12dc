#include "input.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <termkey.h>
#include <unistd.h>
#include <vtseq/EventText.hpp>
#include <vtseq/Input.hpp>
#include <vtseq/Reader.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <string_view>

#include "key_event.hpp"

namespace vtseq::bench {

namespace {

constexpr std::size_t kTarget = 1 << 20;  // about this many bytes per workload
constexpr std::size_t kPiece = 4096;      // what one read(2) hands the decoder

struct Generated {
  std::string bytes;
  std::vector<std::string> expected;  // what the decoder must give, as Described writes it
  std::size_t events = 0;             // keys or mouse reports, for libtermkey's count
};

// The library's own description of an event (Input::Describe), to compare.
std::string Described(const Input::Event& e) { return std::string(Input::Describe(e).view()); }

void AppendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3f));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
}

Generated Paste() {
  Generated g;
  std::mt19937 random(1);
  std::string text;
  const char32_t others[] = {U'\u00E9', U'\u00FC', U'\u00DF', U'\u20AC', U'\u4E2D', U'\u6587', U'\U0001F600'};
  while (text.size() < kTarget) {
    const unsigned r = random() % 100;
    if (r < 85) {
      text += static_cast<char>("etaoinshrdlu  ETAOIN,.-'"[random() % 24]);
    } else if (r < 88) {
      text += '\n';
    } else {
      AppendUtf8(text, others[random() % 7]);
    }
  }
  g.bytes = "\033[200~" + text + "\033[201~";
  Input::Event start, end;
  start.type = Input::Type::PasteStart;
  end.type = Input::Type::PasteEnd;
  g.expected = {Described(start), "text " + std::to_string(text.size()), Described(end)};
  // libtermkey, which has no paste, reads every character as a key and the
  // two markers as unknown sequences.
  g.events = text.size() + 2;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) --g.events;
  return g;
}

// A key press as Described writes it.
std::string KeyText(Input::Key key, Input::Mods mods, char32_t cp = 0) {
  return Described(test::KeyPress(key, mods, cp));
}

Generated Keys() {
  Generated g;
  std::mt19937 random(2);
  using Input::Key;
  const struct {
    const char* bytes;
    Key key;
    Input::Mods mods;
  } sequences[] = {
      {"\033[A", Key::Up, 0},
      {"\033[B", Key::Down, 0},
      {"\033[C", Key::Right, 0},
      {"\033[D", Key::Left, 0},
      {"\033OA", Key::Up, 0},
      {"\033[1;5C", Key::Right, Input::kCtrl},
      {"\033[1;2D", Key::Left, Input::kShift},
      {"\033[1;3A", Key::Up, Input::kAlt},
      {"\033[H", Key::Home, 0},
      {"\033[F", Key::End, 0},
      {"\033[2~", Key::Insert, 0},
      {"\033[3~", Key::Delete, 0},
      {"\033[5~", Key::PageUp, 0},
      {"\033[6;5~", Key::PageDown, Input::kCtrl},
      {"\033OP", Key::F1, 0},
      {"\033[1;2Q", Key::F2, Input::kShift},
      {"\033[15~", Key::F5, 0},
      {"\033[17;5~", Key::F6, Input::kCtrl},
      {"\033[24;2~", Key::F12, Input::kShift},
      {"\033[21;3~", Key::F10, Input::kAlt},
  };
  while (g.bytes.size() < kTarget) {
    const unsigned r = random() % 100;
    if (r < 45) {
      const char c = static_cast<char>('a' + random() % 26);
      g.bytes += c;
      g.expected.push_back(KeyText(Key::Char, 0, static_cast<char32_t>(c)));
    } else if (r < 50) {
      g.bytes += '\r';
      g.expected.push_back(KeyText(Key::Enter, 0));
    } else if (r < 53) {
      g.bytes += '\t';
      g.expected.push_back(KeyText(Key::Tab, 0));
    } else if (r < 56) {
      const char c = static_cast<char>(1 + random() % 7);  // Ctrl-A to Ctrl-G
      g.bytes += c;
      g.expected.push_back(KeyText(Key::Char, Input::kCtrl, static_cast<char32_t>(c + 0x60)));
    } else if (r < 60) {
      const char c = static_cast<char>('a' + random() % 26);
      g.bytes += '\033';
      g.bytes += c;
      g.expected.push_back(KeyText(Key::Char, Input::kAlt, static_cast<char32_t>(c)));
    } else {
      const auto& s = sequences[random() % std::size(sequences)];
      g.bytes += s.bytes;
      g.expected.push_back(KeyText(s.key, s.mods));
    }
  }
  g.events = g.expected.size();
  return g;
}

Generated Mouse() {
  Generated g;
  std::uint32_t x = 150, y = 50;
  std::mt19937 random(3);
  while (g.bytes.size() < kTarget) {
    x = (x + 300 + random() % 5 - 2) % 300 + 1;
    y = (y + 100 + random() % 3 - 1) % 100 + 1;
    g.bytes += "\033[<35;" + std::to_string(x) + ";" + std::to_string(y) + "M";
    Input::Event e;
    e.type = Input::Type::Mouse;
    e.action = Input::Action::Motion;
    e.col = x;
    e.row = y;
    g.expected.push_back(Described(e));
  }
  g.events = g.expected.size();
  return g;
}

// Typing: letters, digits, blanks, punctuation and Enter, no sequence.
Generated Ascii() {
  Generated g;
  std::mt19937 random(4);
  constexpr std::string_view kTyped = "etaoinshrdlucmfwypvbgkqjxz ETAOIN  0123456789 .,;:'-()";
  while (g.bytes.size() < kTarget) {
    if (random() % 60 == 0) {
      g.bytes += '\r';
      g.expected.push_back(KeyText(Input::Key::Enter, 0));
      continue;
    }
    const char c = kTyped[random() % kTyped.size()];
    g.bytes += c;
    g.expected.push_back(KeyText(Input::Key::Char, 0, static_cast<unsigned char>(c)));
  }
  g.events = g.expected.size();
  return g;
}

// Typed text in several scripts: Latin with accents, Greek, Cyrillic,
// Arabic, Devanagari, CJK, and emoji, with blanks between words.
Generated Utf8() {
  Generated g;
  std::mt19937 random(5);
  const std::u32string_view scripts[] = {
      U"\u00E9\u00E8\u00FC\u00F6\u00DF\u00E7\u00F1aeiou",
      U"\u03B1\u03B2\u03B3\u03B4\u03B5\u03BB\u03BC\u03C0\u03C3\u03C9",
      U"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0438\u043A\u043B",
      U"\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F",
      U"\u0915\u0916\u0917\u0918\u091A\u091B\u091C\u091D",
      U"\u4E2D\u6587\u65E5\u672C\u8A9E\u5B57\u6F22\uAC00\uB098",
      U"\U0001F600\U0001F602\U0001F44D\U0001F389\U0001F680\u2764",
  };
  while (g.bytes.size() < kTarget) {
    const std::u32string_view script = scripts[random() % std::size(scripts)];
    for (unsigned letters = 2 + random() % 6; letters > 0; --letters) {
      const char32_t c = script[random() % script.size()];
      AppendUtf8(g.bytes, c);
      g.expected.push_back(KeyText(Input::Key::Char, 0, c));
    }
    g.bytes += ' ';
    g.expected.push_back(KeyText(Input::Key::Char, 0, U' '));
  }
  g.events = g.expected.size();
  return g;
}

// Alt with letters, Ctrl letters and digits, between plain letters:
// an ESC every two or three bytes.
Generated Alt() {
  Generated g;
  std::mt19937 random(6);
  // Ctrl with these is no other key (not Tab, Enter or Backspace).
  constexpr std::string_view kCtrlLetters = "abcdefgklnopqrstuvwxyz";
  while (g.bytes.size() < kTarget) {
    const unsigned r = random() % 10;
    const char letter = static_cast<char>('a' + random() % 26);
    if (r < 5) {
      g.bytes += '\033';
      g.bytes += letter;
      g.expected.push_back(KeyText(Input::Key::Char, Input::kAlt, static_cast<unsigned char>(letter)));
    } else if (r < 7) {
      const char c = kCtrlLetters[random() % kCtrlLetters.size()];
      g.bytes += '\033';
      g.bytes += static_cast<char>(c - 'a' + 1);
      g.expected.push_back(KeyText(Input::Key::Char, Input::kAlt | Input::kCtrl, static_cast<unsigned char>(c)));
    } else if (r < 8) {
      const char digit = static_cast<char>('0' + random() % 10);
      g.bytes += '\033';
      g.bytes += digit;
      g.expected.push_back(KeyText(Input::Key::Char, Input::kAlt, static_cast<unsigned char>(digit)));
    } else {
      g.bytes += letter;
      g.expected.push_back(KeyText(Input::Key::Char, 0, static_cast<unsigned char>(letter)));
    }
  }
  g.events = g.expected.size();
  return g;
}

// Control sequences of 16 to 60 parameters (a terminal's long answer, a
// hostile sender): each one event (Unknown) for the decoder.
Generated Params() {
  Generated g;
  std::mt19937 random(7);
  while (g.bytes.size() < kTarget) {
    g.bytes += "\033[";
    for (unsigned n = 16 + random() % 45, i = 0; i < n; ++i) {
      if (i != 0) g.bytes += ';';
      g.bytes += std::to_string(random() % 256);
    }
    g.bytes += 'm';
    Input::Event e;
    e.type = Input::Type::Unknown;
    g.expected.push_back(Described(e));
  }
  g.events = g.expected.size();
  return g;
}

// Key reports, CSI code ; modifiers u (kitty, xterm's formatOtherKeys),
// kitty's functional keys among them.
Generated CsiU() {
  Generated g;
  std::mt19937 random(8);
  const auto report = [&g](unsigned code, unsigned m) {
    g.bytes += "\033[";
    g.bytes += std::to_string(code);
    if (m > 1) {
      g.bytes += ';';
      g.bytes += std::to_string(m);
    }
    g.bytes += 'u';
  };
  while (g.bytes.size() < kTarget) {
    const unsigned r = random() % 10;
    const unsigned m = 1 + random() % 8;
    const Input::Mods mods = static_cast<Input::Mods>(m - 1);
    if (r < 7) {
      const char32_t c = static_cast<char32_t>('a' + random() % 26);
      report(c, m);
      g.expected.push_back(KeyText(Input::Key::Char, mods, c));
    } else if (r < 8) {
      report(13, m);
      g.expected.push_back(KeyText(Input::Key::Enter, mods));
    } else {
      const unsigned f = random() % 23;  // F13 to F35
      report(57376 + f, m);
      g.expected.push_back(KeyText(Input::FunctionKey(13 + f), mods));
    }
  }
  g.events = g.expected.size();
  return g;
}

enum class Load { Ascii, Utf8, Keys, Mouse, Paste, Params, Alt, CsiU };
constexpr Load kLoads[] = {Load::Ascii, Load::Utf8,   Load::Keys, Load::Mouse,
                           Load::Paste, Load::Params, Load::Alt,  Load::CsiU};
const char* Name(Load l) {
  static constexpr const char* kNames[] = {"ascii", "utf8", "keys", "mouse", "paste", "params", "alt", "csiu"};
  return kNames[static_cast<unsigned>(l)];
}

const Generated& Workload(Load l) {
  static const Generated loads[] = {Ascii(), Utf8(), Keys(), Mouse(), Paste(), Params(), Alt(), CsiU()};
  return loads[static_cast<unsigned>(l)];
}

// The three variants. Each decodes the whole workload and returns a number
// made from every event, so that nothing is left out.

std::uint64_t Vtseq(std::string_view bytes, std::size_t piece) {
  Input::Decoder decoder;
  Input::Event e;
  std::uint64_t sum = 0;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(bytes.substr(at, piece));
    while (decoder.Next(e)) sum += static_cast<unsigned>(e.key) + e.codepoint + e.mods + e.col + e.bytes.size();
  }
  decoder.Flush();
  while (decoder.Next(e)) sum += static_cast<unsigned>(e.key) + e.codepoint + e.mods + e.col + e.bytes.size();
  return sum;
}

struct TermKeyHolder {
  TermKeyHolder() : tk(termkey_new_abstract("vtseq-no-terminfo", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS)) {
    termkey_set_buffer_size(tk, 2 * kPiece);
  }
  ~TermKeyHolder() { termkey_destroy(tk); }
  TermKey* tk;
};

std::uint64_t TermKeyDecode(std::string_view bytes, std::size_t piece, std::size_t* events = nullptr) {
  static TermKeyHolder holder;  // made once: its set-up is not decoding
  TermKey* tk = holder.tk;
  TermKeyKey key;
  std::uint64_t sum = 0;
  std::size_t count = 0;
  const auto take = [&](bool force) {
    for (;;) {
      TermKeyResult r = termkey_getkey(tk, &key);
      if (r == TERMKEY_RES_AGAIN && force) r = termkey_getkey_force(tk, &key);
      if (r != TERMKEY_RES_KEY) return;
      ++count;
      if (key.type == TERMKEY_TYPE_MOUSE) {
        TermKeyMouseEvent event;
        int button, line, col;
        termkey_interpret_mouse(tk, &key, &event, &button, &line, &col);
        sum += static_cast<unsigned>(event) + static_cast<unsigned>(line + col + button);
      } else {
        sum += static_cast<unsigned>(key.type) + static_cast<std::uint64_t>(key.code.codepoint) +
               static_cast<unsigned>(key.modifiers);
      }
    }
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::string_view part = bytes.substr(at, piece);
    termkey_push_bytes(tk, part.data(), part.size());
    take(false);
  }
  take(true);
  if (events) *events = count;
  return sum;
}

std::uint64_t MemchrScan(std::string_view bytes, std::size_t) {
  std::uint64_t escapes = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    const char* p = piece.data();
    const char* end = p + piece.size();
    while (const void* esc = std::memchr(p, 0x1b, static_cast<std::size_t>(end - p))) {
      ++escapes;
      p = static_cast<const char*>(esc) + 1;
    }
  }
  return escapes;
}

struct Variant {
  const char* name;
  std::uint64_t (*run)(std::string_view, std::size_t);
};
const Variant kVariants[] = {{"vtseq", Vtseq},
                             {"libtermkey", [](std::string_view b, std::size_t p) { return TermKeyDecode(b, p); }},
                             {"memchr", MemchrScan}};

// How the bytes come: in the pieces of a read(2) loop, or one at a time (a
// slow link, a pty in raw mode read as it comes).
struct Feeding {
  const char* suffix;
  std::size_t piece;
};
const Feeding kFeedings[] = {{"", kPiece}, {"-bytewise", 1}};

void Run(benchmark::State& state, Load load, const Variant& variant, std::size_t piece) {
  const std::string_view bytes = Workload(load).bytes;
  for (auto _ : state) benchmark::DoNotOptimize(variant.run(bytes, piece));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// Over a pseudo-terminal. A child process with the pty's slave as its
// standard input, in raw mode, reads events (vtseq's Reader, or libtermkey
// made on the slave with termkey_new and read with termkey_waitkey, as its
// users do) until it has as many as the workload holds, the end of input,
// an error, or two seconds without one; it reports its own CPU time for the
// reading alone through a pipe. The parent writes the workload into the
// master as fast as the child takes it. Nothing can hang: the child has an
// alarm, and the parent gives up (and kills the child) when the master
// takes no byte for ten seconds.

struct PtyRun {
  double cpuMs = -1;  // the reader's user and system time, or negative if the run failed
  std::size_t events = 0;
};

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// In the child: read until `want` events, and return them and the CPU time.
PtyRun ReadVtseq(std::size_t want) {
  PtyRun run;
  Input::Reader reader;
  Input::Event e;
  std::uint64_t sum = 0;
  const double start = CpuMs();
  while (run.events < want && reader.Next(e, 2000) == Input::ReadStatus::kEvent) {
    ++run.events;
    sum += static_cast<unsigned>(e.key) + e.codepoint + e.mods + e.col + e.bytes.size();
  }
  run.cpuMs = CpuMs() - start;
  benchmark::DoNotOptimize(sum);
  return run;
}

PtyRun ReadTermKey(std::size_t want) {
  PtyRun run;
  TermKey* tk = termkey_new(0, TERMKEY_FLAG_UTF8);
  if (tk == nullptr) return run;
  TermKeyKey key;
  std::uint64_t sum = 0;
  const double start = CpuMs();
  while (run.events < want) {
    // termkey_waitkey waits as long as it takes; the alarm bounds it.
    if (termkey_waitkey(tk, &key) != TERMKEY_RES_KEY) break;
    ++run.events;
    if (key.type == TERMKEY_TYPE_MOUSE) {
      TermKeyMouseEvent event;
      int button, line, col;
      termkey_interpret_mouse(tk, &key, &event, &button, &line, &col);
      sum += static_cast<unsigned>(event) + static_cast<unsigned>(line + col + button);
    } else {
      sum += static_cast<unsigned>(key.type) + static_cast<std::uint64_t>(key.code.codepoint) +
             static_cast<unsigned>(key.modifiers);
    }
  }
  run.cpuMs = CpuMs() - start;
  termkey_destroy(tk);
  benchmark::DoNotOptimize(sum);
  return run;
}

PtyRun OverPty(const Generated& g, bool vtseq, const char* term) {
  PtyRun failed;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    return failed;
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  int result[2];
  if (slave < 0 || pipe(result) != 0) {
    close(master);
    if (slave >= 0) close(slave);
    return failed;
  }
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(30);
    dup2(slave, 0);
    close(slave);
    close(master);
    close(result[0]);
    setenv("TERM", term, 1);
    const PtyRun run = vtseq ? ReadVtseq(g.events) : ReadTermKey(g.events);
    if (write(result[1], &run, sizeof run) != sizeof run) _exit(1);
    _exit(0);
  }
  close(slave);
  close(result[1]);
  PtyRun run = failed;
  if (child > 0) {
    // Blocking writes of 64 KiB, each under an alarm that interrupts it
    // (a pty master may say it is writable and then take nothing).
    struct sigaction wake {
    }, before{};
    wake.sa_handler = [](int) {};
    sigemptyset(&wake.sa_mask);
    sigaction(SIGALRM, &wake, &before);
    std::size_t at = 0;
    bool stuck = false;
    while (at < g.bytes.size() && !stuck) {
      alarm(10);
      const ssize_t n = write(master, g.bytes.data() + at, std::min<std::size_t>(g.bytes.size() - at, 1 << 16));
      alarm(0);
      if (n > 0)
        at += static_cast<std::size_t>(n);
      else
        stuck = true;
    }
    sigaction(SIGALRM, &before, nullptr);
    if (stuck) kill(child, SIGKILL);
    pollfd p{result[0], POLLIN, 0};
    if (!stuck && poll(&p, 1, 30000) > 0 && read(result[0], &run, sizeof run) != sizeof run) run = failed;
    if (p.revents == 0) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }
  close(master);
  close(result[0]);
  return run;
}

}  // namespace

void PtyInput(std::ostream& out) {
  constexpr int kRuns = 7;
  out << "\ninput over a pty: the reading process's CPU time (user + system) per MB, median of " << kRuns
      << " runs of each,\nand libtermkey's over vtseq's Reader (how many times less CPU vtseq spends)\n"
      << "  TERM            workload  vtseq ms/MB  libtermkey ms/MB   ratio   goal\n";
  // libtermkey's cost depends on the terminfo entry it loads: xterm's, as
  // its users have it, and vt100's with no keys to match. xterm's names
  // CSI < as its mouse key, and libtermkey on it takes an SGR report for an
  // X10 one and stalls (the run is given up): its mouse row is vt100's.
  for (const char* term : {"xterm-256color", "vt100"})
    for (Load load : {Load::Keys, Load::Mouse, Load::Ascii}) {
      const Generated& g = Workload(load);
      const double mb = static_cast<double>(g.bytes.size()) / (1 << 20);
      double medians[2];
      bool stalled[2] = {false, false};
      for (int which = 0; which < 2; ++which) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
          const PtyRun run = OverPty(g, which == 0, term);
          if (run.cpuMs < 0 || run.events != g.events) {
            out << "  " << term << " " << Name(load) << ": " << (which == 0 ? "vtseq" : "libtermkey") << " read "
                << run.events << " events, not " << g.events << "\n";
            stalled[which] = true;
            break;  // a reader that stalls once stalls again: one give-up is enough
          }
          times.push_back(run.cpuMs / mb);
        }
        std::sort(times.begin(), times.end());
        medians[which] = times.empty() ? -1 : times[times.size() / 2];
      }
      out << "  " << std::left << std::setw(16) << term << std::setw(8) << Name(load) << std::right;
      if (stalled[0] || stalled[1] || medians[0] <= 0 || medians[1] <= 0) {
        // A reader that stalled has no figure to compare.
        out << "  stalled: " << (stalled[0] ? "vtseq" : "libtermkey") << " did not read every event\n";
        continue;
      }
      const double ratio = medians[1] / medians[0];
      out << std::fixed << std::setprecision(1) << std::setw(13) << medians[0] << std::setw(18) << medians[1]
          << std::setprecision(2) << std::setw(8) << ratio << "   >= 2 " << (ratio >= 2 ? "met" : "NOT MET") << "\n"
          << std::defaultfloat;
    }
}

bool CheckInput() {
  bool good = true;
  for (Load load : kLoads) {
    const Generated& g = Workload(load);
    std::vector<std::string> got;
    std::size_t text = 0;
    Input::Decoder decoder;
    Input::Event e;
    const auto take = [&] {
      while (decoder.Next(e)) {
        if (e.type == Input::Type::PasteText) {
          text += e.bytes.size();
          continue;
        }
        if (text != 0) got.push_back("text " + std::to_string(std::exchange(text, 0)));
        got.push_back(Described(e));
      }
    };
    for (std::size_t at = 0; at < g.bytes.size(); at += kPiece) {
      decoder.Feed(std::string_view(g.bytes).substr(at, kPiece));
      take();
    }
    decoder.Flush();
    take();
    if (got != g.expected) {
      std::size_t i = 0;
      while (i < got.size() && i < g.expected.size() && got[i] == g.expected[i]) ++i;
      std::fprintf(stderr, "input check: %s: the decoder's event %zu is %s, not %s\n", Name(load), i,
                   i < got.size() ? got[i].c_str() : "missing", i < g.expected.size() ? g.expected[i].c_str() : "none");
      good = false;
    }
    std::size_t theirs = 0;
    TermKeyDecode(g.bytes, kPiece, &theirs);
    if (theirs != g.events) {
      std::fprintf(stderr, "input check: %s: libtermkey gave %zu events, not %zu\n", Name(load), theirs, g.events);
      good = false;
    }
  }
  if (good) {
    std::printf("input check: every workload decodes to what it was made of:");
    for (Load load : kLoads)
      std::printf(" %s %zu bytes, %zu events;", Name(load), Workload(load).bytes.size(), Workload(load).events);
    std::printf("\n");
  }
  return good;
}

void RegisterInput(std::vector<std::string>& registered) {
  for (const Feeding& f : kFeedings)
    for (Load load : kLoads)
      for (const Variant& v : kVariants) {
        if (f.piece == 1 && std::string_view(v.name) == "memchr") continue;  // the limit of bulk reading only
        const std::string name = std::string("input/") + Name(load) + f.suffix + "/" + v.name;
        benchmark::RegisterBenchmark(name.c_str(), Run, load, v, f.piece)->Unit(benchmark::kMillisecond);
        registered.push_back(name);
      }
}

void InputSummary(std::ostream& out, const std::vector<std::string>& registered,
                  const std::function<double(const std::string&)>& median) {
  (void)registered;
  if (median("input/keys/vtseq") <= 0) return;
  out << "\ninput decoding: median CPU time per run of about 1 MB (4 KiB pieces / one byte at a time),\n"
      << "and libtermkey's time over vtseq's (how many times faster vtseq is)\n"
      << "  workload          vtseq ms  libtermkey ms   ratio    bytewise: vtseq ms  libtermkey ms   ratio\n";
  std::vector<std::pair<std::string, double>> goals;
  for (Load load : kLoads) {
    const std::string group = std::string("input/") + Name(load);
    const double a = median(group + "/vtseq"), b = median(group + "/libtermkey");
    const double c = median(group + "-bytewise/vtseq"), d = median(group + "-bytewise/libtermkey");
    out << "  " << std::left << std::setw(14) << Name(load) << std::right << std::fixed << std::setprecision(3)
        << std::setw(12) << a << std::setw(15) << b << std::setprecision(2) << std::setw(8) << b / a << " x"
        << std::setprecision(3) << std::setw(20) << c << std::setw(15) << d << std::setprecision(2) << std::setw(8)
        << d / c << " x\n";
    goals.emplace_back(std::string(Name(load)) + ": libtermkey / vtseq", b / a);
    goals.emplace_back(std::string(Name(load)) + ", bytewise: libtermkey / vtseq", d / c);
  }
  out << std::defaultfloat << "\ngoals for input decoding (medians of this run):\n" << std::setprecision(2);
  auto line = [&](const std::string& what, double value, const char* goal, bool met) {
    out << "  " << std::left << std::setw(44) << what << std::right << std::setw(8) << value << "  " << std::left
        << std::setw(8) << goal << (met ? "met" : "NOT MET") << std::right << "\n";
  };
  for (const auto& [what, ratio] : goals) line(what, ratio, ">= 3", ratio >= 3);
  for (const char* text : {"ascii", "utf8", "paste"}) {
    const double ours = median(std::string("input/") + text + "/vtseq"),
                 scan = median(std::string("input/") + text + "/memchr");
    if (ours > 0 && scan > 0) line(std::string(text) + ": vtseq / memchr", ours / scan, "<= 5", ours / scan <= 5);
  }
  // Linear cost: fed a byte at a time, long sequences cost no more per byte
  // than short keys (a cost that grew with the square of a sequence's length
  // would make them many times dearer).
  const double params = median("input/params-bytewise/vtseq"), keys = median("input/keys-bytewise/vtseq");
  if (params > 0 && keys > 0) line("bytewise: params / keys (same MB)", params / keys, "<= 2", params / keys <= 2);
}

}  // namespace vtseq::bench
