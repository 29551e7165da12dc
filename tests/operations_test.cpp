// The table of operations (tests/common/operations.cpp), from which the
// sequence reference is made too: every call writes exactly the bytes of its
// row, and no public operation of a dialect header, as the compiler sees it,
// is missing from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"
#include "mnemonics.hpp"
#include "operations.hpp"

namespace vtseq::test {

// A module prints as its name in test names and messages.
void PrintTo(const Module& module, std::ostream* out) { *out << module.name; }

namespace {

// The functions that the compiler emits in namespace vtseq::<module>, as nm
// names them ("vtseq::VT100::CursorPosition(unsigned int, unsigned int)"):
// their names, outside any nested namespace or class, once each.
std::set<std::string> CompiledFunctions(const std::string& module) {
  std::set<std::string> names;
  const std::string prefix = "vtseq::" + module + "::";
  std::string files = VTSEQ_LIBRARY;
  for (std::string_view objects = VTSEQ_OPERATION_SYMBOLS; !objects.empty();) {
    const std::size_t end = std::min(objects.find(';'), objects.size());
    files += " '" + std::string(objects.substr(0, end)) + "'";
    objects.remove_prefix(std::min(end + 1, objects.size()));
  }
  FILE* nm = ::popen(("nm -C --defined-only " + files + " 2>/dev/null").c_str(), "r");
  if (nm == nullptr) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, nm) != nullptr) {
    // "<address> <type> <name>": functions are T (W when inline).
    std::string_view rest = line;
    const std::size_t type = rest.find(' ');
    if (type == std::string_view::npos || type + 3 > rest.size()) continue;
    if (rest[type + 1] != 'T' && rest[type + 1] != 'W') continue;
    rest.remove_prefix(type + 3);
    if (!rest.starts_with(prefix)) continue;
    rest.remove_prefix(prefix.size());
    const std::size_t paren = rest.find('(');
    const std::string_view name = rest.substr(0, paren);
    if (paren == std::string_view::npos || name.find("::") != std::string_view::npos) continue;
    names.emplace(name);
  }
  ::pclose(nm);
  return names;
}

// Public functions of the dialect headers that are no operations: they write
// nothing of their own.
const std::set<std::pair<std::string, std::string>> kNoOperations = {
    {"Ansi", "TitleLength"},  // how much of a title SetTitle writes
    {"Ansi", "WritePiece"},   // how SGRParams goes into a sequence
};

// The operation a row calls: its call up to the first parenthesis.
std::string Called(const Operation& op) {
  const std::string call = op.call;
  return call.substr(0, call.find('('));
}

class Operations : public ::testing::TestWithParam<Module> {};

TEST_P(Operations, EachCallWritesTheBytesOfItsRow) {
  const Module& module = GetParam();
  ASSERT_FALSE(module.operations.empty());
  for (const Operation& op : module.operations) {
    EXPECT_EQ(Escape(Capture(op.run)), Escape(Bytes(op.bytes))) << module.name << "::" << op.call;
  }
}

// Rows of the same kind of sequence read alike: each row's bytes are written
// as Tokens writes them (one token per byte, ESC [ as CSI, the named
// controls by name, 0xNN only where a byte would not read as itself).
TEST_P(Operations, EachRowIsInTheOneNotation) {
  for (const Operation& op : GetParam().operations) {
    EXPECT_EQ(op.bytes, Tokens(Bytes(op.bytes))) << GetParam().name << "::" << op.call;
  }
}

// A control function's mnemonic is written once, beside its operation in the
// header: a row's text does not start with it again, nor with a mnemonic
// that the header does not give.
TEST_P(Operations, EachMnemonicIsWrittenOnlyInTheHeader) {
  const Module& module = GetParam();
  for (const Operation& op : module.operations) {
    const std::string mnemonic = Mnemonic(module, Called(op));
    const std::string_view text = op.function;
    const std::string own = LeadingMnemonic(text);
    if (!mnemonic.empty()) {
      const std::string name = mnemonic.substr(0, mnemonic.find(' '));
      const bool repeated = text.starts_with(name) &&
                            (text.size() == name.size() || text[name.size()] == ' ' || text[name.size()] == ':');
      EXPECT_FALSE(repeated) << module.name << "::" << op.call << ": \"" << text << "\" repeats " << mnemonic;
    } else {
      EXPECT_FALSE(!own.empty() && text.substr(own.size()).starts_with(":"))
          << module.name << "::" << op.call << ": \"" << text << "\" gives a mnemonic its header lacks";
    }
  }
}

TEST_P(Operations, EveryPublicOperationOfTheHeaderHasARow) {
  const Module& module = GetParam();
  const std::set<std::string> compiled = CompiledFunctions(module.name);
  ASSERT_GE(compiled.size(), 10u) << "no operations of " << module.name << " in the symbols";
  for (const std::string& name : compiled) {
    if (kNoOperations.contains({module.name, name})) continue;
    const bool listed = std::any_of(module.operations.begin(), module.operations.end(),
                                    [&](const Operation& op) { return Called(op) == name; });
    EXPECT_TRUE(listed) << module.name << "::" << name << " has no row in tests/common/operations.cpp";
  }
  for (const auto& [inModule, name] : kNoOperations) {
    if (inModule == module.name) {
      EXPECT_TRUE(compiled.contains(name)) << "no " << inModule << "::" << name << " left";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, Operations, ::testing::ValuesIn(Modules().begin(), Modules().end()),
                         [](const ::testing::TestParamInfo<Module>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vtseq::test
