#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapRelease.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"

namespace fw {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(options) {
  ComponentRegistry::CheckNamesUnique();
  BuildSettings::LayerNames();
  time_.fixedDeltaTime = options.fixedDeltaTime;
  time_.maximumDeltaTime = options.maximumDeltaTime;
  time_.maximumFixedSteps = std::max(options.maximumFixedSteps, 1);
  active_ = std::make_unique<Scene>("Untitled", -1);
  active_->live_ = true;
  kept_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  kept_->live_ = true;
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Objects go with their callbacks (listeners are removed, routines stopped).
  for (Scene* s : {active_.get(), kept_.get()}) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (root->scene_ == s) Lifecycle::DestroyObject(root);
    }
  }
  active_.reset();
  kept_.reset();
  for (auto& r : routines_) FreeRoutine(*r);
  routines_.clear();
  invokes_.clear();
  // Services last, newest first: a service may use the ones that existed before it.
  tearingDownServices_ = true;
  serviceOrder_.clear();
  servicesToJoin_.clear();
  for (auto it = serviceCreation_.rbegin(); it != serviceCreation_.rend(); ++it) services_.erase(*it);
  services_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: no engine is running\n");
    std::abort();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

Scene* Engine::creationScene() const { return creationScene_ ? creationScene_ : active_.get(); }

// Services -------------------------------------------------------------------------

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> s) {
  EngineService* raw = s.get();
  services_[type] = std::move(s);
  serviceCreation_.push_back(type);
  servicesToJoin_.push_back({raw, raw->Order(), type.name()});
}

void Engine::RefuseDuringTeardown(const char* typeName) const {
  if (!tearingDownServices_) return;
  std::fprintf(stderr, "fatal: service %s asked for while the engine's services are torn down\n", typeName);
  std::abort();
}

void Engine::ForServices(void (EngineService::*phase)()) {
  // Services made since the last phase join here, in their place. The list is not
  // changed while a phase runs (new services wait in servicesToJoin_), so no service
  // runs twice or is skipped, and a steady frame allocates nothing.
  if (!servicesToJoin_.empty()) {
    for (const ServiceSlot& s : servicesToJoin_) {
      auto at = std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), s, [](const ServiceSlot& a, const ServiceSlot& b) {
        return a.order != b.order ? a.order < b.order : std::strcmp(a.typeName, b.typeName) < 0;
      });
      serviceOrder_.insert(at, s);
    }
    servicesToJoin_.clear();
  }
  for (size_t i = 0; i < serviceOrder_.size(); ++i) (serviceOrder_[i].service->*phase)();
}

// Frame -----------------------------------------------------------------------------

void Engine::Step(float realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  ++time_.frameCount;
  ForServices(&EngineService::BeginFrame);

  time_.unscaledDeltaTime = realSeconds;
  time_.unscaledTime += realSeconds;
  time_.realtime += realSeconds;
  float clamped = std::min(realSeconds, time_.maximumDeltaTime);
  time_.deltaTime = clamped * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.smoothDeltaTime = time_.frameCount == 1 ? time_.deltaTime
                                                : time_.smoothDeltaTime + 0.2f * (time_.deltaTime - time_.smoothDeltaTime);

  RunStarts();  // a component's first FixedUpdate comes after its Start, too
  RunFixedSteps();
  RunStarts();
  RunList(update_, &Component::Update, &Component::updateSlot_);
  RunRoutines(false);
  RunInvokes();
  ForServices(&EngineService::Update);
  RunList(late_, &Component::LateUpdate, &Component::lateSlot_);
  RunRoutines(true);
  ForServices(&EngineService::Render);
  RunDestroys();
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    try {
      LoadSceneNow(index);
    } catch (const DataError& e) {
      Log::Error(e.what());
      Log::Error("Scene " + std::to_string(index) + " was not loaded");
      Quit(2);
    }
  }
  ForServices(&EngineService::EndFrame);
  bool returnHeap = false;
  if (releaseHeapAfterFrame_ != 0 && time_.frameCount >= releaseHeapAfterFrame_) {
    releaseHeapAfterFrame_ = 0;
    ForServices(&EngineService::SceneSettled);
    Assets::ReleaseUnused();
    returnHeap = true;
  }
  // A pause (time scale 0: the pause menu, a result screen) freezes the fight, so what
  // its peak used and freed goes back once, on a frame where nothing moves.
  const bool paused = time_.timeScale <= 0;
  if (paused && !pausedHeapReleased_) returnHeap = true;
  pausedHeapReleased_ = paused;
  if (returnHeap) HeapRelease::ReturnFreePages();
}

