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
// parent's. On a terminal that takes none of these modes (TERM=dumb, see
// console::TerminalTakesModes) the guards of sequences write nothing at all;
// RawMode still switches the attributes. The guards cannot be copied or
// moved.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstdint>

namespace vtseq::Guard {

/// Raw mode: the terminal's attributes switched as a dialect module's
/// Unbuffered does, put back as it found them.
class RawMode {
 public:
  RawMode() noexcept { switch_.Unbuffered(); }
  /// With some of what raw mode leaves on switched off:
  /// Guard::RawMode raw({.signals = false, .flowControl = false});
  explicit RawMode(const console::RawOptions& options) noexcept { switch_.Unbuffered(options); }
  ~RawMode() { switch_.Buffered(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  console::RawModeSwitch switch_;
};

namespace detail {

/// The modes switched on by writing a sequence and put back by writing
/// another; the bytes of each are kept in one table beside the guards.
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
  SyncOutput,
  Title,
};

/// One console::ModeSwitch, switched on with a sequence's bytes when made and
/// put back when destroyed: what every guard below is.
class VTSEQ_EXPORT SequenceSwitch {
 public:
  explicit SequenceSwitch(SequenceMode which) noexcept;
  SequenceSwitch(const SequenceSwitch&) = delete;
  SequenceSwitch& operator=(const SequenceSwitch&) = delete;

 private:
  console::ModeSwitch mode_;
};

}  // namespace detail

/// A guard for one mode switched by a sequence; the names below are the ones
/// to use.
template <detail::SequenceMode Which>
class SequenceGuard : detail::SequenceSwitch {
 public:
  SequenceGuard() noexcept : SequenceSwitch(Which) {}
};

/// The alternate screen, with the cursor saved (CSI ? 1049 h, back with
/// CSI ? 1049 l).
using AltScreen = SequenceGuard<detail::SequenceMode::AltScreen>;
/// The cursor hidden (CSI ? 25 l, back with CSI ? 25 h).
using HiddenCursor = SequenceGuard<detail::SequenceMode::HiddenCursor>;
/// Bracketed paste (CSI ? 2004 h / l).
using BracketedPaste = SequenceGuard<detail::SequenceMode::BracketedPaste>;
/// Focus in and out reported (CSI ? 1004 h / l).
using FocusEvents = SequenceGuard<detail::SequenceMode::FocusEvents>;
/// Application cursor keys (DECCKM: CSI ? 1 h / l).
using AppCursorKeys = SequenceGuard<detail::SequenceMode::AppCursorKeys>;
/// Application keypad (DECKPAM ESC =, back with DECKPNM ESC >).
using AppKeypad = SequenceGuard<detail::SequenceMode::AppKeypad>;

/// Mouse reporting in SGR form (1006): which events are reported.
enum class MouseTracking {
  Clicks,  ///< presses and releases (1000)
  Drags,   ///< and motion while a button is held (1002)
  Motion,  ///< and all motion (1003)
};

/// Mouse reporting: CSI ? {1000|1002|1003} h CSI ? 1006 h, put back with
/// CSI ? 1006 l CSI ? {1000|1002|1003} l.
class VTSEQ_EXPORT Mouse : detail::SequenceSwitch {
 public:
  /// Switches reporting of these events on.
  explicit Mouse(MouseTracking tracking) noexcept;
};

/// Synchronized output (CSI ? 2026 h, back with CSI ? 2026 l): the
/// terminal holds its display while the guard lives. Mostly for a frame at
/// a time (Screen does it itself); a guard makes sure that a program that
/// ends or is stopped in the middle of a frame does not leave the display
/// held.
using SyncOutput = SequenceGuard<detail::SequenceMode::SyncOutput>;
/// The window and icon titles pushed on the terminal's title stack (CSI 22
/// t) and popped at the end (CSI 23 t), so that a title the program sets
/// meanwhile (Ansi::SetTitle) goes when it does. While stopped by Ctrl-Z the
/// shell's titles are back; after fg the program sets its own again if it
/// wants them (the Resume event says when).
using Title = SequenceGuard<detail::SequenceMode::Title>;

namespace detail {

/// What a setting guard sets: one kind of terminal state with a value, which
/// a guard of the same kind inside it changes for a while.
enum class SettingKind : unsigned char {
  KittyKeyboard,      ///< value: the flags pushed
  ModifyOtherKeys,    ///< value: the level
  CursorShape,        ///< value: the DECSCUSR shape
  PaletteColor,       ///< index: the entry; value: 0xRRGGBB
  DefaultForeground,  ///< value: 0xRRGGBB
  DefaultBackground,  ///< value: 0xRRGGBB
  CursorColor,        ///< value: 0xRRGGBB
};

/// One console::ModeSwitch that sets a value and puts back the terminal's
/// own at its end (the default shape, modifyOtherKeys as configured, the
/// colour reset). Guards of one kind (and palette entry) nest: an inner
/// one ends back at the value of the newest one still held. kitty's flags
/// are a stack in the terminal itself: each guard pushes and pops its own.
class VTSEQ_EXPORT SettingSwitch {
 public:
  /// Sets the value; nothing when the kind is unknown.
  SettingSwitch(SettingKind kind, std::uint32_t index, std::uint32_t value) noexcept;
  SettingSwitch(const SettingSwitch&) = delete;
  SettingSwitch& operator=(const SettingSwitch&) = delete;

