// vtseq-probe: asks the terminal what it is and can do, in one round trip,
// and prints what it answered, for users to run on their own terminals and
// paste into bug reports.
//
//   vtseq-probe                 the report on standard output
//   vtseq-probe > report.txt    the questions still go to the terminal
//
// The questions go to the controlling terminal and its answers are read
// from it, so standard output may be a file or a pipe.
#include <vtseq/Probe.hpp>
#include <vtseq/Reader.hpp>
#include <vtseq/console.hpp>
#include <vtseq/version.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using namespace vtseq;
using Input::ModeState;

constexpr const char* kUsage =
    "usage: vtseq-probe [--timeout MS]\n"
    "Asks the terminal (in one write, ending with the primary device attributes\n"
    "request, which every terminal answers) what it is and can do, and prints\n"
    "what it answered.\n"
    "  --timeout MS  how long to wait for the answers in all (default 1000)\n"
    "  -h, --help    this text\n"
    "  --version     the version\n";

// The name of each probed mode, by Input::kProbedModes.
constexpr const char* kModeNames[] = {
    "cursor shown",        "mouse clicks",    "mouse drags",      "mouse motion",    "focus reports",
    "SGR mouse",           "SGR pixel mouse", "alternate screen", "bracketed paste", "synchronized output",
    "grapheme clustering", "colour scheme",   "in-band resize",
};
// Only the count is checked here: a mode added to the probed list needs its name at the same
// index, or the report labels answers wrongly.
static_assert(std::size(kModeNames) == Input::kProbedModeCount);

// Report text goes through the console layer, whose descriptor main switches before the report. A
// printf among these calls would use stdio's separate buffer and could come out of order.
void Out(std::string_view text) { console::WriteString(text); }
void Num(std::uint32_t n) { console::WriteCard(n, 1); }
constexpr std::size_t kLabelWidth = 32;
// Pads with spaces so that the values line up: "TERM" is followed by 28 of them. A label of 32
// bytes or more gets none and would run into its value.
void Label(std::string_view label) {
  Out(label);
  for (std::size_t i = label.size(); i < kLabelWidth; ++i) console::WriteChar(' ');
}
void NoAnswer() { Out("no answer\n"); }

// Takes the highest four bits first and keeps leading zeros, so 0x00af comes out as 00af.
void Hex4(std::uint16_t v) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) console::WriteChar(kDigits[(v >> shift) & 0xf]);
}

// The value is read only when the answered flag is set, here and throughout the report; otherwise
// the line ends with "no answer".
void Color(const char* label, const Input::Answered<Input::ReportedColor>& c) {
  Label(label);
  if (!c.answered) return NoAnswer();
  Out("rgb:");
  Hex4(c.value.r);
  Out("/");
  Hex4(c.value.g);
  Out("/");
  Hex4(c.value.b);
  Out(c.value.Dark() ? " (dark)\n" : " (light)\n");
}

void Pixels(const char* label, const Input::Answered<Input::PixelSize>& p) {
  Label(label);
  if (!p.answered) return NoAnswer();
  Num(p.value.width);
  Out(" x ");
  Num(p.value.height);
  Out(" pixels\n");
}

const char* StateName(ModeState state) {
  switch (state) {
    case ModeState::kNotRecognized:
      return "not recognised";
    case ModeState::kSet:
      return "set";
    case ModeState::kReset:
      return "reset";
    case ModeState::kPermanentlySet:
      return "permanently set";
    case ModeState::kPermanentlyReset:
      return "permanently reset";
  }
  // The switch has no default, so a compiler can warn when an enumerator is left out; this line
  // covers a value outside the enumeration.
  return "?";
}

