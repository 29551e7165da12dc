// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Mode guards: scope objects that switch a terminal mode on and put it back
// when they go out of scope, and on every other way out the console knows
// (program exit, a signal that ends the program, an exception that escapes,
// Ctrl-Z while stopped, switched on again after fg; see
// <vtseq/console/restore.hpp>). All of them are entries of the console's one
// registry, so that they are put back in reverse order of switching, with
// the raw-mode switches among them.
//
//   {
//     vtseq::Guard::RawMode raw;
//     vtseq::Guard::AltScreen alt;
//     vtseq::Guard::HiddenCursor hidden;
//     vtseq::Guard::Mouse mouse(vtseq::Guard::MouseTracking::Drags);
//     ...  // draw, read keys and mouse events
//   }     // mouse off, cursor shown, normal screen, attributes as found
//
// Guards nest: a mode held by several guards stays on until the last of them
// ends, whatever order they end in, and a guard for a mode already held the
// same way writes nothing. Mouse levels nest too: an inner Mouse guard ends
// back at the level of the one outside it. A child made by fork() that
// leaves a guard's scope writes and sets nothing: the terminal stays its
// parent's. The guards cannot be copied or moved.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

namespace vtseq::Guard {

// Raw mode: the terminal's attributes switched as a dialect module's
// Unbuffered does, put back as it found them.
class RawMode {
 public:
  RawMode() noexcept { switch_.Unbuffered(); }
  // With some of what raw mode leaves on switched off:
  // Guard::RawMode raw({.signals = false, .flowControl = false});
  explicit RawMode(const console::RawOptions& options) noexcept { switch_.Unbuffered(options); }
  ~RawMode() { switch_.Buffered(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  console::RawModeSwitch switch_;
};

namespace detail {

// The modes switched on by writing a sequence and put back by writing
// another; the bytes of each are kept in one table beside the guards.
enum class SequenceMode : unsigned char {
  AltScreen,
  HiddenCursor,
  BracketedPaste,
  FocusEvents,
  AppCursorKeys,
  AppKeypad,
  MouseClicks,
  MouseDrags,
  MouseMotion,
};

// One console::ModeSwitch, switched on with a sequence's bytes when made and
// put back when destroyed: what every guard below is.
class VTSEQ_EXPORT SequenceSwitch {
 public:
  explicit SequenceSwitch(SequenceMode which) noexcept;
  SequenceSwitch(const SequenceSwitch&) = delete;
  SequenceSwitch& operator=(const SequenceSwitch&) = delete;

 private:
  console::ModeSwitch mode_;
};

}  // namespace detail

// A guard for one mode switched by a sequence; the names below are the ones
// to use.
template <detail::SequenceMode Which>
class SequenceGuard : detail::SequenceSwitch {
 public:
  SequenceGuard() noexcept : SequenceSwitch(Which) {}
};

// The alternate screen, with the cursor saved (CSI ? 1049 h, back with
// CSI ? 1049 l).
using AltScreen = SequenceGuard<detail::SequenceMode::AltScreen>;
// The cursor hidden (CSI ? 25 l, back with CSI ? 25 h).
using HiddenCursor = SequenceGuard<detail::SequenceMode::HiddenCursor>;
// Bracketed paste (CSI ? 2004 h / l).
using BracketedPaste = SequenceGuard<detail::SequenceMode::BracketedPaste>;
// Focus in and out reported (CSI ? 1004 h / l).
using FocusEvents = SequenceGuard<detail::SequenceMode::FocusEvents>;
// Application cursor keys (DECCKM: CSI ? 1 h / l).
using AppCursorKeys = SequenceGuard<detail::SequenceMode::AppCursorKeys>;
// Application keypad (DECKPAM ESC =, back with DECKPNM ESC >).
using AppKeypad = SequenceGuard<detail::SequenceMode::AppKeypad>;

// Mouse reporting in SGR form (1006): which events are reported.
enum class MouseTracking {
  Clicks,  // presses and releases (1000)
  Drags,   // and motion while a button is held (1002)
  Motion,  // and all motion (1003)
};

// Mouse reporting: CSI ? {1000|1002|1003} h CSI ? 1006 h, put back with
// CSI ? 1006 l CSI ? {1000|1002|1003} l.
class VTSEQ_EXPORT Mouse : detail::SequenceSwitch {
 public:
  explicit Mouse(MouseTracking tracking) noexcept;
};

}  // namespace vtseq::Guard

#endif
