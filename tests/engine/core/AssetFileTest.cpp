/*
 * Checks file reading at two levels against a real folder tree: AssetFile::Read takes a path as
 * given and judges the kind and size of the file, while Assets resolves paths against its root and
 * refuses those that leave it. The fixture builds the tree and points the process-wide root at it
 * for each test, then puts the old root back.
 */
#include "engine/core/AssetFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"

namespace fw {
namespace {

class AssetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so tests running in parallel processes do
    // not delete each other's files.
    dir_ = std::filesystem::path(FW_BINARY_DIR) /
           ("asset_file_test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "assets" / "textures");
    std::ofstream(dir_ / "assets" / "hello.txt") << "hello";
    // Sits next to the root, not in it: a real file that "../secret.txt" would reach if the path
    // were let through.
    std::ofstream(dir_ / "secret.txt") << "outside";
    previousRoot_ = Assets::Root();
    Assets::SetRoot((dir_ / "assets").string());
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string previousRoot_;
};

TEST_F(AssetFileTest, OnlyRegularFilesWithinTheCapAreRead) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::size_t cap;
    bool ok;
    const char* says;
  };
  // The cap is inclusive: the 5 bytes of hello.txt pass with a cap of 5 and fail with 4.
  const Case cases[] = {
      {(dir_ / "assets" / "hello.txt").string(), AssetFile::kMaxBytes, true, ""},
      {(dir_ / "assets" / "hello.txt").string(), 5, true, ""},
      {(dir_ / "assets" / "hello.txt").string(), 4, false, "5 bytes, more than the limit of 4"},
      {"", AssetFile::kMaxBytes, false, "the path is empty"},
      {(dir_ / "assets" / "textures").string(), AssetFile::kMaxBytes, false, "is a folder"},
      {(dir_ / "assets" / ".").string(), AssetFile::kMaxBytes, false, "is a folder"},
      {"/dev/zero", AssetFile::kMaxBytes, false, "not a regular file"},
      {fifo, AssetFile::kMaxBytes, false, "not a regular file"},  // and does not wait for a writer
      {(dir_ / "nothing.txt").string(), AssetFile::kMaxBytes, false, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts with content, so the checks show that a success replaces it and a failure empties it.
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    std::string error;
    EXPECT_EQ(AssetFile::Read(c.path, bytes, error, c.cap), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST_F(AssetFileTest, AssetPathsStayInsideTheRoot) {
  struct Case {
    const char* path;
    bool inside;
  };
  // What counts is where the path ends up, not whether it contains "..": "textures/../hello.txt"
  // goes down one and up one and stays in, while "textures/../../secret.txt" ends one level above
  // the root.
  const Case cases[] = {
      {"hello.txt", true},         {"textures/../hello.txt", true}, {"./hello.txt", true},
      {"", true},                  {".", true},                     {"../secret.txt", false},
      {"textures/../../secret.txt", false}, {"../../../../etc/passwd", false}, {"/etc/passwd", false},
      {"../../../../dev/zero", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Assets::StaysInside(c.path), c.inside);
    EXPECT_EQ(Assets::FullPath(c.path).empty(), !c.inside);
    if (!c.inside) {
      EXPECT_FALSE(Assets::ReadText(c.path));
    }
  }
  EXPECT_EQ(Assets::ReadText("textures/../hello.txt"), "hello");
  EXPECT_FALSE(Assets::ReadText("textures")) << "a folder is not a text asset";
  // The empty path counts as inside because it names the root itself, but there is no text to read
  // there.
  EXPECT_FALSE(Assets::ReadText(""));
}

}  // namespace
}  // namespace fw
