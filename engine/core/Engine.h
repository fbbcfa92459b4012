#pragma once
// Engine: the frame loop and everything that lives for one run — time, scenes, the
// per-frame lists, routines, scheduled calls, pending destroys and services.
//
// One engine is current at a time (the program's, or a test's). Step() runs one
// frame, in this order:
//   1. BeginFrame services (input)
//   2. time: deltaTime from the frame length (clamped to maximumDeltaTime) and the
//      time scale
//   3. pending Start calls, then fixed steps from the accumulator of game time: none
//      at time scale 0, at most maximumFixedSteps per frame (the backlog beyond that
//      is dropped). Each step: FixedUpdate, then the FixedStep services (the physics
//      step), then the AfterFixedStep services (buffered trigger and collision events)
//   4. Start calls of components enabled since, then Update
//   5. routines, scheduled calls (Invoke), then the Update services in their order
//      (delayed calls, countdown timers)
//   6. LateUpdate
//   7. end-of-frame routines
//   8. Render services
//   9. destroys: delayed destroys that came due, then every queued destroy
//  10. a pending scene load
//  11. EndFrame services
//  12. after the first frame of a newly loaded scene: the services' SceneSettled (their
//      caches let go of what the scene does not use), then the cached assets nothing
//      holds any more are dropped (Assets::ReleaseUnused) and the heap's free pages go
//      back to the system (HeapRelease); the heap's free pages go back also at the end
//      of the first frame of a pause (time scale 0), once per pause
// Per-frame component calls (Update, LateUpdate, FixedUpdate) run by the type's
// execution order (lower first, see ComponentRegistry.h), then in the order the
// components were enabled. Services run within each phase by their Order().
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace fw {

class Component;
class GameObject;
class Object;
class Scene;

// A running routine or a scheduled call, kept by the engine in run order and linked
// into its owner's own list, so that stopping an owner's routines or cancelling its
// calls costs what that owner has, not what the engine has. Internal.
struct RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;  // null once stopped
  Routine::Handle handle;      // null once freed
  RoutineEntry* ownerPrev = nullptr;
  RoutineEntry* ownerNext = nullptr;
  bool running = false;        // being resumed (perhaps deeper in the call stack)
  bool stopRequested = false;  // stopped while running: freed once it suspends
};
struct InvokeEntry {
  Component* owner = nullptr;  // null once cancelled or done
  std::string method;
  double due = 0;
  float repeat = 0;
  InvokeEntry* ownerPrev = nullptr;
  InvokeEntry* ownerNext = nullptr;
};

struct EngineOptions {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  // Fixed steps one frame may run; a longer backlog is dropped, so a slow frame
  // cannot make the next one slower still.
  int maximumFixedSteps = 8;
  bool headless = true;
};

class Engine {
 public:
  // Reads the asset root's build.json, so layer names hold from the first frame on (a
  // broken file is reported by the first scene load). Throws std::logic_error when two
  // component types were registered under one name.
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; aborts with a message when there is none.
  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of `realSeconds` (unscaled).
  void Step(float realSeconds);
  // Runs frames of `frameSeconds` until `seconds` of unscaled time have passed.
  void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

  // Loads the scene file now (outside a frame), as the program does at start.
  // Throws DataError when the file is broken; the running scene is then unchanged.
  void LoadSceneNow(int buildIndex);
  void LoadSceneFileNow(const std::string& assetPath, int buildIndex = -1);

  Scene* activeScene() const { return active_.get(); }
  Scene* keptScene() const { return kept_.get(); }
  bool headless() const { return options_.headless; }

  // Quitting: OnApplicationQuit on every live component, then the run ends.
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }

  // A service of type T (an EngineService), made on first use. A service made during
  // a phase takes part from the next phase on. Fatal while the services are being
  // torn down (a service must not ask for one that may already be gone).
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      RefuseDuringTeardown(typeid(T).name());
      auto s = std::make_unique<T>();
      T* raw = s.get();
      AddService(typeid(T), std::move(s));
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Internal interface for the object model ------------------------------------
  struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
    int maximumFixedSteps = 8;
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;  // fixed steps run so far
    bool inFixedStep = false;
  };
  TimeState& time() { return time_; }

  void RegisterFrameCalls(Component* c);
  void UnregisterFrameCalls(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(Object* obj, float delaySeconds);
  void PendSceneLoad(int buildIndex);

  // Routines and scheduled calls of an owner. Stopping costs what the owner has. A
  // routine stopped while it runs (it stops itself, or deactivates or destroys its
  // own object) goes on to its next co_await and is freed there.
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineId id);
  void StopRoutines(Component* owner);
  void StopRoutinesOf(const GameObject* obj);
  int RoutineCount(const Component* owner) const;
  size_t RunningRoutineCount() const;

  void AddInvoke(Component* owner, const std::string& method, float delay, float repeat);
  void CancelInvokes(Component* owner, const std::string* method);
  bool IsInvoking(const Component* owner, const std::string& method) const;
  size_t PendingInvokeCount() const;
  size_t PendingDestroyCount() const { return delayedDestroys_.size() + destroyQueue_.size(); }

  // Scene that gets new root objects (the active one; the loader's while it builds).
  Scene* creationScene() const;
  void SetCreationScene(Scene* scene) { creationScene_ = scene; }

 private:
  // Components with a per-frame call, by execution order, then by enabling.
  struct FrameList {
    std::map<int, std::vector<Component*>> byOrder;
    bool dirty = false;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };

  struct ServiceSlot {
    EngineService* service;
    int order;
    const char* typeName;
  };
  void AddService(std::type_index type, std::unique_ptr<EngineService> s);
  void RefuseDuringTeardown(const char* typeName) const;
  void ForServices(void (EngineService::*phase)());
  void RunFixedSteps();
  static void RunList(FrameList& list, void (Component::*call)(), int Component::*slot);
  static void CompactList(FrameList& list, int Component::*slot);
  void RunStarts();
  void RunRoutines(bool endOfFrame);
  // Runs a routine until it waits for something not yet due, then frees it when it
  // ended or was stopped meanwhile.
  void Advance(RoutineEntry& entry, bool endOfFrame);
  void FreeRoutine(RoutineEntry& entry);
  void StopEntry(RoutineEntry& entry);
  void RunInvokes();
  void RunDestroys();
  void SwitchScene(std::unique_ptr<Scene> next);

  EngineOptions options_;
  TimeState time_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  Scene* creationScene_ = nullptr;
  FrameList update_, late_, fixed_;
  std::vector<Ref<Component>> pendingStarts_;
  // Entries stay where they are (a routine may start or stop others while it runs);
  // finished ones are swept once per pass.
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::uint64_t resumePass_ = 0;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Object>> destroyQueue_;
  int pendingScene_ = -1;
  // The frame after whose end the heap's free pages are returned (0: none pending).
  std::uint64_t releaseHeapAfterFrame_ = 0;
  bool pausedHeapReleased_ = false;  // the heap went back since time last stood still
  bool quit_ = false;
  int exitCode_ = 0;
  std::map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<std::type_index> serviceCreation_;  // creation order, for teardown
  std::vector<ServiceSlot> serviceOrder_;         // the order phases run in
  std::vector<ServiceSlot> servicesToJoin_;       // made since the last phase began
  bool tearingDownServices_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace fw
