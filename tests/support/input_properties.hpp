// The two properties of the input decoder, as one check that a test and the
// fuzz target share: decoding bytes gives events whose bytes, in order, are
// exactly the input; and the events do not depend on how the bytes are cut
// into pieces (pasted text aside, which may come in other pieces: the pieces
// joined are the same). Flushes fall at the same places in both runs. The
// whole input is also decoded with the fast paths off: the reference decoder
// alone must give the same events.
// Header-only, so that the fuzz target needs nothing but the library.
#pragma once

#include <vtseq/Input.hpp>

#include "input/Decoding.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vtseq::test {

// Every field of an event that its type gives a meaning to, and its bytes.
inline std::string EventRecord(const Input::Event& e) {
  std::string r;
  const auto put = [&r](std::uint64_t v) { r += std::to_string(v) + ','; };
  put(static_cast<unsigned>(e.type));
  put(static_cast<unsigned>(e.key));
  put(e.mods);
  put(static_cast<unsigned>(e.action));
  put(static_cast<unsigned>(e.button));
  put(static_cast<unsigned char>(e.prefix));
  put(e.codepoint);
  put(e.row);
  put(e.col);
  put(e.count);
  for (unsigned i = 0; i < e.count && i < Input::kMaxParams; ++i) put(e.params[i]);
  put(static_cast<unsigned>(e.piece));
  put(e.shiftedKey);
  put(e.baseKey);
  r += '|';
  r.append(e.text);
  r += '|';
  r.append(e.bytes);
  return r;
}

struct InputSetup {
  bool vt52 = false, positionPending = false, utf8Mouse = false;
  Input::Strings strings = 0;  // the kinds of string answer awaited
  Input::Decoder::Meta8 meta8 = Input::Decoder::Meta8::kOff;
  Input::Decoder::Profile profile = Input::Decoder::Profile::kXterm;
};

// Decodes input in segments that end at the flush points (offsets, rising),
// each segment fed in pieces whose sizes come from sizes in turn (0 or an
// empty list: the whole segment at once), flushing after each segment.
// Returns the event records (PasteText pieces joined, and the pieces of a
// string joined into one record of its last piece) and appends every
// event's bytes to bytes. Also checks what must hold of any single event;
// a breach is returned as a record starting with "!".
inline std::vector<std::string> DecodeRecords(std::string_view input, const InputSetup& setup,
                                              const std::vector<std::size_t>& flushes,
                                              const std::vector<std::size_t>& sizes, std::string& bytes) {
  Input::Decoder d;
  d.SetVT52(setup.vt52);
  d.SetPositionRequestPending(setup.positionPending);
  d.SetUtf8Mouse(setup.utf8Mouse);
  d.SetStringsAwaited(setup.strings);
  d.SetMeta8(setup.meta8);
  d.SetProfile(setup.profile);
  std::vector<std::string> records;
  std::string paste, text;
  bool inPaste = false, inString = false;
  Input::Event e;
  const auto take = [&] {
    while (d.Next(e)) {
      bytes.append(e.bytes);
      if (e.bytes.empty()) records.emplace_back("!empty event");
      if (e.type == Input::Type::PasteText) {
        paste.append(e.bytes);
        inPaste = true;
        continue;
      }
      if (e.bytes.size() > Input::kMaxSequence) records.emplace_back("!event longer than the bound");
      if (e.text.size() > e.bytes.size() ||
          (!e.text.empty() &&
           (e.text.data() < e.bytes.data() || e.text.data() + e.text.size() > e.bytes.data() + e.bytes.size())))
        records.emplace_back("!text outside the event's bytes");
      if (e.type == Input::Type::String) {
        const bool start = e.piece == Input::Piece::Whole || e.piece == Input::Piece::First;
        if (start == inString) records.emplace_back("!string piece out of order");
        if (start) text.clear();
        text.append(e.text);
        inString = e.piece == Input::Piece::First || e.piece == Input::Piece::Middle;
        if (inString) continue;
        Input::Event joined = e;
        joined.text = text;
        joined.bytes = {};
        records.push_back(EventRecord(joined));
        continue;
      }
      if (inString) records.emplace_back("!string ended by another event");
      if (inPaste) {
        records.push_back("paste|" + paste);
        paste.clear();
        inPaste = false;
      }
      records.push_back(EventRecord(e));
    }
  };
  std::size_t at = 0, piece = 0;
  std::vector<std::size_t> ends = flushes;
  ends.push_back(input.size());
  for (std::size_t end : ends) {
    if (end < at || end > input.size()) continue;
    while (at < end) {
      std::size_t size = sizes.empty() ? 0 : sizes[piece++ % sizes.size()];
      if (size == 0 || size > end - at) size = end - at;
      d.Feed(input.substr(at, size));
      take();
      at += size;
    }
    d.Flush();
    take();
    if (d.Pending()) records.emplace_back("!pending after a flush");
  }
  if (inPaste) records.push_back("paste|" + paste);
  if (inString) records.push_back("string|" + text);
  return records;
}

// Empty when both properties hold for input; else what failed.
inline std::string CheckInputProperties(std::string_view input, const InputSetup& setup,
                                        const std::vector<std::size_t>& flushes,
                                        const std::vector<std::size_t>& sizes) {
  std::string wholeBytes, cutBytes, referenceBytes;
  const std::vector<std::string> whole = DecodeRecords(input, setup, flushes, {}, wholeBytes);
  const std::vector<std::string> cut = DecodeRecords(input, setup, flushes, sizes, cutBytes);
  const bool fast = Input::detail::FastPaths();
  Input::detail::SetFastPaths(false);
  const std::vector<std::string> reference = DecodeRecords(input, setup, flushes, {}, referenceBytes);
  Input::detail::SetFastPaths(fast);
  if (reference != whole) return "the fast paths and the reference decoder differ";
  for (const std::vector<std::string>* records : {&whole, &cut})
    for (const std::string& r : *records)
      if (!r.empty() && r[0] == '!') return r.substr(1);
  if (wholeBytes != input) return "the events' bytes are not the input (fed whole)";
  if (cutBytes != input) return "the events' bytes are not the input (fed in pieces)";
  if (whole.size() != cut.size())
    return "fed in pieces: " + std::to_string(cut.size()) + " events, not " + std::to_string(whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i)
    if (whole[i] != cut[i]) return "event " + std::to_string(i) + " differs when fed in pieces";
  return {};
}

}  // namespace vtseq::test
