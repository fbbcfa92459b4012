#pragma once
// A headless engine for the kit's tests, with objects built by code: a floor, a player
// (capsule, input record, recording player, camera rig), walls and targets, and
// recording stand-ins for what the game implements (IKitPlayer, IDamageable,
// IWeaponEffects, the mouse look).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/IProjectileLauncher.h"
#include "kit/IWeaponEffects.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponData.h"
#include "kit/weapons/WeaponInventory.h"

namespace fw::test {

// The input record, filled by the test instead of controls.
class ScriptedInput : public Behaviour, public KitInput {};

// Records every call the kit makes on the player.
class RecordingPlayer : public Behaviour, public IKitPlayer {
 public:
  struct Hit {
    float damage;
    Transform* attacker;
    bool melee;
  };
  std::vector<Hit> hits;
  std::vector<float> heals;
  int kitHeals = 0, grenadesThrown = 0, hitTimes = 0;
  std::vector<float> bulletTimes;
  bool zoomed = false, autoFire = false, restarting = false;
  int healthKits = 3;

  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) override {
    hits.push_back({damage, attacker, isMeleeAttack});
  }
  void HealPlayer(float healAmt, bool) override { heals.push_back(healAmt); }
  void HealPlayer() override {
    if (healthKits <= 0) return;
    --healthKits;
    ++kitHeals;
  }
  void FireGrenade() override { ++grenadesThrown; }
  void UpdateHitTime() override { ++hitTimes; }
  void ActivateBulletTime(float duration) override { bulletTimes.push_back(duration); }
  bool IsZoomed() const override { return zoomed; }
  bool IsAutoFireOn() const override { return autoFire; }
  bool IsRestarting() const override { return restarting; }
  int HealthKitCount() const override { return healthKits; }
  float TotalDamage() const {
    float t = 0;
    for (const Hit& h : hits) t += h.damage;
    return t;
  }
};

// Records the hits passed to a damageable (an NPC part, a barrel).
class RecordingDamageable : public Behaviour, public IDamageable {
 public:
  struct Hit {
    float damage;
    glm::vec3 dir;
    bool isPlayer, isExplosion;
    Rigidbody* body;
  };
  std::vector<Hit> hits;
  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3, Transform*, bool isPlayer, bool isExplosion, bool,
                   Rigidbody* hitBody, float, bool) override {
    hits.push_back({damage, attackDir, isPlayer, isExplosion, hitBody});
  }
};

class RecordingEffects : public Behaviour, public IWeaponEffects {
 public:
  int flashes = 0, tracers = 0, shells = 0;
  std::vector<std::string> impacts;
  void MuzzleFlash(Transform*) override { ++flashes; }
  void Tracer(const glm::vec3&, const glm::vec3&) override { ++tracers; }
  void EjectShell(Transform*) override { ++shells; }
  void Impact(Collider*, const glm::vec3&, const glm::vec3&, const std::string& tag) override {
    impacts.push_back(tag);
  }
};

// Records what the weapons launch.
class RecordingLauncher : public Behaviour, public IProjectileLauncher {
 public:
  std::vector<std::string> launched;  // the weapons' data names or display names
  void Launch(const WeaponData& weapon, const glm::vec3&, const glm::vec3&, Transform*) override {
    launched.push_back(weapon.displayName);
  }
};

// The mouse look's fields, without turning anything.
class PlainLook : public Behaviour, public MouseLookState {};

class KitFixture : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  KitFixture() {
    Log::SetTerminal(false);
    Prefs::DeleteKey("GameGunIndex");
    Prefs::DeleteKey("GrenadesKit");
  }
  ~KitFixture() override { Log::SetTerminal(true); }

  void Frames(int n, float seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine_->Step(seconds);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  GameObject* Make(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->localPosition = position;
    return g;
  }
  BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false, int layer = 0) {
    GameObject* g = Make(name, position);
    g->set_layer(layer);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    b->set_enabled(false);  // fields set after AddComponent take effect through a re-enable
    b->set_enabled(true);
    return b;
  }
  // A static 60 × 1 × 60 floor whose top is at y = 0.
  BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

  // The player: capsule 1.8 m × 0.4 m at `feet` on layer 8, with the scripted input and
  // the recording player; "Head" (the camera's parent) and "Head/Camera" below it.
  GameObject* Player(glm::vec3 feet = {0, 0.05f, 0}) {
    GameObject* p = Make("Player", feet);
    p->set_layer(8);
    auto* cc = p->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    input = p->AddComponent<ScriptedInput>();
    player = p->AddComponent<RecordingPlayer>();
    head = Make("Head", {0, 1.65f, 0}, p->transform())->transform();
    camera = Make("Camera", {0, 0, 0}, head)->transform();
    look = camera->gameObject()->AddComponent<PlainLook>();
    return p;
  }

  // A weapon record made in code: a hit-scan gun at `number` with no spread and no
  // sounds, owned.
  static std::shared_ptr<WeaponData> Gun(int number, FireMode mode = FireMode::Auto) {
    auto d = std::make_shared<WeaponData>();
    d->weaponNumber = number;
    d->fireMode = mode;
    d->allowAuto = d->allowBurst = d->allowSemi = true;
    d->damage = 25;
    d->fireRate = 0.1f;
    d->spread = 0;
    d->bulletsPerClip = d->bulletsToReload = 5;
    d->ammo = 7;
    d->maxAmmo = 100;
    d->reloadTime = 1.0f;
    d->recoilPitch = 1.5f;
    d->recoilYaw = 0.5f;
    d->haveWeapon = true;
    return d;
  }
  // The weapon object "Weapons" under the camera with the inventory and one child per
  // record ("Weapon <number>"); activated once all are in, so the inventory's Awake
  // sees them. The inventory's load grace is left at 2 s.
  WeaponInventory* Arm(const std::vector<std::shared_ptr<WeaponData>>& weapons) {
    GameObject* w = Make("Weapons", {0.2f, -0.2f, 0.3f}, camera);
    w->SetActive(false);
    effects = w->AddComponent<RecordingEffects>();
    launcher = w->AddComponent<RecordingLauncher>();
    inventory = w->AddComponent<WeaponInventory>();
    for (const auto& d : weapons) {
      GameObject* g = Make("Weapon " + std::to_string(d->weaponNumber), {0, 0, 0}, w->transform());
      g->AddComponent<WeaponBehavior>()->data = d;
    }
    w->SetActive(true);
    return inventory;
  }
  WeaponBehavior* Weapon(int number) { return inventory->At(number); }

  Engine& engine() { return *engine_; }
  LogCapture& log() { return log_; }

  ScriptedInput* input = nullptr;
  RecordingPlayer* player = nullptr;
  Transform* head = nullptr;
  Transform* camera = nullptr;
  PlainLook* look = nullptr;
  WeaponInventory* inventory = nullptr;
  RecordingEffects* effects = nullptr;
  RecordingLauncher* launcher = nullptr;

 private:
  LogCapture log_;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

}  // namespace fw::test
