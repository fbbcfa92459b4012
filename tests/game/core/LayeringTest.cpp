// Includes point down the layers only: every source file under a layer folder may
// include what its layer may (the table below; the most specific folder decides), and
// nothing of the layers above it. Quoted includes outside the project's folders are
// third-party headers and are not checked.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Rule {
  std::string folder;               // files under this folder...
  std::vector<std::string> may;     // ...may include headers under these
  std::vector<std::string> mayNot;  // ...except under these
};

const std::vector<std::string> kGameLevel = {"game/mission/", "game/player/", "game/ui/", "game/core/",
                                             "game/sdk/",     "kit/",         "packages/", "engine/"};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"app/", {"app/", "game/", "kit/", "packages/", "engine/"}, {}},
      {"game/mission/", kGameLevel, {}},
      {"game/player/", kGameLevel, {}},
      {"game/ui/", kGameLevel, {}},
      {"game/core/", {"game/core/", "game/sdk/", "kit/", "packages/", "engine/"}, {}},
      {"game/sdk/", {"game/sdk/", "packages/", "engine/"}, {}},
      {"kit/", {"kit/", "packages/", "engine/"}, {}},
      {"packages/", {"packages/", "engine/"}, {}},
      {"engine/", {"engine/"}, {}},
      {"engine/core/", {"engine/core/", "engine/log/"}, {}},
      {"engine/log/", {"engine/log/"}, {}},
      // The UI draws through render's data types and the abstract device, never a
      // concrete device; render reads the UI through IUiOverlay and ICameraPicture only.
      {"engine/ui/", {"engine/"}, {"engine/physics/", "engine/render/GlesRenderDevice.h", "engine/render/NullRenderDevice.h"}},
      {"engine/render/", {"engine/"}, {"engine/physics/", "engine/ui/"}},
  };
  return rules;
}

// The most specific rule for a file at `relative` (a path from the source root).
const Rule* RuleFor(const std::string& relative) {
  const Rule* best = nullptr;
  for (const Rule& r : Rules())
    if (relative.rfind(r.folder, 0) == 0 && (!best || r.folder.size() > best->folder.size())) best = &r;
  return best;
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
  for (const std::string& p : prefixes)
    if (s.rfind(p, 0) == 0) return true;
  return false;
}

TEST(LayeringTest, TheRuleTablePicksTheMostSpecificFolder) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"game/core/GameManager.cpp", "game/sdk/Lumo.h", true},
      {"game/core/GameManager.cpp", "game/ui/HomeWidget.h", false},
      {"game/ui/HomeWidget.cpp", "game/mission/TargetHandler.h", true},
      {"game/sdk/Lumo.cpp", "kit/IWeaponInventory.h", false},
      {"kit/Weapon.cpp", "game/core/GameManager.h", false},
      {"packages/tween/Tween.cpp", "kit/IWeaponInventory.h", false},
      {"engine/render/Camera.cpp", "engine/ui/RawImage.h", false},
      {"engine/ui/UiService.cpp", "engine/render/IUiOverlay.h", true},
      {"engine/ui/UiResources.cpp", "engine/render/GlesRenderDevice.h", false},
      {"engine/ui/Text.cpp", "engine/physics/Physics.h", false},
      {"engine/core/Engine.cpp", "engine/render/RenderService.h", false},
      {"engine/core/Engine.cpp", "engine/log/Log.h", true},
      {"engine/net/WebRequest.cpp", "packages/tween/Tween.h", false},
      {"app/ferrowind_main.cpp", "game/core/GameManager.h", true},
      {"engine/ui/Text.cpp", "tests/support/GameFixture.h", false},
  };
  for (const Case& c : cases) {
    const Rule* r = RuleFor(c.file);
    ASSERT_NE(r, nullptr) << c.file;
    const bool allowed = StartsWithAny(c.include, r->may) && !StartsWithAny(c.include, r->mayNot);
    EXPECT_EQ(allowed, c.allowed) << c.file << " including " << c.include;
  }
}

TEST(LayeringTest, EveryLayerIncludesPointDownOnly) {
  const std::filesystem::path root(FW_SOURCE_DIR);
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  const std::vector<std::string> projectFolders = {"app/",    "game/",   "kit/",  "packages/",
                                                   "engine/", "assets/", "tests/", "bench/", "tools/", "fuzz/"};
  int files = 0;
  for (const char* top : {"app", "game", "kit", "packages", "engine"}) {
    ASSERT_TRUE(std::filesystem::is_directory(root / top)) << top;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
      const Rule* rule = RuleFor(relative);
      ASSERT_NE(rule, nullptr) << relative << " is in no layer of the table";
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      int number = 0;
      while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        if (!StartsWithAny(target, projectFolders)) continue;  // third-party
        const bool ok = StartsWithAny(target, rule->may) && !StartsWithAny(target, rule->mayNot);
        EXPECT_TRUE(ok) << relative << ":" << number << " includes \"" << target << "\"";
      }
    }
  }
  EXPECT_GT(files, 200) << "the sources were not found";
}

}  // namespace
