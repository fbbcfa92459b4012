#pragma once
// QualitySettings: the graphics quality level, 0 (lowest) to 2 (highest), named
// "Low", "Medium" and "High". The level starts at 2; the renderer reads it when it
// sets up its targets and effects. Process-wide; main thread only.
#include <string>
#include <vector>

namespace fw {

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Levels outside 0..2 are clamped into it, with a warning in the log.
  static void SetQualityLevel(int level);
  static const std::vector<std::string>& names();
  static int levelCount();
};

}  // namespace fw
