/*
 * Renders decoded events as text, and drives a decoder over input cut at chosen sizes. Describe
 * picks the words by event type, helped by small formatters for modifiers, numbers and code
 * points. Decode feeds a piece, drains the decoder before the next, and joins paste and string
 * pieces on the way, so that cuts within a paste or a string leave no separate entries.
 */
#include "events.hpp"

#include <algorithm>
#include <cstdio>

#include "bytes.hpp"
#include "key_event.hpp"

namespace vtseq::test {

namespace {

// Each name has a leading blank, so the result can be appended directly. Bits are read from the
// lowest: mods 5 gives " Shift Ctrl".
std::string ModsText(Input::Mods mods) {
  static constexpr const char* kNames[] = {"Shift", "Alt", "Ctrl", "Super", "Hyper", "Meta", "CapsLock", "NumLock"};
  std::string out;
  for (unsigned bit = 0; bit < 8; ++bit)
    if (mods >> bit & 1) {
      out += ' ';
      out += kNames[bit];
    }
  return out;
}

std::string Numbers(const Input::Event& e) {
  std::string out;
  if (e.prefix != 0) out += e.prefix;
  for (unsigned i = 0; i < e.count; ++i) {
    if (i) out += ';';
    out += std::to_string(e.params[i]);
  }
  return out;
}

std::string CodepointText(char32_t cp) {
  // The blank is not shown as itself but as U+0020, which stays visible; 0xE9 gives U+00E9.
  if (cp > 0x20 && cp < 0x7f) return std::string(1, static_cast<char>(cp));
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

}  // namespace

std::string Describe(const Input::Event& e) {
  using Input::Type;
  switch (e.type) {
    case Type::Key: {
      std::string out(Input::KeyName(e.key));
      if (e.key == Input::Key::Char) out += ' ' + CodepointText(e.codepoint);
      out += ModsText(e.mods);
      if (e.action == Input::Action::Repeat) out += " repeat";
      if (e.action == Input::Action::Release) out += " release";
      if (e.action == Input::Action::Motion) out += " motion";
      if (e.shiftedKey != 0) out += " shifted " + CodepointText(e.shiftedKey);
      if (e.baseKey != 0) out += " base " + CodepointText(e.baseKey);
      // For a key, params hold the code points of its text: a then b gives " text a,b".
      for (unsigned i = 0; i < e.count; ++i) out += (i == 0 ? " text " : ",") + CodepointText(e.params[i]);
      return out;
    }
    case Type::Mouse: {
      // The enumerators' values index these two tables, so the order here must match the enums.
      static constexpr const char* kButtons[] = {"None",    "Left",      "Middle",    "Right",
                                                 "WheelUp", "WheelDown", "WheelLeft", "WheelRight",
                                                 "Button8", "Button9",   "Button10",  "Button11"};
      static constexpr const char* kActions[] = {"press", "repeat", "release", "motion"};
      return std::string("Mouse ") + kButtons[static_cast<unsigned>(e.button)] + ' ' +
             kActions[static_cast<unsigned>(e.action)] + ' ' + std::to_string(e.col) + ',' + std::to_string(e.row) +
             ModsText(e.mods);
    }
    case Type::PasteStart:
      return "PasteStart";
    case Type::PasteText:
      return "PasteText " + Escape(e.bytes);
    case Type::PasteEnd:
      return "PasteEnd";
    case Type::FocusIn:
      return "FocusIn";
    case Type::FocusOut:
      return "FocusOut";
    case Type::CursorPosition: {
      std::string out = "CursorPosition ";
      if (e.prefix) out += e.prefix;
      out += std::to_string(e.row) + ';' + std::to_string(e.col);
      // With three parameters the third is the page; row and column come from their own fields.
      if (e.count == 3) out += " page " + std::to_string(e.params[2]);
      return out;
    }
    case Type::PrimaryAttributes:
      return "PrimaryAttributes " + Numbers(e);
    case Type::SecondaryAttributes:
      return "SecondaryAttributes " + Numbers(e);
    case Type::DeviceStatus:
      return "DeviceStatus " + Numbers(e);
    case Type::ModeReport:
      return "ModeReport " + Numbers(e);
    case Type::VT52Identify:
      return "VT52Identify " + CodepointText(e.codepoint);
    case Type::Unknown:
      return "Unknown " + Escape(e.bytes);
    case Type::Resize:
      return "Resize " + std::to_string(e.row) + "x" + std::to_string(e.col);
    case Type::Resume:
      return "Resume";
    case Type::String: {
      static constexpr const char* kPieces[] = {"", " first", " middle", " last", " cut"};
      return std::string("String ") + e.prefix + ' ' + Escape(e.text) + kPieces[static_cast<unsigned>(e.piece)];
    }
  }
  return "?";
}

Decoded Decode(Input::Decoder& decoder, std::string_view input, const std::vector<std::size_t>& sizes) {
  Decoded out;
  std::string paste;  // the PasteText pieces so far
  std::string text;   // the string pieces so far
  bool inPaste = false, inString = false;
  Input::Event event;
  // Runs until Next has no more. The paste and string state lives outside, so a run carries over
  // from one piece to the next.
  const auto take = [&] {
    while (decoder.Next(event)) {
      out.bytes += event.bytes;
      if (event.type == Input::Type::PasteText) {
        paste += event.bytes;
        inPaste = true;
        continue;
      }
      // The first other event ends the run of pasted text, which is listed before it to keep the
      // order.
      if (inPaste) {
        out.events.push_back("PasteText " + Escape(paste));
        paste.clear();
        inPaste = false;
      }
      if (event.type == Input::Type::String && event.piece != Input::Piece::Whole) {
        if (event.piece == Input::Piece::First) text.clear();
        text += event.text;
        inString = event.piece == Input::Piece::First || event.piece == Input::Piece::Middle;
        if (inString) continue;
        // The last piece stands for the whole string, so its " last" or " cut" ends the joined
        // entry.
        Input::Event joined = event;
        joined.text = text;
        out.events.push_back(Describe(joined));
        continue;
      }
      out.events.push_back(Describe(event));
    }
  };
  std::size_t at = 0;
  // Five bytes with sizes 1 and 2 are fed as 1, 2 and then the remaining 2; sizes beyond the input
  // are shortened or ignored.
  for (std::size_t size : sizes) {
    if (at >= input.size()) break;
    size = std::min(size, input.size() - at);
    decoder.Feed(input.substr(at, size));
    take();
    at += size;
  }
  if (at < input.size()) {
    decoder.Feed(input.substr(at));
    take();
  }
  decoder.Flush();
  take();
  // Input that ends inside a paste or a string has no later event to close the entry, so it is
  // listed here.
  if (inPaste) out.events.push_back("PasteText " + Escape(paste));
  if (inString) out.events.push_back("String unended " + Escape(text));
  return out;
}

// Built through Describe, so an expected key has the same form as a decoded one.
std::string DescribeKey(Input::Key key, Input::Mods mods, char32_t codepoint) {
  return Describe(KeyPress(key, mods, codepoint));
}

}  // namespace vtseq::test