// The status tells how the probe as a whole ended, while each fact carries its own answered flag.
// The facts are therefore printed whatever the status is, and answers that arrived before a
// time-out still show.
void Report(const Input::TerminalFacts& f, Input::QueryStatus status, int timeoutMs, console::ColorLevel detected) {
  Out("vtseq-probe ");
  Out(VTSEQ_VERSION_STRING);
  Out(": what the terminal answered\n");
  Label("TERM");
  // getenv gives null for an unset variable, and a string_view must not be built from null.
  const char* term = std::getenv("TERM");
  Out(term != nullptr ? term : "(unset)");
  console::WriteLn();
  Label("finished");
  if (status == Input::QueryStatus::kAnswered) {
    Out("yes: the DA1 answer came last\n");
  } else if (status == Input::QueryStatus::kUnsupported) {
    Out("no: TERM=dumb says the terminal takes no sequences; nothing was asked\n");
  } else {
    Out("no: ");
    Out(status == Input::QueryStatus::kTimeout ? "no DA1 answer within " : "the input ended or failed after ");
    // main accepts only 0 to 600000, so the cast to unsigned keeps the value.
    Num(static_cast<std::uint32_t>(timeoutMs));
    Out(" ms\n");
  }

  Label("primary attributes (DA1)");
  if (f.primary.answered) {
    Out("CSI ?");
    // Parameters 1 and 2 print as "CSI ? 1 ; 2 c"; with a count of zero the line is "CSI ? c".
    for (std::uint8_t i = 0; i < f.primary.value.count; ++i) {
      Out(i == 0 ? " " : " ; ");
      Num(f.primary.value.params[i]);
    }
    Out(" c\n");
    struct Named {
      Input::Feature feature;
      const char* name;
    };
    // The order here is the order printed. An attribute without an entry gets no name, but its
    // number still shows in the raw parameters above.
    constexpr Named kFeatures[] = {
        {Input::Feature::Columns132, "132 columns"},
        {Input::Feature::Printer, "printer"},
        {Input::Feature::Regis, "ReGIS"},
        {Input::Feature::Sixel, "sixel"},
        {Input::Feature::SelectiveErase, "selective erase"},
        {Input::Feature::UserKeys, "user-defined keys"},
        {Input::Feature::NationalSets, "national sets"},
        {Input::Feature::Technical, "technical set"},
        {Input::Feature::Locator, "locator"},
        {Input::Feature::TerminalState, "terminal state"},
        {Input::Feature::Windowing, "windowing"},
        {Input::Feature::HorizontalScrolling, "horizontal scrolling"},
        {Input::Feature::Color, "ANSI colour"},
        {Input::Feature::RectangularEditing, "rectangular editing"},
        {Input::Feature::TextLocator, "text locator"},
    };
    Label("  features");
    // Tells whether a name has been printed yet: it puts a comma before each name but the first,
    // and afterwards selects the text for an empty list.
    bool any = false;
    for (const Named& n : kFeatures) {
      if (!f.primary.value.Has(n.feature)) continue;
      Out(any ? ", " : "");
      Out(n.name);
      any = true;
    }
    Out(any ? "\n" : "(none listed)\n");
  } else {
    NoAnswer();
  }
  Label("secondary attributes (DA2)");
  if (f.secondary.answered) {
    Out("type ");
    Num(f.secondary.value.type);
    Out(", version ");
    Num(f.secondary.value.version);
    Out(", rom ");
    Num(f.secondary.value.rom);
    console::WriteLn();
  } else {
    NoAnswer();
  }
  Label("name and version (XTVERSION)");
  // Both branches are void expressions; the comma joins the value and its line end into one of
  // them.
  f.version.answered ? (Out(f.version.value.view()), console::WriteLn()) : NoAnswer();
  Label("unit id (DA3)");
  f.unitId.answered ? (Out(f.unitId.value.view()), console::WriteLn()) : NoAnswer();
  Label("kitty keyboard flags");
  f.keyboardFlags.answered ? (Num(f.keyboardFlags.value), console::WriteLn()) : NoAnswer();
  for (std::size_t i = 0; i < Input::kProbedModeCount; ++i) {
    char label[kLabelWidth];
    // snprintf's result becomes the length of the view, so the text must stay within 31
    // characters. A four-digit mode with "synchronized output" takes 29, which leaves three spaces
    // of padding.
    const int n = std::snprintf(label, sizeof label, "mode %u %s", Input::kProbedModes[i], kModeNames[i]);
    Label(std::string_view(label, static_cast<std::size_t>(n)));
    // A terminal that replies that it does not know the mode has answered, and prints "not
    // recognised"; "no answer" means that no reply was recorded.
    if (f.modes[i].answered) {
      Out(StateName(f.modes[i].value));
      console::WriteLn();
    } else {
      NoAnswer();
    }
  }
  Label("cursor position");
  if (f.cursor.answered) {
    Out("row ");
    Num(f.cursor.value.row);
    Out(", column ");
    Num(f.cursor.value.col);
    console::WriteLn();
  } else {
    NoAnswer();
  }
  Label("text area (CSI 18 t)");
  if (f.textCells.answered) {
    Num(f.textCells.value.rows);
    Out(" rows, ");
    Num(f.textCells.value.cols);
    Out(" columns\n");
  } else {
    NoAnswer();
  }
  Pixels("text area (CSI 14 t)", f.textPixels);
  Pixels("cell (CSI 16 t)", f.cellPixels);
  Pixels("window (TIOCGWINSZ)", f.windowPixels);
  Label("direct colour (DECRQSS)");
  if (f.directColor.answered) {
    Out(f.directColor.value == Input::ColorReport::kDirect    ? "kept\n"
        : f.directColor.value == Input::ColorReport::kPalette ? "turned into a palette entry\n"
                                                              : "not kept\n");
  } else {
    NoAnswer();
  }
  Label("colour level");
  // The level worked out from the facts stands beside the one the environment gave, so a
  // difference between them is visible.
  Out(console::ColorLevelName(f.ColorLevel(detected)));
  Out(" (from the environment: ");
  Out(console::ColorLevelName(detected));
  Out(")\n");
  Color("foreground (OSC 10)", f.foreground);
  Color("background (OSC 11)", f.background);
}

}  // namespace

