// The ReGIS interpreter: the device control string around a picture and the
// command loop, which hands each command letter's arguments to its family
// (Position.cpp, Curve.cpp, Fill.cpp, Text.cpp, Screen.cpp, Write.cpp).
#include "Arguments.hpp"

namespace vtseq::RegisRender {

namespace detail {

// A new command letter: the pattern starts again, temporary controls end.
void BeginCommand(Context& cx) {
  cx.temporary.reset();
  cx.circleCentre = false;
  cx.arc.reset();
  cx.curve = Context::Curve::kNone;
  cx.curvePoints.clear();
  cx.canvas.BeginPrimitive();
}

namespace {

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
    case 'R':
    case 'L':
      ++cx.stats.ignored;  // reports draw nothing; loaded characters are not used
      SkipArguments(cx, false);
      break;
    default:
      cx.Skipped();
      SkipArguments(cx, false);
      cx.command = 0;
      break;
  }
}

void Commands(Context& cx) {
  Reader& in = cx.reader;
  for (;;) {
    const int c = in.PeekPast();
    if (c < 0) return;
    if (c == ';') {
      in.Advance();
      cx.command = 0;
      cx.temporary.reset();
      continue;
    }
    if (IsLetter(c)) {
      in.Advance();
      cx.command = Upper(c);
      ++cx.stats.commands;
      BeginCommand(cx);
    } else if (cx.command == 0 || c == ')' || c == ']') {
      in.Advance();
      if (c == '\'' || c == '"') SkipString(in, c);
      cx.Skipped();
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
  enum class Where { kText, kRegis, kOtherString } where = Where::kText;
  std::string_view input;
  std::size_t inPos = 0;

  void Feed(std::string_view bytes) {
    input = bytes;
    inPos = 0;
    detail::Reader& reader = cx.reader;
    while (inPos < input.size()) {
      if (where == Where::kRegis) {
        reader.Start(input);
        reader.SetPosition(inPos);
        detail::Commands(cx);
        inPos = reader.Position();
        const bool exited = reader.Exited();
        reader.Leave();
        if (exited) {
          where = Where::kText;
          cx.temporary.reset();
        }
        continue;
      }
      const auto c = static_cast<unsigned char>(input[inPos]);
      if (where == Where::kOtherString) {
        if (detail::EndsString(c)) where = Where::kText;
        if (c != 0x1B && c != 0x90) ++inPos;
        continue;
      }
      if (c == 0x1B) {
        if (inPos + 1 < input.size() && input[inPos + 1] == 'P') {
          inPos += 2;
          Introducer();
        } else if (inPos + 1 < input.size() && input[inPos + 1] == '\x1b') {
          ++inPos;  // ESC ESC: the second may start a string
        } else {
          inPos += 2;  // another escape sequence: its first byte after ESC goes, the rest is text
        }
      } else if (c == 0x90) {
        ++inPos;
        Introducer();
      } else {
        ++inPos;
      }
    }
  }

  // The parameters and final byte of a device control string.
  void Introducer() {
    int first = -1;
    bool firstDone = false;
    while (inPos < input.size()) {
      const auto c = static_cast<unsigned char>(input[inPos]);
      if (c >= '0' && c <= '9') {
        if (!firstDone) first = std::min((first < 0 ? 0 : first) * 10 + (c - '0'), 1000);
        ++inPos;
      } else if (c == ';') {
        firstDone = true;
        ++inPos;
      } else if (c >= 0x20 && c <= 0x2F) {
        ++inPos;  // intermediate bytes
      } else if (c >= 0x40 && c <= 0x7E) {
        ++inPos;
        if (c == 'p') {
          where = Where::kRegis;
          if (first == 1 || first == 3) cx.command = 0;  // a new command; 0, 2 or none resume
        } else {
          where = Where::kOtherString;
        }
        return;
      } else {
        where = Where::kOtherString;  // a malformed introducer: skipped like another string
        return;
      }
    }
  }
};

Interpreter::Interpreter(Options options) : state_(std::make_unique<State>(std::move(options))) {}
Interpreter::~Interpreter() = default;

void Interpreter::Feed(std::string_view bytes) {
  state_->Feed(bytes);
  state_->cx.stats.workExhausted = state_->cx.canvas.exhausted();
}

const Picture& Interpreter::Picture() const { return state_->cx.picture; }
const Stats& Interpreter::Stats() const { return state_->cx.stats; }

Picture Render(std::string_view bytes, const Options& options) {
  Interpreter interpreter(options);
  interpreter.Feed(bytes);
  return interpreter.Picture();
}

}  // namespace vtseq::RegisRender
