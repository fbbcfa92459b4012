// Draws each mission arena in play offscreen on the real renderer at 1280 × 720, after
// the menu as a level started from the campaign map finds it: two seconds in, the
// briefing closed, the first soldiers on their way. Writes <build>/screens/mission-<n>.png
// (the README's pictures, docs/mission-<n>.png, are copies of these) and checks that
// each picture shows a scene (not one colour) and differs from the other arenas', and
// that the README's copies (and that of the result screen, drawn by MissionFlowTest)
// are not blank.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "game/core/GameManager.h"
#include "tests/support/GameFixture.h"

namespace {

class MissionPicturesTest : public fw::test::GameFixture {
 protected:
  // Fraction of pixels (every second one) that differ noticeably between two pictures.
  static double Difference(const fw::Image& a, const fw::Image& b) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    size_t differ = 0;
    for (int y = 0; y < a.height; y += 2)
      for (int x = 0; x < a.width; x += 2) {
        auto p = a.At(x, y), q = b.At(x, y);
        if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 60)
          ++differ;
      }
    return static_cast<double>(differ) / (static_cast<double>(a.width / 2) * (a.height / 2));
  }
  // Mission `scene` as its episode's first level, started from the menu.
  void StartMission(int scene) {
    LoadScene(1);
    Frames(1);
    GameManager& campaign = *GameManager::Instance;
    const Episode& episode = campaign.episodes[static_cast<size_t>(scene - 2)];
    campaign.currentEpisode = episode;
    campaign.currentLevel = episode.levels.front();
    LoadScene(scene);
  }
};

TEST_F(MissionPicturesTest, EveryArenaInPlay) {
  const auto dir = std::filesystem::path(FW_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  std::vector<fw::Image> pictures;
  for (int scene = 2; scene <= 5; ++scene) {
    SCOPED_TRACE(scene);
    StartMission(scene);
    Frames(2);
    ASSERT_TRUE(Click("Mission Canvas/PlayerTargetWidgit/Safe/Box/PlayButton")) << "the briefing closes";
    Seconds(2.0f);
    fw::Image picture = RenderImage();
    ASSERT_FALSE(picture.Empty());
    EXPECT_FALSE(picture.IsBlank());
    for (const fw::Image& other : pictures) EXPECT_GT(Difference(picture, other), 0.3) << "arenas look alike";
    EXPECT_TRUE(RenderPng((dir / ("mission-" + std::to_string(scene - 1) + ".png")).string()));
    pictures.push_back(std::move(picture));
  }
  // The README's copies of them.
  for (const char* name : {"1", "2", "3", "4", "result"}) {
    const std::string file = std::string(FW_SOURCE_DIR "/docs/mission-") + name + ".png";
    fw::Image shown;
    std::string error;
    ASSERT_TRUE(fw::ImageCodec::LoadFile(file, shown, error)) << error;
    EXPECT_EQ(shown.width, 1280);
    EXPECT_FALSE(shown.IsBlank()) << file;
  }
}

}  // namespace
