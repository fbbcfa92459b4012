#pragma once
// AnimatorController: the state machine an Animator runs, a data asset under
// data/anim/ (designer data). A file:
//
//   {"parameters": [{"name": "Fire", "type": "trigger"},
//                   {"name": "Walking", "type": "bool", "default": false},
//                   {"name": "Speed", "type": "float", "default": 0}],
//    "defaultState": "Idle",
//    "states": [
//      {"name": "Idle", "clip": "data/anim/clips/IdleSway.json", "speed": 1,
//       "hooks": ["SomeStateMachineBehaviour"],
//       "transitions": [{"to": "Fire", "when": [{"trigger": "Fire"}]},
//                       {"to": "Walk", "when": [{"bool": "Walking", "is": true}]},
//                       {"to": "Run", "when": [{"float": "Speed", "greater": 2.5}]},
//                       {"to": "Idle", "atEnd": true}]}]}
//
// A state has a name, an optional clip (none: it ends at once), a speed (≥ 0, default 1)
// and hooks: StateMachineBehaviour component types, registered by name, whose
// OnStateEnter / OnStateExit run when the state is entered and left. A transition
// fires when all its conditions hold ("when": trigger set, bool equal to "is", float
// "greater" or "less" than a value) and, with "atEnd", only in the update in which
// the state reaches its end (a clip that does not loop: its length and after; a
// looping one: each time it wraps). A transition needs at least one of the two. The
// first transition of the state's list that holds wins and uses up its triggers.
//
// Bad input (a missing default state, a transition to an unknown state, a condition on
// an unknown parameter or of the wrong kind, an unknown hook type, a broken clip)
// throws DataError with the file, JSON path and what was expected.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace fw {

struct TypeInfo;

class AnimatorController {
 public:
  enum class ParameterType { Trigger, Bool, Float };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
  };
  enum class ConditionKind { Trigger, BoolIs, FloatGreater, FloatLess };
  struct Condition {
    ConditionKind kind = ConditionKind::Trigger;
    int parameter = 0;  // index into parameters
    float value = 0;    // the bool (0/1) or the threshold
  };
  struct Transition {
    int target = 0;  // index into states
    bool atEnd = false;
    std::vector<Condition> conditions;
  };
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null
    float speed = 1;
    std::vector<const TypeInfo*> hooks;  // StateMachineBehaviour types
    std::vector<Transition> transitions;
    int index = 0;
    // Seconds of state time until its end (the clip's length; 0 without a clip).
    float length() const { return clip ? clip->length : 0.0f; }
    bool loops() const { return clip && clip->loop; }
  };

  // Reads and checks a controller file and the clips it names.
  static std::shared_ptr<AnimatorController> Load(const std::string& assetPath);

  std::string path;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  int defaultState = 0;

  // -1 when absent.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
};

}  // namespace fw
