// vtseq_bench: vtseq against the other ways of writing the same bytes, and
// its input decoder against libtermkey and a memchr scan (input.hpp).
//
//   vtseq_bench [benchmark flags]   the check, then every benchmark
//   vtseq_bench --check             the check alone
//   vtseq_bench --pty               the check, then the input over a pty alone
//
// Before anything is timed, every variant's output is compared with the
// reference bytes of its workload; a variant that differs ends the program
// with status 1. Then each variant runs twice per workload: into memory
// (the drain drops each full chunk) and to /dev/null (one write(2) per
// chunk). The medians of the repetitions, their ratios to vtseq from this
// same run, and the performance goals follow the usual table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <vtseq/console.hpp>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "expected.hpp"
#include "input.hpp"
#include "regis.hpp"
#include "sink.hpp"
#include "workload.hpp"

namespace vtseq::bench {

Sink sink;

namespace {

Target target = Target::Memory;
int devNull = -1;
DrainCount count;
std::vector<std::string> kept;

}  // namespace

void SetTarget(Target t) {
  if (t == Target::DevNull && devNull < 0) devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  target = t;
}

namespace {

// What Drain does, written into both of its entries so that the console's
// sink reaches it in one call, as the other variants' buffer does.
[[gnu::always_inline]] inline void TakeChunk(const char* data, std::size_t size) noexcept {
  if (size == 0) return;
  ++count.chunks;
  count.bytes += size;
  switch (target) {
    case Target::Memory:
      benchmark::DoNotOptimize(data);
      break;
    case Target::DevNull:
      while (size > 0) {
        const ssize_t n = ::write(devNull, data, size);
        if (n <= 0) break;
        data += n;
        size -= static_cast<std::size_t>(n);
      }
      break;
    case Target::Keep:
      kept.emplace_back(data, size);
      break;
  }
}

}  // namespace

void Drain(const char* data, std::size_t size) noexcept { TakeChunk(data, size); }

int DrainSink(void* /*context*/, const char* data, std::size_t size) noexcept {
  TakeChunk(data, size);
  return 0;
}

DrainCount TakeCount() noexcept { return std::exchange(count, DrainCount{}); }

std::vector<std::string> TakeKept() { return std::exchange(kept, {}); }

namespace {

const char* Name(Workload w) {
  switch (w) {
    case Workload::Frame:
      return "frame";
    case Workload::Cup:
      return "cup";
    case Workload::Demos:
      return "demos";
  }
  return "?";
}

constexpr Workload kWorkloads[] = {Workload::Frame, Workload::Cup, Workload::Demos};

std::vector<Variant> AllVariants(Workload w) {
  std::vector<Variant> all = VtseqVariants(w);
  for (const Variant& v : Alternatives(w)) all.push_back(v);
  return all;
}

std::string Join(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

std::size_t Offset(const std::string& a, const std::string& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// The demos' expected output (tests/expected), in the pieces between their
// pauses: what the demos workload must write between its flushes.
std::vector<std::string> ExpectedDemoPieces() {
  std::vector<std::string> pieces;
  for (const demo::Demo* demo : kDemoScripts) {
    for (std::string& segment : test::LoadExpected(test::ExpectedPath(demo->name)).segments) {
      if (!segment.empty()) pieces.push_back(std::move(segment));
    }
  }
  return pieces;
}

// The bytes of one run of the demos workload, set by the check.
std::size_t demoBytes = 0;

// Every variant must write exactly the reference bytes of its workload; the
// frame must arrive in 5 or 6 flushes, and the demos piece by piece as their
// expected output has it between pauses.
bool CheckVariants() {
  bool good = true;
  auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "variant check: %s\n", what.c_str());
    good = false;
  };

  copySources.frame = test::RedrawBytes();
  copySources.cup = ReferenceCup();
  copySources.demos = ExpectedDemoPieces();
  const std::string demoReference = Join(copySources.demos);
  demoBytes = demoReference.size();

  SetTarget(Target::Keep);
  TakeKept();
  TakeCount();
  const struct {
    Workload workload;
    const std::string& bytes;
    std::size_t size;
  } expected[] = {
      {Workload::Frame, copySources.frame, kFrameBytes},
      {Workload::Cup, copySources.cup, kCupBytes},
      {Workload::Demos, demoReference, demoBytes},
  };
  std::size_t checked = 0;
  for (const auto& e : expected) {
    if (e.bytes.size() != e.size) {
      fail(std::string(Name(e.workload)) + " reference has " + std::to_string(e.bytes.size()) + " bytes, not " +
           std::to_string(e.size));
    }
    for (const Variant& v : AllVariants(e.workload)) {
      v.run();
      const std::vector<std::string> pieces = TakeKept();
      const std::string got = Join(pieces);
      const DrainCount drained = TakeCount();
      const std::string who = std::string(Name(e.workload)) + "/" + v.name;
      if (got != e.bytes) {
        fail(who + " differs from the reference at byte " + std::to_string(Offset(got, e.bytes)) + " (" +
             std::to_string(got.size()) + " bytes written)");
      }
      if (std::string_view(v.name) == "vtseq") {
        if (e.workload == Workload::Frame && (drained.chunks < 5 || drained.chunks > 6)) {
          fail(who + " flushed " + std::to_string(drained.chunks) + " times, not 5 or 6");
        }
        if (e.workload == Workload::Demos && pieces != copySources.demos) {
          fail(who + " flushed " + std::to_string(pieces.size()) + " pieces that are not the " +
               std::to_string(copySources.demos.size()) + " between the pauses of tests/expected");
        }
      }
      ++checked;
    }
  }
  if (good) {
    std::printf("variant check: %zu variants write their workload's bytes exactly (frame %zu, cup %zu, demos %zu)\n",
                checked, kFrameBytes, kCupBytes, demoBytes);
  }
  return good;
}

void Run(benchmark::State& state, Variant variant, Target t, std::size_t bytes) {
  SetTarget(t);
  TakeCount();
  for (auto _ : state) variant.run();
  const DrainCount drained = TakeCount();
  const auto runs = static_cast<std::uint64_t>(state.iterations());
  if (drained.bytes != runs * bytes) state.SkipWithError("wrong number of bytes drained");
  state.SetBytesProcessed(static_cast<std::int64_t>(runs * bytes));
  state.counters["writes"] =
      benchmark::Counter(static_cast<double>(drained.chunks), benchmark::Counter::kAvgIterations);
}

// Benchmark names in the order they were registered: vtseq first in each
// group, then the alternatives.
std::vector<std::string> registered;

void Register() {
  const struct {
    Target target;
    const char* name;
  } targets[] = {{Target::Memory, "memory"}, {Target::DevNull, "write"}};
  for (Workload w : kWorkloads) {
    const std::size_t bytes = w == Workload::Frame ? kFrameBytes : w == Workload::Cup ? kCupBytes : demoBytes;
    for (const auto& t : targets) {
      for (const Variant& v : AllVariants(w)) {
        if (v.writeRunsOnly && t.target == Target::Memory) continue;
        const std::string name = std::string(Name(w)) + "/" + t.name + "/" + v.name;
        benchmark::RegisterBenchmark(name.c_str(), Run, v, t.target, bytes)->Unit(benchmark::kMicrosecond);
        registered.push_back(name);
      }
    }
  }
}

// The usual table, then the medians of each group side by side with their
// ratios to vtseq, and the goals.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const auto writes = run.counters.find("writes");
      medians_[name] = {run.GetAdjustedCPUTime(), writes == run.counters.end() ? 0.0 : double(writes->second)};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << std::fixed;
    for (const char* group :
         {"frame/memory", "frame/write", "cup/memory", "cup/write", "demos/memory", "demos/write"}) {
      const Median* vtseq = Find(std::string(group) + "/vtseq");
      if (vtseq == nullptr) continue;
      out << "\n" << group << ": median CPU time per run, and its ratio to vtseq\n";
      for (const std::string& name : registered) {
        const Median* m = Find(name);
        if (m == nullptr || name.rfind(std::string(group) + "/", 0) != 0) continue;
        out << "  " << std::left << std::setw(20) << name.substr(std::string(group).size() + 1) << std::right
            << std::setw(14) << std::setprecision(2) << m->time << " us" << std::setw(12) << std::setprecision(2)
            << m->time / vtseq->time << " x" << std::setw(10) << std::setprecision(1) << m->writes << " writes\n";
      }
    }
    Goals(out);
    InputSummary(out, registered, [this](const std::string& name) {
      const Median* m = Find(name);
      return m ? m->time : -1.0;
    });
    RegisSummary(out, [this](const std::string& name) {
      const Median* m = Find(name);
      return m ? m->time : -1.0;
    });
  }