// Returns 0 when the probe finished or only help or the version was wanted, 1 when there is no
// terminal or the probe did not finish, and 2 for bad arguments.
int main(int argc, char** argv) {
  int timeoutMs = 1000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("vtseq-probe %s\n", VTSEQ_VERSION_STRING);
      return 0;
    }
    // Without a value after it, --timeout does not match here and is reported as an unknown
    // argument.
    if (arg == "--timeout" && i + 1 < argc) {
      char* end = nullptr;
      const long ms = std::strtol(argv[++i], &end, 10);
      // Refuses text without a number, trailing characters as in "50ms", and values out of range.
      // strtol clamps an overflowing number to the limits of long, which the range test also
      // refuses, so errno need not be checked. Zero is accepted.
      if (end == argv[i] || *end != '\0' || ms < 0 || ms > 600000) {
        std::fprintf(stderr, "vtseq-probe: bad time-out: %s\n", argv[i]);
        return 2;
      }
      timeoutMs = static_cast<int>(ms);
      continue;
    }
    std::fprintf(stderr, "vtseq-probe: unknown argument: %s\n%s", argv[i], kUsage);
    return 2;
  }
  // Comes after the arguments are read, so --help and --version work without a terminal.
  if (!console::UseControllingTerminal()) {
    std::fputs("vtseq-probe: no terminal to ask (no controlling terminal)\n", stderr);
    return 1;
  }
  Input::TerminalFacts facts;
  Input::QueryStatus status;
  {
    // The block ends the reader's life before the report is written.
    Input::Reader reader;
    status = reader.Probe(facts, timeoutMs);
  }
  // The environment's colour level for the terminal (output is still the
  // terminal here), before the report goes to standard output.
  const console::ColorLevel detected = console::DetectColorLevel();
  // Must follow DetectColorLevel: from here on console output goes to standard output, which may
  // be a file or a pipe.
  console::SetOutputFd(1);
  Report(facts, status, timeoutMs, detected);
  console::Flush();
  // An unfinished probe still prints its report, but the status lets a script tell it from a
  // complete one.
  return status == Input::QueryStatus::kAnswered ? 0 : 1;
}
