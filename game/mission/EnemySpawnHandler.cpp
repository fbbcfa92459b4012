/*
 * Divides the level's kill target among the first spawners and puts the player at a start point,
 * both once in Start. Later GetSpawnTransform draws places from the same NPCSpawners list that
 * split wrote its counts to, including spawners that took no share.
 */
#include "game/mission/EnemySpawnHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/system/Random.h"
#include "game/mission/MissionLevel.h"

FW_COMPONENT(EnemySpawnHandler);

fw::Ref<EnemySpawnHandler> EnemySpawnHandler::Instance;

void EnemySpawnHandler::Visit(fw::Archive& a) {
  a("NPCSpawners", NPCSpawners);
  a("PlayerSpawnPoints", PlayerSpawnPoints);
  a("Player", Player);
}

fw::Component::SceneFieldProblem EnemySpawnHandler::CheckSceneFields() const {
  int spawners = 0;
  for (const auto& s : NPCSpawners) spawners += s ? 1 : 0;
  // Only filled entries count here, so three spawners plus one empty entry pass this check and are
  // refused by the next one.
  if (spawners < kSharedSpawners)
    return {"NPCSpawners", "at least " + std::to_string(kSharedSpawners) + " NPC spawners (it has " +
                               std::to_string(spawners) + ")"};
  if (spawners != static_cast<int>(NPCSpawners.size())) return {"NPCSpawners", "NPC spawners only, no empty entry"};
  if (PlayerSpawnPoints.empty()) return {"PlayerSpawnPoints", "at least one player spawn point"};
  for (const auto& p : PlayerSpawnPoints)
    if (!p) return {"PlayerSpawnPoints", "scene objects only, no empty entry"};
  if (!Player) return {"Player", "the player's root object"};
  return {};
}

void EnemySpawnHandler::Awake() { Instance = this; }

void EnemySpawnHandler::Start() {
  const Level* level = MissionLevel::Current().level;
  if (level) {
    split(level->levelTarget, kSharedSpawners);
  } else {
    fw::Log::Error("EnemySpawnHandler: no current level; the spawners keep their scene counts");
  }

  if (!PlayerSpawnPoints.empty() && Player) {
    // The result indexes the list directly, so this relies on Range leaving out its upper bound.
    const int i = fw::Random::Range(0, static_cast<int>(PlayerSpawnPoints.size()));
    if (const fw::Ref<fw::GameObject>& point = PlayerSpawnPoints[static_cast<size_t>(i)])
      Player->transform()->set_position(point->transform()->position());
  }
  // Activation comes after the move, so whatever wakes with the player already finds it at the
  // start point.
  if (Player) Player->SetActive(true);
}

void EnemySpawnHandler::split(int x, int n) {
  if (n <= 0 || x < n) {
    fw::Log::Error("Error");
    return;
  }
  const int q = x / n;
  const int r = x - q * n;
  for (int i = 0; i < n && static_cast<size_t>(i) < NPCSpawners.size(); ++i) {
    fw::NPCSpawner* spawner = NPCSpawners[static_cast<size_t>(i)].Get();
    if (!spawner) continue;
    // The larger shares go to the end: 11 among 3 gives q = 3 and r = 2, so i = 0 gets 3 and i = 1
    // and 2 get 4 each.
    spawner->NPCCount = (r != 0 && i >= n - r) ? q + 1 : q;
  }
}

fw::Transform* EnemySpawnHandler::GetSpawnTransform() {
  if (NPCSpawners.empty()) return nullptr;
  const int i = fw::Random::Range(0, static_cast<int>(NPCSpawners.size()));
  fw::NPCSpawner* spawner = NPCSpawners[static_cast<size_t>(i)].Get();
  return spawner ? spawner->transform() : nullptr;
}
