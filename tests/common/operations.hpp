// The table of the dialect operations: for each module, the calls with what
// their arguments are, the bytes each must write (in the notation of
// bytes.hpp) and what those bytes do. The operation tests
// check every row against what its call writes, and that every public
// operation of a dialect header has a row; docs/gen makes the sequence
// reference, docs/sequences.md, from the same rows.
//
// A new operation gets its row in operations.cpp, in the module's table
// where it belongs in the reference.
#pragma once

#include <span>

namespace vtseq::test {

struct Operation {
  const char* call;   // as written in code, without the module: "CursorPosition(5, 10)"
  void (*run)();      // makes that call
  const char* args;   // what the arguments are; empty when there are none
  const char* bytes;  // what the call writes, in the byte notation; empty for nothing
  // What the bytes do. The control function's mnemonic is not written here:
  // it is the one beside the operation in its header (mnemonics.hpp).
  const char* function;
};

struct Module {
  const char* name;    // the namespace below vtseq, "VT100"
  const char* header;  // "vtseq/VT100.hpp"
  const char* intro;   // what the module covers, one paragraph
  std::span<const Operation> operations;
};

// VT100, VT52, Ansi and Regis, in that order.
std::span<const Module> Modules();

}  // namespace vtseq::test
