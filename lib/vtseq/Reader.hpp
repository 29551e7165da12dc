// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Reading events from the terminal: the Input decoder on the console's
// input, with time-outs, the ESC-alone decision, window size changes, and
// queries that ask the terminal something without losing what is typed.
//
//   vtseq::Guard::RawMode raw;             // every key as it comes
//   vtseq::Input::Reader reader;
//   vtseq::Input::Position at;
//   if (reader.QueryCursorPosition(at) == vtseq::Input::QueryStatus::kAnswered) { ... at.row, at.col ... }
//   vtseq::Input::Event event;
//   while (reader.Next(event, 100) != vtseq::Input::ReadStatus::kEnd) { ... }
//
// Next waits for the next event for at most a time-out (0: returns at once
// when none is ready; negative: waits as long as it takes) and says how it
// ended: an event, the time-out, the end of input, or a read error (never a
// key). Signals that interrupt the wait do not end it.
//
// ESC alone. A lone ESC is the Escape key or the start of a key's sequence;
// the reader decides by time: when the bytes read so far end in the start
// of a sequence and nothing more arrives for the escape delay (25 ms unless
// set, counted from the last byte that arrived), it is taken as it stands
// (Escape, Alt-[ ...). Terminals send each key's sequence in one write, so a
// sequence is split only by a slow link; raise the delay there.
//
// Window size. The reader watches SIGWINCH (console::WatchSize); after a
// change Next gives one event of Type::Resize whose row and col are the new
// rows and columns (console::GetTerminalSize), however many signals came.
//
// Continuing. The reader watches SIGCONT too (console::WatchResume): after
// the program was stopped (Ctrl-Z) and continued (fg), Next gives one event
// of Type::Resume. The modes the guards switched are on again by then, but
// the shell and other programs have used the screen meanwhile, so a
// full-screen program draws its screen again (after a Resize, if one comes
// first, at the new size).
//
// Queries write a request, flush it and read until the answer or the
// time-out. Every event that arrives before the answer (keys typed ahead or
// meanwhile, mouse, paste, a resize) is kept, in order, and the following
// Next calls give those first: nothing typed is lost. Requests other than
// the device attributes are followed by a primary device attributes request
// (CSI c), which every terminal answers, after the first: a terminal that
// answers it but not the question does not know the question, and the query
// says so at once (kUnsupported) rather than waiting for its time-out. An
// answer that comes after its query gave up (and the answer to that second
// request) is recognised by its order and dropped, never given out as keys
// or as the answer to a later query: terminals answer in the order they
// were asked. While a position report is awaited, late or not, CSI 1 ; m R
// is read as the report and not as F3 with modifiers (Shift-F3 typed while a
// position query waits is its answer; when a second report comes after it,
// before the fence's answer, the first is handed back by Next as the key it
// was and the second dropped); while a string answer
// is awaited (QueryString, AwaitStrings), late or not, ESC P, ESC ] ... start
// a string rather than being Alt-P, Alt-] ... (see <vtseq/Input.hpp>).
//
// A query on a terminal left in line mode (canonical or echoing input, as a
// shell leaves it) switches it to raw mode for its length, as a raw-mode
// switch does (put back on every way out meanwhile), so that the answers are
// neither echoed nor held until a line end; when the question is answered it
// also waits, within the same time-out, for the answer to the device
// attributes request after it, so that nothing is left for the shell's
// command line. Then the terminal is put back as it was found, dropping input
// not yet read (as Buffered does). An answer that comes only after the
// time-out arrives in line mode and is echoed: nothing can stop that.
//
// Standard input need not be a terminal: a pipe or a file is decoded the
// same way and its end ends the reading (kEnd, after the events before it).
// On a terminal, switch it to raw mode first to read keys (Guard::RawMode,
// or a module's Unbuffered): in line mode keys arrive only with a line end,
// and are echoed (the queries switch it for themselves, see above).
//
// One reader per program: it alone reads the console's input and takes the
// size changes. It keeps events that arrive during a query in memory that
// grows as needed, up to a bound (kMaxHeldEvents, kMaxHeldBytes) past which
// the query gives up and the input is still given out, in order; nothing
// else allocates.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/Input.hpp>
#include <vtseq/console/time.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vtseq::Input {

struct TerminalFacts;  // <vtseq/Probe.hpp>

