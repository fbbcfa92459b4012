#pragma once
// SmoothMouseLook: turns the first-person view from the player's look input. On the
// camera's parent (the player's "Head"); it is the kit's MouseLookState, so the kit's
// weapons write their recoil into it, the ironsights its sensitivityAmt, the movement
// its playerMovedTime, and the camera control its third-person flag and kicks.
//
// Start: finds the player through the main camera's camera control (or, without one,
// the first parent with an input record), takes its InputControl (any KitInput), freezes a rigid body's rotation, takes the parent's pitch and yaw as
// `originalRotation`, reads the sensitivity ("Sensitivity" × 4) and hides the pointer.
// While enabled it re-reads the sensitivity on SettingsWidget::OnSensitivityChanged
// and PausePopupWidget::OnSensitivityChanged; disabled (or destroyed) it frees and
// shows the pointer.
//
// Each frame while the time scale and the smoothed frame time are above 0 (otherwise
// it frees and shows the pointer and does nothing else):
//   - locks and hides the pointer; yaw and pitch (`rotationX`, `rotationY`, degrees)
//     grow by look × sensitivityAmt × time scale (pitch the other way with
//     `invertVerticalLook`; nothing while `dzAiming`);
//   - recoil absorption: a kick that would carry the view past a limit is folded into
//     the rotation and cleared;
//   - both angles go through ClampAngle (pitch within minimumY..maximumY less the
//     recoil); `inputY` is the pitch with recoil, `horizontalDelta` this frame's yaw
//     change (smallest signed angle);
//   - `viewRotation` = originalRotation × yaw × pitch; in third person it stops there
//     and the kit's camera control turns the view to it (unsmoothed, no assist);
//   - the target assist (below) or the plain smoothing factor
//     smoothSpeed × smoothed frame time × 60 / time scale;
//   - the view moves toward viewRotation (× the camera control's kick) by that
//     factor, or at once within 0.1 s of game time after
//     `playerMovedTime`; roll is removed.
//
// Target assist: while GameConfiguration::GetTargetAssist() is 1 and the player is not
// turning fast (|lookX × sensitivityAmt| < 2), one ray per NPC of `npcRegistry`
// (friend or foe) toward a point 1.5 m above its position, at most `rangeTargetAssist`
// long, through `targetAssistMask`. A ray that hits a collider tagged "Flesh" may make
// its NPC the nearest one seen (squared distance in `closestDistanceToEnemy`) and,
// within 20 degrees of the view, the target (`closestEnemy`; the log says "closest
// enemy assigned"). The lock goes when its ray meets something else, when the
// registry reports a death (enemyDied, cleared here), when the player turns fast or
// the setting is off. While locked the view turns toward `lookAtTransform` (put on
// the target's aim point) by frame time / 6 × 40, that view becomes
// `originalRotation`, the manual yaw and pitch restart from its quaternion's x and y,
// `isAutoAiming` is set and the smoothing factor is frame time / 6 × 20.
//
// All rotations are world rotations of this object. Main thread only; a steady frame
// allocates nothing (the assist casts one ray per registered NPC).
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "kit/MouseLookState.h"

namespace fw {
struct KitInput;
class NPCBrain;
class NPCRegistry;
}  // namespace fw

class SmoothMouseLook : public fw::Behaviour, public fw::MouseLookState {
 public:
  // sensitivity, sensitivityAmt, recoilX/Y, playerMovedTime, dzAiming, thirdPerson:
  // MouseLookState.
  float minimumY = -85.0f, maximumY = 85.0f;  // pitch limits, degrees
  float rotationX = 0.0f, rotationY = 0.0f;   // accumulated yaw and pitch, degrees
  glm::quat xQuaternion{1.0f, 0.0f, 0.0f, 0.0f}, yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  float inputY = 0.0f;           // pitch with recoil, for other components
  float horizontalDelta = 0.0f;  // yaw change of this frame, degrees
  float smoothSpeed = 0.35f;
  glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool invertVerticalLook = false;
  fw::Ref<fw::NPCRegistry> npcRegistry;  // the scene's "NPC Manager" when not set
  float closestDistanceToEnemy = std::numeric_limits<float>::infinity();
  fw::Ref<fw::Transform> lookAtTransform;
  fw::Ref<fw::NPCBrain> closestEnemy;
  float rangeTargetAssist = 40.0f;  // metres
  // What the assist rays stop at: the walkable world and the NPCs' body parts.
  fw::LayerMask targetAssistMask = fw::LayerMask::Of(0) | fw::LayerMask::Of(13);
  bool isAutoAiming = false;

  // The remainder of `angle` by 360 (sign of `angle`), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // Sets `sensitivity` from the settings store ("Sensitivity" × 4).
  void UpdateSensitivity();
  // Drops the assist target at once (the HUD's target-assist switch).
  void ClearAutoAim();

  // The interpolation factor of the last frame.
  float smoothFactorValue() const { return smoothFactor; }
  bool canSeeEnemyValue() const { return canSeeEnemy; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Visit(fw::Archive& a) override;

 private:
  // Returns true when a target is locked this frame (the assist set smoothFactor).
  bool TargetAssist();

  float minimumX = -360.0f, maximumX = 360.0f;
  float smoothFactor = 0.0f;
  fw::RaycastHit hit;
  bool canSeeEnemy = false;
  fw::KitInput* input_ = nullptr;
};
