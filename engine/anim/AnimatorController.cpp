/*
 * Turns a controller file into a checked state machine in which names have become indices. Load
 * reads the parameters first, then the names of all states, then each state's details, and last
 * the default state, because every step looks up names gathered by the ones before it. The first
 * problem found throws, so a caller never receives a half-built controller. The Animator relies on
 * these checks: it uses the parameter, target and state indices without testing their range.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonKeys.h"

namespace fw {
namespace {

using Json = nlohmann::json;

// The constant exists for its initializer, which registers Load as the loader for this asset type
// during static initialization.
const bool kControllerLoader = [] {
  Assets::RegisterLoader<AnimatorController>(
      [](const std::string& path) { return AnimatorController::Load(path); });
  return true;
}();

// The type test comes first because get<double> throws on a value that is not a number.
bool FiniteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

std::string Names(const std::vector<AnimatorController::State>& states) {
  std::string s;
  for (const auto& st : states) s += (s.empty() ? "" : ", ") + st.name;
  return s.empty() ? "none" : s;
}

// True when the type registered under `name` is a state hook (made once to ask).
bool IsHookType(const TypeInfo& info) {
  // A type without a create function cannot be probed and counts as no hook.
  if (!info.create) return false;
  // Whether a type derives from StateMachineBehaviour is asked of a real instance, so the
  // component's constructor runs here. The probe is destroyed on return and is never attached to
  // an object.
  std::unique_ptr<Component> probe(info.create());
  return dynamic_cast<StateMachineBehaviour*>(probe.get()) != nullptr;
}

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  // Returns the stored index, which Load sets to the state's position in the list. The comparison
  // is exact, including case.
  for (const State& s : states)
    if (s.name == name) return s.index;
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& assetPath) {
  const std::string& f = assetPath;
  const Json doc = Assets::ReadJson(assetPath);
  if (!doc.is_object()) throw DataError(f, "", "an object with parameters, defaultState and states");
  JsonKeys::Only(doc, {"parameters", "defaultState", "states"}, f, "");
  auto c = std::make_shared<AnimatorController>();
  c->path = assetPath;

  // Parameters are optional. The document is const, and reading an absent key of a const object
  // with [] is undefined in nlohmann::json, so contains comes before each lookup by key.
  if (doc.contains("parameters")) {
    const Json& ps = doc["parameters"];
    if (!ps.is_array()) throw DataError(f, "/parameters", "an array of parameters");
    for (size_t i = 0; i < ps.size(); ++i) {
      const Json& p = ps[i];
      const std::string at = "/parameters/" + std::to_string(i);
      if (!p.is_object()) throw DataError(f, at, "an object with name and type");
      JsonKeys::Only(p, {"name", "type", "default"}, f, at);
      Parameter par;
      if (!p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
        throw DataError(f, at + "/name", "a parameter name");
      par.name = p["name"].get<std::string>();
      // Checked before the push, so only earlier entries are compared: if entries 0 and 2 share a
      // name, the error points at /parameters/2/name.
      if (c->FindParameter(par.name) >= 0) throw DataError(f, at + "/name", "a name no parameter above has");
      const std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
      if (type == "trigger") par.type = ParameterType::Trigger;
      else if (type == "bool") par.type = ParameterType::Bool;
      else if (type == "float") par.type = ParameterType::Float;
      else throw DataError(f, at + "/type", "\"trigger\", \"bool\" or \"float\"");
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (par.type == ParameterType::Float) {
          if (!FiniteNumber(d)) throw DataError(f, at + "/default", "a number");
          par.defaultValue = d.get<float>();
        } else if (par.type == ParameterType::Bool) {
          if (!d.is_boolean()) throw DataError(f, at + "/default", "true or false");
          // Bools are kept as exactly 0 or 1, because the Animator holds all parameter kinds in
          // one float array and compares bools with ==.
          par.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        } else {
          throw DataError(f, at + "/default", "no default (a trigger starts unset)");
        }
      }
      c->parameters.push_back(std::move(par));
    }
  }

  // At least one state is required, since defaultState has to name one.
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    throw DataError(f, "/states", "a non-empty array of states");
  const Json& ss = doc["states"];
  // Names first, so that transitions may point forward.
  for (size_t i = 0; i < ss.size(); ++i) {
    const std::string at = "/states/" + std::to_string(i);
    if (!ss[i].is_object()) throw DataError(f, at, "an object with a name");
    if (!ss[i].contains("name") || !ss[i]["name"].is_string() || ss[i]["name"].get<std::string>().empty())
      throw DataError(f, at + "/name", "a state name");
    State s;
    s.name = ss[i]["name"].get<std::string>();
    // The index must equal the position in states: the Animator uses it to pick the matching entry
    // of its own per-state table.
    s.index = static_cast<int>(i);
    if (c->FindState(s.name) >= 0) throw DataError(f, at + "/name", "a name no state above has");
    c->states.push_back(std::move(s));
  }
  for (size_t i = 0; i < ss.size(); ++i) {
    const Json& sj = ss[i];
    const std::string at = "/states/" + std::to_string(i);
    JsonKeys::Only(sj, {"name", "clip", "speed", "hooks", "transitions"}, f, at);
    // The list has its final size by now, so this reference stays valid while the state is filled
    // in.
    State& s = c->states[i];
    // A null clip means the same as none: the state has length 0 and counts as ended in every
    // update.
    if (sj.contains("clip") && !sj["clip"].is_null()) {
      if (!sj["clip"].is_string()) throw DataError(f, at + "/clip", "the path of a clip file");
      const std::string clipPath = sj["clip"].get<std::string>();
      // The text is read here only to learn whether the file exists, so that a missing clip is
      // reported at the place in this file that names it.
      if (!Assets::ReadText(clipPath)) throw DataError(f, at + "/clip", "the path of an existing clip file (\"" + clipPath + "\" is missing)");
      s.clip = Assets::Load<AnimationClip>(clipPath);
    }
    if (sj.contains("speed")) {
      // A speed of 0 is allowed. A state with a clip of positive length then never reaches its
      // end, but transitions that rest on conditions alone still fire.
      if (!FiniteNumber(sj["speed"]) || sj["speed"].get<double>() < 0)
        throw DataError(f, at + "/speed", "a speed of 0 or more");
      s.speed = sj["speed"].get<float>();
    }
    if (sj.contains("hooks")) {
      const Json& hs = sj["hooks"];
      if (!hs.is_array()) throw DataError(f, at + "/hooks", "an array of state hook type names");
      for (size_t h = 0; h < hs.size(); ++h) {
        const std::string hat = at + "/hooks/" + std::to_string(h);
        if (!hs[h].is_string()) throw DataError(f, hat, "a state hook type name");
        const std::string name = hs[h].get<std::string>();
        const TypeInfo* info = ComponentRegistry::Find(name);
        if (!info || !IsHookType(*info))
          throw DataError(f, hat, "a registered StateMachineBehaviour type (\"" + name + "\" is not one)");
        // Order and repeats are kept: hooks run in this order, and a type listed twice gives two
        // entries, for which the Animator binds two components.
        s.hooks.push_back(info);
      }
    }
    if (sj.contains("transitions")) {
      const Json& ts = sj["transitions"];
      if (!ts.is_array()) throw DataError(f, at + "/transitions", "an array of transitions");
      // File order is priority, since the Animator takes the first transition that holds.
      for (size_t t = 0; t < ts.size(); ++t) {
        const Json& tj = ts[t];
        const std::string tat = at + "/transitions/" + std::to_string(t);
        if (!tj.is_object()) throw DataError(f, tat, "an object with to and when or atEnd");
        JsonKeys::Only(tj, {"to", "when", "atEnd"}, f, tat);
        Transition tr;
        const std::string to = tj.contains("to") && tj["to"].is_string() ? tj["to"].get<std::string>() : "";
        // All names are known by now, so a target may lie further down the list or be the state
        // itself, which restarts it.
        tr.target = c->FindState(to);
        if (tr.target < 0)
          throw DataError(f, tat + "/to", "the name of a state of this file (" + Names(c->states) + ")");
        if (tj.contains("atEnd")) {
          if (!tj["atEnd"].is_boolean()) throw DataError(f, tat + "/atEnd", "true or false");
          tr.atEnd = tj["atEnd"].get<bool>();
        }
        if (tj.contains("when")) {
          const Json& ws = tj["when"];
          if (!ws.is_array()) throw DataError(f, tat + "/when", "an array of conditions");
          for (size_t w = 0; w < ws.size(); ++w) {
            const Json& wj = ws[w];
            const std::string wat = tat + "/when/" + std::to_string(w);
            const std::string expected =
                "{\"trigger\": name}, {\"bool\": name, \"is\": true or false}, or {\"float\": name, \"greater\" or "
                "\"less\": number}";
            if (!wj.is_object()) throw DataError(f, wat, expected);
            Condition cond;
            // The key does three jobs: it is the JSON key to read, the last part of the error path
            // and the kind named in the message. Callers check that the key is present first. The
            // index returned always refers to a parameter of the wanted type.
            auto param = [&](const char* key, ParameterType type) {
              if (!wj[key].is_string()) throw DataError(f, wat + "/" + key, "a parameter name");
              int p = c->FindParameter(wj[key].get<std::string>());
              if (p < 0 || c->parameters[static_cast<size_t>(p)].type != type)
                throw DataError(f, wat + "/" + key, std::string("the name of a ") + key + " parameter of this file");
              return p;
            };
            if (wj.contains("trigger")) {
              JsonKeys::Only(wj, {"trigger"}, f, wat);
              cond.kind = ConditionKind::Trigger;
              cond.parameter = param("trigger", ParameterType::Trigger);
            } else if (wj.contains("bool")) {
              JsonKeys::Only(wj, {"bool", "is"}, f, wat);
              cond.kind = ConditionKind::BoolIs;
              cond.parameter = param("bool", ParameterType::Bool);
              if (!wj.contains("is") || !wj["is"].is_boolean()) throw DataError(f, wat + "/is", "true or false");
              cond.value = wj["is"].get<bool>() ? 1.0f : 0.0f;
            } else if (wj.contains("float")) {
              JsonKeys::Only(wj, {"float", "greater", "less"}, f, wat);
              cond.parameter = param("float", ParameterType::Float);
              const bool greater = wj.contains("greater"), less = wj.contains("less");
              // Equal flags mean both keys are present or both are missing, so this one test
              // refuses either case.
              if (greater == less) throw DataError(f, wat, "exactly one of greater and less");
              const char* key = greater ? "greater" : "less";
              if (!FiniteNumber(wj[key])) throw DataError(f, wat + "/" + key, "a number");
              cond.kind = greater ? ConditionKind::FloatGreater : ConditionKind::FloatLess;
              // The Animator compares strictly: with "greater" 2.5, a value of exactly 2.5 does
              // not hold.
              cond.value = wj[key].get<float>();
            } else {
              throw DataError(f, wat, expected);
            }
            tr.conditions.push_back(cond);
          }
        }
        // The Animator treats an empty condition list as holding, so without this check such a
        // transition would fire in every update that reached it.
        if (!tr.atEnd && tr.conditions.empty())
          throw DataError(f, tat, "a transition with conditions (\"when\"), \"atEnd\": true, or both");
        s.transitions.push_back(std::move(tr));
      }
    }
  }

  if (!doc.contains("defaultState") || !doc["defaultState"].is_string())
    throw DataError(f, "/defaultState", "the name of the state to start in");
  // Resolved to an index once the states are known; this is the state Bind starts in.
  c->defaultState = c->FindState(doc["defaultState"].get<std::string>());
  if (c->defaultState < 0)
    throw DataError(f, "/defaultState", "the name of a state of this file (" + Names(c->states) + ")");
  return c;
}

}  // namespace fw
