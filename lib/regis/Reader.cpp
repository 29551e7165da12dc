// The byte reader of the ReGIS interpreter, with macrograph playback: a
// macrograph's body is read in place of its call, 16 levels deep, no
// macrograph calling itself, and within the expansion budget.
#include "Reader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace vtseq::RegisRender::detail {

namespace {
constexpr std::size_t kMacroStorage = 65536;
constexpr std::size_t kMacroDepth = 16;
// A unit longer than this (a string, a group or a definition never closed)
// is read as far as it goes rather than kept whole.
constexpr std::size_t kLongestUnit = std::size_t{1} << 20;
}  // namespace

int Reader::RawPeek() {
  if (exited_) return kExit;
  while (!frames_.empty() && frames_.back().pos >= frames_.back().body.size()) frames_.pop_back();
  if (!frames_.empty()) return static_cast<unsigned char>(frames_.back().body[frames_.back().pos]);
  if (pos_ < scan_.ready) return static_cast<unsigned char>(pending_[pos_]);
  if (closed_ && pos_ >= pending_.size()) {
    exited_ = true;
    return kExit;
  }
  return kEnd;
}

void Reader::RawAdvance() {
  if (!frames_.empty()) {
    ++frames_.back().pos;
  } else {
    ++pos_;
    ++read_;
  }
}

int Reader::RawGet() {
  const int c = RawPeek();
  if (c >= 0) RawAdvance();
  return c;
}

int Reader::PeekSecond() {
  if (RawPeek() < 0) return -1;
  if (!frames_.empty()) {
    const Frame& f = frames_.back();
    return f.pos + 1 < f.body.size() ? static_cast<unsigned char>(f.body[f.pos + 1]) : -1;
  }
  return pos_ + 1 < scan_.ready ? static_cast<unsigned char>(pending_[pos_ + 1]) : -1;
}

bool Reader::Ready() {
  Scan();
  return pos_ < scan_.ready || (closed_ && !exited_);
}

void Reader::Compact() {
  // What has been read goes once it is most of what is kept, so that a
  // stream fed in one large piece is not moved once for each unit.
  if (pos_ == 0 || (pos_ < pending_.size() && pos_ < (std::size_t{1} << 16)) || 2 * pos_ < pending_.size()) return;
  pending_.erase(0, pos_);
  scan_.pos -= pos_;
  scan_.ready -= pos_;
  pos_ = 0;
}

void Reader::Leave() {
  pending_.clear();
  pos_ = 0;
  closed_ = false;
  exited_ = false;
  frames_.clear();
  scan_ = Scanner{};
  scan_.expanded = expanded_;
}

bool Reader::MayExpand(std::size_t size, std::size_t expanded, std::size_t read) const {
  // The budget: expansionLimit, and expansionPerByte more for each byte read.
  const std::size_t perByte = options_.expansionPerByte;
  const std::size_t growth = perByte != 0 && read > SIZE_MAX / perByte ? SIZE_MAX : read * perByte;
  const std::size_t budget = growth > SIZE_MAX - options_.expansionLimit ? SIZE_MAX : options_.expansionLimit + growth;
  return expanded <= budget && size <= budget - expanded;
}

// Scans the bytes kept up to their end, or up to the first complete unit
// after a macrograph definition (so that the definition is made before the
// scanner meets a call of it).
void Reader::Scan() {
  if (closed_) {
    scan_.ready = pending_.size();
    return;
  }
  while (scan_.pos < pending_.size()) {
    const int c = static_cast<unsigned char>(pending_[scan_.pos++]);
    // The bytes read once the parsers have come this far: the budget of a
    // call here, as the parsers will see it.
    Step(c, read_ - pos_ + scan_.pos);
    if (scan_.Clean()) {
      scan_.ready = scan_.pos;
      if (scan_.defined) {
        scan_.defined = false;
        return;
      }
    } else if (scan_.pos - scan_.ready > kLongestUnit) {
      // Nothing that long is a real unit: read it as it stands.
      const std::size_t expanded = scan_.expanded;
      const std::size_t at = scan_.pos;
      scan_ = Scanner{};
      scan_.pos = at;
      scan_.ready = at;
      scan_.expanded = expanded;
    }
  }
}

