/*
 * Plays a controller's states on an object's children. Bind turns the controller into tables:
 * parameter values, one channel per child and pose kind, and for each state its tracks and hooks.
 * Advance moves state time on, lets the first transition that holds call Switch, and ends in
 * ApplyPose, which writes the channels whose child still exists. The tables must match the
 * controller, so Advance, Play and the setters compare bound_ with controller first and bind again
 * when they differ. Hooks run in the middle of Switch and may call back into the animator, so
 * state_ is read again after them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorService.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace fw {

FW_COMPONENT(Animator);

void Animator::Visit(Archive& a) {
  a("controller", controller);
  a("speed", speed);
  if (!a.loading() || !controller) return;
  if (!std::isfinite(speed)) a.Sub(a.node()["speed"], "speed").Fail("a finite number");
  // Every track must find its child now, while the file's author can still be told.
  for (const auto& state : controller->states) {
    if (!state.clip) continue;
    for (const auto& track : state.clip->tracks) {
      if (transform()->Find(track.child)) continue;
      // The error is placed at the track in the clip file, where the child's path is written; the
      // Animator's own location goes into the text.
      throw DataError(state.clip->path, "/tracks/" + std::to_string(track.index) + "/child",
                      "a child \"" + track.child + "\" below \"" + gameObject()->Path() +
                          "\", the object of the Animator at " + a.file() + " " + a.path());
    }
  }
}

// Bind only marks the default state as pending. Its enter hooks wait for the first Advance with
// time in it, unless Play switches away earlier.
void Animator::Awake() { Bind(); }

void Animator::OnEnable() { Engine::Current().Service<AnimatorService>().Add(this); }

void Animator::OnDisable() {
  if (auto* s = Engine::Current().FindService<AnimatorService>()) s->Remove(this);
}

const AnimatorController::State* Animator::State() const {
  if (!bound_ || state_ < 0) return nullptr;
  return &bound_->states[static_cast<size_t>(state_)];
}

void Animator::Bind() {
  // Holding the controller here keeps its clips alive, which the bindings need because they point
  // straight at the clips' tracks.
  bound_ = controller;
  channels_.clear();
  states_.clear();
  values_.clear();
  state_ = -1;
  stateTime_ = 0;
  enterPending_ = false;
  if (!bound_) return;
  for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
  std::vector<const Component*> claimed;
  states_.resize(bound_->states.size());
  for (const auto& state : bound_->states) {
    StateBinding& sb = states_[static_cast<size_t>(state.index)];
    if (state.clip) {
      for (const auto& track : state.clip->tracks) {
        Transform* t = transform()->Find(track.child);
        if (!t) {
          Log::Warning("Animator on " + gameObject()->Path() + ": no child \"" + track.child + "\" for " +
                       state.clip->path);
          continue;
        }
        // A track with both kinds of keys gives two bindings. States that move the same child in
        // the same way share a channel: if Idle and Walk both rotate LeftLeg, there is one
        // rotation channel and a binding in each state.
        for (bool rotation : {false, true}) {
          if (rotation ? track.rotation.empty() : track.position.empty()) continue;
          int ch = -1;
          for (size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].target.Get() == t && channels_[i].rotation == rotation) ch = static_cast<int>(i);
          if (ch < 0) {
            ch = static_cast<int>(channels_.size());
            channels_.push_back({Ref<Transform>(t), rotation, t->localPosition, t->localRotation});
          }
          sb.bindings.push_back({ch, &track});
        }
      }
    }
    // Hooks: the object's components of the named types, in order, or new ones.
    for (const TypeInfo* info : state.hooks) {
      // One component never serves two hook entries: when two states name the same type, the
      // second takes another component of that type or has one added.
      Component* found = nullptr;
      for (const auto& c : gameObject()->components())
        if (&c->Type() == info && std::find(claimed.begin(), claimed.end(), c.get()) == claimed.end()) {
          found = c.get();
          break;
        }
      if (!found) found = gameObject()->AddComponent(*info);
      claimed.push_back(found);
      sb.hooks.emplace_back(dynamic_cast<StateMachineBehaviour*>(found));
    }
  }
  for (auto& sb : states_) {
    // Done after all states are bound, since each table needs the final channel count. If two
    // tracks of a clip drive the same channel, the later index overwrites the earlier and wins.
    sb.channelTrack.assign(channels_.size(), -1);
    for (size_t b = 0; b < sb.bindings.size(); ++b) sb.channelTrack[static_cast<size_t>(sb.bindings[b].channel)] = static_cast<int>(b);
  }
  state_ = bound_->defaultState;
  enterPending_ = true;
}

int Animator::Parameter(std::string_view name, AnimatorController::ParameterType type) const {
  if (bound_) {
    int p = bound_->FindParameter(name);
    if (p >= 0 && bound_->parameters[static_cast<size_t>(p)].type == type) return p;
  }
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("Animator on " + gameObject()->Path() + ": no parameter \"" + std::string(name) +
                 "\" of that kind" + (bound_ ? " in " + bound_->path : std::string(" (no controller)")));
  }
  return -1;
}

void Animator::SetTrigger(std::string_view name) {
  // Bind resets values_ to the defaults, so a changed controller is bound before the write;
  // otherwise the next Advance would bind and wipe the trigger.
  if (bound_ != controller) Bind();
  int p = Parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) values_[static_cast<size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  int p = Parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) values_[static_cast<size_t>(p)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (bound_ != controller) Bind();
  int p = Parameter(name, AnimatorController::ParameterType::Bool);
  if (p >= 0) values_[static_cast<size_t>(p)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  int p = Parameter(name, AnimatorController::ParameterType::Bool);
  return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (bound_ != controller) Bind();
  int p = Parameter(name, AnimatorController::ParameterType::Float);
  if (p >= 0) values_[static_cast<size_t>(p)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  int p = Parameter(name, AnimatorController::ParameterType::Float);
  return p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  const auto* s = State();
  return s ? s->name : none;
}

bool Animator::IsInState(std::string_view state) const {
  const auto* s = State();
  return s && s->name == state;
}

float Animator::normalizedTime() const {
  const auto* s = State();
  if (!s) return 0;
  // Not wrapped for looping clips: 2.5 seconds in a clip of length 1 give 2.5. A state without
  // length counts as ended and gives 1.
  return s->length() > 0 ? stateTime_ / s->length() : 1.0f;
}

bool Animator::Play(std::string_view state) {
  if (bound_ != controller) Bind();
  int s = bound_ ? bound_->FindState(state) : -1;
  if (s < 0) {
    Log::Error("Animator on " + gameObject()->Path() + ": no state \"" + std::string(state) + "\"" +
               (bound_ ? " in " + bound_->path : std::string(" (no controller)")));
    return false;
  }
  Switch(s);
  // A disabled animator changes state but leaves the pose as it is.
  if (isActiveAndEnabled()) ApplyPose();
  return true;
}

void Animator::RunHooks(int state, bool enter) {
  if (!bound_ || state < 0) return;
  const auto& data = bound_->states[static_cast<size_t>(state)];
  // By index: a hook may change the animator (Play, parameters) while it runs.
  for (size_t i = 0; i < states_[static_cast<size_t>(state)].hooks.size(); ++i) {
    StateMachineBehaviour* h = states_[static_cast<size_t>(state)].hooks[i].Get();
    if (!h || !h->isActiveAndEnabled()) continue;
    if (enter) {
      h->OnStateEnter(*this, data);
    } else {
      h->OnStateExit(*this, data);
    }
    // A hook may have assigned another controller or caused a rebinding; the remaining hooks
    // belong to the old one, so stop.
    if (bound_ != controller || static_cast<size_t>(state) >= states_.size()) return;
  }
}

void Animator::Switch(int next) {
  const int previous = state_;
  // A state still pending never ran its enter hooks, so its exit hooks are skipped too.
  const bool wasEntered = !enterPending_;
  state_ = next;
  stateTime_ = 0;
  enterPending_ = false;
  if (wasEntered) RunHooks(previous, false);
  // An exit hook that called Play has already switched elsewhere and run the enter hooks there, so
  // entering next as well would report a state the animator is not in.
  if (state_ == next) RunHooks(next, true);
}

void Animator::Advance(float deltaTime) {
  if (bound_ != controller) Bind();
  // Written as !(deltaTime > 0) so that NaN is refused along with zero and negative steps.
  if (state_ < 0 || !(deltaTime > 0) || !std::isfinite(deltaTime)) return;
  if (enterPending_) {
    enterPending_ = false;
    RunHooks(state_, true);
    if (state_ < 0) return;
  }
  const AnimatorController::State& s = *State();
  const float previous = stateTime_;
  stateTime_ += deltaTime * std::max(speed, 0.0f) * s.speed;
  const float length = s.length();
  bool ended;
  if (length <= 0) {
    ended = true;
  } else if (s.loops()) {
    // stateTime_ keeps growing, so a wrap shows as a change in whole loops: with length 1, going
    // from 0.95 to 1.05 lifts the floor from 0 to 1. Several wraps in one step count as one end.
    ended = std::floor(previous / length) < std::floor(stateTime_ / length);
  } else {
    ended = stateTime_ >= length;
  }
  for (const auto& t : s.transitions) {
    if (t.atEnd && !ended) continue;
    bool holds = true;
    for (const auto& c : t.conditions) {
      const float v = values_[static_cast<size_t>(c.parameter)];
      switch (c.kind) {
        case AnimatorController::ConditionKind::Trigger: holds = v != 0; break;
        case AnimatorController::ConditionKind::BoolIs: holds = v == c.value; break;
        case AnimatorController::ConditionKind::FloatGreater: holds = v > c.value; break;
        case AnimatorController::ConditionKind::FloatLess: holds = v < c.value; break;
      }
      if (!holds) break;
    }
    if (!holds) continue;
    // Triggers are used up only once the whole transition holds, so a failed one leaves them set.
    // Clearing them before Switch lets a hook set the same trigger again for the next update.
    for (const auto& c : t.conditions)
      if (c.kind == AnimatorController::ConditionKind::Trigger) values_[static_cast<size_t>(c.parameter)] = 0;
    Switch(t.target);
    // Besides limiting an update to one transition, leaving here matters because a hook may have
    // replaced the controller whose list is being walked.
    break;
  }
  ApplyPose();
}

void Animator::ApplyPose() {
  const auto* s = State();
  if (!s) return;
  const StateBinding& sb = states_[static_cast<size_t>(state_)];
  const float t = s->clip ? s->clip->ClipTime(stateTime_) : 0.0f;
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& ch = channels_[i];
    Transform* target = ch.target.Get();
    if (!target) continue;
    // With -1 the rest pose chosen below is written unchanged, which brings back children that
    // only other states animate.
    const int b = sb.channelTrack[i];
    if (ch.rotation) {
      glm::quat q = ch.restRotation;
      if (b >= 0) AnimationClip::SampleRotation(*sb.bindings[static_cast<size_t>(b)].track, t, q);
      target->localRotation = q;
    } else {
      glm::vec3 p = ch.restPosition;
      if (b >= 0) AnimationClip::SamplePosition(*sb.bindings[static_cast<size_t>(b)].track, t, p);
      target->localPosition = p;
    }
  }
}

}  // namespace fw