 private:
  struct Median {
    double time = 0;
    double writes = 0;
  };

  const Median* Find(const std::string& name) const {
    const auto it = medians_.find(name);
    return it == medians_.end() ? nullptr : &it->second;
  }

  void Goals(std::ostream& out) const {
    const Median* vtseq = Find("frame/memory/vtseq");
    const Median* pairs = Find("frame/memory/hand_pairs");
    const Median* table = Find("frame/memory/hand_table");
    const Median* fmt = Find("frame/memory/fmt_char_ptr");
    const Median* snprintf = Find("frame/memory/snprintf");
    const Median* memcpy = Find("frame/memory/memcpy");
    if (!vtseq || !pairs || !table || !fmt || !snprintf || !memcpy) return;
    const double hand = std::min(pairs->time, table->time);
    out << "\ngoals for the frame in memory (medians of this run):\n" << std::setprecision(2);
    auto line = [&](const char* what, double value, const char* goal, bool met) {
      out << "  " << std::left << std::setw(44) << what << std::right << std::setw(8) << value << "  " << std::left
          << std::setw(8) << goal << (met ? "met" : "NOT MET") << std::right << "\n";
    };
    line("vtseq / fastest hand-written appender", vtseq->time / hand, "<= 1.3", vtseq->time / hand <= 1.3);
    line("fmt FMT_COMPILE into char* / vtseq", fmt->time / vtseq->time, ">= 4", fmt->time / vtseq->time >= 4);
    line("snprintf / vtseq", snprintf->time / vtseq->time, ">= 20", snprintf->time / vtseq->time >= 20);
    line("vtseq / memcpy", vtseq->time / memcpy->time, "<= 10", vtseq->time / memcpy->time <= 10);
    line("vtseq writes per frame", vtseq->writes, "5 or 6", vtseq->writes >= 5 && vtseq->writes <= 6);
  }

