// The input decoder's parser: everything a Decoder holds and does, in the
// room the Decoder keeps for it (Decoder::state_), so that its members stay
// out of the public header. Decoder.cpp is its reference path, one function
// per form; FastPaths.cpp reads the common forms where they lie.
#pragma once

#include <vtseq/Input.hpp>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

namespace vtseq::Input::detail {

class Parser {
 public:
  using Meta8 = Decoder::Meta8;
  using Profile = Decoder::Profile;

  void Feed(std::string_view bytes) noexcept;
  bool Next(Event& e) noexcept;
  void Reset() noexcept;
  bool Pending() const noexcept { return pendingEnd_ > pendingStart_; }
  void Flush() noexcept { flush_ = Pending(); }
  bool InPaste() const noexcept { return mode_ == Mode::Paste; }
  void SetPositionRequestPending(bool pending) noexcept { positionPending_ = pending; }
  bool PositionRequestPending() const noexcept { return positionPending_; }
  void SetStringsAwaited(Strings kinds) noexcept { stringsAwaited_ = kinds; }
  Strings StringsAwaited() const noexcept { return stringsAwaited_; }
  void SetMeta8(Meta8 meta) noexcept { meta8_ = meta; }
  Meta8 EightBitMeta() const noexcept { return meta8_; }
  void SetProfile(Profile profile) noexcept { profile_ = profile; }
  Profile TerminalProfile() const noexcept { return profile_; }
  void SetVT52(bool vt52) noexcept { vt52_ = vt52; }
  bool VT52() const noexcept { return vt52_; }
  void SetUtf8Mouse(bool utf8) noexcept { utf8Mouse_ = utf8; }
  bool Utf8Mouse() const noexcept { return utf8Mouse_; }

  enum class Mode : std::uint8_t { Normal, Paste, Overlong, String };

  // Next when the common keys and mouse reports cannot be read where they
  // lie: near the end of the bytes fed, and in every other case.
  bool NextNearEnd(Event& e) noexcept;
  bool NextGeneral(Event& e) noexcept;
  bool TakeGoingOn() noexcept;
  bool NextFromKept(Event& e) noexcept;
  void TakeIn() noexcept;
  std::uint32_t Switches() const noexcept;
  std::size_t Decode(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t DecodeOutOfLine(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t DecodeNormal(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t Escape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t Csi(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t Ss3(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t X10Mouse(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t VT52Escape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t EscapeEscape(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t AltKey(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t LinuxKey(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t UnreadForm(const unsigned char* p, std::size_t n, std::size_t i, char prefix) const noexcept;
  std::size_t VT52Modifiers(const unsigned char* p, std::size_t n, bool final, bool keypad, Event& e) noexcept;
  std::size_t Paste(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t StringStart(const unsigned char* p, std::size_t n, std::size_t intro, bool final, Event& e) noexcept;
  std::size_t StringRest(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;
  std::size_t Overlong(const unsigned char* p, std::size_t n, bool final, Event& e) noexcept;

  const unsigned char* in_ = nullptr;  // bytes fed and not yet taken
  std::size_t inLength_ = 0;
  std::size_t pendingStart_ = 0;  // kept bytes: pending_[pendingStart_, pendingEnd_), both 0 when none
  std::size_t pendingEnd_ = 0;
  std::size_t copied_ = 0;  // the last of them, copies of the bytes fed now
  Mode mode_ = Mode::Normal;
  Mode next_ = Mode::Normal;  // the mode after the event being decoded
  bool flush_ = false;        // only while bytes are kept
  bool positionPending_ = false;
  bool vt52_ = false;
  bool utf8Mouse_ = false;
  Strings stringsAwaited_ = 0;
  Meta8 meta8_ = Meta8::kOff;
  Profile profile_ = Profile::kXterm;
  char string_ = 0;                 // in a string: its kind ('P', ']' ...)
  bool string8_ = false;            // and its introducer was the 8-bit one (0x9C ends it)
  std::uint8_t reach_ = 0;          // what bytes the kept ones go on with (see NextGeneral)
  Strings reachStrings_ = 0;        // the strings awaited when reach_ was found
  bool keptUndecided_ = false;      // the bytes kept were found unfinished, under keptSwitches_
  std::uint32_t keptSwitches_ = 0;  // Switches() then
  unsigned char pending_[kMaxSequence];
};

static_assert(std::is_trivially_copyable_v<Parser> && std::is_trivially_destructible_v<Parser>,
              "a Decoder is copied and ended as its bytes");

// The parser in a decoder's room.
inline Parser& ParserIn(unsigned char* room) noexcept { return *std::launder(reinterpret_cast<Parser*>(room)); }
inline const Parser& ParserIn(const unsigned char* room) noexcept {
  return *std::launder(reinterpret_cast<const Parser*>(room));
}

}  // namespace vtseq::Input::detail
