#pragma once
// PhysicsDebugView: draws what the physics sees over the scene (the program's
// --physics-debug): every collider's outline, trigger volumes, character capsules and
// the navigation paths of the registered DebugPathSources, as lines the render service
// asks for each frame (a DebugLineSource). Off by default; costs nothing while off.
//
// Colours: static colliders green, dynamic bodies orange (grey while asleep),
// kinematic bodies blue, triggers yellow, character capsules cyan, paths magenta.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineService.h"
#include "engine/render/DebugLineSource.h"

namespace fw {

class DebugPathSource;
class RenderService;
struct ColliderShape;

class PhysicsDebugView final : public EngineService, public DebugLineSource {
 public:
  // The current engine's view, made on first use (after the render service, which
  // therefore outlives it).
  static PhysicsDebugView& Get();
  PhysicsDebugView();
  ~PhysicsDebugView() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);

  void AddPathSource(const DebugPathSource* source);
  void RemovePathSource(const DebugPathSource* source);

  // Lines given to the last frame.
  int lastLineCount() const { return lastLines_; }

  void AppendDebugLines(std::vector<DebugLine>& lines) override;
  int Order() const override { return ServiceOrder::kPhysics; }

  // The outline of one shape as line segments (points in pairs), for the view and tests.
  static void AppendOutline(const ColliderShape& shape, std::vector<glm::vec3>& segments);

 private:
  RenderService* render_ = nullptr;
  bool enabled_ = false;
  int lastLines_ = 0;
  std::vector<const DebugPathSource*> sources_;
  std::vector<glm::vec3> scratch_;
};

}  // namespace fw
