/*
 * Replaces the program's global operator new and delete so that heap requests are counted per
 * thread. Each form of new goes through Allocate or AllocateAligned, which call Note to raise the
 * thread's totals and then take memory from the C library. A counter object stores the totals at
 * its start and reports the difference, so several can be nested. Call stacks go into one table
 * per thread, shared by the tracing counters on it.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace fw::test {
namespace {

// Plain thread-local counters: no constructor, so they are usable from the first
// allocation of the program on.
thread_local std::uint64_t t_count = 0;
thread_local std::uint64_t t_bytes = 0;

// Call stacks of the first allocations while a tracing counter is alive on this thread.
constexpr int kDepth = 24;
// Fixed-size storage, so recording a stack needs no allocation of its own.
struct Trace {
  std::size_t size = 0;
  int depth = 0;
  void* frames[kDepth] = {};
};
// Zero switches tracing off; a tracing counter raises it and its destructor sets it back to zero.
thread_local int t_traceWanted = 0;
thread_local int t_traceCount = 0;
thread_local bool t_inTrace = false;
thread_local Trace t_traces[AllocationCounter::kMaxTraces];

// Totals rise first and without condition, so an allocation made inside backtrace is still counted
// though it is not traced.
void Note(std::size_t size) {
  ++t_count;
  t_bytes += size;
  if (t_traceCount < t_traceWanted && !t_inTrace) {
    t_inTrace = true;  // backtrace may allocate the first time it runs
    Trace& t = t_traces[t_traceCount++];
    t.size = size;
    t.depth = backtrace(t.frames, kDepth);
    t_inTrace = false;
  }
}

// Counts a request once, however many times it is retried. A size of 0 asks for 1 byte, since
// malloc(0) may return null, which would look like failure. The loop follows the rule for operator
// new: call the installed handler and try again, or throw when there is none.
void* Allocate(std::size_t size) {
  Note(size);
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 =
  // 32. Note has already counted the 20 that were asked for.
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

AllocationCounter::AllocationCounter(int traceFirst) {
  if (traceFirst > 0) {
    tracing_ = true;
    // Capped at the table's size, as Note writes to the table up to this number. Use one tracing
    // counter at a time on a thread: a second one restarts the shared table.
    t_traceWanted = traceFirst < kMaxTraces ? traceFirst : kMaxTraces;
    t_traceCount = 0;
  }
  Reset();
}

AllocationCounter::~AllocationCounter() {
  if (tracing_) t_traceWanted = 0;
}

// The thread's totals are left alone, so other counters on it keep their results.
void AllocationCounter::Reset() {
  startCount_ = t_count;
  startBytes_ = t_bytes;
  if (tracing_) t_traceCount = 0;
}

// Reads the totals of the thread that calls, so ask on the thread where the counter was made.
std::uint64_t AllocationCounter::Count() const { return t_count - startCount_; }
std::uint64_t AllocationCounter::Bytes() const { return t_bytes - startBytes_; }
std::uint64_t AllocationCounter::ThreadCount() { return t_count; }
std::uint64_t AllocationCounter::ThreadBytes() { return t_bytes; }

std::string AllocationCounter::Describe() const {
  // Copied first: describing allocates, and would trace itself.
  const int n = t_traceCount;
  Trace traces[kMaxTraces];
  for (int i = 0; i < n; ++i) traces[i] = t_traces[i];
  const int wanted = t_traceWanted;
  // Tracing pauses while the text is built. The totals still rise, so read Count and Bytes before
  // calling this.
  t_traceWanted = 0;
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += "allocation " + std::to_string(i + 1) + " (" + std::to_string(traces[i].size) + " bytes):\n";
    // The names come as one malloc block, freed as a whole. If it is null, the frame lines are
    // left out and the size line stays.
    char** names = backtrace_symbols(traces[i].frames, traces[i].depth);
    // The first frames are the counter's own (how many depends on inlining).
    for (int f = 1; names && f < traces[i].depth; ++f) out += std::string("    ") + names[f] + "\n";
    std::free(names);
  }
  t_traceWanted = wanted;
  return out;
}

}  // namespace fw::test

// The replaced global allocation functions --------------------------------------------

void* operator new(std::size_t size) { return fw::test::Allocate(size); }
void* operator new[](std::size_t size) { return fw::test::Allocate(size); }
// The nothrow forms turn any exception, including one from the new handler, into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return fw::test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return fw::test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return fw::test::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return fw::test::AllocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return fw::test::AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return fw::test::AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

// Memory from both malloc and aligned_alloc may go to free, so every form of delete is the same
// call and the size and alignment are ignored. Frees are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