void Engine::RunFixedSteps() {
  if (time_.timeScale <= 0) return;  // a paused game runs no physics at all
  time_.fixedAccumulator += time_.deltaTime;
  // Half a microsecond of slack: 0.1 s of frames is five 0.02 s steps, not four.
  constexpr double kSlack = 5e-7;
  int steps = 0;
  while (time_.fixedAccumulator + kSlack >= time_.fixedDeltaTime) {
    if (steps == time_.maximumFixedSteps) {
      // The backlog is dropped, less than one step is kept.
      time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, static_cast<double>(time_.fixedDeltaTime));
      break;
    }
    time_.fixedAccumulator = std::max(0.0, time_.fixedAccumulator - time_.fixedDeltaTime);
    ++steps;
    ++time_.fixedStepCount;
    time_.inFixedStep = true;
    RunList(fixed_, &Component::FixedUpdate, &Component::fixedSlot_);
    ForServices(&EngineService::FixedStep);
    ForServices(&EngineService::AfterFixedStep);
    time_.inFixedStep = false;
  }
}

void Engine::RunFor(float seconds, float frameSeconds) {
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end && !quit_) Step(frameSeconds);
}

// Frame lists ------------------------------------------------------------------------

void Engine::RegisterFrameCalls(Component* c) {
  auto add = [c](FrameList& list, int Component::*slot) {
    if (c->*slot >= 0) return;
    auto& items = list.byOrder[c->type_->executionOrder];
    c->*slot = static_cast<int>(items.size());
    items.push_back(c);
  };
  if (c->type_->hasUpdate) add(update_, &Component::updateSlot_);
  if (c->type_->hasLateUpdate) add(late_, &Component::lateSlot_);
  if (c->type_->hasFixedUpdate) add(fixed_, &Component::fixedSlot_);
}

void Engine::UnregisterFrameCalls(Component* c) {
  auto remove = [c](FrameList& list, int Component::*slot) {
    if (c->*slot < 0) return;
    list.byOrder[c->type_->executionOrder][static_cast<size_t>(c->*slot)] = nullptr;
    c->*slot = -1;
    list.dirty = true;
  };
  remove(update_, &Component::updateSlot_);
  remove(late_, &Component::lateSlot_);
  remove(fixed_, &Component::fixedSlot_);
}

void Engine::RunList(FrameList& list, void (Component::*call)(), int Component::*slot) {
  // Map nodes stay put when a call adds an order; vectors are read by index because
  // a call may enable components (they join at the end of their order's list).
  for (auto& [order, items] : list.byOrder) {
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = items[i];
      if (!c || !c->started_ || c->pendingDestroy_) continue;
      (c->*call)();
    }
  }
  CompactList(list, slot);
}

void Engine::CompactList(FrameList& list, int Component::*slot) {
  if (!list.dirty) return;
  for (auto& [order, items] : list.byOrder) {
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
      Component* c = items[r];
      if (!c) continue;
      c->*slot = static_cast<int>(w);
      items[w++] = c;
    }
    items.resize(w);
  }
  list.dirty = false;
}

void Engine::QueueStart(Component* c) {
  c->pendingStart_ = true;
  pendingStarts_.emplace_back(c);
}

void Engine::RunStarts() {
  // Start may enable more components; they start in the same pass.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->pendingStart_ = false;
      if (c->started_ || !c->live_ || c->pendingDestroy_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// Destroys ----------------------------------------------------------------------------

void Engine::QueueDestroy(Object* obj, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<Object>(obj), time_.time + delaySeconds});
    return;
  }
  if (obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  if (auto* g = dynamic_cast<GameObject*>(obj)) {
    g->ForEachInHierarchy([](GameObject* x) {
      x->pendingDestroy_ = true;
      for (auto& c : x->components_) c->pendingDestroy_ = true;
    });
  }
  destroyQueue_.emplace_back(obj);
}

void Engine::RunDestroys() {
  // Delayed destroys that came due, in one pass (the queue below takes them).
  const double now = time_.time;
  std::erase_if(delayedDestroys_, [this, now](const DelayedDestroy& d) {
    if (d.due > now) return false;
    if (Object* o = d.target.Get()) QueueDestroy(o, 0);
    return true;
  });
  // OnDestroy may destroy more; those go in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i].Get();
    if (o) o->DestroyNow();
  }
  destroyQueue_.clear();
}

// Owner lists -----------------------------------------------------------------------------

namespace {
template <class E>
void LinkToOwner(E*& head, E* e) {
  e->ownerPrev = nullptr;
  e->ownerNext = head;
  if (head) head->ownerPrev = e;
  head = e;
}
template <class E>
void UnlinkFromOwner(E*& head, E* e) {
  if (e->ownerPrev) {
    e->ownerPrev->ownerNext = e->ownerNext;
  } else if (head == e) {
    head = e->ownerNext;
  }
  if (e->ownerNext) e->ownerNext->ownerPrev = e->ownerPrev;
  e->ownerPrev = e->ownerNext = nullptr;
}
}  // namespace

