// The probe: every request in one write, DA1 last, and the answers read into
// TerminalFacts until the DA1 answer; what else arrives meanwhile is kept
// for Next, and answers after a time-out are dropped as late.
#include <vtseq/Probe.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vtseq::Input {

namespace {

using namespace std::string_view_literals;

// In the order of the table in <vtseq/Probe.hpp>; the modes as
// kProbedModes lists them.
constexpr std::string_view kRequest =
    "\x1b[>q"
    "\x1b[>c"
    "\x1b[=c"
    "\0337\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\0338"  // ESC 7, a direct colour asked back (DECRQSS), ESC 8
    "\x1b[?u"
    "\x1b[?25$p\x1b[?1000$p\x1b[?1002$p\x1b[?1003$p\x1b[?1004$p\x1b[?1006$p\x1b[?1016$p"
    "\x1b[?1049$p\x1b[?2004$p\x1b[?2026$p\x1b[?2027$p\x1b[?2031$p\x1b[?2048$p"
    "\x1b[6n"
    "\x1b[18t\x1b[14t\x1b[16t"
    "\x1b]10;?\x07\x1b]11;?\x07"
    "\x1b[c"sv;

// The numbers of a short reply that the decoder leaves Unknown: CSI, the
// private marker (or none), numbers separated by ';', the final byte.
struct Reply {
  char prefix = 0;
  char final = 0;
  std::uint32_t params[4] = {};
  std::size_t count = 0;
};

bool ReadReply(std::string_view bytes, Reply& reply) {
  if (!bytes.starts_with("\x1b[") || bytes.size() < 3) return false;
  bytes.remove_prefix(2);
  if (bytes.front() == '?' || bytes.front() == '>' || bytes.front() == '=') {
    reply.prefix = bytes.front();
    bytes.remove_prefix(1);
  }
  reply.final = bytes.back();
  bytes.remove_suffix(1);
  reply.count = 0;
  std::uint32_t n = 0;
  bool digits = false;
  for (const char c : bytes) {
    if (c >= '0' && c <= '9') {
      if (n > 99999999) return false;
      n = n * 10 + static_cast<std::uint32_t>(c - '0');
      digits = true;
    } else if (c == ';' && reply.count + 1 < std::size(reply.params)) {
      reply.params[reply.count++] = n;
      n = 0;
      digits = false;
    } else {
      return false;
    }
  }
  if (digits || reply.count > 0) reply.params[reply.count++] = n;
  return true;
}

// The kitty keyboard flags report (CSI ? flags u) and the window reports
// (CSI 8 ; rows ; cols t, CSI 4 ; height ; width t, CSI 6 ; height ; width t).
bool KittyFlagsReply(const Reply& r) { return r.prefix == '?' && r.final == 'u' && r.count == 1; }
bool WindowReply(const Reply& r) {
  return r.prefix == 0 && r.final == 't' && r.count == 3 && (r.params[0] == 8 || r.params[0] == 4 || r.params[0] == 6);
}

// One channel of an X11 colour value: 1 to 4 hexadecimal digits,
// scaled to 16 bits (f is 0xffff, 80 is 0x8080).
bool Channel(std::string_view digits, std::uint16_t& value) {
  if (digits.empty() || digits.size() > 4) return false;
  std::uint32_t v = 0;
  for (const char c : digits) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  const std::uint32_t max = (1u << (4 * digits.size())) - 1;
  value = static_cast<std::uint16_t>(v * 65535u / max);
  return true;
}

// rgb:R/G/B (what terminals answer), the text after "10;" or "11;".
bool ReadColor(std::string_view text, ReportedColor& color) {
  if (!text.starts_with("rgb:")) return false;
  text.remove_prefix(4);
  std::uint16_t* const channels[] = {&color.r, &color.g, &color.b};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t slash = text.find('/');
    const std::string_view part = i < 2 ? text.substr(0, slash) : text;
    if ((i < 2 && slash == std::string_view::npos) || !Channel(part, *channels[i])) return false;
    if (i < 2) text.remove_prefix(slash + 1);
  }
  return true;
}

// What a DECRQSS answer for SGR says of the direct colour (1, 2, 3) set
// before it: kept (38:2::1:2:3, 38:2:1:2:3 or 38;2;1;2;3), turned into a
// palette entry (38:5:n, 38;5;n) or anything else.
ColorReport ReadSgrReport(std::string_view sgr) {
  for (const std::string_view kept : {"38:2::1:2:3m", "38:2:1:2:3m", "38;2;1;2;3m"}) {
    const std::size_t at = sgr.find(kept);
    if (at != std::string_view::npos && at + kept.size() == sgr.size() && (at == 0 || sgr[at - 1] == ';')) {
      return ColorReport::kDirect;
    }
  }
  for (const std::string_view palette : {"38:5:", "38;5;"}) {
    const std::size_t at = sgr.find(palette);
    if (at != std::string_view::npos && (at == 0 || sgr[at - 1] == ';')) return ColorReport::kPalette;
  }
  return ColorReport::kOther;
}

void Keep(std::string_view text, Answered<AnswerText>& into) {
  into.answered = true;
  into.value.length = static_cast<std::uint8_t>(std::min(text.size(), AnswerText::kCapacity));
  std::copy_n(text.data(), into.value.length, into.value.bytes);
}

