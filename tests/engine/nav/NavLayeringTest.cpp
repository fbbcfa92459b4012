// Inside the engine, navigation stands on physics and never the other way round;
// animation stands on the core alone.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every quoted include of the folder's sources that starts with one of `banned`.
std::vector<std::string> BannedIncludes(const std::string& folder, const std::vector<std::string>& banned, int& files) {
  // Only quoted includes match, with blanks allowed around the hash; angle-bracket includes pass
  // unseen. Group 1 is the path between the quotes.
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  // Reset on entry, so the count belongs to this folder alone even if the caller reuses the
  // variable.
  files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(FW_SOURCE_DIR) / folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      // rfind at position 0 can only match at the very start, so "engine/nav/" catches
      // "engine/nav/NavGrid.h" but not a path that merely contains it further on.
      for (const std::string& b : banned)
        if (std::string(m[1]).rfind(b, 0) == 0) found.push_back(entry.path().filename().string() + ": " + m[1].str());
    }
  }
  return found;
}

TEST(NavLayeringTest, PhysicsAndAnimationIncludeNoNavigation) {
  struct Case {
    const char* folder;
    std::vector<std::string> banned;
  };
  const std::vector<std::string> above = {"app/", "game/", "kit/", "packages/"};
  // Appends the layers above the engine to a folder's own list, so each case names only its banned
  // engine neighbours.
  auto with = [&above](std::vector<std::string> more) {
    more.insert(more.end(), above.begin(), above.end());
    return more;
  };
  const Case cases[] = {
      {"engine/physics", with({"engine/nav/", "engine/anim/"})},
      {"engine/anim", with({"engine/nav/", "engine/physics/", "engine/render/", "engine/ui/"})},
      {"engine/nav", with({"engine/anim/", "engine/render/", "engine/ui/"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    int files = 0;
    EXPECT_EQ(BannedIncludes(c.folder, c.banned, files), std::vector<std::string>{});
    // An empty result also comes from a folder with no sources, so the file count keeps the check
    // above from passing on nothing.
    EXPECT_GT(files, 3) << "sources not found";
  }
}

}  // namespace
