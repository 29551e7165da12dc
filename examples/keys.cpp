// A key viewer: every event the terminal sends, one line each, with the
// bytes it came from; q quits.
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

int main() {
  using namespace vtseq;
  Guard::RawMode raw;
  Guard::Mouse mouse(Guard::MouseTracking::Clicks);
  Guard::BracketedPaste paste;
  Input::Reader reader;
  console::WriteString("press keys, click, paste; q quits");
  console::WriteLn();
  for (Input::Event event; reader.Next(event) == Input::ReadStatus::kEvent;) {
    if (event.type == Input::Type::Key && event.key == Input::Key::Char && event.codepoint == 'q') break;
    console::WriteString(event.type == Input::Type::Key ? Input::KeyName(event.key) : "event");
    console::WriteString("  ");
    for (const unsigned char byte : event.bytes) {
      if (byte >= 0x20 && byte < 0x7f) {
        console::WriteChar(static_cast<char>(byte));
      } else {
        console::WriteString(byte == 0x1b ? "\\e" : "\\x");
        if (byte != 0x1b) {
          console::WriteChar("0123456789abcdef"[byte >> 4]);
          console::WriteChar("0123456789abcdef"[byte & 15]);
        }
      }
    }
    console::WriteLn();
  }
}
