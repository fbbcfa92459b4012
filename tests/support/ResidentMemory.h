#pragma once
// ResidentMemory: how much of this process's memory is in RAM now (Linux: the resident
// set from /proc/self/statm), for tests and benchmarks that bound what a piece of work
// leaves resident.
//
// Under AddressSanitizer the figure says little about the code: freed blocks wait in
// the sanitizer's quarantine (hundreds of MiB) and its shadow memory is resident too.
// Checks of resident growth run only where kMeaningful holds.
#include <cstddef>

namespace fw::test {

class ResidentMemory {
 public:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kMeaningful = false;
#else
  static constexpr bool kMeaningful = true;
#endif
#else
  static constexpr bool kMeaningful = true;
#endif

  // Resident bytes of this process; 0 where they cannot be read.
  static std::size_t Bytes();
};

}  // namespace fw::test
