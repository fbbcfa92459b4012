// LoadingWidget and UIManager, alone and in the real menu and mission scenes.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/UIManager.h"
#include "tests/support/GameFixture.h"

namespace {

// Needs nothing beyond the game fixture. The tests use the static Instance references, which the
// components set when they are created, and look up panels by path, where a hidden panel is not
// found.
class WidgetsTest : public fw::test::GameFixture {};

TEST_F(WidgetsTest, MissionScenesHoldTheirHubLoadingPanelAndArena) {
  for (int scene = 2; scene <= 5; ++scene) {
    SCOPED_TRACE(scene);
    LoadScene(scene);
    // Checked before the first frame, because the player hides the panel in that frame.
    EXPECT_TRUE(TryFind("Canvas/LoadingPanel")) << "the panel covers the scene until the player takes over";
    Frames(1);
    ASSERT_TRUE(UIManager::Instance);
    // Comparing the scene index shows that Instance belongs to the mission just loaded and not to
    // the one from the previous round.
    EXPECT_EQ(UIManager::Instance->gameObject()->scene()->buildIndex(), scene);
    ASSERT_TRUE(LoadingWidget::Instance);
    EXPECT_EQ(LoadingWidget::Instance->gameObject()->scene()->buildIndex(), scene);
    EXPECT_FALSE(TryFind("Canvas/LoadingPanel")) << "the player hides it when it starts";
    EXPECT_TRUE(TryFind("Arena"));
    EXPECT_EQ(UIManager::Instance->environmentObject.Get(), TryFind("Arena"));
  }
}

TEST_F(WidgetsTest, MenuSceneHoldsTheCampaignLoadingWidgetAndAScreen) {
  LoadScene(1);
  EXPECT_TRUE(GameManager::Instance);
  ASSERT_TRUE(LoadingWidget::Instance);
  EXPECT_TRUE(TryFind("Canvas/Home"));
  EXPECT_EQ(LoadingWidget::Instance->loadingPanel.Get(), TryFind("Canvas/LoadingPanel"));
}

TEST_F(WidgetsTest, ShowAndHideSwitchThePanel) {
  LoadScene(1);
  LoadingWidget& widget = *LoadingWidget::Instance;
  widget.Hide();
  EXPECT_FALSE(TryFind("Canvas/LoadingPanel"));
  // Hiding a hidden panel has to be harmless, so Hide is called twice in a row.
  widget.Hide();
  EXPECT_FALSE(TryFind("Canvas/LoadingPanel"));
  widget.Show();
  EXPECT_TRUE(TryFind("Canvas/LoadingPanel"));
  // By name, as scene buttons and messages call it.
  widget.gameObject()->SendMessage("Hide");
  EXPECT_FALSE(TryFind("Canvas/LoadingPanel"));
}

TEST_F(WidgetsTest, ASecondWidgetDoesNotTakeOverALiveInstance) {
  LoadScene(1);
  LoadingWidget* first = LoadingWidget::Instance.Get();
  auto* second = fw::GameObject::Create("Another")->AddComponent<LoadingWidget>();
  EXPECT_EQ(LoadingWidget::Instance.Get(), first);
  // Immediate destruction empties Instance without a frame passing, although the second widget is
  // still alive.
  fw::Object::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(LoadingWidget::Instance);
  // Switching the survivor off and on shows that it does not claim the empty Instance later.
  second->set_enabled(false);
  second->set_enabled(true);
  EXPECT_FALSE(LoadingWidget::Instance) << "Instance is set when a widget is created, not when enabled";
  // Instance is empty by now, so the widget created with the mission scene can take it.
  LoadScene(2);
  EXPECT_EQ(LoadingWidget::Instance->gameObject()->scene()->buildIndex(), 2);
}

TEST_F(WidgetsTest, WidgetWithoutPanelShowsAndHidesNothing) {
  auto* widget = fw::GameObject::Create("Bare")->AddComponent<LoadingWidget>();
  widget->Show();
  widget->Hide();
  EXPECT_FALSE(widget->loadingPanel);
  // Without a panel the widget does not fall back on switching its own object off.
  EXPECT_TRUE(widget->gameObject()->activeSelf());
}

class UIManagerTest : public fw::test::GameFixture {
 protected:
  // A hub with three inactive gift boxes and an inactive environment.
  UIManager* MakeHub() {
    auto* hub = fw::GameObject::Create("Hub")->AddComponent<UIManager>();
    for (const char* name : {"Box0", "Box1", "Box2"}) {
      fw::GameObject* box = fw::GameObject::Create(name);
      // The boxes and the environment start inactive so that the hub's first run has a visible
      // effect to check.
      box->SetActive(false);
      hub->giftBoxes.emplace_back(box);
    }
    fw::GameObject* environment = fw::GameObject::Create("Environment");
    environment->SetActive(false);
    hub->environmentObject = environment;
    return hub;
  }
  static int ActiveBoxes(const UIManager& hub) {
    int n = 0;
    // The list holds references that turn empty when a box is destroyed, so each one is tested
    // before it is used.
    for (const auto& box : hub.giftBoxes)
      if (box && box->activeSelf()) ++n;
    return n;
  }
};

TEST_F(UIManagerTest, FirstRunShowsEveryGiftBoxAndTheEnvironment) {
  UIManager* hub = MakeHub();
  // Instance is set while the component is being added, whereas the boxes stay hidden until the
  // first frame.
  EXPECT_EQ(UIManager::Instance.Get(), hub);
  EXPECT_EQ(ActiveBoxes(*hub), 0);
  Frames(1);
  EXPECT_EQ(ActiveBoxes(*hub), 3);
  EXPECT_TRUE(hub->environmentObject->activeSelf());
}

TEST_F(UIManagerTest, GiftBoxesStateSwitchesEveryBoxAndSkipsRemovedOnes) {
  UIManager* hub = MakeHub();
  Frames(1);
  hub->GiftBoxesState(false);
  EXPECT_EQ(ActiveBoxes(*hub), 0);
  // The entry stays in the list as an empty reference, so switching the boxes on must skip it:
  // three entries, two active boxes.
  fw::Object::DestroyImmediate(hub->giftBoxes[1].Get());
  hub->GiftBoxesState(true);
  EXPECT_EQ(ActiveBoxes(*hub), 2);
  EXPECT_FALSE(hub->giftBoxes[1]);
  hub->gameObject()->SendMessage("GiftBoxesState", false);
  EXPECT_EQ(ActiveBoxes(*hub), 0);
}

TEST_F(UIManagerTest, ALaterHubLeavesALiveInstance) {
  UIManager* first = MakeHub();
  UIManager* second = MakeHub();
  // The first live hub keeps Instance. LumoSoundManager works the other way round, where a newly
  // created manager takes over.
  EXPECT_EQ(UIManager::Instance.Get(), first);
  EXPECT_NE(first, second);
}

TEST_F(UIManagerTest, MissionSceneStartsTheGameplayMusicWhenASoundManagerExists) {
  LoadScene(0);  // the splash places the sound manager
  Frames(1);
  ASSERT_TRUE(LumoSoundManager::instance);
  fw::NullAudioDevice& heard = *fw::AudioService::Recorder();
  // Clears the record before the mission loads, so the single event expected below has to come
  // from the hub.
  heard.ClearEvents();
  LoadScene(2);
  EXPECT_TRUE(heard.Events().empty()) << "the hub starts the music when it first runs";
  Frames(1);
  ASSERT_EQ(heard.Events().size(), 1u);
  EXPECT_EQ(heard.Events()[0].clip, "Gameplay");
  EXPECT_EQ(heard.Events()[0].kind, fw::AudioEvent::Kind::Play);
  EXPECT_TRUE(LumoSoundManager::instance->_audioSourceMusic->isPlaying());
}

TEST_F(UIManagerTest, MissionSceneWithoutASoundManagerIsSilent) {
  // The splash scene is not loaded here, so no sound manager is placed and the hub has to cope
  // with an empty instance when it first runs.
  LoadScene(2);
  Frames(2);
  EXPECT_FALSE(LumoSoundManager::instance);
  EXPECT_TRUE(fw::AudioService::Recorder()->Events().empty());
  EXPECT_TRUE(UIManager::Instance);
}

}  // namespace
