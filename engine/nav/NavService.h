#pragma once
// NavService: the engine's navigation grid and its agents. A scene's grid is baked at
// load by its NavSurface (or by Bake in code); agents move in the services' update,
// after every Update and the animators, in game time.
#include <functional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/nav/NavGrid.h"

namespace fw {

class NavAgent;

class NavService : public EngineService {
 public:
  int Order() const override { return ServiceOrder::kNavigation; }
  void Update() override;

  // Replaces the grid; agents waiting for one plan on the next update.
  void Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings = {});
  void Clear() { grid_.Clear(); }
  NavGrid& grid() { return grid_; }
  const NavGrid& grid() const { return grid_; }

  void Add(NavAgent* agent);
  void Remove(NavAgent* agent);
  int agentCount() const { return live_; }
  // Every enabled agent that has a path, with its corners (start first) and the corner
  // it walks to: what a debug view draws.
  void ForEachPath(const std::function<void(const NavAgent&, const std::vector<glm::vec3>&, int next)>& f) const;

 private:
  NavGrid grid_;
  std::vector<NavAgent*> agents_;  // null where one left during an update
  int live_ = 0;
  bool updating_ = false;
  bool holes_ = false;
};

}  // namespace fw
