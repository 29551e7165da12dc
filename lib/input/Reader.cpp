// The event reader: the decoder fed from the console's input, the ESC-alone
// decision by time, size changes, and queries that keep what arrives before
// their answer and drop answers that come too late.
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include "Forms.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

namespace vtseq::Input {

namespace {

using console::Clock;

// Milliseconds from now until then, rounded up so that a wait never ends
// before its deadline.
int MillisecondsUntil(Clock::time_point then, Clock::time_point now) noexcept {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

Reader::Reader() noexcept {
  console::WatchSize();
  console::WatchResume();
}

ReadStatus Reader::Next(Event& event, int timeoutMs) noexcept {
  ReleaseGiven();
  if (heldNext_ < held_.size()) {
    const Held& h = held_[heldNext_++];
    event = h.event;
    event.bytes = std::string_view(heldBytes_).substr(h.offset, h.event.bytes.size());
    event.text = event.bytes.substr(h.textOffset, h.event.text.size());
    return ReadStatus::kEvent;
  }
  // Events the decoder holds need no clock and no system call.
  while (decoder_.Next(event))
    if (!DropLate(event)) return ReadStatus::kEvent;
  const bool forever = timeoutMs < 0;
  return Pull(event, console::Now() + std::chrono::milliseconds(forever ? 0 : timeoutMs), forever);
}

// The held events are given out one by one, each one's bytes valid until the
// next call; once all are given, the next call forgets them.
void Reader::ReleaseGiven() noexcept {
  if (heldNext_ != 0 && heldNext_ == held_.size()) {
    held_.clear();
    heldBytes_.clear();
    heldNext_ = 0;
  }
}

void Reader::Hold(const Event& event) {
  const std::size_t textOffset =
      event.text.empty() ? 0 : static_cast<std::size_t>(event.text.data() - event.bytes.data());
  held_.push_back({event, heldBytes_.size(), textOffset});
  heldBytes_.append(event.bytes);
}

ReadStatus Reader::Pull(Event& event, Clock::time_point deadline, bool forever) noexcept {
  bool looked = false;  // the input has been read (or found empty) at least once
  for (;;) {
    while (decoder_.Next(event)) {
      if (!DropLate(event)) return ReadStatus::kEvent;
    }
    if (ended_) return ReadStatus::kEnd;
    // The wake-up pipe is read only when poll found it readable or a
    // counter moved: not after every read of the input.
    if (woken_ || console::SizeChanges() != sizesSeen_ || console::Resumes() != resumesSeen_) {
      sizesSeen_ = console::SizeChanges();
      resumesSeen_ = console::Resumes();
      woken_ = false;
      if (console::SizeChanged()) {
        woken_ = true;  // a continue may be waiting behind it
        const console::TerminalSize size = console::GetTerminalSize();
        event = Event{};
        event.type = Type::Resize;
        event.row = size.rows;
        event.col = size.cols;
        return ReadStatus::kEvent;
      }
      if (console::Resumed()) {
        woken_ = true;
        event = Event{};
        event.type = Type::Resume;
        return ReadStatus::kEvent;
      }
    }

    const Clock::time_point now = console::Now();
    Clock::time_point until = deadline;
    bool waitForever = forever;
    if (decoder_.Pending()) {
      if (!pendingTimed_) {
        pendingSince_ = now;
        pendingTimed_ = true;
      }
      const Clock::time_point decide = pendingSince_ + escapeDelay_;
      if (now >= decide) {
        decoder_.Flush();
        pendingTimed_ = false;
        continue;
      }
      if (waitForever || decide < until) {
        until = decide;
        waitForever = false;
      }
    }
    if (!forever && now >= deadline && looked) return ReadStatus::kTimeout;

    const console::InputResult got =
        console::ReadAvailable(buffer_, waitForever ? -1 : MillisecondsUntil(until, now), console::SizeChangeFd());
    looked = true;
    switch (got.status) {
      case console::InputStatus::kBytes:
        decoder_.Feed(std::string_view(buffer_, got.size));
        pendingTimed_ = false;  // the delay counts from the last byte that came
        break;
      case console::InputStatus::kEnd:
        ended_ = true;
        decoder_.Flush();
        break;
      case console::InputStatus::kError:
        error_ = got.error;
        // An error that reading again cannot mend (the input closed, gone
        // or unreadable) is given once, and the reader is at its end after
        // it: a read loop then ends rather than spinning on the error.
        if (got.error == EBADF || got.error == EIO || got.error == EINVAL || got.error == EISDIR) {
          ended_ = true;
          decoder_.Flush();
        }
        return ReadStatus::kError;
      case console::InputStatus::kWake:
        woken_ = true;
        break;
      case console::InputStatus::kTimeout:
        break;
    }
  }
}

// ---- Queries -------------------------------------------------------------------

bool Reader::Answers(const Question& question, const Event& event) noexcept {
  switch (question.asked) {
    case Asked::kPosition:
      return event.type == Type::CursorPosition && event.prefix == 0;
    case Asked::kPrimaryAttributes:
      return event.type == Type::PrimaryAttributes;
    case Asked::kPrivateMode:
      return event.type == Type::ModeReport && event.prefix == '?' && event.count >= 2 &&
             event.params[0] == question.mode;
    case Asked::kProbe:
      return AnswersProbe(event);
    case Asked::kString:
      // The first piece: its text is long enough for any expect.
      return event.type == Type::String && (event.piece == Piece::Whole || event.piece == Piece::First) &&
             (forms::kStringByFinal[static_cast<unsigned char>(event.prefix) & 0x7f] & question.mode) != 0 &&
             event.text.starts_with(std::string_view(question.expect, question.expectLength));
  }
  return false;
}

// The rest of a late string answer whose first piece was dropped.
bool Reader::DropLatePiece(const Event& event) noexcept {
  if (!droppingString_) return false;
  if (event.type != Type::String || event.piece == Piece::Whole || event.piece == Piece::First) {
    droppingString_ = false;  // broken off: the decoder saw it end some other way
    return false;
  }
  droppingString_ = event.piece == Piece::Middle;
  return true;
}

// A late question's answers come before any later one's: the first answer
// that arrives is its own (dropped) or the fence's (dropped, and the
// question is done: the terminal did not know it). Anything else is no late
// answer.
bool Reader::DropLate(Event& event) noexcept {
  if (DropLatePiece(event)) return true;
  if (lateCount_ == 0) return false;
  Question& oldest = late_[0];
  if (HandBackKey(oldest, event)) return false;
  bool dropped = false;
  if (oldest.wantAnswer && Answers(oldest, event)) {
    oldest.wantAnswer = false;
    dropped = true;
    droppingString_ = event.type == Type::String && event.piece == Piece::First;
  } else if (oldest.wantFence && event.type == Type::PrimaryAttributes) {
    oldest.wantAnswer = oldest.wantFence = false;
    dropped = true;
  } else if (oldest.asked == Asked::kProbe && oldest.wantFence && AnswersProbe(event)) {
    // The probe's answers are many, and end with the DA1 answer.
    dropped = true;
    droppingString_ = event.type == Type::String && event.piece == Piece::First;
  }
  if (!dropped) return false;
  if (!oldest.wantAnswer && !oldest.wantFence) {
    std::copy(late_ + 1, late_ + lateCount_, late_);
    --lateCount_;
  }
  UpdatePositionSwitch();
  return true;
}

// A position query answered by CSI 1 ; m R, and then a second position
// report before the fence's answer: the first was F3 with modifiers typed
// while the query waited, and the second is the real answer. The real answer
// is given out as the key the first one was (the query's caller already has
// what the first one said); it is the only position report after its query.
bool Reader::HandBackKey(Question& oldest, Event& event) noexcept {
  if (oldest.keyModifiers == 0 || !oldest.wantFence || event.type != Type::CursorPosition || event.prefix != 0) {
    return false;
  }
  const unsigned m = oldest.keyModifiers;
  oldest.keyModifiers = 0;
  std::size_t n = 0;
  for (const char c : {'\x1b', '[', '1', ';'}) handedBack_[n++] = c;
  if (m >= 100) handedBack_[n++] = static_cast<char>('0' + m / 100);
  if (m >= 10) handedBack_[n++] = static_cast<char>('0' + m / 10 % 10);
  handedBack_[n++] = static_cast<char>('0' + m % 10);
  handedBack_[n++] = 'R';
  event = Event{};
  event.type = Type::Key;
  event.key = Key::F3;
  event.mods = static_cast<Mods>(m - 1);
  event.bytes = std::string_view(handedBack_, n);
  UpdatePositionSwitch();
  return true;
}

bool Reader::HeldFull() const noexcept { return held_.size() >= kMaxHeldEvents || heldBytes_.size() >= kMaxHeldBytes; }

void Reader::AddLate(const Question& question) noexcept {
  if (!question.wantAnswer && !question.wantFence) return;
  if (lateCount_ == kMaxLate) {
    std::copy(late_ + 1, late_ + lateCount_, late_);
    --lateCount_;
  }
  late_[lateCount_++] = question;
}

// The decoder reads a position report and the strings of the questions being
// asked or still answered late for what they are (rather than Shift-F3, Alt-P).
void Reader::UpdatePositionSwitch() noexcept {
  bool awaited = asking_ && current_.asked == Asked::kPosition;
  Strings strings = awaited_;
  if (asking_ && current_.asked == Asked::kString) strings |= static_cast<Strings>(current_.mode);
  if (asking_ && current_.asked == Asked::kProbe) {
    awaited = true;
    strings |= kDcs | kOsc;
  }
  for (std::size_t i = 0; i < lateCount_; ++i) {
    if (late_[i].asked == Asked::kPosition && (late_[i].wantAnswer || late_[i].keyModifiers != 0)) awaited = true;
    if (late_[i].asked == Asked::kString && late_[i].wantAnswer) strings |= static_cast<Strings>(late_[i].mode);
    if (late_[i].asked == Asked::kProbe && late_[i].wantFence) {
      awaited = true;
      strings |= kDcs | kOsc;
    }
  }
  decoder_.SetPositionRequestPending(awaited);
  decoder_.SetStringsAwaited(strings);
}

void Reader::AwaitStrings(Strings kinds) noexcept {
  awaited_ = kinds;
  UpdatePositionSwitch();
}

QueryStatus Reader::Query(const Question& question, Event& answer, int timeoutMs) {
  return Query(question, answer, nullptr, timeoutMs);
}

QueryStatus Reader::Query(const Question& question, Event& answer, std::string* text, int timeoutMs) {
  ReleaseGiven();
  if (question.wantFence) console::WriteString("\x1b[c");
  // A terminal in line mode would echo the answer onto the screen and hold
  // it until a line end: raw for the query's length, the request sent once
  // the input is switched (the switch flushes), put back as found at the end
  // (and on every way out meanwhile, as any raw-mode switch).
  console::RawModeSwitch forAnswers;
  const bool switched = console::InputInLineMode();
  if (switched) forAnswers.Unbuffered();
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline = console::Now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  current_ = question;
  asking_ = true;
  UpdatePositionSwitch();
  QueryStatus status = QueryStatus::kTimeout;
  for (;;) {
    Event event;
    const ReadStatus got = Pull(event, deadline, forever);
    if (got == ReadStatus::kEvent) {
      if (Answers(current_, event)) {
        answer = event;
        current_.wantAnswer = false;
        if (current_.asked == Asked::kPosition && event.row == 1 && event.col >= 2 && event.col <= 256) {
          current_.keyModifiers = static_cast<std::uint16_t>(event.col);
        }
        status = QueryStatus::kAnswered;
        if (text == nullptr) break;
        text->assign(event.text);
        if (event.piece == Piece::Whole) break;
        status = TakePieces(*text, deadline, forever);
        break;
      }
      if (current_.wantFence && event.type == Type::PrimaryAttributes) {
        current_.wantAnswer = current_.wantFence = false;
        status = QueryStatus::kUnsupported;
        break;
      }
      Hold(event);
      if (HeldFull()) break;  // given up: status stays kTimeout
      continue;
    }
    status = got == ReadStatus::kTimeout ? QueryStatus::kTimeout
             : got == ReadStatus::kEnd   ? QueryStatus::kEnd
                                         : QueryStatus::kError;
    break;
  }
  // Back in line mode, the answer to the device attributes request after
  // the question would be echoed and left on the command line: it is waited
  // for too (within the same time-out) before the input goes back.
  while (switched && status == QueryStatus::kAnswered && current_.wantFence) {
    Event event;
    if (Pull(event, deadline, forever) != ReadStatus::kEvent) break;
    if (event.type == Type::PrimaryAttributes) {
      current_.wantFence = false;
    } else {
      Hold(event);
      if (HeldFull()) break;
    }
  }
  if (switched) forAnswers.Buffered();
  asking_ = false;
  // The answer's bytes are in buffer_ or inside the decoder, which nothing
  // reads again or decodes before the caller's next call.
  if (status == QueryStatus::kTimeout || status == QueryStatus::kAnswered) AddLate(current_);
  UpdatePositionSwitch();
  return status;
}

// The pieces of a long string answer after its first, appended to text.
QueryStatus Reader::TakePieces(std::string& text, Clock::time_point deadline, bool forever) {
  for (;;) {
    Event event;
    const ReadStatus got = Pull(event, deadline, forever);
    if (got == ReadStatus::kTimeout) return QueryStatus::kTimeout;
    if (got == ReadStatus::kEnd) return QueryStatus::kEnd;
    if (got == ReadStatus::kError) return QueryStatus::kError;
    if (event.type != Type::String || event.piece == Piece::Whole || event.piece == Piece::First) {
      Hold(event);  // cannot happen: the decoder gives the pieces in a row
      return QueryStatus::kError;
    }
    text.append(event.text);
    if (event.piece == Piece::Last) return QueryStatus::kAnswered;
    if (event.piece == Piece::Cut) return QueryStatus::kError;
  }
}

QueryStatus Reader::QueryString(std::string_view request, Strings kind, std::string_view expect, std::string& answer,
                                int timeoutMs) {
  Question question{Asked::kString, kind, true, true};
  question.expectLength = static_cast<std::uint8_t>(std::min(expect.size(), kMaxExpect));
  std::copy_n(expect.data(), question.expectLength, question.expect);
  console::WriteString(request);
  Event event;
  std::string text;
  const QueryStatus status = Query(question, event, &text, timeoutMs);
  if (status == QueryStatus::kAnswered) answer = std::move(text);
  return status;
}

QueryStatus Reader::QueryCursorPosition(Position& position, int timeoutMs) {
  console::WriteString("\x1b[6n");  // DSR, cursor position: CSI 6 n
  Event answer;
  const QueryStatus status = Query({Asked::kPosition, 0, true, true}, answer, timeoutMs);
  if (status == QueryStatus::kAnswered) position = {answer.row, answer.col};
  return status;
}

QueryStatus Reader::QueryPrimaryAttributes(Event& answer, int timeoutMs) {
  console::WriteString("\x1b[c");  // DA1: CSI c
  return Query({Asked::kPrimaryAttributes, 0, true, false}, answer, timeoutMs);
}

QueryStatus Reader::QueryPrivateMode(std::uint32_t mode, ModeState& state, int timeoutMs) {
  console::WriteSequence("\x1b[?", mode, "$p");  // DECRQM: CSI ? {mode} $ p
  Event answer;
  const QueryStatus status = Query({Asked::kPrivateMode, mode, true, true}, answer, timeoutMs);
  if (status == QueryStatus::kAnswered) {
    state = answer.params[1] <= 4 ? static_cast<ModeState>(answer.params[1]) : ModeState::kNotRecognized;
  }
  return status;
}

}  // namespace vtseq::Input