/// How Reader::Next ended.
enum class ReadStatus : std::uint8_t {
  kEvent,    ///< the event was stored
  kTimeout,  ///< no event within the time-out
  kEnd,      ///< end of input: every event before it was given; nothing more comes
  /// reading failed: Reader::Error() holds the errno. A later call tries
  /// again, unless reading again cannot mend it (EBADF, EIO, EINVAL, EISDIR:
  /// the input closed, gone or unreadable): then later calls give kEnd.
  kError,
};

/// How a query ended.
enum class QueryStatus : std::uint8_t {
  kAnswered,     ///< the answer came and was stored
  kUnsupported,  ///< the terminal answered the device attributes request after the question, and not the question
  /// no answer within the time-out, or more arrived before it than a query
  /// keeps (Reader::kMaxHeldEvents); an answer that comes later is dropped
  kTimeout,
  kEnd,    ///< end of input before the answer
  kError,  ///< reading failed before the answer: Reader::Error() holds the errno
};

/// Where the cursor is, as the terminal reports it.
struct Position {
  std::uint32_t row = 0;  ///< 1-based
  std::uint32_t col = 0;  ///< 1-based
};

/// A DEC private mode's state as the terminal reports it (DECRPM).
enum class ModeState : std::uint8_t {
  kNotRecognized = 0,
  kSet = 1,
  kReset = 2,
  kPermanentlySet = 3,
  kPermanentlyReset = 4,
};

/// The event reader: the decoder on the console's input (see the top of
/// this header).
class VTSEQ_EXPORT Reader {
 public:
  static constexpr int kDefaultEscapeDelayMs = 25;     ///< how long ESC alone waits for more, unless set
  static constexpr int kDefaultQueryTimeoutMs = 1000;  ///< how long a query waits for its answer, unless given
  /// Queries given up whose late answers are still recognised; past this, the
  /// oldest is forgotten (a terminal that never answers anything).
  static constexpr std::size_t kMaxLate = 16;
  /// What a query keeps at most of what arrives before its answer: past
  /// this many events, or kMaxHeldBytes of their bytes, it gives up
  /// (kTimeout) and the events kept, then the rest of the input, are given
  /// out by Next in order, as for any query.
  static constexpr std::size_t kMaxHeldEvents = 4096;
  static constexpr std::size_t kMaxHeldBytes = 1024 * 1024;  ///< see kMaxHeldEvents

  /// Starts watching size changes.
  Reader() noexcept;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  /// The next event, waiting at most timeoutMs milliseconds (0: not at all;
  /// negative: as long as it takes). The event's bytes stay valid until the
  /// next call on the reader.
  ReadStatus Next(Event& event, int timeoutMs = -1) noexcept;

  /// The errno of the last kError.
  int Error() const noexcept { return error_; }

