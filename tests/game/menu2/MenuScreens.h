#pragma once
// A headless menu scene for the screen tests: the sound manager the splash scene
// places (its prefab, kept across loads), then the menu scene, on a fixed wall clock
// for the reward calendar.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/LumoSoundManager.h"
#include "packages/daily_rewards/CalendarClock.h"
#include "tests/support/GameFixture.h"

namespace menu2 {

class MenuScreens : public fw::test::GameFixture {
 protected:
  // 10:00 UTC on 14 November 2023.
  static constexpr std::int64_t kStart = 1699956000;

  MenuScreens() {
    now.unixSeconds = kStart;
    fw::CalendarClock::SetSource([this] { return now; });
  }
  ~MenuScreens() override { fw::CalendarClock::ResetSource(); }

  // The sound manager, then the menu scene, two frames in. The
  // daily reward opens by itself on the first start of an installation; unless
  // `firstStart`, that start is taken as past, so no screen covers the one tested.
  void OpenMenu(bool firstStart = false) {
    if (!firstStart) fw::Prefs::SetInt("ShowDailyBonus", 1);
    if (!LumoSoundManager::instance)
      fw::GameObject::Instantiate(engine().Service<fw::PrefabStore>().Get("prefabs/SoundManager.json"));
    LoadScene(1);
    Frames(2);
  }
  // Clicks a shown button by path; fails the test when it is not what the pointer hits.
  void Click(const std::string& path) {
    fw::GameObject* g = Find(path);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(fw::ui::UiService::Click(g)) << path << " is not on top";
  }
  std::string Label(const std::string& path) {
    fw::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<fw::ui::Text>() : nullptr;
    return t ? t->text() : "<no label " + path + ">";
  }
  bool Shown(const std::string& path) { return TryFind(path) != nullptr; }
  // Names of the clips started since the last call (effects and music).
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    if (fw::NullAudioDevice* r = fw::AudioService::Recorder()) {
      for (const auto& e : r->Events())
        if (e.kind != fw::AudioEvent::Kind::Stop) out.push_back(e.clip);
      r->ClearEvents();
    }
    return out;
  }

  fw::CalendarClock::Moment now;
};

}  // namespace menu2
