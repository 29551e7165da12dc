#include "mnemonics.hpp"

#include <fstream>
#include <map>
#include <vector>

namespace vtseq::test {

namespace {

// How the sequences are spelt out, which are no mnemonics of their own.
bool Introducer(std::string_view word) { return word == "CSI" || word == "ESC" || word == "DCS"; }

// The comment after "//" (or "///<") on line, or "".
std::string TrailingComment(const std::string& line) {
  const std::size_t at = line.find("  //");
  if (at == std::string::npos) return "";
  std::size_t from = line.find_first_not_of("/<", at + 2);
  if (from == std::string::npos) return "";
  from = line.find_first_not_of(' ', from);
  return from == std::string::npos ? "" : line.substr(from);
}

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Word(char c) { return Upper(c) || Digit(c) || (c >= 'a' && c <= 'z') || c == '_'; }

// The name of the function that line declares at its start ("inline void
// Bold() ..." gives "Bold"), or "".
std::string Declared(std::string_view line) {
  for (bool more = true; more;) {
    more = false;
    for (const std::string_view prefix : {"inline ", "VTSEQ_EXPORT ", "constexpr "}) {
      if (line.starts_with(prefix)) {
        line.remove_prefix(prefix.size());
        more = true;
      }
    }
  }
  std::size_t at = 0;  // the return type
  while (at < line.size() && (Word(line[at]) || line[at] == ':' || line[at] == '<' || line[at] == '>')) ++at;
  if (at == 0 || at >= line.size() || line[at] != ' ') return "";
  const std::size_t name = ++at;
  while (at < line.size() && Word(line[at])) ++at;
  if (at == name || at >= line.size() || line[at] != '(') return "";
  return std::string(line.substr(name, at - name));
}

// Each operation of a header (a function declared at the start of a line,
// outside the detail namespace) and its comment.
std::map<std::string, std::string, std::less<>> Comments(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::map<std::string, std::string, std::less<>> comments;
  bool inDetail = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("namespace detail {")) inDetail = true;
    if (line.starts_with("}  // namespace detail")) inDetail = false;
    const std::string name = inDetail ? "" : Declared(line);
    if (name.empty() || comments.contains(name)) continue;
    std::string comment = TrailingComment(line);
    if (comment.empty() && line.ends_with("{")) {  // a body over several lines: the comment after its end
      std::size_t end = i + 1;
      while (end < lines.size() && !lines[end].starts_with("}")) ++end;
      if (end < lines.size()) comment = TrailingComment(lines[end]);
    }
    if (comment.empty()) {  // the first line of the doc comment above
      std::size_t first = i;
      while (first > 0 && lines[first - 1].starts_with("///") && !lines[first - 1].starts_with("///@")) --first;
      if (first < i) comment = lines[first].substr(lines[first].find_first_not_of("/ "));
    }
    comments.emplace(name, comment);
  }
  return comments;
}

}  // namespace

std::string LeadingMnemonic(std::string_view text) {
  // A word in capitals and digits, then blank-separated numbers and ';'.
  if (text.empty() || !Upper(text[0])) return "";
  std::size_t end = 1;
  while (end < text.size() && (Upper(text[end]) || Digit(text[end]))) ++end;
  for (std::size_t at = end; at + 1 < text.size() && text[at] == ' ';) {
    std::size_t token = at + 1;
    if (text[token] == ';') {
      ++token;
    } else {
      while (token < text.size() && Digit(text[token])) ++token;
      if (token == at + 1) break;
    }
    if (token < text.size() && text[token] != ' ' && text[token] != ':' && text[token] != ',' && text[token] != ';')
      break;
    at = end = token;
  }
  std::string mnemonic(text.substr(0, end));
  while (!mnemonic.empty() && (mnemonic.back() == ' ' || mnemonic.back() == ';')) mnemonic.pop_back();
  const std::string_view rest = text.substr(mnemonic.size());
  if (!rest.empty() && std::string_view(":,; ").find(rest.front()) == std::string_view::npos) return "";
  if (Introducer(std::string_view(mnemonic).substr(0, mnemonic.find(' ')))) return "";
  return mnemonic;
}

std::string Mnemonic(const Module& module, std::string_view operation) {
  static std::map<std::string, std::map<std::string, std::string, std::less<>>> headers;
  auto header = headers.find(module.header);
  if (header == headers.end())
    header = headers.emplace(module.header, Comments(std::string(VTSEQ_HEADER_DIR) + "/" + module.header)).first;
  const auto found = header->second.find(operation);
  return found == header->second.end() ? "" : LeadingMnemonic(found->second);
}

}  // namespace vtseq::test
