#pragma once
// Animator: runs an AnimatorController's state machine on its object and poses the
// children its clips name (local position and rotation).
//
//   {"type": "Animator", "fields": {"controller": "data/anim/Weapon.json", "speed": 1}}
//
// Time: game time, advanced by the animators' update (AnimatorService) after every
// Update of the frame and before LateUpdate; it stands still while the time scale is 0.
// Each update advances the current state by deltaTime × speed × the state's speed,
// then takes at most one transition (see AnimatorController.h), then writes the pose.
// Children that some state animates and the current one does not go back to the pose
// they had when the animator woke.
//
// Disabling the animator (or deactivating its object) leaves the pose where it is and
// keeps the state, its time and the parameters; enabling it again goes on from there.
// Parameters by name: an unknown name logs one warning per name and does nothing.
// Triggers stay set until a transition uses them or ResetTrigger.
//
// Bad input from a scene: a track naming a child that does not exist below the
// animator's object stops the load with a DataError naming the clip file, the track's
// JSON path and the object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace fw {

class StateMachineBehaviour;

class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimatorController> controller;
  // Multiplies every state's speed; 0 or less stands still.
  float speed = 1;

  void Visit(Archive& a) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Leaves the current state (its exit hooks run) and enters `state` at its start
  // (enter hooks run), now. False, with an error entry, for an unknown state.
  bool Play(std::string_view state);

  // The state the animator is in; empty before it has a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const;
  // Seconds spent in the current state (state time, after the speeds).
  float stateTime() const { return stateTime_; }
  // stateTime / the state's length (1 and more once a clip that does not loop ended).
  float normalizedTime() const;

  // One update of `deltaTime` game seconds (the service calls it; tests may too).
  void Advance(float deltaTime);

 private:
  struct Channel {
    Ref<Transform> target;
    bool rotation = false;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1, 0, 0, 0};
  };
  struct Binding {
    int channel;  // index into channels_
    const AnimationClip::Track* track;
  };
  struct StateBinding {
    std::vector<int> channelTrack;  // per channel: index into bindings, or -1
    std::vector<Binding> bindings;
    std::vector<Ref<StateMachineBehaviour>> hooks;
  };

  // Finds the children and hooks for `controller` (once per controller).
  void Bind();
  void Switch(int state);
  void RunHooks(int state, bool enter);
  void ApplyPose();
  int Parameter(std::string_view name, AnimatorController::ParameterType type) const;
  const AnimatorController::State* State() const;

  std::shared_ptr<AnimatorController> bound_;
  std::vector<Channel> channels_;
  std::vector<StateBinding> states_;
  std::vector<float> values_;  // per parameter
  int state_ = -1;
  float stateTime_ = 0;
  bool enterPending_ = false;
  mutable std::vector<std::string> warned_;
  friend class AnimatorService;
  int serviceSlot_ = -1;
};

}  // namespace fw
