#pragma once
// Component and Behaviour: the parts of a game object.
//
// Lifecycle (called by the engine, in this order; see Engine.cpp for the frame loop):
//   Awake        once, when the object is first active in a live scene (also when the
//                Behaviour itself is disabled). Set up the object itself here.
//   OnEnable     after Awake, and each time the Behaviour becomes enabled and active.
//   Start        once, before the first Update, after every Awake of the scene that
//                was loaded with it. Look up other objects here.
//   FixedUpdate  every fixed step, before the physics step (no steps while the time
//                scale is 0; Time::deltaTime is then fixedDeltaTime).
//   OnTriggerEnter / OnTriggerExit   in the same fixed step, after the physics step
//                that found the contact began or ended: contacts are gathered during
//                the step and delivered once it is over, never from inside it.
//                Once per pair (engine/physics); an exit also when the other collider
//                is disabled or destroyed.
//   OnCollisionEnter / OnCollisionExit  the same for solid contacts (Collision.h).
//   Update       every frame while enabled and active.
//   LateUpdate   every frame after all Updates, routines and scheduled calls.
//   OnDisable    when disabled or deactivated, and before OnDestroy.
//   OnDestroy    once, when destroyed (only if Awake ran).
//   OnApplicationQuit  on every live component when the program quits.
// A component or object that is pending destruction gets no further Awake, OnEnable,
// Start or per-frame call.
//
// Per-frame calls are opt-in: only types that override Update, LateUpdate or
// FixedUpdate are put in the frame lists. Overrides must be public. They run by the
// type's execution order (FW_COMPONENT(T, order), lower first), then in the order the
// components were enabled.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace fw {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Archive;
struct RoutineEntry;
struct InvokeEntry;

class Component : public Object {
 public:
  Component();
  // Stops what the engine still runs for it (its routines, scheduled calls).
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const TypeInfo& Type() const { return *type_; }
  // The object's name; a component made without an object keeps its own.
  const std::string& name() const override;
  void set_name(std::string name) override;
  // The object's tag ("Untagged" without an object).
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // Behaviours can be switched off; plain components are always enabled.
  virtual bool IsBehaviour() const { return false; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // Lists the component's fields once, for scene loading, Instantiate and debugging:
  //   void Visit(fw::Archive& a) override { Base::Visit(a); a("speed", speed); }
  virtual void Visit(Archive& /*archive*/) {}
  // Scene files only: asked once the whole file has been read, before anything in it
  // goes live (SceneLoader). A component that cannot run without some of its scene
  // data names the first field that is missing or unusable, and what it needs there;
  // the load then fails with the scene file, the object's path and that field
  // (DataError, status 2). Objects made by code and prefab templates are not asked.
  struct SceneFieldProblem {
    std::string field;     // empty: nothing missing
    std::string expected;  // what the field must hold ("a text label", "three spawners")
  };
  virtual SceneFieldProblem CheckSceneFields() const { return {}; }
  // Methods callable by name (SendMessage, Invoke) are offered by a static function
  // of the component type, found by TypeInfoOf<T>():
  //   static void RegisterMethods(fw::MethodTable& m) { m.Add("LoadMenu", &Splash::LoadMenu); }

  // Shorthands for the object's lookups.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Calls the method registered under `method` on every component of this object.
  void SendMessage(const std::string& method) const;
  template <class Arg> void SendMessage(const std::string& method, const Arg& arg) const;

  // Scheduled calls by method name, in game time; cancelled when the object is
  // destroyed. `repeatRate` > 0 repeats.
  void Invoke(const std::string& method, float delaySeconds);
  void InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // Routines (see Routine.h). Starting one on an inactive object logs a warning and
  // returns 0. Routines end when the object is deactivated or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Lifecycle;
  friend class SceneLoader;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  // Lifecycle state.
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // between OnEnable and OnDisable
  bool pendingStart_ = false;  // queued for Start
  int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
  // The engine's lists of this component's routines and scheduled calls.
  RoutineEntry* routines_ = nullptr;
  InvokeEntry* invokes_ = nullptr;
};

// A component that can be enabled and disabled.
class Behaviour : public Component {
 public:
  bool IsBehaviour() const override { return true; }
};

}  // namespace fw
