// Weapon data files with bad values, read through the asset loader as a scene field
// would: each stops with the file and the JSON path of the value; the shared cache keeps
// nothing of a refused file.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "kit/weapons/WeaponData.h"

namespace fw::test {
namespace {

class WeaponDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = Assets::Root();
    dir_ = std::filesystem::temp_directory_path() /
           ("fw_weapondata_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "data");
    Assets::SetRoot(dir_.string());
    Assets::ClearCache();
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot_);
    Assets::ClearCache();
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "data" / name) << text; }

  std::string oldRoot_;
  std::filesystem::path dir_;
};

TEST_F(WeaponDataFileTest, BadFilesNameTheirFileAndJsonPath) {
  struct Case {
    const char* file;
    const char* text;
    const char* path;
  };
  const Case cases[] = {
      {"NegativeClip.json", R"({"bulletsPerClip": -3})", "/bulletsPerClip"},
      {"ZeroRate.json", R"({"fireRate": 0})", "/fireRate"},
      {"WrongType.json", R"({"damage": "lots"})", "/damage"},
      {"NoModel.json", R"({"model": "prefabs/Missing.json"})", "/model"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    try {
      Assets::Load<WeaponData>(std::string("data/") + c.file);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), std::string("data/") + c.file);
      EXPECT_EQ(e.jsonPath(), c.path);
    }
  }
  Write("Good.json", R"({"weaponNumber": 3, "fireRate": 0.2, "bulletsPerClip": 8, "bulletsToReload": 8})");
  auto good = Assets::Load<WeaponData>("data/Good.json");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->weaponNumber, 3);
  EXPECT_EQ(good->name, "Good");
}

}  // namespace
}  // namespace fw::test
