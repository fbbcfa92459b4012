// What the splash and the loading panels show: full-screen pictures that exist and
// decode, under a canvas, and the loading label; checked on the scenes as loaded.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"
#include "game/core/LoadingWidget.h"
#include "tests/support/GameFixture.h"

namespace {

class SplashAndLoadingLookTest : public fw::test::GameFixture {
 protected:
  // `object` fills its parent with a picture of the game that decodes to 1280 × 720
  // and is not a single colour; the object sits under a canvas.
  static void ExpectFullScreenPicture(fw::GameObject* object, const std::string& sprite) {
    ASSERT_NE(object, nullptr);
    SCOPED_TRACE(object->name());
    EXPECT_NE(object->GetComponentInParent<fw::ui::Canvas>(), nullptr) << "drawn only under a canvas";
    auto* rect = object->GetComponent<fw::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(0, 0));
    auto* image = object->GetComponent<fw::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, sprite);
    const std::string file = fw::ui::UiResources::ResolvePicturePath(image->sprite);
    ASSERT_FALSE(file.empty()) << image->sprite << " is not under the asset folder";
    fw::Image pixels;
    std::string error;
    ASSERT_TRUE(fw::ImageCodec::LoadFile(file, pixels, error)) << error;
    EXPECT_EQ(pixels.width, 1280);
    EXPECT_EQ(pixels.height, 720);
    EXPECT_FALSE(pixels.IsBlank());
  }
  // A label child of `panel` that reads `text`.
  static void ExpectLabel(fw::GameObject* panel, const std::string& childName, const std::string& text) {
    ASSERT_NE(panel, nullptr);
    fw::Transform* child = panel->transform()->Find(childName);
    ASSERT_NE(child, nullptr) << panel->name() << " has no " << childName;
    auto* label = child->gameObject()->GetComponent<fw::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_GT(label->color.a, 0.5f) << "the label is visible";
  }
};

TEST_F(SplashAndLoadingLookTest, SplashShowsTheTitlePictureThenTheLoadingPanel) {
  LoadScene(0);
  ExpectFullScreenPicture(Find("Canvas/SplashImage"), "textures/Splash");
  Seconds(7.05f);
  fw::GameObject* loading = Find("Canvas/LoadingScreen");
  ExpectFullScreenPicture(loading, "textures/LoadingBackground");
  ExpectLabel(loading, "Label", "LOADING...");
  ExpectLabel(loading, "Title", "FERROWIND");
}

TEST_F(SplashAndLoadingLookTest, EveryMissionCoversItselfWithTheLoadingPanel) {
  for (int scene = 2; scene <= 5; ++scene) {
    SCOPED_TRACE(scene);
    LoadScene(scene);
    ASSERT_TRUE(LoadingWidget::Instance);
    fw::GameObject* panel = LoadingWidget::Instance->loadingPanel.Get();
    ExpectFullScreenPicture(panel, "textures/LoadingBackground");
    ExpectLabel(panel, "Label", "LOADING...");
    auto* canvas = panel->GetComponentInParent<fw::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortOrder, 10) << "drawn over the mission's other canvases";
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), panel->transform()->parent()->childCount() - 1)
        << "the last child: drawn over everything else on its canvas";
  }
}

}  // namespace
