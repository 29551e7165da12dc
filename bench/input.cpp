#include "input.hpp"

#include <benchmark/benchmark.h>
#include <termkey.h>
#include <vtseq/EventText.hpp>
#include <vtseq/Input.hpp>

#include <cstdio>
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

enum class Load { Paste, Keys, Mouse };
constexpr Load kLoads[] = {Load::Paste, Load::Keys, Load::Mouse};
const char* Name(Load l) { return l == Load::Paste ? "paste" : l == Load::Keys ? "keys" : "mouse"; }

const Generated& Workload(Load l) {
  static const Generated paste = Paste(), keys = Keys(), mouse = Mouse();
  return l == Load::Paste ? paste : l == Load::Keys ? keys : mouse;
}

// The three variants. Each decodes the whole workload and returns a number
// made from every event, so that nothing is left out.

std::uint64_t Vtseq(std::string_view bytes) {
  Input::Decoder decoder;
  Input::Event e;
  std::uint64_t sum = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    decoder.Feed(bytes.substr(at, kPiece));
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

std::uint64_t TermKeyDecode(std::string_view bytes, std::size_t* events = nullptr) {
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
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    termkey_push_bytes(tk, piece.data(), piece.size());
    take(false);
  }
  take(true);
  if (events) *events = count;
  return sum;
}

std::uint64_t MemchrScan(std::string_view bytes) {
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
  std::uint64_t (*run)(std::string_view);
};
const Variant kVariants[] = {
    {"vtseq", Vtseq}, {"libtermkey", [](std::string_view b) { return TermKeyDecode(b); }}, {"memchr", MemchrScan}};

void Run(benchmark::State& state, Load load, const Variant& variant) {
  const std::string_view bytes = Workload(load).bytes;
  for (auto _ : state) benchmark::DoNotOptimize(variant.run(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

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
    TermKeyDecode(g.bytes, &theirs);
    if (theirs != g.events) {
      std::fprintf(stderr, "input check: %s: libtermkey gave %zu events, not %zu\n", Name(load), theirs, g.events);
      good = false;
    }
  }
  if (good)
    std::printf(
        "input check: paste (%zu bytes), keys (%zu bytes, %zu keys) and mouse (%zu bytes, %zu reports) decode "
        "to what they were made of\n",
        Workload(Load::Paste).bytes.size(), Workload(Load::Keys).bytes.size(), Workload(Load::Keys).events,
        Workload(Load::Mouse).bytes.size(), Workload(Load::Mouse).events);
  return good;
}

void RegisterInput(std::vector<std::string>& registered) {
  for (Load load : kLoads)
    for (const Variant& v : kVariants) {
      const std::string name = std::string("input/") + Name(load) + "/" + v.name;
      benchmark::RegisterBenchmark(name.c_str(), Run, load, v)->Unit(benchmark::kMillisecond);
      registered.push_back(name);
    }
}

void InputSummary(std::ostream& out, const std::vector<std::string>& registered,
                  const std::function<double(const std::string&)>& median) {
  (void)registered;
  bool any = false;
  for (Load load : kLoads) {
    const std::string group = std::string("input/") + Name(load);
    const double ours = median(group + "/vtseq");
    if (ours <= 0) continue;
    any = true;
    const double mb = static_cast<double>(Workload(load).bytes.size()) / 1e6;
    out << "\n"
        << group << " (" << std::setprecision(2) << mb
        << " MB): median CPU time per run, MB/s, and its ratio to vtseq\n";
    for (const Variant& v : kVariants) {
      const double t = median(group + "/" + v.name);
      if (t <= 0) continue;
      out << "  " << std::left << std::setw(20) << v.name << std::right << std::setw(12) << std::setprecision(3) << t
          << " ms" << std::setw(10) << std::setprecision(0) << mb / (t / 1e3) << " MB/s" << std::setw(10)
          << std::setprecision(2) << t / ours << " x\n";
    }
  }
  if (!any) return;
  out << "\ngoals for input decoding (medians of this run):\n" << std::setprecision(2);
  auto line = [&](const std::string& what, double value, const char* goal, bool met) {
    out << "  " << std::left << std::setw(44) << what << std::right << std::setw(8) << value << "  " << std::left
        << std::setw(8) << goal << (met ? "met" : "NOT MET") << std::right << "\n";
  };
  for (Load load : kLoads) {
    const std::string group = std::string("input/") + Name(load);
    const double ours = median(group + "/vtseq"), theirs = median(group + "/libtermkey");
    if (ours > 0 && theirs > 0)
      line(std::string(Name(load)) + ": libtermkey / vtseq", theirs / ours, ">= 3", theirs / ours >= 3);
  }
  const double ours = median("input/paste/vtseq"), scan = median("input/paste/memchr");
  if (ours > 0 && scan > 0) line("paste: vtseq / memchr", ours / scan, "<= 5", ours / scan <= 5);
}

}  // namespace vtseq::bench
