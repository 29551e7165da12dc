// A plugin that uses vtseq: what main.cpp prints, from a shared module.
#include <vtseq/VT100.hpp>
#include <vtseq/console.hpp>
#include <vtseq/version.hpp>

extern "C" __attribute__((visibility("default"))) void vtseq_plugin_run() {
  using namespace vtseq;
  console::WriteString("vtseq ");
  console::WriteString(kVersion);
  console::WriteLn();
  VT100::CursorPosition(5, 10);
}
