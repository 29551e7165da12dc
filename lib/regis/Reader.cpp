// The byte reader of the ReGIS interpreter, with macrograph playback: a
// macrograph's body is read in place of its call, 16 levels deep, no
// macrograph calling itself, and within the expansion budget.
#include "Reader.hpp"

#include <algorithm>
#include <cstdio>

namespace vtseq::RegisRender::detail {

namespace {
constexpr std::size_t kMacroStorage = 65536;
constexpr std::size_t kMacroDepth = 16;
}  // namespace

int Reader::RawPeek() {
  if (exited_) return kExit;
  while (!frames_.empty() && frames_.back().pos >= frames_.back().body.size()) frames_.pop_back();
  if (!frames_.empty()) return static_cast<unsigned char>(frames_.back().body[frames_.back().pos]);
  if (pos_ >= input_.size()) return kEnd;
  const int c = static_cast<unsigned char>(input_[pos_]);
  if (EndsString(c)) {
    exited_ = true;
    // ESC and a new DCS are left for the text scanner; CAN, SUB and ST end
    // the string and are consumed.
    if (c == 0x18 || c == 0x1A || c == 0x9C) ++pos_;
    return kExit;
  }
  return c;
}

void Reader::RawAdvance() {
  if (!frames_.empty())
    ++frames_.back().pos;
  else
    ++pos_;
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
  return pos_ + 1 < input_.size() ? static_cast<unsigned char>(input_[pos_ + 1]) : -1;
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
  if (running || frames_.size() >= kMacroDepth || body.size() > options_.expansionLimit - expanded_) {
    ++stats_.macroRefused;
    return;
  }
  expanded_ += body.size();
  frames_.push_back(Frame{body, 0, macro});
  if (options_.trace) Trace(std::string("invoke macrograph ") + static_cast<char>('A' + macro));
}

}  // namespace vtseq::RegisRender::detail
