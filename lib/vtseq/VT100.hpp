// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// DEC VT100 control functions (ANSI mode).
//
// Every operation writes its complete sequence to standard output (through
// the console buffer) before it returns and reports nothing. Arguments are
// written unchanged: no range check, no clamping, 0 is written as 0.
//
// The operations are inline, one line each that reads like the sequence it
// writes, with the control function's mnemonic beside it: each is one
// console::Sequence, so that a run of them compiles to plain stores into the
// console buffer with one capacity test per sequence.
#pragma once

#include <vtseq/config.hpp>
#if __cplusplus >= 202002L  // else <vtseq/config.hpp> said that vtseq needs C++20

#include <vtseq/console.hpp>

#include <cstdint>

namespace vtseq::VT100 {

/// The introducers shared by the operations (not part of the interface): each
/// writes its introducer and then the rest of the sequence, as one Sequence.
namespace detail {
template <typename... Rest>
[[gnu::always_inline]] inline void CSI(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[", rest...);
}
template <typename... Rest>
[[gnu::always_inline]] inline void CSIPriv(const Rest&... rest) noexcept {
  console::WriteSequence("\x1b[?", rest...);
}
template <typename... Rest>
[[gnu::always_inline]] inline void Esc(const Rest&... rest) noexcept {
  console::WriteSequence('\x1b', rest...);
}
}  // namespace detail

/// Character attributes. They do not reset one another.
inline void ResetAttributes() { detail::CSI("0m"); }  ///< SGR 0
inline void Bold() { detail::CSI("1m"); }             ///< SGR 1
inline void Underline() { detail::CSI("4m"); }        ///< SGR 4
inline void Blink() { detail::CSI("5m"); }            ///< SGR 5
inline void Reverse() { detail::CSI("7m"); }          ///< SGR 7

/// Cursor movement and saving. Rows and columns count from 1; the row is
/// written first.
inline void CursorHome() { detail::CSI('H'); }                                                         ///< CUP
inline void CursorPosition(std::uint32_t row, std::uint32_t col) { detail::CSI(row, ';', col, 'H'); }  ///< CUP
inline void HVPosition(std::uint32_t row, std::uint32_t col) { detail::CSI(row, ';', col, 'f'); }      ///< HVP

inline void CursorUp(std::uint32_t n) { detail::CSI(n, 'A'); }     ///< CUU
inline void CursorDown(std::uint32_t n) { detail::CSI(n, 'B'); }   ///< CUD
inline void CursorRight(std::uint32_t n) { detail::CSI(n, 'C'); }  ///< CUF
inline void CursorLeft(std::uint32_t n) { detail::CSI(n, 'D'); }   ///< CUB

inline void Index() { detail::Esc('D'); }          ///< IND
inline void ReverseIndex() { detail::Esc('M'); }   ///< RI
inline void NextLine() { detail::Esc('E'); }       ///< NEL
inline void SaveCursor() { detail::Esc('7'); }     ///< DECSC
inline void RestoreCursor() { detail::Esc('8'); }  ///< DECRC

/// Erasing.
inline void ClearLineRight() { detail::CSI('K'); }   ///< EL 0
inline void ClearLineLeft() { detail::CSI("1K"); }   ///< EL 1
inline void ClearLine() { detail::CSI("2K"); }       ///< EL 2
inline void ClearScreenDown() { detail::CSI('J'); }  ///< ED 0
inline void ClearScreenUp() { detail::CSI("1J"); }   ///< ED 1
inline void ClearScreen() { detail::CSI("2J"); }     ///< ED 2; the cursor does not move

/// Scrolling region, tab stops, line size.
inline void SetScrollRegion(std::uint32_t top, std::uint32_t bottom) {
  detail::CSI(top, ';', bottom, 'r');
}  ///< DECSTBM
inline void ResetScrollRegion() { detail::CSI('r'); }  ///< DECSTBM, no margins: the whole screen; the cursor goes home

inline void TabSet() { detail::Esc('H'); }               ///< HTS
inline void TabClear() { detail::CSI('g'); }             ///< TBC 0
inline void TabClearAll() { detail::CSI("3g"); }         ///< TBC 3
inline void DoubleHeightTop() { detail::Esc("#3"); }     ///< DECDHL
inline void DoubleHeightBottom() { detail::Esc("#4"); }  ///< DECDHL
inline void SingleWidth() { detail::Esc("#5"); }         ///< DECSWL
inline void DoubleWidth() { detail::Esc("#6"); }         ///< DECDWL
inline void ScreenAlign() { detail::Esc("#8"); }         ///< DECALN

/// Set and reset modes.
inline void SetNewLine() { detail::CSI("20h"); }            ///< LNM
inline void ResetNewLine() { detail::CSI("20l"); }          ///< LNM
inline void SetAppCursorKeys() { detail::CSIPriv("1h"); }   ///< DECCKM; not put back on exit: see Guard::AppCursorKeys
inline void SetCursorKeys() { detail::CSIPriv("1l"); }      ///< DECCKM
inline void SetANSI() { detail::CSIPriv("2h"); }            ///< DECANM; a terminal in VT52 mode needs VT52::EnterAnsi
inline void SetVT52() { detail::CSIPriv("2l"); }            ///< DECANM
inline void Set132Columns() { detail::CSIPriv("3h"); }      ///< DECCOLM
inline void Set80Columns() { detail::CSIPriv("3l"); }       ///< DECCOLM
inline void SetSmoothScroll() { detail::CSIPriv("4h"); }    ///< DECSCLM
inline void SetJumpScroll() { detail::CSIPriv("4l"); }      ///< DECSCLM
inline void SetReverseScreen() { detail::CSIPriv("5h"); }   ///< DECSCNM
inline void SetNormalScreen() { detail::CSIPriv("5l"); }    ///< DECSCNM
inline void SetRelativeOrigin() { detail::CSIPriv("6h"); }  ///< DECOM
inline void SetAbsoluteOrigin() { detail::CSIPriv("6l"); }  ///< DECOM
inline void SetAutoWrap() { detail::CSIPriv("7h"); }        ///< DECAWM
inline void ResetAutoWrap() { detail::CSIPriv("7l"); }      ///< DECAWM
inline void SetAutoRepeat() { detail::CSIPriv("8h"); }      ///< DECARM
inline void ResetAutoRepeat() { detail::CSIPriv("8l"); }    ///< DECARM
inline void SetInterlace() { detail::CSIPriv("9h"); }       ///< DECINLM
inline void ResetInterlace() { detail::CSIPriv("9l"); }     ///< DECINLM

/// Keypad modes.
inline void SetAltKeypad() { detail::Esc('='); }  ///< DECKPAM; not put back on exit: see Guard::AppKeypad
inline void SetNumKeypad() { detail::Esc('>'); }  ///< DECKPNM

/// Character-set designation to G0 and G1.
inline void SetUK_G0() { detail::Esc("(A"); }        ///< SCS
inline void SetUS_G0() { detail::Esc("(B"); }        ///< SCS
inline void SetGraphics_G0() { detail::Esc("(0"); }  ///< SCS
inline void SetAlt_G0() { detail::Esc("(1"); }       ///< SCS
inline void SetAltGraph_G0() { detail::Esc("(2"); }  ///< SCS
inline void SetUK_G1() { detail::Esc(")A"); }        ///< SCS
inline void SetUS_G1() { detail::Esc(")B"); }        ///< SCS
inline void SetGraphics_G1() { detail::Esc(")0"); }  ///< SCS
inline void SetAlt_G1() { detail::Esc(")1"); }       ///< SCS
inline void SetAltGraph_G1() { detail::Esc(")2"); }  ///< SCS

/// Single shifts.
inline void Shift2() { detail::Esc('N'); }  ///< SS2
inline void Shift3() { detail::Esc('O'); }  ///< SS3

/// Reports and reset. The answers arrive on standard input; this module
/// neither reads nor discards them.
inline void RequestDeviceStatus() { detail::CSI("5n"); }    ///< DSR 5
inline void RequestCursorPosition() { detail::CSI("6n"); }  ///< DSR 6
inline void Identify() { detail::CSI('c'); }                ///< DA
inline void Identify2() { detail::CSI("0c"); }              ///< DA
inline void ResetTerminal() { detail::Esc('c'); }           ///< RIS

/// Keyboard LEDs and confidence self-tests.
inline void LedsOff() { detail::CSI("0q"); }            ///< DECLL 0
inline void Led1() { detail::CSI("1q"); }               ///< DECLL 1
inline void Led2() { detail::CSI("2q"); }               ///< DECLL 2
inline void Led3() { detail::CSI("3q"); }               ///< DECLL 3
inline void Led4() { detail::CSI("4q"); }               ///< DECLL 4
inline void TestPowerUp() { detail::CSI("2;1y"); }      ///< DECTST
inline void TestLoopback() { detail::CSI("2;2y"); }     ///< DECTST
inline void TestPowerRepeat() { detail::CSI("2;9y"); }  ///< DECTST
inline void TestLoopRepeat() { detail::CSI("2;10y"); }  ///< DECTST

/// Raw-mode switch of this module (see console::RawModeSwitch).
VTSEQ_EXPORT void Unbuffered();
VTSEQ_EXPORT void Buffered();  ///< back to line mode, the saved attributes restored

}  // namespace vtseq::VT100

#endif
