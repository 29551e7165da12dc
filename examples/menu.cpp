// A menu in the middle of the screen: Up and Down choose, Enter takes, q
// quits. It follows the window's size, and after Ctrl-Z and fg it is drawn
// again (the reader's Resume event).
#include <vtseq/Guard.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/Screen.hpp>

int main() {
  using namespace vtseq;
  const char* const items[] = {"New game", "Load game", "Settings", "Quit"};
  int chosen = 0;
  {
    Input::Reader reader;  // first: it watches resizes and fg from before the modes are on
    Guard::RawMode raw;
    Guard::AltScreen alt;
    Guard::HiddenCursor hidden;
    Screen::Canvas canvas;
    for (Input::Event e;;) {
      const int top = static_cast<int>(canvas.rows()) / 2 - 2, left = static_cast<int>(canvas.cols()) / 2 - 5;
      canvas.Clear();
      for (int i = 0; i < 4; ++i) {
        canvas.Put(top + i, left, items[i], i == chosen ? Screen::Style().With(Screen::kReverse) : Screen::Style());
      }
      canvas.Present();
      if (reader.Next(e) != Input::ReadStatus::kEvent) return 1;
      if (canvas.Handle(e) || e.type != Input::Type::Key) continue;  // a resize, or fg: drawn again
      if (e.key == Input::Key::Up) chosen = (chosen + 3) % 4;
      if (e.key == Input::Key::Down) chosen = (chosen + 1) % 4;
      if (e.key == Input::Key::Enter) break;
      if (e.key == Input::Key::Char && e.codepoint == 'q') return 0;
    }
  }
  console::WriteLine("chosen: ", items[chosen]);
}
