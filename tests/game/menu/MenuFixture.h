#pragma once
// MenuFixture: the real menu scene, headless, with helpers to press its buttons and
// read its labels. Screen size 1280 × 720 (the UI's headless default).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/Episode.h"
#include "game/core/GStateSerializer.h"
#include "tests/support/GameFixture.h"

namespace menu_test {

class MenuFixture : public fw::test::GameFixture {
 protected:
  // Loads the menu scene and runs its first frames (every screen has run Start).
  void StartMenu() {
    LoadScene(1);
    Frames(2);
  }
  // The daily reward screen opens by itself on the first start, over everything; tests
  // that are not about it start as if it had been seen.
  static void SkipDailyReward() { fw::Prefs::SetInt("ShowDailyBonus", 1); }
  // Presses and releases the pointer on an element, as a finger would; fails the test
  // when something else lies on top of it or it is not shown.
  void Tap(fw::GameObject* element) {
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(fw::ui::UiService::Click(element)) << element->Path() << " cannot be tapped";
  }
  void Tap(const std::string& path) { Tap(Find(path)); }
  template <class T>
  void Tap(const fw::Ref<T>& control) {
    ASSERT_TRUE(control);
    Tap(control->gameObject());
  }
  bool Shown(const std::string& path) { return TryFind(path) != nullptr; }
  static bool Shown(const fw::GameObject* object) { return object && object->activeInHierarchy(); }
  template <class T>
  static bool Shown(const fw::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, fw::GameObject>)
      return ref && ref->activeInHierarchy();
    else
      return ref && ref->gameObject()->activeInHierarchy();
  }

  // A campaign of `episodes` × `levels` levels: episode 0 unlocked with its first
  // level; `completed` levels of episode 0 completed.
  static std::vector<Episode> Campaign(int episodes, int levels, int completed) {
    std::vector<Episode> list;
    for (int e = 0; e < episodes; ++e) {
      Episode ep;
      ep.Id = e;
      ep.isUnlocked = e == 0;
      for (int l = 0; l < levels; ++l) {
        Level level;
        level.Id = l;
        level.isUnlocked = e == 0 && l <= completed;
        level.isCompleted = e == 0 && l < completed;
        ep.levels.push_back(level);
      }
      list.push_back(ep);
    }
    return list;
  }
  static void StoreCampaign(const std::vector<Episode>& list) {
    fw::Prefs::SetString("GState", GStateSerializer::Write(list));
  }
};

}  // namespace menu_test
