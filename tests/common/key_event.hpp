// A key press as the decoder gives it, for the tests and the benchmark to
// describe what they expect.
#pragma once

#include <vtseq/Input.hpp>

namespace vtseq::test {

inline Input::Event KeyPress(Input::Key key, Input::Mods mods, char32_t codepoint = 0) {
  Input::Event e;
  e.type = Input::Type::Key;
  e.key = key;
  e.mods = mods;
  e.codepoint = codepoint;
  return e;
}

}  // namespace vtseq::test
