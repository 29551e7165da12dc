// The demonstration programs, linkable: each program's main runs its entry
// through Main, and the benchmark calls the scripts themselves. Each entry
// is defined in demos/<name>.cpp beside its script.
#pragma once

#include "frame.hpp"

namespace vtseq::demo {

extern const Demo demo_ansi_colour;
extern const Demo demo_ansi_cursor;
extern const Demo demo_ansi_cursor_report;
extern const Demo demo_ansi_erase;
extern const Demo demo_ansi_modes;
extern const Demo demo_ansi_print;
extern const Demo demo_ansi_rendition;
extern const Demo demo_keys;
extern const Demo demo_regis_colour;
extern const Demo demo_regis_house;
extern const Demo demo_regis_macros;
extern const Demo demo_screen;
extern const Demo demo_split;
extern const Demo demo_vt100_charset;
extern const Demo demo_vt100_cursor;
extern const Demo demo_vt100_erase;
extern const Demo demo_vt100_keypad;
extern const Demo demo_vt100_leds;
extern const Demo demo_vt100_linesize;
extern const Demo demo_vt100_modes;
extern const Demo demo_vt100_rendition;
extern const Demo demo_vt100_reports;
extern const Demo demo_vt100_scroll;
extern const Demo demo_vt100_tabs;
extern const Demo demo_vt52_cursor;
extern const Demo demo_vt52_erase;
extern const Demo demo_vt52_identify;
extern const Demo demo_vt52_modes;

}  // namespace vtseq::demo
