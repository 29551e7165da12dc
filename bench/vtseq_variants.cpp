// The workloads through vtseq's public operations and the console's own
// buffer; the benchmark makes the drain the console's sink.
#include <vtseq/Ansi.hpp>
#include <vtseq/console.hpp>

#include <cstdint>

#include "workload.hpp"

namespace vtseq::bench {

namespace {

using namespace console;

void Frame() {
  test::Redraw();
  Flush();
}

void Cup() {
  ForEachCell([](const Cell& c) { Ansi::Position(c.row, c.col); });
  Flush();
}

// The same frame with standard output unbuffered: every console call ends
// with its own flush, as a writer without a buffer would behave.
void FrameUnbuffered() {
  UnBufferedMode(1, true);
  Frame();
  BufferedMode(1, true);
}

// The scripts of the demonstration programs of kDemoScripts, each pause
// made the flush that it implies, so that each piece between two flushes
// is a piece of the demo's expected output between two pauses.
void Demos() {
  demo::SetPause([](std::uint32_t) { Flush(); });
  for (const demo::Demo* demo : kDemoScripts) {
    demo->script();
    Flush();
  }
}

}  // namespace

std::vector<Variant> VtseqVariants(Workload workload) {
  switch (workload) {
    case Workload::Frame:
      return {{"vtseq", Frame}, {"vtseq_unbuffered", FrameUnbuffered, true}};
    case Workload::Cup:
      return {{"vtseq", Cup}};
    case Workload::Demos:
      return {{"vtseq", Demos}};
  }
  return {};
}

}  // namespace vtseq::bench
