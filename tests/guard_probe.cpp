// Holds mode guards, nested, writes "ready", waits for a key (or a signal,
// or Ctrl-Z) and then leaves them by the way its argument names:
//   scope   the guards go out of scope, then the program returns
//   exit    std::exit while they are held
//   throw   an exception escapes main while they are held
// The guards: raw mode, then the alternate screen, the hidden cursor, mouse
// reporting of drags, bracketed paste, focus events, application cursor
// keys and the application keypad, with a second hidden-cursor guard inside
// them.
#include <vtseq/Guard.hpp>
#include <vtseq/console.hpp>

#include "probe_exit.hpp"

using namespace vtseq;

// An exception escaping main is one of the ways out under test.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  const char* how = argc > 1 ? argv[1] : "scope";
  {
    Guard::RawMode raw;
    Guard::AltScreen alt;
    Guard::HiddenCursor hidden;
    Guard::Mouse mouse(Guard::MouseTracking::Drags);
    Guard::BracketedPaste paste;
    Guard::FocusEvents focus;
    Guard::AppCursorKeys cursorKeys;
    Guard::AppKeypad keypad;
    {
      Guard::HiddenCursor again;  // already held: writes nothing
    }
    test::ReadyThenLeave(how);
  }
  console::WriteString("done");
  return 0;
}
