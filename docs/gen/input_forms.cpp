// The sequence reference's section on what the input decoder reads, written
// from the decoder's own tables of forms (lib/input/Forms.hpp), which are what
// it dispatches on.
#include "input_forms.hpp"

#include <vtseq/Input.hpp>

#include <string>

#include "bytes.hpp"
#include "input/Forms.hpp"

namespace vtseq::docs {

namespace {

using namespace vtseq::Input;

// Gives the key's name as a Markdown code span, followed by its modifiers in words: Shift and Ctrl
// together read " with Shift and Ctrl", Ctrl alone " with Ctrl". Only these two bits are worded; a
// table entry with another modifier would show here without it.
std::string KeyText(Key key, Mods mods) {
  std::string out = "`";
  out += KeyName(key);
  out += '`';
  if (mods & kShift) out += " with Shift";
  if (mods & kCtrl) out += (mods & kShift) ? " and Ctrl" : " with Ctrl";
  return out;
}

std::string Code(const std::string& text) { return "`" + text + "`"; }

// Returns the raw introducer bytes, not their notation: callers append the final byte and pass the
// whole to Tokens for display. The switch has no default, so a compiler can warn about an
// enumerator left out; the empty string after it serves only a value outside the enumeration.
std::string Intro(forms::Intro intro) {
  switch (intro) {
    case forms::Intro::Csi:
      return "\033[";
    case forms::Intro::Ss3:
      return "\033O";
    case forms::Intro::LinuxCsi:
      return "\033[[";
    case forms::Intro::VT52:
      return "\033";
    case forms::Intro::VT52Keypad:
      return "\033?";
  }
  return "";
}

}  // namespace

// Builds the section by appending to one string, each table in the order of its source array. Size
// limits are printed from kMaxSequence, so the prose follows the constant. The newline that opens
// each later block gives the blank line Markdown needs between a table and the next heading.
std::string InputFormsSection() {
  std::string doc =
      "\n## Input\n\n"
      "`#include <vtseq/Input.hpp>`, namespace `vtseq::Input`. What `Input::Decoder` reads: the bytes a terminal\n"
      "sends and the event each gives. This section is written from the decoder's own tables of forms. `m` is\n"
      "xterm's modifier parameter, 1 + the modifier bits (Shift 1, Alt 2, Ctrl 4, Super 8; kitty adds Hyper 16,\n"
      "Meta 32, Caps Lock 64, Num Lock 128); `ESC` before any key adds Alt. A control sequence of a form below\n"
      "with other parameters, and any control sequence not below, is one `Unknown` event with its bytes; one that\n"
      "has not ended after " +
      std::to_string(kMaxSequence) +
      " bytes is delivered as `Unknown` in pieces of that many bytes, up to and\n"
      "including its final byte.\n"
      "\n### Keys by final byte\n\n"
      "| Bytes | With modifiers | Key | Where from |\n|---|---|---|---|\n";
  for (const forms::FinalKey& f : forms::kFinalKeys) {
    const std::string bytes = Intro(f.intro) + f.final;
    // This stays for the Linux console and VT52 introducers, which have no modified form in the
    // table.
    std::string modified = "none";
    if (f.intro == forms::Intro::Csi) {
      // The final byte is made a string first, because adding a char to a literal would move the
      // pointer instead of joining text.
      modified = Code("CSI 1 ; m " + std::string(1, f.final));
    } else if (f.intro == forms::Intro::Ss3) {
      modified = Code("ESC O m " + std::string(1, f.final));
      // The comparison relies on the order of Key's enumerators: KP0 and all that follow it are
      // listed with the CSI form as well. With final byte M, such a key shows both ESC O m M and
      // CSI 1 ; m M.
      if (f.key >= Key::KP0) modified += ", " + Code("CSI 1 ; m " + std::string(1, f.final));
    }
    // The note on VT52 mode also goes by enumerator order: VT52 and whatever is declared after it
    // get the note, so a new introducer of another kind must be declared before VT52.
    doc += "| " + Code(vtseq::test::Tokens(bytes)) + " | " + modified + " | " + KeyText(f.key, f.mods) + " | " +
           f.from + (f.intro >= forms::Intro::VT52 ? " (in VT52 mode)" : "") + " |\n";
  }
  doc +=
      "\n### Keys by number\n\n"
      "`CSI n ~`, with modifiers `CSI n ; m ~`; rxvt sends `CSI n $` for Shift, `CSI n ^` for Ctrl and `CSI n @`\n"
      "for Ctrl and Shift.\n\n"
      "| n | Bytes | Key | Where from |\n|---|---|---|---|\n";
  for (const forms::TildeKey& t : forms::kTildeKeys) {
    const std::string bytes = "\033[" + std::to_string(t.number) + "~";
    doc += "| " + std::to_string(t.number) + " | " + Code(vtseq::test::Tokens(bytes)) + " | " + KeyText(t.key, 0) +
           " | " + t.from + " |\n";
  }
  doc +=
      "\n### kitty's functional keys\n\n"
      "`CSI code u`, with modifiers and event `CSI code ; m : e u`, kitty's alternate keys `CSI code : shifted :\n"
      "base ; m u` and associated text `CSI code ; m ; text u` (code points split by `:`) as for every key report.\n\n"
      "| code | Key |\n|---|---|\n";
  for (const forms::KittyKey& k : forms::kKittyKeys)
    doc += "| " + std::to_string(k.code) + " | " + KeyText(k.key, 0) + " |\n";
  doc +=
      "\n### st's own forms\n\n"
      "Read only under `Decoder::Profile::kSt`; without it, `CSI P` is F1, `CSI M` an X10 mouse report, and the\n"
      "others are `Unknown`.\n\n"
      "| Bytes | Key |\n|---|---|\n";
  for (const forms::StKey& k : forms::kStKeys) {
    // A number of 0 means the form has none, and it is left out rather than printed: final byte J
    // would give ESC [ J with 0, but ESC [ 2 J with 2.
    const std::string bytes = "\033[" + (k.number != 0 ? std::to_string(k.number) : std::string()) + k.final;
    doc += "| " + Code(vtseq::test::Tokens(bytes)) + " | " + KeyText(k.key, k.mods) + " |\n";
  }
  doc += "\n### Other control sequences\n\n| Bytes | Event |\n|---|---|\n";
  // The notation is already readable text, so it does not go through Tokens. Nothing is escaped
  // here: a vertical bar in either field would split the table cell.
  for (const forms::CsiForm& f : forms::kCsiForms) doc += "| " + Code(f.notation) + " | " + f.meaning + " |\n";
  doc +=
      "\n### Strings\n\n"
      "Read as `String` events (the kind, the payload between introducer and terminator) only while an answer of\n"
      "that kind is awaited (`Decoder::SetStringsAwaited`, `Reader::QueryString`); otherwise the same bytes are\n"
      "keys (`ESC P` is Alt-P). ST is `ESC \\` or, after the 8-bit introducer, `0x9C`; `BEL` also ends an OSC. An\n"
      "awaited string that breaks off before its terminator (a control character, an `ESC` that does not start\n"
      "ST, a pause) was typed, and is read as keys. One longer than " +
      std::to_string(kMaxSequence) +
      " bytes comes in pieces (`First`, `Middle`, `Last`,\n"
      "or `Cut` when `CAN` or `SUB` cancels it).\n\n"
      "| Bytes | 8-bit | Kind | Answers |\n|---|---|---|---|\n";
  for (const forms::StringForm& f : forms::kStringForms) {
    // The 8-bit introducer is a single byte, which the cast keeps even where char is signed. For a
    // device control string, ESC P and 0x90 are the two spellings, and the row shows both.
    const std::string c1(1, static_cast<char>(f.c1));
    doc += "| " + Code(vtseq::test::Tokens(std::string("\033") + f.final) + " ... ST") + " | " +
           Code(vtseq::test::Tokens(c1) + " ... ST") + " | " + f.name + " | " + f.answers + " |\n";
  }
  doc += "\n### Text, controls and prefixes\n\n| Bytes | Event |\n|---|---|\n";
  for (const forms::OtherForm& f : forms::kOtherForms) doc += "| " + Code(f.notation) + " | " + f.meaning + " |\n";
  return doc;
}

}  // namespace vtseq::docs
