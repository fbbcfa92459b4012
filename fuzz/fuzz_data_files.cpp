// Feeds arbitrary text to the readers of the designer's data files: the first byte
// picks the kind (weapon, talent levels, daily-reward calendar, animator controller,
// animation clip), the rest is the file. The only accepted failure is DataError, one
// message naming the file (or the file it names that is missing or broken).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "fuzz/FuzzAssetRoot.h"
#include "game/ui/Talent.h"
#include "game/ui/Weapon.h"
#include "packages/daily_rewards/CalendarReward.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(fuzz::AssetRoot().string());
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string path = "fuzz/Data.json";
  fuzz::WriteAsset(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  fw::Assets::ClearCache();
  try {
    switch (data[0] % 5) {
      case 0:
        (void)Weapon::Load(path);
        break;
      case 1: {  // as a talent cell names its level records
        fw::Json node = {{"levels", path}};
        fw::Archive a(fw::Archive::Mode::Load, node, nullptr, "fuzz/Cell.json", "");
        std::vector<Talent> levels;
        Talent::VisitLevels(a, "levels", levels);
        break;
      }
      case 2: {  // as the calendar component reads its rewards file
        fw::Json file = fw::Assets::ReadJson(path);
        fw::Archive a(fw::Archive::Mode::Load, file, nullptr, path, "");
        std::vector<fw::CalendarReward> rewards;
        fw::ArchiveValue<std::vector<fw::CalendarReward>>::Load(a, file, rewards);
        break;
      }
      case 3:
        (void)fw::AnimatorController::Load(path);
        break;
      default:
        (void)fw::AnimationClip::Load(path);
        break;
    }
  } catch (const fw::DataError& e) {
    // Names this file, or a file it names (a clip of a controller): never empty.
    if (e.file().empty() || std::string_view(e.what()).empty()) std::abort();
  }
  return 0;
}
