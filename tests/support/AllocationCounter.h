#pragma once
// AllocationCounter: counts the heap allocations (every form of operator new) that the
// calling thread makes. Linking AllocationCounter.cpp into a program replaces the
// global operator new and delete with ones that call malloc and free and count; every
// test program and every benchmark program links it.
//
// Only the calling thread is counted, so web-request and picture-decoding workers do
// not show, and memory that C libraries take with malloc (the GL driver, SDL, SQLite)
// is not counted: what remains is the allocations of C++ code on the main thread.
//
//   fw::test::AllocationCounter counter;   // starts at zero
//   engine.Step(1.0f / 60);
//   counter.Count();                       // allocations since construction
//
// With `traceFirst` above 0 the counter also keeps the call stacks of the first
// `traceFirst` allocations (up to kMaxTraces) it sees, for Describe to print.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fw::test {

class AllocationCounter {
 public:
  static constexpr int kMaxTraces = 4;

  explicit AllocationCounter(int traceFirst = 0);
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations and bytes requested by this thread since construction (or Reset).
  std::uint64_t Count() const;
  std::uint64_t Bytes() const;
  void Reset();
  // The sizes and call stacks of the traced allocations, one frame a line (addresses
  // with the module and offset when no symbol is known: `addr2line -Cfe` names them).
  std::string Describe() const;

  // This thread's totals since it started.
  static std::uint64_t ThreadCount();
  static std::uint64_t ThreadBytes();

 private:
  std::uint64_t startCount_ = 0;
  std::uint64_t startBytes_ = 0;
  bool tracing_ = false;
};

}  // namespace fw::test
