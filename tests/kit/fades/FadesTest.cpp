// The level-load fade (in over 1.5 s at start; out over 1.2 s, then the active scene
// loads again; stopped routines stop the reload) and the pain flash.
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "kit/fades/LevelLoadFade.h"
#include "kit/fades/PainFade.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

// Each test adds the component to a new object, sets its fields, then advances simulated time and
// compares the alpha with a linear ramp at chosen moments. The image reference and the start
// options are assigned after AddComponent, so they must be in place before the first frame runs.
// Both reload tests load a scene from a file first, because the reload acts on whatever scene is
// active at that moment.
class FadesTest : public KitFixture {
 protected:
  ui::Image* Overlay(const std::string& name) {
    GameObject* g = Make(name, {0, 0, 0});
    return g->AddComponent<ui::Image>();
  }
};

TEST_F(FadesTest, FadesInAtStartThenOutAndReloadsTheActiveScene) {
  engine().LoadSceneFileNow("scenes/PhysicsSandbox.json", 6);
  GameObject* holder = Make("Fade Holder", {0, 0, 0});
  auto* fade = holder->AddComponent<LevelLoadFade>();
  ui::Image* black = Overlay("Black");
  fade->fadeImage = Ref<ui::Image>(black);
  Frames(1);
  EXPECT_NEAR(fade->alpha, 1.0f, 0.02f);
  Seconds(0.75f);
  EXPECT_NEAR(fade->alpha, 0.5f, 0.03f);
  // 0.75 + 0.8 = 1.55 s, just past the 1.5 s ramp, so the alpha must have stopped at exactly 0.
  Seconds(0.8f);
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(black->gameObject()->activeSelf());

  fade->FadeAndLoadLevel(1.2f);
  Seconds(0.6f);
  EXPECT_NEAR(fade->alpha, 0.5f, 0.03f);
  EXPECT_TRUE(GameObject::Find("Fade Holder")) << "not yet reloaded";
  Seconds(0.7f);
  // The holder was created by the test and is not in the scene file, so its absence proves the
  // reload. The raw pointers fade and holder must not be used from here on.
  EXPECT_EQ(GameObject::Find("Fade Holder"), nullptr) << "the scene was loaded again";
  ASSERT_TRUE(SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 6);
}

TEST_F(FadesTest, AStoppedFadeOutDoesNotReload) {
  engine().LoadSceneFileNow("scenes/PhysicsSandbox.json", 6);
  GameObject* holder = Make("Fade Holder", {0, 0, 0});
  auto* fade = holder->AddComponent<LevelLoadFade>();
  fade->fadeInOnStart = false;
  Frames(1);
  fade->FadeAndLoadLevel(1.2f);
  Seconds(0.5f);
  // Stopped 0.5 s into a 1.2 s fade; the 2 s that follow would cover the remaining 0.7 s easily.
  fade->StopAllCoroutines();
  Seconds(2.0f);
  EXPECT_TRUE(GameObject::Find("Fade Holder"));
}

TEST_F(FadesTest, APainFlashShowsItsColourAndFadesAway) {
  GameObject* holder = Make("Pain", {0, 0, 0});
  auto* pain = holder->AddComponent<PainFade>();
  ui::Image* img = Overlay("Pain Overlay");
  img->gameObject()->SetActive(false);
  pain->painImage = Ref<ui::Image>(img);
  Frames(1);
  pain->FadeIn({1, 0, 0, 0.8f}, 0.75f);
  EXPECT_TRUE(img->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(img->color.r, 1.0f);
  EXPECT_NEAR(img->color.a, 0.8f, 0.02f);
  // Half of 0.75 s leaves half of the starting alpha: 0.8 * 0.5 = 0.4.
  Seconds(0.375f);
  EXPECT_NEAR(img->color.a, 0.4f, 0.03f);
  Seconds(0.5f);
  EXPECT_FALSE(img->gameObject()->activeSelf());
}

}  // namespace
}  // namespace fw::test
