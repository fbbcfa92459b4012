#pragma once
// NavService: the engine's navigation grid and its agents. A scene's grid is baked at
// load by its NavSurface (or by Bake in code); agents move in the services' update,
// after every Update and the animators, in game time.
#include <functional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/nav/NavGrid.h"
#include "engine/physics/DebugPathSource.h"

namespace fw {

class NavAgent;

class PhysicsDebugView;

// Its agents' paths show in the physics debug view (--physics-debug) as a
// DebugPathSource: joined to a view made before it at once, to a later one on the
// first update after that view exists.
class NavService : public EngineService, public DebugPathSource {
 public:
  NavService();
  ~NavService() override;
  int Order() const override { return ServiceOrder::kNavigation; }
  void Update() override;

  // Replaces the grid; agents waiting for one plan on the next update. `owner` (a
  // NavSurface, or null) is who the grid belongs to, for ReleaseGridOf.
  void Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings = {},
            const void* owner = nullptr);
  void Clear() {
    grid_.Clear();
    owner_ = nullptr;
  }
  // Clears the grid (and frees its memory) when `owner` baked it last: a scene's grid
  // goes with the scene instead of staying until the next bake.
  void ReleaseGridOf(const void* owner) {
    if (owner && owner == owner_) Clear();
  }
  NavGrid& grid() { return grid_; }
  const NavGrid& grid() const { return grid_; }

  void Add(NavAgent* agent);
  void Remove(NavAgent* agent);
  int agentCount() const { return live_; }
  // Every enabled agent that has a path, with its corners (start first) and the corner
  // it walks to: what a debug view draws.
  void ForEachPath(const std::function<void(const NavAgent&, const std::vector<glm::vec3>&, int next)>& f) const;
  // From each agent's feet to its next corner and on along its path, a little above
  // the ground.
  void AppendPathSegments(std::vector<glm::vec3>& segments) const override;

 private:
  void JoinDebugView();

  NavGrid grid_;
  const void* owner_ = nullptr;  // who baked the grid (identity only, never used)
  PhysicsDebugView* view_ = nullptr;
  bool viewIsOlder_ = false;  // torn down after this service: leave it on the way out
  std::vector<NavAgent*> agents_;  // null where one left during an update
  int live_ = 0;
  bool updating_ = false;
  bool holes_ = false;
};

}  // namespace fw
