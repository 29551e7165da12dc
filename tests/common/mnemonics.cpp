#include "mnemonics.hpp"

#include <fstream>
#include <map>
#include <regex>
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

// Each operation of a header (a function declared at the start of a line,
// outside the detail namespace) and its comment.
std::map<std::string, std::string, std::less<>> Comments(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  static const std::regex kDeclaration(R"(^(?:inline |VTSEQ_EXPORT |constexpr )*[A-Za-z_:<>]+ (\w+)\()");
  std::map<std::string, std::string, std::less<>> comments;
  bool inDetail = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("namespace detail {")) inDetail = true;
    if (line.starts_with("}  // namespace detail")) inDetail = false;
    std::smatch m;
    if (inDetail || !std::regex_search(line, m, kDeclaration) || comments.contains(m[1].str())) continue;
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
    comments.emplace(m[1].str(), comment);
  }
  return comments;
}

}  // namespace

std::string LeadingMnemonic(std::string_view text) {
  static const std::regex kMnemonic(R"(^[A-Z][A-Z0-9]*(?: (?:[0-9]+|;))*)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, kMnemonic)) return "";
  std::string mnemonic = m.str();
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
