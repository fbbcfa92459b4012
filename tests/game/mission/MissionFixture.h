#pragma once
// A mission built by code on the headless fixture: a campaign of one episode, the
// tracker with its three labels, and a recorder of the end-of-mission reports. The
// kills and the death are raised on the mission's own events, as the enemy damage and
// the player raise them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/MissionEvents.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/PlayerWonHandler.h"
#include "game/mission/TargetHandler.h"
#include "game/player/CharacterDamage.h"
#include "game/player/FPSPlayer.h"
#include "engine/ui/Button.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

struct Report {
  int kills;
  int headshots;
  float timeRemaining;
  bool isWon;
};

class MissionFixture : public GameFixture {
 protected:
  ~MissionFixture() override { MissionEvents::OnPlayerWon.Remove(this); }

  // An object whose components are added and filled before it goes live, so that
  // Awake and OnEnable see the fields: Build("X", [&](GameObject* g) { ... }).
  template <class F>
  GameObject* Build(const std::string& name, F&& fill, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    fill(g);
    g->SetActive(true);
    return g;
  }

  // The campaign: one episode of two levels, the first with this target and time
  // limit, current. Returns the live GameManager.
  GameManager* Campaign(int target, std::int64_t seconds) {
    GameManager* gm = nullptr;
    Build("GameManager", [&](GameObject* g) {
      gm = g->AddComponent<GameManager>();
      Episode episode;
      episode.isUnlocked = true;
      for (int i = 0; i < 2; ++i) {
        Level level;
        level.Id = i;
        level.levelTarget = target;
        level.time = seconds;
        level.levelSceneIndex = 2;
        level.isUnlocked = i == 0;
        episode.levels.push_back(level);
      }
      gm->episodes = {episode};
    });
    return gm;
  }

  ui::Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<ui::Text>(); }

  // The tracker with its labels "Kills", "Progress" and "Timer"; its countdown starts
  // now. An earlier tracker and its labels are destroyed first (a fresh mission).
  TargetHandler* Tracker() {
    for (const char* n : {"Tracker", "Kills", "Progress", "Timer"})
      if (GameObject* old = GameObject::Find(n)) Object::DestroyImmediate(old);
    ui::Text* kills = Label("Kills");
    ui::Text* progress = Label("Progress");
    ui::Text* timer = Label("Timer");
    TargetHandler* t = nullptr;
    Build("Tracker", [&](GameObject* g) {
      t = g->AddComponent<TargetHandler>();
      t->EnemyKillsText = kills;
      t->PlayerKillsText = progress;
      t->TimmerText = timer;
    });
    return t;
  }

  // The result panel "Result" with every label and both buttons, and its handler on
  // "Results"; optionally the pickup hub with `coins` picked up.
  PlayerWonHandler* ResultScreen() {
    GameObject* panel = GameObject::Create("Result");
    auto label = [panel](const std::string& name) {
      return GameObject::Create(name, panel->transform())->AddComponent<ui::Text>();
    };
    auto button = [panel](const std::string& name) {
      return GameObject::Create(name, panel->transform())->AddComponent<ui::Button>();
    };
    PlayerWonHandler* h = nullptr;
    Build("Results", [&](GameObject* g) {
      h = g->AddComponent<PlayerWonHandler>();
      h->PlayerWonWidgit = panel;
      h->NextButton = button("Next");
      h->NextButtonText = label("NextLabel");
      h->BackButton = button("Back");
      h->BackButtonText = label("BackLabel");
      h->DoubleRewardButton = button("Double");
      h->PopupTitle = label("Title");
      h->PlayerKillsCountText = label("Kills Count");
      h->PlayerKillsRewardText = label("Kills Reward");
      h->PlayerHeadshotKillsCountText = label("Headshots Count");
      h->PlayerHeadshotKillsRewardText = label("Headshots Reward");
      h->PlayerBonusKillsCountText = label("Bonus Count");
      h->PlayerBonusKillsRewardText = label("Bonus Reward");
      h->PlayerFinishTimeText = label("Time Count");
      h->PlayerFinishTimeRewardText = label("Time Reward");
      h->PlayerTotalRewardText = label("Total");
    });
    return h;
  }

  CustomCharacterController* Hub(int coins = 0) {
    CustomCharacterController* hub = nullptr;
    Build("Hub", [&](GameObject* g) { hub = g->AddComponent<CustomCharacterController>(); });
    hub->totalCoinsPickedUp = coins;
    return hub;
  }

  // A label of the result panel by its object name.
  static std::string Result(const std::string& name) {
    return GameObject::Find("Result/" + name)->GetComponent<ui::Text>()->text();
  }

  void RecordReports() {
    MissionEvents::OnPlayerWon.Add(this, [this](int k, int h, float t, bool won) { reports.push_back({k, h, t, won}); });
  }

  static void Kill(bool good = false, bool headshot = false) { CharacterDamage::OnNPCKilled.Invoke(good, headshot); }
  static void PlayerDies() { FPSPlayer::OnPlayerDied.Invoke(); }
  static std::string Text(const char* path) { return GameObject::Find(path)->GetComponent<ui::Text>()->text(); }

  std::vector<Report> reports;
};

}  // namespace fw::test
