// The native message box, the rate-us link and the pop-up test component.
#include <gtest/gtest.h>

#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/sdk/LumoNativeAlert.h"
#include "game/sdk/LumoNativeAlertAndroid.h"
#include "game/sdk/LumoNativePopup_Example.h"
#include "game/sdk/LumoNativeRateUs.h"
#include "packages/native_popup/MessageBoxPlugin.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

// Shown messages and recorded links are kept in static lists that outlast a test, so they are
// emptied before each test body. Without this, the exact list comparisons below would also see
// entries of earlier tests.
class NativePopupTest : public GameFixture {
 protected:
  NativePopupTest() {
    MessageBoxPlugin::ClearShown();
    Application::ClearRecordedUrls();
  }
};

TEST_F(NativePopupTest, MessageBoxIsModalUntilOk) {
  // A button of the game under the box.
  GameObject* canvas = GameObject::Create("GameCanvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* play = GameObject::Create("Play", canvas->transform());
  play->AddComponent<ui::RectTransform>()->Stretch();
  play->AddComponent<ui::Image>();
  int plays = 0;
  play->AddComponent<ui::Button>()->onClick.AddListener([&] { ++plays; });

  LumoNativeAlert::showAlertBox("Rewarded video not available, Try again later.");
  auto firstPlugin = LumoNativeAlertAndroid::lumoPopup;
  ASSERT_NE(firstPlugin, nullptr);
  // The whole list is compared, so this also proves that one call showed exactly one message.
  EXPECT_EQ(MessageBoxPlugin::Shown(), std::vector<std::string>{"Rewarded video not available, Try again later."});
  GameObject* box = GameObject::Find(MessageBoxPlugin::kBoxName);
  ASSERT_NE(box, nullptr);
  // The box lives in the kept scene, apart from GameCanvas, so the cover checked below reaches
  // across scenes.
  EXPECT_EQ(box->scene(), engine().keptScene());
  EXPECT_EQ(box->transform()->Find("Panel/Message")->gameObject()->GetComponent<ui::Text>()->text(),
            "Rewarded video not available, Try again later.");
  Frames(1);

  // The game's button is covered: a click there reaches the box, not the button.
  EXPECT_FALSE(ui::UiService::Click(play));
  EXPECT_EQ(plays, 0);
  GameObject* ok = box->transform()->Find("Panel/OK")->gameObject();
  EXPECT_TRUE(ui::UiService::Click(ok));
  // The box is looked up again after a frame has run, which gives its removal time to take effect.
  Frames(1);
  EXPECT_EQ(GameObject::Find(MessageBoxPlugin::kBoxName), nullptr);
  EXPECT_TRUE(ui::UiService::Click(play));
  EXPECT_EQ(plays, 1);

  // Each call makes a new plug-in object.
  LumoNativeAlert::showAlertBox("second");
  EXPECT_NE(LumoNativeAlertAndroid::lumoPopup, firstPlugin);
  // The list is a history: it still holds the first message although that box is closed, hence 2.
  EXPECT_EQ(MessageBoxPlugin::Shown().size(), 2u);
}

TEST_F(NativePopupTest, WithoutAnEngineTheMessageIsOnlyRecorded) {
  MessageBoxPlugin plugin;
  // With an empty context the call returns null and builds no box, yet the message still enters
  // the list. Code that reads Shown() therefore cannot tell from it whether a box was on screen.
  EXPECT_EQ(plugin.showAlertBox(PopupContext{}, "headless"), nullptr);
  EXPECT_EQ(MessageBoxPlugin::Shown(), std::vector<std::string>{"headless"});
  EXPECT_EQ(GameObject::Find(MessageBoxPlugin::kBoxName), nullptr);
}

TEST_F(NativePopupTest, RateUsOpensThisAppsStorePage) {
  LumoNativeRateUs::openNativeRateUs();
  // Comparing the full list checks both the link and that it was opened once.
  EXPECT_EQ(Application::RecordedUrls(), std::vector<std::string>{"market://details?id=com.lumo.ferrowind"});
}

TEST_F(NativePopupTest, ExampleComponentShowsItsTestText) {
  GameObject* object = GameObject::Create("PopupExample");
  object->AddComponent<LumoNativePopup_Example>();
  Frames(1);
  // A frame passes first, so a box opened by the component's own start-up would show up here. The
  // list must stay empty until the message is sent.
  EXPECT_TRUE(MessageBoxPlugin::Shown().empty());
  // The method is reached by its name as text, so renaming it breaks this call at run time, not at
  // compile time.
  object->SendMessage("showPopup");
  EXPECT_EQ(MessageBoxPlugin::Shown(), std::vector<std::string>{LumoNativePopup_Example::kTestMessage});
}

}  // namespace
}  // namespace fw::test
