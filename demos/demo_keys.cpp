// What the terminal sends: switches to raw mode, turns on mouse reporting
// (button presses, releases and drags, in SGR form), bracketed paste and
// focus events, and prints one line for each event the reader gives: what
// it is, its modifiers and the bytes it came from. q (or Ctrl-C) quits, as
// does the end of input; the guards put every mode back on the way out,
// however it ends, and while the program is stopped by Ctrl-Z.
#include <vtseq/EventText.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

namespace {

// A line's first two columns, built before they are written so that they
// can be padded; cut off at its capacity (no name comes near it).
class Text {
 public:
  Text& operator<<(std::string_view s) {
    for (const char c : s) *this << c;
    return *this;
  }
  Text& operator<<(char c) {
    if (size_ < sizeof data_) data_[size_++] = c;
    return *this;
  }
  Text& operator<<(std::uint32_t n) {
    char digits[10];
    std::size_t k = 0;
    do {
      digits[k++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (k > 0) *this << digits[--k];
    return *this;
  }
  // A character as itself when it is printable ASCII, else as U+XXXX.
  Text& Character(char32_t cp) {
    if (cp > 0x20 && cp < 0x7f) return *this << static_cast<char>(cp);
    static constexpr char kHex[] = "0123456789ABCDEF";
    *this << "U+";
    int shift = cp > 0xFFFF ? (cp > 0xFFFFF ? 20 : 16) : 12;
    for (; shift >= 0; shift -= 4) *this << kHex[cp >> shift & 0xF];
    return *this;
  }
  // Writes the text and blanks after it up to width columns, at least one.
  void WritePadded(std::size_t width) const {
    WriteString(std::string_view(data_, size_));
    std::size_t n = size_;
    do {
      WriteChar(' ');
    } while (++n < width);
  }

 private:
  char data_[96];
  std::size_t size_ = 0;
};

constexpr std::string_view kButtons[] = {"None",      "Left",       "Middle",  "Right",   "WheelUp",  "WheelDown",
                                         "WheelLeft", "WheelRight", "Button8", "Button9", "Button10", "Button11"};
constexpr std::string_view kActions[] = {"press", "repeat", "release", "motion"};

// The numbers of a reply: its marker, then its parameters joined by ';'.
void Numbers(Text& text, const Input::Event& e) {
  text << ' ';
  if (e.prefix != 0) text << e.prefix;
  for (unsigned i = 0; i < e.count; ++i) {
    if (i != 0) text << ';';
    text << e.params[i];
  }
}

void Name(Text& text, const Input::Event& e) {
  using Input::Type;
  switch (e.type) {
    case Type::Key:
      text << Input::KeyName(e.key);
      if (e.key == Input::Key::Char) (text << ' ').Character(e.codepoint);
      if (e.action != Input::Action::Press) text << ' ' << kActions[static_cast<unsigned>(e.action)];
      return;
    case Type::Mouse:
      text << "Mouse " << kButtons[static_cast<unsigned>(e.button)] << ' ' << kActions[static_cast<unsigned>(e.action)]
           << " row " << e.row << " col " << e.col;
      return;
    case Type::PasteStart:
      text << "PasteStart";
      return;
    case Type::PasteText:
      text << "PasteText";
      return;
    case Type::PasteEnd:
      text << "PasteEnd";
      return;
    case Type::FocusIn:
      text << "FocusIn";
      return;
    case Type::FocusOut:
      text << "FocusOut";
      return;
    case Type::CursorPosition:
      text << "CursorPosition row " << e.row << " col " << e.col;
      return;
    case Type::PrimaryAttributes:
      text << "PrimaryAttributes";
      Numbers(text, e);
      return;
    case Type::SecondaryAttributes:
      text << "SecondaryAttributes";
      Numbers(text, e);
      return;
    case Type::DeviceStatus:
      text << "DeviceStatus";
      Numbers(text, e);
      return;
    case Type::ModeReport:
      text << "ModeReport";
      Numbers(text, e);
      return;
    case Type::VT52Identify:
      text << "VT52Identify ";
      text.Character(e.codepoint);
      return;
    case Type::Unknown:
      text << "Unknown";
      return;
    case Type::Resize:
      text << "Resize rows " << e.row << " cols " << e.col;
      return;
    case Type::Resume:
      text << "Resume";
      return;
    case Type::String:
      text << "String " << e.prefix;
      return;
  }
}

// One line: the event, its modifiers (or -), its bytes.
void WriteEvent(const Input::Event& e) {
  Text name;
  Name(name, e);
  name.WritePadded(40);
  Text mods;
  mods << (e.mods == 0 ? std::string_view("-") : Input::ModsText(e.mods).view());
  mods.WritePadded(16);
  // The bytes as the library escapes them (\e, \r, \n, \t, \\, \xNN); none as -.
  if (e.bytes.empty()) WriteChar('-');
  console::WriteEscaped(e.bytes);
  WriteLn();
}

bool Quits(const Input::Event& e) {
  if (e.type != Input::Type::Key || e.key != Input::Key::Char || e.action != Input::Action::Press) return false;
  return (e.codepoint == 'q' && e.mods == 0) || (e.codepoint == 'c' && e.mods == Input::kCtrl);
}

void Script() {
  WriteString("--- Keys, mouse, paste and focus: q or Ctrl-C quits ---");
  WriteLn();
  {
    // The reader first: it watches resizes and continues from before the
    // modes are on, so none that comes once they are is missed.
    Input::Reader reader;
    // Put back in the reverse order, however the program leaves.
    Guard::RawMode raw;
    Guard::Mouse mouse(Guard::MouseTracking::Drags);
    Guard::BracketedPaste paste;
    Guard::FocusEvents focus;
    for (;;) {
      Input::Event event;
      const Input::ReadStatus status = reader.Next(event);
      if (status == Input::ReadStatus::kEnd) break;
      if (status == Input::ReadStatus::kError) {
        char what[128] = "read error: ";
        Append(std::string_view(std::strerror(reader.Error())), what);
        what[sizeof what - 1] = '\0';
        throw std::runtime_error(what);
      }
      if (status != Input::ReadStatus::kEvent) continue;
      WriteEvent(event);
      if (Quits(event)) break;
    }
  }
  WriteString("--- end keys ---");
  WriteLn();
}

}  // namespace

const demo::Demo demo::demo_keys{.name = "demo_keys", .script = Script};
