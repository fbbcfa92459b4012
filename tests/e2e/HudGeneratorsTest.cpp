// The HUD's pictures, the HUD prefab and the combat scene are written by scripts under
// tools/; each script run into an empty folder writes exactly the committed files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

class HudGenerators : public fw::test::GameFixture {};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(HudGenerators, EachScriptWritesTheCommittedFiles) {
  struct Case {
    const char* script;
    const char* folder;  // every file the script writes lies in it
  };
  const Case cases[] = {
      {"tools/hud/make_hud_pictures.py", "textures/hud"},
      {"tools/hud/make_mission_hud.py", "prefabs/mission"},
      {"tools/combat/make_combat_scene.py", "scenes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path out = fs::path(dataDir()) / "generated" / fs::path(c.script).stem();
    fs::create_directories(out);
    const std::string command = std::string("python3 ") + FW_SOURCE_DIR + "/" + c.script + " " + out.string() +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), out);
      EXPECT_EQ(relative.parent_path(), fs::path(c.folder)) << relative;
      const std::string committed = ReadFile(fs::path(FW_SOURCE_DIR) / "assets" / relative);
      EXPECT_FALSE(committed.empty()) << relative << " is not committed";
      EXPECT_TRUE(ReadFile(entry.path()) == committed) << "run " << c.script << " and commit " << relative;
      ++files;
    }
    EXPECT_GE(files, 1);
  }
}

}  // namespace