// Routines -----------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  RoutineId id = nextRoutineId_++;
  routines_.push_back(std::make_unique<RoutineEntry>());
  RoutineEntry& e = *routines_.back();
  e.id = id;
  e.owner = owner;
  e.handle = h;
  LinkToOwner(owner->routines_, &e);
  Advance(e, false);  // runs at once up to its first wait
  return id;
}

namespace {
bool Due(const RoutineWait& w, const Engine::TimeState& t, bool endOfFrame) {
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::GameTime: return !endOfFrame && t.time >= w.until - 1e-9;
    case RoutineWait::Kind::RealTime: return !endOfFrame && t.realtime >= w.until - 1e-9;
    case RoutineWait::Kind::NextFrame: return !endOfFrame && t.frameCount > w.frame;
    case RoutineWait::Kind::EndOfFrame: return endOfFrame;
    case RoutineWait::Kind::Until: return !endOfFrame && w.predicate && w.predicate();
    case RoutineWait::Kind::Child: return false;
  }
  return false;
}
}  // namespace

void Engine::Advance(RoutineEntry& entry, bool endOfFrame) {
  // Each routine frame resumes at most once per pass, so `co_await Wait(0)` in a loop
  // goes on next frame instead of spinning.
  const std::uint64_t pass = ++resumePass_;
  Routine::Handle root = entry.handle;
  entry.running = true;
  for (;;) {
    if (root.done() || entry.stopRequested) break;
    // The innermost routine that is still running.
    Routine::Handle leaf = root;
    while (leaf.promise().wait.kind == RoutineWait::Kind::Child) {
      auto child = Routine::Handle::from_address(leaf.promise().wait.child.address());
      if (child.done()) {
        leaf.promise().wait = {};  // the inner routine ended: the outer one goes on
        break;
      }
      leaf = child;
    }
    if (!Due(leaf.promise().wait, time_, endOfFrame)) break;
    if (leaf.promise().resumedPass == pass) break;
    leaf.promise().resumedPass = pass;
    leaf.promise().wait = {};
    leaf.resume();  // may stop this routine: then stopRequested is set, nothing freed
  }
  entry.running = false;
  if (root.done() || entry.stopRequested) FreeRoutine(entry);
}

void Engine::FreeRoutine(RoutineEntry& entry) {
  if (entry.owner) UnlinkFromOwner(entry.owner->routines_, &entry);
  entry.owner = nullptr;
  // The root's frame owns its nested routines' frames: one destroy frees the chain.
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
}

void Engine::StopEntry(RoutineEntry& entry) {
  if (!entry.handle || entry.stopRequested) return;
  if (entry.running) {
    // Its frame is executing: unlink it now (it no longer counts as the owner's),
    // free it once resume() returns.
    entry.stopRequested = true;
    if (entry.owner) UnlinkFromOwner(entry.owner->routines_, &entry);
    entry.owner = nullptr;
    return;
  }
  FreeRoutine(entry);
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during the pass wait for the next one (they already ran to
  // their first wait).
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (!r.handle || r.running) continue;
    Advance(r, endOfFrame);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle && !r->running; });
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (RoutineEntry* r = owner->routines_; r; r = r->ownerNext)
    if (r->id == id) {
      StopEntry(*r);
      return;
    }
}

void Engine::StopRoutines(Component* owner) {
  while (owner->routines_) StopEntry(*owner->routines_);
}

void Engine::StopRoutinesOf(const GameObject* obj) {
  for (auto& c : obj->components()) StopRoutines(c.get());
}

int Engine::RoutineCount(const Component* owner) const {
  int n = 0;
  for (const RoutineEntry* r = owner->routines_; r; r = r->ownerNext) ++n;
  return n;
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (const auto& r : routines_)
    if (r->handle && !r->stopRequested) ++n;
  return n;
}

// Scheduled calls ----------------------------------------------------------------------

void Engine::AddInvoke(Component* owner, const std::string& method, float delay, float repeat) {
  invokes_.push_back(std::make_unique<InvokeEntry>());
  InvokeEntry& e = *invokes_.back();
  e.owner = owner;
  e.method = method;
  e.due = time_.time + std::max(delay, 0.0f);
  e.repeat = repeat;
  LinkToOwner(owner->invokes_, &e);
}

