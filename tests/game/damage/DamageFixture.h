#pragma once
// The damage tests' scene, built by code on the kit fixture: a floor, the NPC registry,
// the mission's pickup hub, the player (capsule, recording player, camera) facing +z
// from 5 m behind the origin, and the mission's soldiers placed from their prefabs.
// Every kill the mission hears of (MissionEvents::OnNPCKilled, which CharacterDamage
// raises) is recorded; the random generator is seeded for each test.
#include <string>
#include <vector>

#include "engine/core/PrefabStore.h"
#include "engine/system/Random.h"
#include "game/mission/CustomCharacterController.h"
#include "game/player/CharacterDamage.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {

class DamageFixture : public KitFixture {
 public:
  struct Kill {
    bool isGoodNPC;
    bool isHeadshot;
  };

  static constexpr const char* kEnemy = "prefabs/mission/EnemySoldier.json";
  static constexpr const char* kAlly = "prefabs/mission/AllySoldier.json";

  DamageFixture() {
    Random::InitState(1234);
    Floor();
    Make(NPCRegistry::kObjectName, {0, 0, 0})->AddComponent<NPCRegistry>();
    hub = Make("Pickup Hub", {0, 0, 0})->AddComponent<CustomCharacterController>();
    GameObject* p = Player({0, 0.05f, -5});
    p->set_tag("Player");
    MissionEvents::OnNPCKilled.Add(this, [this](bool good, bool head) { kills.push_back({good, head}); });
  }
  ~DamageFixture() override { MissionEvents::OnNPCKilled.Remove(this); }

  // A mission soldier from its prefab at `at`, turned `yaw` degrees about +y.
  CharacterDamage* Soldier(const char* prefab, glm::vec3 at, float yaw = 0) {
    GameObject* tmpl = engine().Service<PrefabStore>().Get(prefab);
    EXPECT_NE(tmpl, nullptr) << prefab;
    if (!tmpl) return nullptr;
    GameObject* s = GameObject::Instantiate(tmpl, at, Transform::FromEuler({0, yaw, 0}));
    auto* damage = s->GetComponent<CharacterDamage>();
    EXPECT_NE(damage, nullptr) << prefab;
    return damage;
  }
  // Runs frames until `done()` holds, at most `seconds` of game time; false on the
  // time-out.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  static NPCBrain* Brain(CharacterDamage* d) { return d->GetComponent<NPCBrain>(); }
  static Rigidbody* Bone(CharacterDamage* d, const std::string& path) {
    Transform* t = d->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
  }
  // The player's own hit (the player's transform as the attacker, from its eyes).
  void PlayerHit(IDamageable* target, float damage, bool isExplosion = false) {
    Transform* me = player->transform();
    target->ApplyDamage(damage, {0, 0, 1}, me->position() + glm::vec3(0, 1.6f, 0), me, true, isExplosion, false,
                        nullptr, 0, false);
  }
  // A hit with no attacker (a fall of rocks, say): no reaction, no backstab.
  static void PlainHit(IDamageable* target, float damage) {
    target->ApplyDamage(damage, {0, 0, 1}, {0, 1, -5}, nullptr, false, false, false, nullptr, 0, false);
  }

  CustomCharacterController* hub = nullptr;
  std::vector<Kill> kills;
};

}  // namespace fw::test
