// The four mission arenas (scenes 2-5), each loaded headless: the parts a mission
// needs are there and wired, every place the mission uses lies on one walkable region
// of the navigation grid, spawned soldiers hunt the player down, the arenas differ in
// look, difficulty rises from one episode to the next, and the generator writes
// exactly the committed files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/EnemySpawnHandler.h"
#include "game/mission/TargetHandler.h"
#include "game/player/FPSPlayer.h"
#include "kit/explosives/ExplosiveObject.h"
#include "kit/npc/NPCAttack.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponInventory.h"
#include "tests/support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// Four of the five tests load real mission scenes: they walk the build indices 2 to 5, start each
// mission through StartMission, then look objects up by scene path and read their components.
// StartMission passes through the menu scene first, since the campaign held by GameManager has to
// exist before a mission loads. The scene number also selects the episode, so scene order and
// episode order must stay in step. The last test loads no scene and compares generated files with
// committed ones byte for byte.
constexpr int kFirstMission = 2;
constexpr int kMissions = 4;

class MissionArenasTest : public fw::test::GameFixture {
 protected:
  // Lists direct children only, in sibling order, so the crates inside a gift box or the parts of
  // a soldier are not mixed in. The parent must not be null.
  static std::vector<fw::GameObject*> Children(fw::GameObject* parent) {
    std::vector<fw::GameObject*> out;
    for (int i = 0; i < parent->transform()->childCount(); ++i)
      out.push_back(parent->transform()->GetChild(i)->gameObject());
    return out;
  }
  static fw::NPCSpawner* Spawner(fw::GameObject* g) { return g->GetComponent<fw::NPCSpawner>(); }
  // The soldier template the scene's spawners copy.
  static fw::GameObject* Template() {
    // Only the first spawner is asked, so what the tests say about the template covers the other
    // spawners only if they share it. There must be at least one child under "NPC Spawners".
    fw::GameObject* first = fw::GameObject::Find("NPC Spawners")->transform()->GetChild(0)->gameObject();
    return Spawner(first)->NPCPrefab.Get();
  }
  // Mission `scene` as its episode's first level, after the menu (whose campaign the
  // mission reads).
  void StartMission(int scene) {
    LoadScene(1);
    Frames(1);
    GameManager& campaign = *GameManager::Instance;
    // Scene 2 maps to episodes[0] and scene 5 to episodes[3]. The episode needs at least one
    // level, because front() on an empty list is undefined.
    const Episode& episode = campaign.episodes[static_cast<size_t>(scene - kFirstMission)];
    campaign.currentEpisode = episode;
    campaign.currentLevel = episode.levels.front();
    LoadScene(scene);
  }
  static std::string ReadFile(const fs::path& p) {
    // Binary mode keeps line endings untouched, so the comparison is exact. A file that cannot be
    // opened gives an empty string instead of an error, so callers must rule out empty content
    // themselves.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(MissionArenasTest, EveryArenaHoldsTheMissionsParts) {
  for (int scene = kFirstMission; scene < kFirstMission + kMissions; ++scene) {
    SCOPED_TRACE(scene);
    StartMission(scene);
    Frames(2);
    // The mission's rules and the player, wired to the HUD.
    EXPECT_TRUE(TargetHandler::Instance);
    EXPECT_TRUE(EnemySpawnHandler::Instance);
    EXPECT_TRUE(CustomCharacterController::instance);
    ASSERT_TRUE(FPSPlayer::Instance);
    EXPECT_TRUE(FPSPlayer::Instance->gameObject()->activeInHierarchy()) << "activated by the spawn handler";
    EXPECT_TRUE(FPSPlayer::Instance->hudCanvasObj);
    EXPECT_TRUE(FPSPlayer::Instance->healthbar);
    EXPECT_TRUE(FPSPlayer::Instance->crosshairUiObj);
    // The hub and every object it names.
    ASSERT_TRUE(UIManager::Instance);
    const UIManager& hub = *UIManager::Instance;
    ASSERT_TRUE(hub.playerWeapons);
    EXPECT_NE(hub.playerWeapons->GetComponent<fw::WeaponInventory>(), nullptr);
    // The loop holds pointers to the references, so each one is tested for being set before it is
    // dereferenced. A failed ASSERT leaves the whole test, and the remaining arenas are then not
    // checked.
    for (const auto* ref : {&hub.weaponGiftPanel, &hub.weaponGiftPanelBG, &hub.zoomImage, &hub.onPickupShow}) {
      ASSERT_TRUE(*ref);
      EXPECT_FALSE((*ref)->activeInHierarchy()) << (*ref)->Path() << " starts hidden";
    }
    EXPECT_NE(hub.onPickupShow->GetComponentInChildren<fw::ui::Text>(true), nullptr) << "the notice's text";
    EXPECT_EQ(hub.environmentObject.Get(), Find("Arena"));
    // The gift boxes: the panel's weapon choices and the zone of crates in the world,
    // a trigger tagged "WeaponGift".
    int choices = 0, zones = 0;
    for (const auto& box : hub.giftBoxes) {
      ASSERT_TRUE(box);
      // activeSelf is the right question here: the weapon choices sit under the gift panel, which
      // was just found hidden, so activeInHierarchy would be false for them.
      EXPECT_TRUE(box->activeSelf()) << box->Path() << " shown when the mission starts";
      if (box->transform()->IsChildOf(hub.weaponGiftPanel->transform())) {
        // The comparison adds 1 or 0. A box under the panel without a button is therefore not a
        // choice and shows up as a count other than 3, while a box outside the panel counts as a
        // zone.
        choices += box->GetComponent<fw::ui::Button>() != nullptr;
        continue;
      }
      ++zones;
      EXPECT_EQ(box->tag(), "WeaponGift");
      auto* trigger = box->GetComponent<fw::Collider>();
      ASSERT_NE(trigger, nullptr);
      EXPECT_TRUE(trigger->isTrigger);
      EXPECT_GE(box->transform()->childCount(), 3) << "the crates";
    }
    EXPECT_EQ(choices, 3);
    EXPECT_EQ(zones, 1);

    // Ground on layer 0 under the environment root; light, fog, the NPC manager, navigation.
    fw::GameObject* ground = Find("Arena/Ground");
    EXPECT_EQ(ground->layer(), 0);
    EXPECT_NE(ground->GetComponent<fw::Collider>(), nullptr);
    // The ground's own collider is among these, as it lies under the same root, so at least 20
    // others are needed to pass.
    EXPECT_GT(Find("Arena")->GetComponentsInChildren<fw::Collider>().size(), 20u) << "walls and cover";
    ASSERT_NE(fw::RenderSettings::Active(), nullptr);
    EXPECT_TRUE(fw::RenderSettings::Active()->fog);
    bool directional = false;
    for (auto* light : fw::GameObject::FindObjectsOfType<fw::Light>()) directional |= light->type == fw::Light::Type::Directional;
    EXPECT_TRUE(directional);
    ASSERT_NE(fw::NPCRegistry::Find(), nullptr);
    EXPECT_NE(FindType<fw::NavSurface>(false), nullptr);
    EXPECT_GT(engine().Service<fw::NavService>().grid().walkableCount(), 10000);

    // Spawning: three spawners for the target's shares and further ones; three
    // player spawn points; the template inactive, hunting the player.
    EXPECT_GE(Children(Find("Player Spawn Points")).size(), 3u);
    EXPECT_GE(Children(Find("NPC Spawners")).size(), 4u);
    fw::GameObject* templ = Template();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_TRUE(templ->GetComponent<fw::NPCBrain>()->huntPlayer);

    // Pickups, gifts and barrels.
    int coins = 0, health = 0, grenades = 0, weapons = 0;
    for (fw::GameObject* p : Children(Find("Pickups"))) {
      // This is a prefix test, and the trailing space matters: "Coin 7" counts, "Coins" does not.
      // The checks below are independent, so one object can add to several tallies.
      if (p->name().rfind("Coin ", 0) == 0) ++coins;
      if (p->GetComponent<fw::HealthPickup>()) ++health;
      // An ammo pickup counts only when its weapon number is the inventory's own grenade number,
      // so renumbering the weapons must be carried through to the pickups.
      if (auto* a = p->GetComponent<fw::AmmoPickup>())
        grenades += a->weaponNumber == hub.playerWeapons->GetComponent<fw::WeaponInventory>()->grenadeNumber;
      if (auto* w = p->GetComponent<fw::WeaponPickup>()) weapons += w->weaponNumber == 10;
    }
    EXPECT_GE(coins, 20);
    EXPECT_GE(health, 2);
    EXPECT_GE(grenades, 2);
    EXPECT_GE(weapons, 1);
    int barrels = 0;
    for (fw::GameObject* b : Children(Find("Barrels"))) barrels += b->GetComponent<fw::ExplosiveObject>() != nullptr;
    EXPECT_GE(barrels, 3);

    // The mission canvas: briefing shown, result panel hidden with every label.
    EXPECT_TRUE(TryFind("Mission Canvas/PlayerTargetWidgit"));
    fw::Transform* resultsAt = Find("Mission Canvas")->transform()->Find("PlayerWonWidgit");
    ASSERT_NE(resultsAt, nullptr);
    fw::GameObject* results = resultsAt->gameObject();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->activeInHierarchy());
    std::set<std::string> labels;
    // Inactive labels have to be included because the panel is hidden at this point. The set drops
    // duplicate names, so the check proves that a label exists, not that it is unique.
    for (auto* t : results->GetComponentsInChildren<fw::ui::Text>(true)) labels.insert(t->gameObject()->name());
    for (const char* name :
         {"PopupTitle", "PlayerKillsCountText", "PlayerKillsRewardText", "PlayerHeadshotKillsCountText",
          "PlayerHeadshotKillsRewardText", "PlayerBonusKillsCountText", "PlayerBonusKillsRewardText",
          "PlayerFinishTimeText", "PlayerFinishTimeRewardText", "PlayerTotalRewardText"})
      EXPECT_TRUE(labels.count(name)) << name;
    std::set<std::string> buttons, hidden;
    for (auto* b : results->GetComponentsInChildren<fw::ui::Button>(true)) {
      buttons.insert(b->gameObject()->name());
      // With the panel hidden, activeInHierarchy would report every button as hidden; activeSelf
      // picks out those switched off individually. The exact set comparison below fails both when
      // a further button is off and when DoubleRewardButton is on.
      if (!b->gameObject()->activeSelf()) hidden.insert(b->gameObject()->name());
    }
    for (const char* name : {"NextButton", "BackButton", "RankingButton", "DoubleRewardButton"})
      EXPECT_TRUE(buttons.count(name)) << name;
    EXPECT_EQ(hidden, std::set<std::string>{"DoubleRewardButton"});
  }
}