void Engine::CancelInvokes(Component* owner, const std::string* method) {
  for (InvokeEntry* e = owner->invokes_; e;) {
    InvokeEntry* next = e->ownerNext;
    if (!method || e->method == *method) {
      UnlinkFromOwner(owner->invokes_, e);
      e->owner = nullptr;
    }
    e = next;
  }
}

bool Engine::IsInvoking(const Component* owner, const std::string& method) const {
  for (const InvokeEntry* e = owner->invokes_; e; e = e->ownerNext)
    if (e->method == method) return true;
  return false;
}

size_t Engine::PendingInvokeCount() const {
  size_t n = 0;
  for (const auto& e : invokes_)
    if (e->owner) ++n;
  return n;
}

void Engine::RunInvokes() {
  // Calls added during the pass wait for the next one; entries stay put meanwhile.
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = *invokes_[i];
    Component* c = e.owner;
    if (!c || e.due > time_.time + 1e-9) continue;
    if (e.repeat > 0) {
      e.due += e.repeat;
    } else {
      UnlinkFromOwner(c->invokes_, &e);
      e.owner = nullptr;
    }
    if (c->pendingDestroy_) {
      if (e.owner) UnlinkFromOwner(c->invokes_, &e);
      e.owner = nullptr;
      continue;
    }
    const MethodTable::Call* call = c->type_->methods ? c->type_->methods->Find(e.method) : nullptr;
    if (!call) {
      Log::Error("Invoke: " + c->type_->name + " has no method \"" + e.method + "\"");
      continue;
    }
    (*call)(*c, nullptr);
  }
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return !e->owner; });
}

// Scenes --------------------------------------------------------------------------------

void Engine::PendSceneLoad(int buildIndex) { pendingScene_ = buildIndex; }

void Engine::LoadSceneNow(int buildIndex) {
  std::string path = SceneManager::ScenePath(buildIndex);
  if (path.empty())
    throw DataError("build.json", "/scenes", "a scene with build index " + std::to_string(buildIndex));
  LoadSceneFileNow(path, buildIndex);
}

void Engine::LoadSceneFileNow(const std::string& assetPath, int buildIndex) {
  Json doc = Assets::ReadJson(assetPath);
  std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  auto next = std::make_unique<Scene>(name, buildIndex);
  creationScene_ = next.get();
  try {
    SceneLoader::BuildScene(*next, doc, assetPath);
  } catch (...) {
    creationScene_ = nullptr;
    throw;
  }
  creationScene_ = nullptr;
  size_t count = next->objects().size();
  doc = Json();  // the parsed file is not needed by the switch: free it before the new scene wakes
  SwitchScene(std::move(next));
  // The load's peak (two scenes and the file at once) is freed by now, and the new
  // scene's first frame frees what its Start calls used to set up (the navigation
  // bake). Once that frame has ended, the services' caches and the asset cache let go
  // of what no live object uses and the heap's free pages go back, so what stays resident is what the
  // running scene uses, whatever ran before it.
  releaseHeapAfterFrame_ = time_.frameCount + 1;
  Log::Info("Scene " + std::to_string(buildIndex) + " \"" + name + "\" loaded (" + std::to_string(count) +
            " objects)");
}

void Engine::SwitchScene(std::unique_ptr<Scene> next) {
  // The old scene: OnDisable on everything, then OnDestroy, then gone.
  std::vector<GameObject*> all;
  for (auto& g : active_->objects_)
    if (g && g->activeInHierarchy_) all.push_back(g.get());
  Lifecycle::Deactivate(all);
  for (GameObject* root : active_->GetRootGameObjects())
    if (root->scene_ == active_.get()) Lifecycle::DestroyObject(root);
  active_ = std::move(next);
  active_->live_ = true;
  // The new scene: active flags from the roots down, then Awake all, OnEnable all.
  std::vector<GameObject*> turnedOn;
  for (GameObject* root : active_->GetRootGameObjects()) {
    root->ForEachInHierarchy([&](GameObject* g) {
      GameObject* p = g->Parent();
      g->activeInHierarchy_ = g->activeSelf_ && (!p || p->activeInHierarchy_);
      if (g->activeInHierarchy_) turnedOn.push_back(g);
    });
  }
  Lifecycle::Activate(turnedOn);
}

// Quit ------------------------------------------------------------------------------------

void Engine::Quit(int exitCode) {
  if (quit_) return;
  quit_ = true;
  exitCode_ = exitCode;
  for (Scene* s : {active_.get(), kept_.get()}) {
    std::vector<Ref<Component>> live;
    for (auto& g : s->objects_)
      if (g)
        for (auto& c : g->components_)
          if (c->awoken_) live.emplace_back(c.get());
    for (auto& ref : live)
      if (Component* c = ref.Get()) c->OnApplicationQuit();
  }
}

}  // namespace fw