 private:
  console::ModeSwitch mode_;
};

}  // namespace detail

/// kitty's keyboard protocol with the given flags (Ansi::KeyboardFlags),
/// pushed on the terminal's flag stack (CSI > flags u) and popped at the end
/// (CSI < 1 u). A terminal without the protocol ignores both.
class KittyKeyboard : detail::SettingSwitch {
 public:
  /// Pushes flags.
  explicit KittyKeyboard(std::uint32_t flags) noexcept : SettingSwitch(detail::SettingKind::KittyKeyboard, 0, flags) {}
};

/// xterm's modifyOtherKeys at a level (CSI > 4 ; level m); at the end back
/// to the level of an enclosing guard, or to the terminal's own setting
/// (CSI > 4 m).
class ModifyOtherKeys : detail::SettingSwitch {
 public:
  /// Sets the level (1 or 2; 0 is off).
  explicit ModifyOtherKeys(std::uint32_t level) noexcept
      : SettingSwitch(detail::SettingKind::ModifyOtherKeys, 0, level) {}
};

/// The cursor shape (DECSCUSR); at the end back to the shape of an
/// enclosing guard, or to the terminal's default (CSI 0 SP q): a terminal
/// cannot be asked which shape it had.
class CursorShape : detail::SettingSwitch {
 public:
  /// Sets shape.
  explicit CursorShape(Ansi::CursorShape shape) noexcept
      : SettingSwitch(detail::SettingKind::CursorShape, 0, static_cast<std::uint32_t>(shape)) {}
};

/// A palette entry set to a colour (OSC 4), reset at the end (OSC 104 ;
/// index) or set back to an enclosing guard's colour for the same entry.
class PaletteColor : detail::SettingSwitch {
 public:
  /// Sets entry index to r, g, b.
  PaletteColor(std::uint32_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
      : SettingSwitch(detail::SettingKind::PaletteColor, index, Rgb(r, g, b)) {}
  /// 0xRRGGBB.
  static constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  }
};

/// The default foreground colour set (OSC 10), reset at the end (OSC 110).
class DefaultForeground : detail::SettingSwitch {
 public:
  /// Sets it to r, g, b.
  DefaultForeground(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
      : SettingSwitch(detail::SettingKind::DefaultForeground, 0, PaletteColor::Rgb(r, g, b)) {}
};

/// The default background colour set (OSC 11), reset at the end (OSC 111).
class DefaultBackground : detail::SettingSwitch {
 public:
  /// Sets it to r, g, b.
  DefaultBackground(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
      : SettingSwitch(detail::SettingKind::DefaultBackground, 0, PaletteColor::Rgb(r, g, b)) {}
};

/// The cursor colour set (OSC 12), reset at the end (OSC 112).
class CursorColor : detail::SettingSwitch {
 public:
  /// Sets it to r, g, b.
  CursorColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
      : SettingSwitch(detail::SettingKind::CursorColor, 0, PaletteColor::Rgb(r, g, b)) {}
};

}  // namespace vtseq::Guard

#endif
