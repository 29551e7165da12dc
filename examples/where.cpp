// Where is the cursor, and how large is the terminal? Works from a shell
// prompt: the query switches the terminal to raw mode for its answers and
// puts it back after.
#include <vtseq/EventText.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

int main() {
  using namespace vtseq;
  const console::TerminalSize size = console::GetTerminalSize();
  console::WriteLine("terminal: ", size.rows, " rows, ", size.cols, " columns");
  Input::Reader reader;
  Input::Position at;
  const Input::QueryStatus status = reader.QueryCursorPosition(at);
  if (status != Input::QueryStatus::kAnswered) {
    console::WriteLine("no cursor position: ", Input::QueryStatusName(status));
    return 1;
  }
  console::WriteLine("cursor: row ", at.row, ", column ", at.col);
}
