// A key viewer: every event the terminal sends, one line each, with the
// bytes it came from; q quits. Ctrl-C and Ctrl-Z reach it as keys.
#include <vtseq/EventText.hpp>
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>

int main() {
  using namespace vtseq;
  Input::Reader reader;
  Guard::RawMode raw({.signals = false, .flowControl = false});
  Guard::Mouse mouse(Guard::MouseTracking::Clicks);
  Guard::BracketedPaste paste;
  Guard::FocusEvents focus;
  console::WriteLine("press keys, click, paste, resize; q quits");
  for (Input::Event event; reader.Next(event) == Input::ReadStatus::kEvent;) {
    if (event.type == Input::Type::Key && event.key == Input::Key::Char && event.codepoint == 'q') break;
    console::Write(Input::Describe(event), "  ");
    console::WriteEscaped(event.bytes);
    console::WriteLn();
  }
}