  std::map<std::string, Median> medians_;
};

}  // namespace
}  // namespace vtseq::bench

int main(int argc, char** argv) {
  using namespace vtseq;
  // Every flush of the console goes to the drain, here as for the others.
  console::SetSink(bench::DrainSink, nullptr);
  if (!bench::CheckVariants() || !bench::CheckInput() || !bench::CheckRegis()) return 1;
  // --check: the variant check alone, as CI runs it.
  if (argc == 2 && std::string_view(argv[1]) == "--check") return 0;
  // --pty: the input over a pseudo-terminal alone.
  if (argc == 2 && std::string_view(argv[1]) == "--pty") {
    bench::PtyInput(std::cout);
    return 0;
  }

  // Medians of nine repetitions, interleaved at random so that a change in
  // the machine's load falls on every variant alike. Flags given on the
  // command line come later and win.
  std::vector<char*> args{argv[0]};
  char repetitions[] = "--benchmark_repetitions=9";
  char minTime[] = "--benchmark_min_time=0.1";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_display_aggregates_only=true";
  for (char* a : {repetitions, minTime, interleave, aggregates}) args.push_back(a);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  bench::Register();
  bench::RegisterInput(bench::registered);
  bench::RegisterRegis(bench::registered);
  bench::Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  benchmark::Shutdown();
  bench::PtyInput(std::cout);
  return 0;
}