TEST_F(MissionArenasTest, EveryPlaceTheMissionUsesIsOnTheWalkableRegionOfThePlayersStart) {
  for (int scene = kFirstMission; scene < kFirstMission + kMissions; ++scene) {
    SCOPED_TRACE(scene);
    StartMission(scene);
    Frames(1);
    const fw::NavGrid& grid = engine().Service<fw::NavService>().grid();
    auto regionAt = [&](const glm::vec3& p) {
      int x = 0, z = 0;
      // A point outside the grid yields -2, which can never match the reference region, as that is
      // required to be 0 or more.
      return grid.CellAt(p, x, z) ? grid.Region(x, z) : -2;
    };
    std::vector<fw::GameObject*> places;
    for (const char* root : {"Player Spawn Points", "NPC Spawners", "Pickups", "Gift Zone", "Barrels"})
      for (fw::GameObject* g : Children(Find(root))) places.push_back(g);
    // The reference is the first player spawn point, because that root is listed first; reordering
    // the list would change what the others are measured against.
    const int region = regionAt(places.front()->transform()->position());
    ASSERT_GE(region, 0);
    for (fw::GameObject* g : places)
      EXPECT_EQ(regionAt(g->transform()->position()), region) << g->Path() << " is off the player's region";
  }
}

TEST_F(MissionArenasTest, SpawnedSoldiersHuntThePlayerDownOnTheGrid) {
  for (int scene = kFirstMission; scene < kFirstMission + kMissions; ++scene) {
    SCOPED_TRACE(scene);
    StartMission(scene);
    Frames(1);  // the spawn handler puts the player at a start point
    ASSERT_TRUE(FPSPlayer::Instance);
    FPSPlayer::Instance->invulnerable = true;  // it stands still and takes the fire
    fw::GameObject* player = Find("Player");
    const glm::vec3 start = player->transform()->position();
    fw::NPCBrain* attacker = nullptr;
    // Besides answering, the predicate stores the soldier it found, and the checks after the wait
    // use it. If several attack at once, the last in the registry is kept. The wait must be
    // asserted, since attacker is still null after a timeout.
    auto attacking = [&] {
      for (fw::NPCBrain* b : fw::NPCRegistry::Find()->Npcs)
        if (b->state == fw::NPCBrain::State::Attack && b->target.Get() == player) attacker = b;
      return attacker != nullptr;
    };
    ASSERT_TRUE(RunUntil(attacking, 60, "a spawned soldier attacking the player"));
    EXPECT_LE(glm::distance(attacker->transform()->position(), player->transform()->position()),
              attacker->attackRange + 0.5f);
    ASSERT_TRUE(attacker->spawner) << "it came from a spawner";
    // The distance is checked to every spawner, not just the soldier's own, so standing beside
    // another one fails too. Together with the player's 1 unit limit below, this shows that the
    // soldier closed the gap.
    for (fw::GameObject* place : Children(Find("NPC Spawners")))
      EXPECT_GT(glm::distance(attacker->transform()->position(), place->transform()->position()), 3.0f)
          << "it walked from where it appeared";
    EXPECT_LT(glm::distance(player->transform()->position(), start), 1.0f) << "the player stayed where it started";
  }
}

