// The ReGIS interpreter: the device control string around a picture and the
// command loop, which hands each command letter's arguments to its family
// (Position.cpp, Curve.cpp, Fill.cpp, Text.cpp, Screen.cpp, Write.cpp).
#include "Arguments.hpp"

namespace vtseq::RegisRender {

namespace detail {

// A new command letter: a curve left open ends, the pattern starts again,
// temporary controls end.
void BeginCommand(Context& cx) {
  EndCurve(cx);
  cx.load.cell = -1;
  cx.temporary.reset();
  cx.circleCentre = false;
  cx.arc.reset();
  cx.canvas.BeginPrimitive();
}

namespace {

// The commands the interpreter reads.
bool Known(int letter) {
  for (const int k : {'P', 'V', 'C', 'S', 'W', 'T', 'F', 'L', 'R'})
    if (letter == k) return true;
  return false;
}

void Arguments(Context& cx) {
  switch (cx.command) {
    case 'P':
    case 'V':
    case 'C':
      Motion(cx, static_cast<char>(cx.command), false);
      break;
    case 'S':
      ScreenCommand(cx, false);
      break;
    case 'W':
      WriteCommand(cx, false);
      break;
    case 'T':
      TextCommand(cx, false);
      break;
    case 'F':
      Fill(cx);
      break;
    case 'L':
      LoadCommand(cx);
      break;
    default:
      // Reports (they draw nothing) and whatever is not understood: counted
      // at the letter, skipped here.
      SkipArguments(cx, false);
      break;
  }
}

void Commands(Context& cx) {
  Reader& in = cx.reader;
  for (;;) {
    // A comma between the rows of a cell being loaded counts.
    const int c = cx.command == 'L' && cx.load.cell >= 0 ? in.Peek() : in.PeekPast();
    if (c < 0) return;
    if (c == ';') {
      in.Advance();
      EndCurve(cx);
      cx.load.cell = -1;
      cx.command = 0;
      cx.temporary.reset();
      continue;
    }
    if (IsLetter(c) && !LoadsHex(cx, c)) {
      in.Advance();
      cx.command = Upper(c);
      ++cx.stats.commands;
      if (cx.command == 'R')
        ++cx.stats.ignored;
      else if (!Known(cx.command))
        cx.Skipped();
      BeginCommand(cx);
    } else if (cx.command == 0) {
      // Arguments without a command: skipped, each string, bracket or group
      // whole.
      in.Advance();
      SkipArgument(cx, c);
      continue;
    }
    Arguments(cx);
  }
}

}  // namespace

}  // namespace detail

struct Interpreter::State {
  explicit State(Options o) : cx(std::move(o)) {}

  detail::Context cx;
  // Where the bytes stand outside the picture: in text, after an ESC, in a
  // device control string's introducer (with its first parameter so far),
  // in ReGIS, or in another string (sixel, say), which is skipped.
  enum class Where { kText, kEscape, kIntroducer, kRegis, kOtherString } where = Where::kText;
  int first = -1;
  bool firstDone = false;

  void Feed(std::string_view input) {
    std::size_t i = 0;
    while (i < input.size()) {
      const auto c = static_cast<unsigned char>(input[i]);
      switch (where) {
        case Where::kRegis: {
          // The string runs to the first byte that ends it.
          std::size_t end = i;
          while (end < input.size() && !detail::EndsString(static_cast<unsigned char>(input[end]))) ++end;
          cx.reader.Append(input.substr(i, end - i));
          Read();
          i = end;
          if (end < input.size()) {
            // CAN, SUB and ST end the string and go; ESC and a new DCS are
            // read again as text.
            const auto t = static_cast<unsigned char>(input[end]);
            if (t == 0x18 || t == 0x1A || t == 0x9C) ++i;
            Leave();
          }
          break;
        }
        case Where::kOtherString:
          if (detail::EndsString(c)) where = Where::kText;
          if (c != 0x1B && c != 0x90) ++i;
          break;
        case Where::kIntroducer:
          Introducer(c);
          if (where != Where::kOtherString || (c >= 0x20 && c <= 0x7E)) ++i;
          break;
        case Where::kEscape:
          ++i;
          // ESC P starts a string; ESC ESC: the second may; after any other
          // ESC the byte that follows goes and the rest is text.
          if (c == 'P')
            StartIntroducer();
          else if (c != 0x1B)
            where = Where::kText;
          break;
        case Where::kText:
          ++i;
          if (c == 0x1B)
            where = Where::kEscape;
          else if (c == 0x90)
            StartIntroducer();
          break;
      }
    }
  }

  // The input has ended: what the string still holds is read as though it
  // ended here.
  void Finish() {
    if (where != Where::kRegis) return;
    Leave();
  }

  // Reads the complete units that the string holds.
  void Read() {
    while (cx.reader.Ready()) {
      detail::Commands(cx);
      cx.reader.Compact();
      if (cx.reader.Exited()) break;
    }
  }

  void Leave() {
    cx.reader.Close();
    Read();
    cx.reader.Leave();
    cx.temporary.reset();
    where = Where::kText;
  }

  void StartIntroducer() {
    where = Where::kIntroducer;
    first = -1;
    firstDone = false;
  }

  // One byte of a device control string's parameters and final byte.
  void Introducer(unsigned char c) {
    if (c >= '0' && c <= '9') {
      if (!firstDone) first = std::min((first < 0 ? 0 : first) * 10 + (c - '0'), 1000);
    } else if (c == ';') {
      firstDone = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      // an intermediate byte
    } else if (c == 'p') {
      where = Where::kRegis;
      if (first == 1 || first == 3) cx.command = 0;  // a new command; 0, 2 or none resume
    } else {
      // Another final byte: another kind of string. Any other byte: a
      // malformed introducer, skipped like another string (and read again
      // there, since it may end it).
      where = Where::kOtherString;
    }
  }
};

Interpreter::Interpreter(Options options) : state_(std::make_unique<State>(std::move(options))) {}
Interpreter::~Interpreter() = default;

void Interpreter::Feed(std::string_view bytes) {
  state_->Feed(bytes);
  state_->cx.stats.workExhausted = state_->cx.canvas.Refused();
}

void Interpreter::Finish() {
  state_->Finish();
  state_->cx.stats.workExhausted = state_->cx.canvas.Refused();
}

const Picture& Interpreter::Picture() const { return state_->cx.picture; }
const Stats& Interpreter::Stats() const { return state_->cx.stats; }

Picture Render(std::string_view bytes, const Options& options) {
  Interpreter interpreter(options);
  interpreter.Feed(bytes);
  interpreter.Finish();
  return interpreter.Picture();
}

}  // namespace vtseq::RegisRender
