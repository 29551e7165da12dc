#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstddef>
#include <string_view>

// The operations of fixed shape are inline in the header; what is left is
// the text inside operating system commands (titles, hyperlinks, the
// clipboard). The module's raw-mode switch is in RawMode.cpp.

namespace vtseq::Ansi {

using namespace console;

namespace {

constexpr char kOSC[] = "\x1b]";
constexpr char kST[] = "\x1b\\";

// The length of the well-formed UTF-8 character at the start of text that
// is no control character, or 0 (a control, a byte out of place, a
// character cut off at the end of text, an overlong form or a surrogate).
std::size_t PrintableCharLength(std::string_view text) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong form
    if (lead == 0xed) high = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // no overlong form
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  if (lead == 0xc2 && byte(1) <= 0x9f) return 0;  // U+0080 to U+009F, the C1 controls
  return length;
}

// Whether every byte of text is printable ASCII and none is in refused.
bool PrintableAscii(std::string_view text, std::string_view refused) noexcept {
  for (const char ch : text) {
    if (ch < 0x20 || ch > 0x7e || refused.find(ch) != std::string_view::npos) return false;
  }
  return true;
}

void Title(char which, std::string_view text) {
  WriteString(kOSC);
  WriteChar(which);
  WriteChar(';');
  WriteString(text.substr(0, TitleLength(text)));
  WriteString(kST);
}

}  // namespace

std::size_t TitleLength(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = PrintableCharLength(text.substr(at));
    if (length == 0) break;
    at += length;
  }
  return at;
}

void SetTitle(std::string_view text) { Title('0', text); }
void SetIconTitle(std::string_view text) { Title('1', text); }
void SetWindowTitle(std::string_view text) { Title('2', text); }

void Hyperlink(std::string_view uri, std::string_view id) {
  if (!PrintableAscii(uri, {}) || !PrintableAscii(id, ":;")) return;
  WriteString(kOSC);
  WriteString("8;");
  if (!id.empty()) {
    WriteString("id=");
    WriteString(id);
  }
  WriteChar(';');
  WriteString(uri);
  WriteString(kST);
}

void SetClipboard(std::string_view data, Selection selection) {
  if (selection != Selection::Clipboard && selection != Selection::Primary) return;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  WriteString(kOSC);
  WriteString("52;");
  WriteChar(selection == Selection::Clipboard ? 'c' : 'p');
  WriteChar(';');
  // Three bytes at a time into four characters, a run of them gathered on
  // the stack and written together.
  char run[256];
  std::size_t used = 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  std::size_t at = 0;
  for (; at + 3 <= data.size(); at += 3) {
    const unsigned bits = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
    run[used++] = kAlphabet[bits >> 18];
    run[used++] = kAlphabet[(bits >> 12) & 63];
    run[used++] = kAlphabet[(bits >> 6) & 63];
    run[used++] = kAlphabet[bits & 63];
    if (used == sizeof run) {
      WriteString(std::string_view(run, used));
      used = 0;
    }
  }
  if (at < data.size()) {  // one or two bytes left: padded with '='
    const bool two = at + 2 == data.size();
    const unsigned bits = byte(at) << 16 | (two ? byte(at + 1) << 8 : 0u);
    run[used++] = kAlphabet[bits >> 18];
    run[used++] = kAlphabet[(bits >> 12) & 63];
    run[used++] = two ? kAlphabet[(bits >> 6) & 63] : '=';
    run[used++] = '=';
  }
  WriteString(std::string_view(run, used));
  WriteString(kST);
}

}  // namespace vtseq::Ansi
