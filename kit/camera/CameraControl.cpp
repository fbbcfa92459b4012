#include "kit/camera/CameraControl.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/system/Random.h"
#include "kit/IAimTarget.h"
#include "kit/IKitPlayer.h"
#include "kit/KitInput.h"
#include "kit/explosives/Explosion.h"
#include "kit/MouseLookState.h"
#include "kit/movement/MovementController.h"
#include "kit/npc/NPCBrain.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"

namespace fw {

FW_COMPONENT(CameraControl, ExecutionOrder::kCamera);

namespace {
// The auto-fire setting (int 0 or 1, default 0; the game declares it with the same
// name and default).
constexpr const char* kAutoFireKey = "AutoFire";
}  // namespace

CameraControl* CameraControl::Main() { return GameObject::FindObjectOfType<CameraControl>(); }

void CameraControl::Awake() {
  localRest_ = transform()->localPosition;
  // The player above the camera (the object with the kit input or the movement), so
  // that other components' Start can look the player up through the camera control.
  if (!playerObject)
    for (Transform* t = transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<KitInput>() || t->gameObject()->GetComponent<MovementController>()) {
        playerObject = Ref<GameObject>(t->gameObject());
        break;
      }
}

void CameraControl::Start() {
  if (!weaponObject) {
    if (auto* inv = GetComponentInChildren<WeaponInventory>(true)) weaponObject = Ref<GameObject>(inv->gameObject());
  }
  if (weaponObject) inventory_ = weaponObject->GetComponent<WeaponInventory>();
  if (!playerObject && inventory_ && inventory_->playerObject) playerObject = inventory_->playerObject;
  for (Transform* t = transform(); t && !look_; t = t->parent()) {
    look_ = t->gameObject()->GetComponent<MouseLookState>();
    if (look_) lookTransform_ = t;
  }
}

void CameraControl::Update() {
  // "Toggle Camera": first ↔ third person.
  if (!input_ && playerObject) input_ = playerObject->GetComponent<KitInput>();
  if (input_ && input_->toggleCameraDown) thirdPerson = !thirdPerson;
  if (look_) look_->thirdPerson = thirdPerson;
  if (inventory_) inventory_->cameraRotating = rotating;
  Aim();
  if (!aimOnEnemy || !inventory_) return;
  IKitPlayer* player = playerObject ? playerObject->GetComponent<IKitPlayer>() : nullptr;
  if (!player || !player->IsAutoFireOn()) return;
  if (Prefs::GetInt(kAutoFireKey, 0) != 1) return;
  if (WeaponBehavior* w = inventory_->Current()) w->autoFireRequest = true;
}

void CameraControl::Aim() {
  const glm::vec3 origin = transform()->position();
  const glm::vec3 dir = transform()->forward();
  RaycastHit hit;
  aimHit = Physics::Raycast(origin, dir, &hit, aimRange, aimMask);
  aimOnEnemy = false;
  if (!aimHit) {
    aimDistance = aimRange;
    aimPoint = origin + dir * aimRange;
    return;
  }
  aimDistance = hit.distance;
  aimPoint = hit.point;
  GameObject* g = hit.collider->gameObject();
  if (g->tag() != "Flesh" && g->tag() != "gun") return;
  if (const IAimTarget* npc = g->GetComponentInParent<IAimTarget>()) {
    aimOnEnemy = npc->Faction() != NPCBrain::kPlayerFaction && !npc->IsDead();
  } else if (const NPCBrain* brain = g->GetComponentInParent<NPCBrain>()) {
    // An NPC whose damage side does not answer: its brain's faction, taken as alive.
    aimOnEnemy = !brain->IsFriendly();
  }
}

void CameraControl::Kick(float pitch, float yaw) { kick_ += glm::vec3(-pitch, yaw, 0.0f); }

void CameraControl::Shake(float amount) { shake_ = std::max(shake_, amount); }

void CameraControl::OnEnable() {
  Explosion::OnShake.Add(this, [this](float strength, glm::vec3) { Shake(strength); });
}

void CameraControl::OnDisable() { Explosion::OnShake.Remove(this); }

void CameraControl::LateUpdate() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  // Kicks and shakes: an offset on top of the look's rotation, decaying.
  glm::vec3 offset = kick_;
  if (shake_ > 1e-3f) offset += glm::vec3(Random::Range(-shake_, shake_), Random::Range(-shake_, shake_), 0.0f);
  const float decay = std::exp(-shakeDecay * dt);
  kick_ *= decay;
  shake_ *= decay;
  if (look_) {
    look_->kickX = offset.y;
    look_->kickY = -offset.x;
  }

  // Third person: the look has left its object alone; turn it as the look wants (with
  // the kicks), then back off behind the head, pulled in before walls.
  if (thirdPerson && look_ && lookTransform_ && Time::timeScale() > 0)
    lookTransform_->set_rotation(look_->viewRotation * Transform::FromEuler({offset.x, offset.y, 0.0f}));
  float want = thirdPerson ? zoomDistance : 0.0f;
  if (want > 0 && t->parent()) {
    const glm::vec3 head = t->parent()->TransformPoint(localRest_);
    RaycastHit hit;
    if (Physics::Raycast(head, -t->forward(), &hit, want, LayerMask::Of(0))) want = std::max(0.0f, hit.distance - 0.2f);
  }
  currentDistance = want;
  t->localPosition = localRest_;
  if (currentDistance > 0) t->set_position(t->position() - t->forward() * currentDistance);
}

void CameraControl::Visit(Archive& a) {
  a("playerObject", playerObject);
  a("weaponObject", weaponObject);
  a("aimRange", aimRange);
  a("aimMask", aimMask);
  a("thirdPerson", thirdPerson);
  a("zoomDistance", zoomDistance);
  a("shakeDecay", shakeDecay);
}

}  // namespace fw
