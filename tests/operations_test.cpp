// The table of operations (tests/common/operations.cpp), from which the
// sequence reference is made too: every call writes exactly the bytes of its
// row, and no public operation of a dialect header is missing from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"
#include "capture.hpp"
#include "operations.hpp"

namespace vtseq::test {

// A module prints as its name in test names and messages.
void PrintTo(const Module& module, std::ostream* out) { *out << module.name; }

namespace {

// The names of the operations a dialect header declares: every function at
// the start of a line in the module's namespace, outside its detail
// namespace.
std::vector<std::string> DeclaredOperations(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> names;
  if (!file) return names;
  bool inDetail = false;
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("namespace detail {", 0) == 0) inDetail = true;
    if (line.rfind("}  // namespace detail", 0) == 0) inDetail = false;
    if (inDetail) continue;
    std::string_view rest = line;
    if (rest.starts_with("inline ")) rest.remove_prefix(7);
    if (!rest.starts_with("void ")) continue;
    rest.remove_prefix(5);
    const std::size_t name = rest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    if (name != 0 && name != std::string_view::npos && rest[name] == '(') names.emplace_back(rest.substr(0, name));
  }
  return names;
}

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

TEST_P(Operations, EveryPublicOperationOfTheHeaderHasARow) {
  const Module& module = GetParam();
  const std::string header = std::string(VTSEQ_SOURCE_DIR) + "/lib/" + module.header;
  const std::vector<std::string> declared = DeclaredOperations(header);
  ASSERT_GE(declared.size(), 10u) << "no operations found in " << header;
  for (const std::string& name : declared) {
    const bool listed = std::any_of(module.operations.begin(), module.operations.end(),
                                    [&](const Operation& op) { return Called(op) == name; });
    EXPECT_TRUE(listed) << module.name << "::" << name << " has no row in tests/common/operations.cpp";
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, Operations, ::testing::ValuesIn(Modules().begin(), Modules().end()),
                         [](const ::testing::TestParamInfo<Module>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vtseq::test
