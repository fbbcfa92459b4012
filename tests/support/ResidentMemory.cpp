/*
 * Takes the second number of /proc/self/statm, the count of resident pages, times the page size; a
 * failed open, parse or page-size query gives 0.
 */
#include "tests/support/ResidentMemory.h"

#include <unistd.h>

#include <cstdio>

namespace fw::test {

std::size_t ResidentMemory::Bytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (resident <= 0 || pageSize <= 0) return 0;
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(pageSize);
}

}  // namespace fw::test
