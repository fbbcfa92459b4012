#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

FrameStats::FrameStats() { lengths_.reserve(60 * 3600); }

std::string FrameStats::Summary() const {
  if (lengths_.empty()) return "no frames";
  std::vector<double> sorted = lengths_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // Nearest rank of the 99th percentile: with fewer than 100 frames it is the longest.
  const size_t rank = (n * 99 + 99) / 100;  // ceil(0.99 n), 1-based
  const double slow = sorted[std::min(n, rank) - 1];
  auto fps = [](double s) { return s > 0 ? 1.0 / s : 0.0; };
  char text[160];
  std::snprintf(text, sizeof text, "%zu frames, median %.1f fps (%.2f ms), 1 %% low %.1f fps (%.2f ms), longest %.1f ms",
                n, fps(median), median * 1e3, fps(slow), slow * 1e3, sorted.back() * 1e3);
  return text;
}