  /// How long a started sequence waits for its next byte before it is taken
  /// as it stands (see the top of this header). 0 decides at once.
  void SetEscapeDelay(int ms) noexcept { escapeDelay_ = std::chrono::milliseconds(ms < 0 ? 0 : ms); }
  /// The escape delay in milliseconds.
  int EscapeDelay() const noexcept {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(escapeDelay_).count());
  }

  /// The decoder, for its switches (SetVT52, SetUtf8Mouse). Feed it nothing.
  Decoder& decoder() noexcept { return decoder_; }

  /// The cursor position: writes CSI 6 n (and CSI c), answered by
  /// CSI row ; col R.
  QueryStatus QueryCursorPosition(Position& position, int timeoutMs = kDefaultQueryTimeoutMs);
  /// The primary device attributes: writes CSI c, answered by CSI ? ... c.
  /// answer is the event of the answer (Type::PrimaryAttributes: its params;
  /// its bytes valid until the next call on the reader).
  QueryStatus QueryPrimaryAttributes(Event& answer, int timeoutMs = kDefaultQueryTimeoutMs);
  /// A DEC private mode's state: writes CSI ? mode $ p (and CSI c), answered
  /// by CSI ? mode ; state $ y.
  QueryStatus QueryPrivateMode(std::uint32_t mode, ModeState& state, int timeoutMs = kDefaultQueryTimeoutMs);
  /// A question that a string answers (XTVERSION CSI > q answered by
  /// DCS > | name ST, DA3 CSI = c by DCS ! | unit ST, DECRQSS, OSC 4, 10, 11,
  /// 12 and 52 queries): writes request as given (and CSI c) and reads until
  /// a string of the kind (kDcs, kOsc, kApc, kPm or kSos) whose payload
  /// starts with expect (at most kMaxExpect bytes; empty: any) has come
  /// whole; answer is its payload, the pieces of a long one joined.
  QueryStatus QueryString(std::string_view request, Strings kind, std::string_view expect, std::string& answer,
                          int timeoutMs = kDefaultQueryTimeoutMs);
  /// The longest expect of QueryString.
  static constexpr std::size_t kMaxExpect = 15;

  /// Asks the terminal everything at once and reads the answers into facts
  /// (see <vtseq/Probe.hpp>): kAnswered when the DA1 answer came, which
  /// every terminal sends, so that everything it was going to say is in;
  /// kUnsupported without asking on a terminal that takes no sequences
  /// (TERM=dumb, console::TerminalTakesModes); otherwise what ended the
  /// wait (kTimeout also when more arrived meanwhile than a query keeps,
  /// kMaxHeldEvents), with what came before it in facts.
  QueryStatus Probe(TerminalFacts& facts, int timeoutMs = kDefaultQueryTimeoutMs);

  /// String answers of these kinds are awaited besides those of the queries,
  /// for a caller that writes its own requests and takes the answers from
  /// Next (as Type::String events); 0 when none is awaited any more.
  void AwaitStrings(Strings kinds) noexcept;

 private:
  enum class Asked : std::uint8_t { kPosition, kPrimaryAttributes, kPrivateMode, kString, kProbe };

  /// A question whose answers are still to come, in the order the terminal
  /// sends them: its own answer, then the answer to the fence (CSI c).
  struct Question {
    Asked asked = Asked::kPosition;
    std::uint32_t mode = 0;  ///< kPrivateMode: the mode; kString: the kind of string
    bool wantAnswer = false;
    bool wantFence = false;
    /// kPosition answered by CSI 1 ; m R, which is also F3 with modifiers
    /// m: m, else 0.
    std::uint16_t keyModifiers = 0;
    std::uint8_t expectLength = 0;  ///< kString: what the payload starts with
    char expect[kMaxExpect] = {};
  };

  /// An event kept during a query, its bytes in heldBytes_ (text within them).
  struct Held {
    Event event;
    std::size_t offset;
    std::size_t textOffset;
  };

  ReadStatus Pull(Event& event, console::Clock::time_point deadline, bool forever) noexcept;
  QueryStatus Query(const Question& question, Event& answer, int timeoutMs);
  QueryStatus Query(const Question& question, Event& answer, std::string* text, int timeoutMs);
  QueryStatus TakePieces(std::string& text, console::Clock::time_point deadline, bool forever);
  static bool Answers(const Question& question, const Event& event) noexcept;
  // An answer to one of the probe's requests other than DA1 (in Probe.cpp).
  static bool AnswersProbe(const Event& event) noexcept;
  bool DropLate(Event& event) noexcept;
  bool HandBackKey(Question& oldest, Event& event) noexcept;
  bool HeldFull() const noexcept;
  void AddLate(const Question& question) noexcept;
  void UpdatePositionSwitch() noexcept;
  bool DropLatePiece(const Event& event) noexcept;
  void Hold(const Event& event);
  void ReleaseGiven() noexcept;

  Decoder decoder_;
  console::Clock::duration escapeDelay_ = std::chrono::milliseconds(kDefaultEscapeDelayMs);
  console::Clock::time_point pendingSince_{};
  bool pendingTimed_ = false;  ///< pendingSince_ holds when the decoder began waiting
  bool ended_ = false;
  bool woken_ = true;  ///< the wake-up pipe may hold a size change or a continue
  std::uint32_t sizesSeen_ = 0;
  std::uint32_t resumesSeen_ = 0;
  bool asking_ = false;  ///< a query is reading
  Question current_{};   ///< the question being asked while asking_
  int error_ = 0;

  Question late_[kMaxLate];
  std::size_t lateCount_ = 0;
  bool droppingString_ = false;  ///< the pieces of a late string answer are being dropped
  char handedBack_[8] = {};      ///< the bytes of a key taken for an answer and handed back
  Strings awaited_ = 0;          ///< AwaitStrings

  std::vector<Held> held_;
  std::string heldBytes_;
  std::size_t heldNext_ = 0;

  char buffer_[4096];
};

}  // namespace vtseq::Input

#endif
