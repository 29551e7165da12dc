// Input events as short readable strings, for comparisons and failure
// messages, and a driver that decodes bytes in given chunks.
//   key     "Up Shift Ctrl", "Char a Alt", "Char U+00E9", "Enter", "F5 release",
//           "Char a Shift shifted A text A" (kitty's alternate keys and text)
//   mouse   "Mouse Left press 10,20 Ctrl" (column, row)
//   paste   "PasteStart", "PasteText hello" (bytes as Escape shows them), "PasteEnd"
//   replies "CursorPosition 10;20", "PrimaryAttributes ?1;2", "DeviceStatus 0",
//           "ModeReport ?1;2", "VT52Identify Z"
//   strings "String P >|XTerm(379)" (the kind, the payload as Escape shows it;
//           a long one's pieces joined: "... last", "... cut" when cancelled)
//   other   "FocusIn", "FocusOut", "Unknown \e[99X", "Resize 40x100" (rows x columns)
#pragma once

#include <vtseq/Input.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vtseq::test {

std::string Describe(const Input::Event& event);

// How Describe shows a key press: "Char a Alt", "Up Shift Ctrl".
std::string DescribeKey(Input::Key key, Input::Mods mods, char32_t codepoint = 0);

struct Decoded {
  std::vector<std::string> events;  // described; consecutive PasteText pieces, a string's pieces joined into one
  std::string bytes;                // every event's bytes, in order
};

// Feeds input to decoder in pieces of the given sizes (the rest as one last
// piece; all at once when sizes is empty), taking every event after each
// piece, then flushes and takes the rest.
Decoded Decode(Input::Decoder& decoder, std::string_view input, const std::vector<std::size_t>& sizes = {});

}  // namespace vtseq::test