TEST_F(MissionArenasTest, ArenasDifferInLookAndDifficultyRisesAcrossTheCampaign) {
  std::vector<glm::vec4> skies;
  // These starting values let the first arena pass the comparisons, provided its accuracy is above
  // 0. After that, delay and reaction time must strictly fall and accuracy must strictly rise,
  // while the spawner count may stay equal.
  float lastDelay = 1e9f, lastAccuracy = 0, lastReaction = 1e9f;
  int lastSpawners = 0;
  for (int scene = kFirstMission; scene < kFirstMission + kMissions; ++scene) {
    SCOPED_TRACE(scene);
    StartMission(scene);
    Frames(1);
    auto* camera = Find("Player/Head/Main Camera")->GetComponent<fw::Camera>();
    // Each sky is compared with all earlier ones, six pairs over four arenas. With equal alpha,
    // colours 0.1 apart in red, green and blue are about 0.17 apart and pass; 0.05 in each gives
    // about 0.09 and fails.
    for (const glm::vec4& sky : skies) EXPECT_GT(glm::distance(sky, camera->backgroundColor), 0.15f);
    skies.push_back(camera->backgroundColor);

    const auto spawners = Children(Find("NPC Spawners"));
    const float delay = Spawner(spawners[0])->spawnDelay;
    const auto* attack = Template()->GetComponent<fw::NPCAttack>();
    EXPECT_LT(delay, lastDelay);
    EXPECT_GT(attack->accuracy, lastAccuracy);
    EXPECT_LT(attack->reactionTime, lastReaction);
    EXPECT_GE(static_cast<int>(spawners.size()), lastSpawners);
    lastDelay = delay;
    lastAccuracy = attack->accuracy;
    lastReaction = attack->reactionTime;
    lastSpawners = static_cast<int>(spawners.size());
  }
}

TEST_F(MissionArenasTest, TheGeneratorWritesTheCommittedScenes) {
  // The script writes into the fixture's data folder, so a run leaves the committed assets
  // untouched.
  const fs::path out = fs::path(dataDir()) / "generated";
  fs::create_directories(out / "scenes");
  const std::string command =
      "python3 " FW_SOURCE_DIR "/tools/arena/make_arenas.py " + out.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // File names count from 1 to 4, unlike the build indices 2 to 5 used by the other tests.
  for (int n = 1; n <= kMissions; ++n) {
    const std::string name = "scenes/Mission" + std::to_string(n) + ".json";
    SCOPED_TRACE(name);
    const std::string committed = ReadFile(fs::path(FW_SOURCE_DIR) / "assets" / name);
    // Without this check, a scene missing on both sides would compare as two equal empty strings.
    ASSERT_FALSE(committed.empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole scene files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadFile(out / name) == committed) << "run tools/arena/make_arenas.py and commit its output";
  }
}

}  // namespace
