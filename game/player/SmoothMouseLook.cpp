#include "game/player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/GameConfiguration.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/SettingsWidget.h"
#include "kit/KitInput.h"
#include "kit/camera/CameraControl.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "packages/touch_controls/TouchControls.h"

// After the weapons' recoil and the ironsights' sensitivity, before the camera control.
FW_COMPONENT(SmoothMouseLook, fw::ExecutionOrder::kCamera - 10);

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};  // positive pitch looks up
constexpr glm::vec3 kAimAbove{0.0f, 1.5f, 0.0f};
constexpr float kAssistAngle = 20.0f;   // degrees off the view within which a target locks
constexpr float kFastTurn = 2.0f;       // |lookX × sensitivityAmt| at which the assist lets go
constexpr float kUnsmoothedFor = 0.1f;  // seconds after playerMovedTime

glm::quat AngleAxis(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// The signed smallest angle from `from` to `to`, degrees in [−180, 180).
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d >= 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
  return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

// The rotation from its pitch and yaw alone.
glm::quat WithoutRoll(const glm::quat& q) {
  const glm::vec3 e = fw::Transform::ToEuler(q);
  return fw::Transform::FromEuler({e.x, e.y, 0.0f});
}

float AngleBetween(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

void SetPointer(bool locked) {
  fw::TouchControls& controls = fw::TouchControls::Instance();
  // Only changes reach the window: a request every frame would be a system call each.
  if (controls.pointerLocked() != locked) controls.RequestPointerLock(locked);
  if (controls.cursorVisible() == locked) controls.RequestCursorVisible(!locked);
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::UpdateSensitivity() { sensitivity = SettingsKeys::Sensitivity.Get() * 4.0f; }

void SmoothMouseLook::ClearAutoAim() {
  isAutoAiming = false;
  closestEnemy.Reset();
}

void SmoothMouseLook::OnEnable() {
  SettingsWidget::OnSensitivityChanged.Add(this, [this] { UpdateSensitivity(); });
  PausePopupWidget::OnSensitivityChanged.Add(this, [this] { UpdateSensitivity(); });
}

void SmoothMouseLook::OnDisable() {
  SettingsWidget::OnSensitivityChanged.Remove(this);
  PausePopupWidget::OnSensitivityChanged.Remove(this);
  // A look that goes (scene change, player removed) gives the pointer back, so a menu
  // that follows is not left without a cursor. The service is only looked up: none is
  // made while a scene is torn down.
  if (!fw::Engine::HasCurrent()) return;
  if (auto* controls = fw::Engine::Current().FindService<fw::TouchControls>()) {
    if (controls->pointerLocked()) controls->RequestPointerLock(false);
    if (!controls->cursorVisible()) controls->RequestCursorVisible(true);
  }
}

void SmoothMouseLook::Start() {
  fw::GameObject* playerObject = nullptr;
  if (fw::Camera* cam = fw::Camera::main())
    if (auto* control = cam->GetComponent<fw::CameraControl>()) playerObject = control->playerObject.Get();
  if (playerObject) input_ = playerObject->GetComponent<fw::KitInput>();
  for (fw::Transform* t = transform(); t && !input_; t = t->parent()) input_ = t->gameObject()->GetComponent<fw::KitInput>();
  if (!npcRegistry) npcRegistry = fw::NPCRegistry::Find();

  if (auto* body = GetComponent<fw::Rigidbody>()) body->set_freezeRotation(true);
  if (fw::Transform* parent = transform()->parent()) {
    const glm::vec3 e = parent->eulerAngles();
    originalRotation = fw::Transform::FromEuler({e.x, e.y, 0.0f});
  } else {
    originalRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  sensitivity = sensitivityAmt = SettingsKeys::Sensitivity.Get() * 4.0f;
  fw::TouchControls::Instance().RequestCursorVisible(false);
}

void SmoothMouseLook::Update() {
  const float timeScale = fw::Time::timeScale();
  const float smoothDelta = fw::Time::smoothDeltaTime();
  if (!(timeScale > 0.0f && smoothDelta > 0.0f)) {
    SetPointer(false);
    return;
  }
  SetPointer(true);
  const float oldRotationX = rotationX;
  const float lookX = input_ ? input_->lookX : 0.0f;
  const float lookY = input_ ? input_->lookY : 0.0f;

  if (!dzAiming) {
    rotationX += lookX * sensitivityAmt * timeScale;
    rotationY += (invertVerticalLook ? -1.0f : 1.0f) * lookY * sensitivityAmt * timeScale;
  }

  // A kick that would carry the view past its limit becomes part of the rotation.
  if (maximumY - lookY * sensitivityAmt * timeScale < recoilY) {
    rotationY += recoilY;
    recoilY = 0.0f;
  }
  if (maximumX - lookX * sensitivityAmt * timeScale < recoilX) {
    rotationX += recoilX;
    recoilX = 0.0f;
  }

  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;

  xQuaternion = AngleAxis(rotationX + recoilX, kUp);
  yQuaternion = AngleAxis(rotationY + recoilY, kLeft);
  horizontalDelta = DeltaAngle(oldRotationX, rotationX);
  viewRotation = originalRotation * xQuaternion * yQuaternion;

  // The camera control turns the head to viewRotation and orbits behind it.
  if (thirdPerson) return;

  if (!TargetAssist()) {
    isAutoAiming = false;
    closestDistanceToEnemy = std::numeric_limits<float>::infinity();
    smoothFactor = smoothSpeed * smoothDelta * 60.0f / timeScale;
  }

  fw::Transform* t = transform();
  // The camera control's kicks and shakes ride on top, unsmoothed by the look's state.
  const glm::quat kick = fw::Transform::FromEuler({-kickY, kickX, 0.0f});
  const glm::quat target = viewRotation * kick;
  const glm::quat turned =
      fw::Time::time() - playerMovedTime > kUnsmoothedFor ? Slerp(t->rotation(), target, smoothFactor) : target;
  t->set_rotation(WithoutRoll(turned));
}

bool SmoothMouseLook::TargetAssist() {
  const float lookX = input_ ? input_->lookX : 0.0f;
  const float turn = lookX * sensitivityAmt;
  fw::NPCRegistry* registry = npcRegistry.Get();
  if (GameConfiguration::GetTargetAssist() != 1 || !(turn > -kFastTurn && turn < kFastTurn) || !registry) {
    closestEnemy.Reset();
    return false;
  }

  fw::Transform* t = transform();
  const glm::vec3 eye = t->position();
  const glm::vec3 forward = t->forward();
  for (fw::NPCBrain* npc : registry->Npcs) {
    const glm::vec3 npcPosition = npc->transform()->position();
    const glm::vec3 dir = npcPosition + kAimAbove - eye;
    const float length = glm::length(dir);
    if (length <= 0.0f) continue;
    const float angle = AngleBetween(forward, dir);
    if (!fw::Physics::Raycast(eye, dir / length, &hit, rangeTargetAssist, targetAssistMask)) continue;
    const bool flesh = hit.collider && hit.collider->gameObject()->tag() == "Flesh";
    const glm::vec3 away = npcPosition - eye;
    const float distance2 = glm::dot(away, away);
    if (flesh && distance2 < closestDistanceToEnemy) {
      closestDistanceToEnemy = distance2;
      if (angle <= kAssistAngle && closestEnemy.Get() != npc) {
        closestEnemy = npc;
        fw::Log::Info("closest enemy assigned");
      }
    }
    if (closestEnemy.Get() == npc) canSeeEnemy = flesh;
  }
  if (registry->enemyDied || !canSeeEnemy) closestEnemy.Reset();
  registry->enemyDied = false;

  fw::NPCBrain* enemy = closestEnemy.Get();
  if (!enemy) return false;
  const glm::vec3 aim = enemy->transform()->position() + kAimAbove;
  if (lookAtTransform) lookAtTransform->set_position(aim);
  const float dt = fw::Time::deltaTime();
  const glm::vec3 toAim = aim - eye;
  // Straight above or below the eye the look-at has no yaw to keep: hold the view.
  if (glm::length(glm::cross(toAim, kUp)) > 1e-4f) {
    const glm::quat aimed = glm::quatLookAtLH(glm::normalize(toAim), kUp);
    t->set_rotation(Slerp(t->rotation(), aimed, dt / 6.0f * 40.0f));
  }
  originalRotation = t->rotation();
  // The quaternion's components, not angles: the manual yaw and pitch restart from
  // almost nothing around the aimed view.
  rotationX = originalRotation.x;
  rotationY = originalRotation.y;
  isAutoAiming = true;
  smoothFactor = dt / 6.0f * 20.0f;
  return true;
}

void SmoothMouseLook::Visit(fw::Archive& a) {
  a("sensitivity", sensitivity);
  a("minimumY", minimumY);
  a("maximumY", maximumY);
  a("smoothSpeed", smoothSpeed);
  a("invertVerticalLook", invertVerticalLook);
  a("npcRegistry", npcRegistry);
  a("lookAtTransform", lookAtTransform);
  a("rangeTargetAssist", rangeTargetAssist);
  a("targetAssistMask", targetAssistMask);
}