// One byte of the input or of a body played back, as the parsers will read
// it.
void Reader::Step(int c, std::size_t read) {
  using Macro = Scanner::Macro;
  Scanner& s = scan_;
  // A definition takes every byte as it stands, up to @;.
  if (s.macro == Macro::kName) {
    s.macro = Macro::kBody;
    return;
  }
  if (s.macro == Macro::kBody || s.macro == Macro::kBodyAt) {
    if (s.macro == Macro::kBodyAt && c == ';') {
      s.macro = Macro::kNone;
      s.defined = true;
    } else {
      s.macro = c == '@' ? Macro::kBodyAt : Macro::kBody;
    }
    return;
  }
  // So does a quoted string, up to its quote (doubled, it stands for itself).
  if (s.quote != 0) {
    if (!s.quoteEnd) {
      s.quoteEnd = c == s.quote;
      return;
    }
    s.quoteEnd = false;
    if (c == s.quote) return;
    s.quote = 0;  // the string ended before this byte
  }
  if (s.macro == Macro::kAt) {
    s.macro = Macro::kNone;
    if (c == ':') {
      s.macro = Macro::kName;
      return;
    }
    if (c == '.') {
      s.defined = true;
      return;
    }
    if (c == ';') return;
    if (IsLetter(c)) {
      Play(Upper(c) - 'A', read);
      return;
    }
    // Anything else after @ is read as it stands.
  }
  if (c < 0x20 || c == 0x7F) return;  // dropped outside strings
  if (c == '@') {
    s.macro = Macro::kAt;
    return;
  }
  if (s.bracket) {
    if (s.exponent) {
      s.exponent = false;
      if (IsDigit(c) || c == '+' || c == '-') {
        s.number = IsDigit(c);
        return;
      }
      s.bracket = false;  // the E was a letter, which ended the bracket
    } else if (IsDigit(c) || c == '.') {
      s.number = true;
      return;
    } else if ((c == 'E' || c == 'e') && s.number) {
      s.exponent = true;
      s.number = false;
      return;
    } else if (c == ']' || c == ';' || c == '(' || c == ')' || IsLetter(c)) {
      s.bracket = false;  // the bracket ends here; all but ] count as well outside it
      s.number = false;
      if (c == ']') return;
    } else {
      s.number = false;
      return;
    }
  }
  switch (c) {
    case '[':
      s.bracket = true;
      break;
    case '(':
      ++s.depth;
      break;
    case ')':
      if (s.depth > 0) --s.depth;
      break;
    case ';':
      s.depth = 0;  // ends every option group
      break;
    case '\'':
    case '"':
      s.quote = c;
      break;
    default:
      break;
  }
}

// A call met by the scanner: its body is scanned in its place, as the
// parsers will read it, unless they will refuse the call.
void Reader::Play(int macro, std::size_t read) {
  const std::string& body = macros_[macro];
  Scanner& s = scan_;
  if (body.empty() || std::find(s.playing.begin(), s.playing.end(), macro) != s.playing.end() ||
      s.playing.size() >= kMacroDepth || !MayExpand(body.size(), s.expanded, read))
    return;
  s.expanded += body.size();
  s.playing.push_back(macro);
  for (const char c : body) Step(static_cast<unsigned char>(c), read);
  s.playing.pop_back();
}

int Reader::Peek() {
  for (;;) {
    const int c = RawPeek();
    if (c < 0) return c;
    if (c < 0x20 || c == 0x7F) {
      RawAdvance();
      continue;
    }
    if (c == '@') {
      RawAdvance();
      Macrograph();
      continue;
    }
    return c;
  }
}

int Reader::Get() {
  const int c = Peek();
  if (c >= 0) Advance();
  return c;
}

int Reader::PeekPast() {
  for (;;) {
    const int c = Peek();
    if (c != ' ' && c != ',') return c;
    Advance();
  }
}

void Reader::Trace(const std::string& what) const {
  if (options_.trace) options_.trace('@', what);
}

// After an @: a definition, a clear, a call, or nothing.
void Reader::Macrograph() {
  const int c = RawPeek();
  if (c == ':') {
    RawAdvance();
    Define();
  } else if (c == '.') {
    RawAdvance();
    for (std::string& m : macros_) m.clear();
    Trace("clear all macrographs");
  } else if (c == ';') {
    RawAdvance();  // an end without a definition
    ++stats_.skipped;
  } else if (IsLetter(c)) {
    RawAdvance();
    Invoke(Upper(c) - 'A');
  } else {
    ++stats_.skipped;
  }
}

// @:X body @; -- the body is kept as it stands, up to the @; that ends it.
void Reader::Define() {
  const int letter = RawGet();
  const bool nested = !frames_.empty();  // a definition inside a macrograph is not allowed
  const bool named = letter >= 0 && IsLetter(letter);
  std::string body;
  for (;;) {
    const int c = RawPeek();
    if (c < 0) {  // the string or the input ended first: nothing is defined
      ++stats_.skipped;
      return;
    }
    RawAdvance();
    if (c == '@' && RawPeek() == ';') {
      RawAdvance();
      break;
    }
    body.push_back(static_cast<char>(c));
  }
  if (nested || !named) {
    ++stats_.skipped;
    return;
  }
  std::string& slot = macros_[Upper(letter) - 'A'];
  std::size_t used = 0;
  for (const std::string& m : macros_) used += m.size();
  if (used - slot.size() + body.size() > kMacroStorage) {
    ++stats_.skipped;
    return;
  }
  slot = std::move(body);
  if (options_.trace) {
    char what[64];
    std::snprintf(what, sizeof what, "define macrograph %c, %zu bytes", Upper(letter), slot.size());
    Trace(what);
  }
}

void Reader::Invoke(int macro) {
  const std::string& body = macros_[macro];
  if (body.empty()) return;  // an empty macrograph is no error
  const bool running = std::any_of(frames_.begin(), frames_.end(), [&](const Frame& f) { return f.macro == macro; });
  if (running || frames_.size() >= kMacroDepth || !MayExpand(body.size(), expanded_, read_)) {
    ++stats_.macroRefused;
    return;
  }
  expanded_ += body.size();
  frames_.push_back(Frame{body, 0, macro});
  if (options_.trace) Trace(std::string("invoke macrograph ") + static_cast<char>('A' + macro));
}

}  // namespace vtseq::RegisRender::detail
