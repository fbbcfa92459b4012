// The campaign code includes only what sits under it: the services layer, the kit,
// the packages and the engine; never the mission, player or menu code above it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(LayeringTest, CoreIncludesPointDownOnly) {
  const std::filesystem::path core = std::filesystem::path(FW_SOURCE_DIR) / "game" / "core";
  ASSERT_TRUE(std::filesystem::is_directory(core));
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  const std::vector<std::string> allowed = {"game/core/", "game/sdk/", "kit/", "packages/", "engine/"};
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      bool ok = false;
      for (const std::string& prefix : allowed) ok = ok || target.rfind(prefix, 0) == 0;
      EXPECT_TRUE(ok) << entry.path().filename().string() << ":" << number << " includes \"" << target << "\"";
    }
  }
  EXPECT_GT(files, 10) << "the campaign sources were not found";
}

}  // namespace