// Reads one answer into facts; false when the event answers none of the
// probe's requests.
bool Take(const Event& e, TerminalFacts& facts) {
  switch (e.type) {
    case Type::PrimaryAttributes: {
      PrimaryAnswer& p = facts.primary.value;
      facts.primary.answered = true;
      p.count = e.count;
      std::copy_n(e.params, e.count, p.params);
      p.level = e.count > 0 ? e.params[0] : 0;
      return true;
    }
    case Type::SecondaryAttributes:
      facts.secondary = {true, {e.params[0], e.params[1], e.params[2]}};
      return true;
    case Type::ModeReport:
      if (e.prefix != '?' || e.count < 2) return false;
      for (std::size_t i = 0; i < kProbedModeCount; ++i) {
        if (kProbedModes[i] == e.params[0]) {
          const std::uint32_t state = e.params[1];
          facts.modes[i] = {true, state <= 4 ? static_cast<ModeState>(state) : ModeState::kNotRecognized};
          return true;
        }
      }
      return false;
    case Type::CursorPosition:
      if (e.prefix != 0) return false;
      facts.cursor = {true, {e.row, e.col}};
      return true;
    case Type::String:
      // No answer asked for is longer than the bound: a string in pieces is
      // someone else's, for Next.
      if (e.piece != Piece::Whole) return false;
      if (e.prefix == 'P' && e.text.starts_with(">|")) {
        Keep(e.text.substr(2), facts.version);
        return true;
      }
      if (e.prefix == 'P' && (e.text.starts_with("1$r") || e.text.starts_with("0$r"))) {
        facts.directColor = {true, e.text[0] == '1' ? ReadSgrReport(e.text.substr(3)) : ColorReport::kOther};
        return true;
      }
      if (e.prefix == 'P' && e.text.starts_with("!|")) {
        Keep(e.text.substr(2), facts.unitId);
        return true;
      }
      if (e.prefix == ']' && (e.text.starts_with("10;") || e.text.starts_with("11;"))) {
        Answered<ReportedColor>& into = e.text[1] == '0' ? facts.foreground : facts.background;
        ReportedColor color;
        if (ReadColor(e.text.substr(3), color)) into = {true, color};
        return true;
      }
      return false;
    case Type::Unknown: {
      Reply r;
      if (!ReadReply(e.bytes, r)) return false;
      if (KittyFlagsReply(r)) {
        facts.keyboardFlags = {true, r.params[0]};
        return true;
      }
      if (!WindowReply(r)) return false;
      if (r.params[0] == 8) facts.textCells = {true, {r.params[1], r.params[2]}};
      if (r.params[0] == 4) facts.textPixels = {true, {r.params[1], r.params[2]}};
      if (r.params[0] == 6) facts.cellPixels = {true, {r.params[1], r.params[2]}};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string_view ProbeRequest() noexcept { return kRequest; }

console::ColorLevel TerminalFacts::ColorLevel(console::ColorLevel detected) const noexcept {
  using Level = console::ColorLevel;
  if (detected == Level::None || !directColor.answered) return detected;
  if (directColor.value == ColorReport::kDirect) return Level::Direct;
  if (directColor.value == ColorReport::kPalette && detected != Level::Direct) return Level::Colors256;
  return detected;
}

bool Reader::AnswersProbe(const Event& event) noexcept {
  if (event.type == Type::PrimaryAttributes) return false;
  TerminalFacts scratch;
  return Take(event, scratch);
}

QueryStatus Reader::Probe(TerminalFacts& facts, int timeoutMs) {
  facts = TerminalFacts{};
  std::uint32_t width = 0, height = 0;
  if (console::GetTerminalPixels(width, height)) facts.windowPixels = {true, {height, width}};
  // A dumb terminal would show the requests as text.
  if (!console::TerminalTakesModes()) return QueryStatus::kUnsupported;
  ReleaseGiven();
  // As every query: raw for its length where the terminal is in line mode,
  // so that the answers are neither echoed nor held for a line end.
  console::RawModeSwitch forAnswers;
  const bool switched = console::InputInLineMode();
  if (switched) forAnswers.Unbuffered();
  console::WriteString(kRequest);
  console::Flush();
  const bool forever = timeoutMs < 0;
  const console::Clock::time_point deadline = console::Now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  current_ = Question{Asked::kProbe, 0, false, true};
  asking_ = true;
  UpdatePositionSwitch();
  QueryStatus status = QueryStatus::kTimeout;
  for (;;) {
    Event event;
    const ReadStatus got = Pull(event, deadline, forever);
    if (got == ReadStatus::kEvent) {
      if (event.type == Type::PrimaryAttributes) {
        Take(event, facts);
        facts.complete = true;
        current_.wantFence = false;
        status = QueryStatus::kAnswered;
        break;
      }
      if (Take(event, facts)) continue;
      Hold(event);
      if (HeldFull()) break;  // given up, as every query past its bound: status stays kTimeout
      continue;
    }
    status = got == ReadStatus::kTimeout ? QueryStatus::kTimeout
             : got == ReadStatus::kEnd   ? QueryStatus::kEnd
                                         : QueryStatus::kError;
    break;
  }
  if (switched) forAnswers.Buffered();
  asking_ = false;
  if (status == QueryStatus::kTimeout) AddLate(current_);
  UpdatePositionSwitch();
  return status;
}

}  // namespace vtseq::Input
