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
// A guard switched while the same mode is already held by another guard is
// left to that one and writes nothing. The guards cannot be copied or moved.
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
  ~RawMode() { switch_.Buffered(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  console::RawModeSwitch switch_;
};

// The modes switched by a sequence: each guard holds one console::ModeSwitch.

// The alternate screen, with the cursor saved (CSI ? 1049 h, back with
// CSI ? 1049 l).
class AltScreen {
 public:
  AltScreen() noexcept;
  AltScreen(const AltScreen&) = delete;
  AltScreen& operator=(const AltScreen&) = delete;

 private:
  console::ModeSwitch mode_;
};

// The cursor hidden (CSI ? 25 l, back with CSI ? 25 h).
class HiddenCursor {
 public:
  HiddenCursor() noexcept;
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  console::ModeSwitch mode_;
};

// Bracketed paste (CSI ? 2004 h / l).
class BracketedPaste {
 public:
  BracketedPaste() noexcept;
  BracketedPaste(const BracketedPaste&) = delete;
  BracketedPaste& operator=(const BracketedPaste&) = delete;

 private:
  console::ModeSwitch mode_;
};

// Focus in and out reported (CSI ? 1004 h / l).
class FocusEvents {
 public:
  FocusEvents() noexcept;
  FocusEvents(const FocusEvents&) = delete;
  FocusEvents& operator=(const FocusEvents&) = delete;

 private:
  console::ModeSwitch mode_;
};

// Application cursor keys (DECCKM: CSI ? 1 h / l).
class AppCursorKeys {
 public:
  AppCursorKeys() noexcept;
  AppCursorKeys(const AppCursorKeys&) = delete;
  AppCursorKeys& operator=(const AppCursorKeys&) = delete;

 private:
  console::ModeSwitch mode_;
};

// Application keypad (DECKPAM ESC =, back with DECKPNM ESC >).
class AppKeypad {
 public:
  AppKeypad() noexcept;
  AppKeypad(const AppKeypad&) = delete;
  AppKeypad& operator=(const AppKeypad&) = delete;

 private:
  console::ModeSwitch mode_;
};

// Mouse reporting in SGR form (1006): which events are reported.
enum class MouseTracking {
  Clicks,  // presses and releases (1000)
  Drags,   // and motion while a button is held (1002)
  Motion,  // and all motion (1003)
};

// Mouse reporting: CSI ? {1000|1002|1003} h CSI ? 1006 h, put back with
// CSI ? 1006 l CSI ? {1000|1002|1003} l.
class Mouse {
 public:
  explicit Mouse(MouseTracking tracking) noexcept;
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

 private:
  console::ModeSwitch mode_;
};

}  // namespace vtseq::Guard

#endif
