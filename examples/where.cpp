// Where is the cursor, and how large is the terminal? Works from a shell
// prompt: the query switches the terminal to raw mode for its answers and
// puts it back after.
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>

int main() {
  using namespace vtseq;
  const console::TerminalSize size = console::GetTerminalSize();
  Input::Reader reader;
  Input::Position at;
  const Input::QueryStatus status = reader.QueryCursorPosition(at);
  console::WriteString("terminal: ");
  console::WriteCard(size.rows, 1);
  console::WriteString(" rows, ");
  console::WriteCard(size.cols, 1);
  console::WriteString(" columns");
  console::WriteLn();
  if (status != Input::QueryStatus::kAnswered) {
    console::WriteString("the terminal did not say where its cursor is");
    console::WriteLn();
    return 1;
  }
  console::WriteString("cursor: row ");
  console::WriteCard(at.row, 1);
  console::WriteString(", column ");
  console::WriteCard(at.col, 1);
  console::WriteLn();
}
