/*
 * Holds one process-wide quality level and clamps changes to the range set by the table of names.
 */
#include "engine/system/QualitySettings.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace fw {
namespace {
int& Level() {
  static int level = 2;
  return level;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int level) {
  // The table has three names, so 7 becomes 2 and -1 becomes 0; the stored level stays a valid
  // index into names().
  int clamped = std::clamp(level, 0, levelCount() - 1);
  if (clamped != level)
    Log::Warning("QualitySettings: level " + std::to_string(level) + " is out of range; using " +
                 std::to_string(clamped));
  Level() = clamped;
}

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n{"Low", "Medium", "High"};
  return n;
}

int QualitySettings::levelCount() { return static_cast<int>(names().size()); }

}  // namespace fw
