#pragma once
// FrameAllocations: heap allocations per iteration of a frame benchmark, counted by
// the counting operator new every benchmark program links (AllocationCounter), on the
// benchmark's thread only. Make one just before the timed loop and Report after it:
//
//   fw::bench::FrameAllocations allocations;
//   for (auto _ : state) engine.Step(1.0f / 60);
//   allocations.Report(state, "menu frame");   // counters allocs_per_frame, bytes_per_frame
//
// With FW_BENCH_TRACE_ALLOCS set in the environment the call stacks of the first
// allocations in the loop go to stderr, to find where they come from.
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

namespace fw::bench {

class FrameAllocations {
 public:
  FrameAllocations() : counter_(std::getenv("FW_BENCH_TRACE_ALLOCS") ? test::AllocationCounter::kMaxTraces : 0) {}

  // `what` names the benchmark in the trace.
  void Report(benchmark::State& state, const char* what, double framesPerIteration = 1.0) {
    const double frames = static_cast<double>(state.iterations()) * framesPerIteration;
    const double n = frames > 0 ? frames : 1.0;
    // Read before the counters are written: their keys and map nodes are allocations too.
    const double count = static_cast<double>(counter_.Count());
    const double bytes = static_cast<double>(counter_.Bytes());
    state.counters["allocs_per_frame"] = count / n;
    state.counters["bytes_per_frame"] = bytes / n;
    if (std::getenv("FW_BENCH_TRACE_ALLOCS") && counter_.Count() > 0)
      std::fprintf(stderr, "%s: %s\n", what, counter_.Describe().c_str());
  }

 private:
  test::AllocationCounter counter_;
};

}  // namespace fw::bench
