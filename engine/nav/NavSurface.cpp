/*
 * Collects the static colliders of the physics world as NavShape values and hands them, with the
 * surface's agent settings, to NavService, whose grid is then read back for the log. Start runs
 * the first bake, so the fields read by Visit must be in place by then. Each bake names this
 * surface as its owner, and OnDestroy passes the same pointer to let go of the grid.
 */
#include "engine/nav/NavSurface.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace fw {

FW_COMPONENT(NavSurface);

void NavSurface::Visit(Archive& a) {
  a("groundLayers", groundLayers);
  // The range test is a negated "inside" check so that NaN, which fails both comparisons, is
  // rejected too. A cellSize of 0.01 fails with "a number from 0.05 to 10". The test runs on
  // loading only.
  auto ranged = [&a](const char* name, float& v, float lo, float hi) {
    a(name, v);
    if (a.loading() && !(v >= lo && v <= hi)) {
      char expected[96];
      std::snprintf(expected, sizeof expected, "a number from %g to %g", lo, hi);
      a.Sub(a.node()[name], name).Fail(expected);
    }
  };
  ranged("cellSize", cellSize, 0.05f, 10);
  ranged("agentRadius", agentRadius, 0, 10);
  ranged("agentHeight", agentHeight, 0.1f, 20);
  ranged("stepHeight", stepHeight, 0, 10);
  ranged("maxSlope", maxSlope, 0, 89);
}

void NavSurface::Start() { Bake(); }

void NavSurface::OnDestroy() {
  // FindService gives a pointer that is tested first, so destroying a surface when no NavService
  // is found does nothing.
  if (NavService* nav = Engine::Current().FindService<NavService>()) nav->ReleaseGridOf(this);
}

void NavSurface::Bake() {
  const auto began = std::chrono::steady_clock::now();
  std::vector<ColliderShape> found;
  // Without a physics world the list stays empty and the bake still runs, with no shapes.
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->StaticShapes(found);
  std::vector<NavShape> shapes;
  shapes.reserve(found.size());
  for (const ColliderShape& c : found) {
    NavShape s;
    switch (c.kind) {
      case ColliderShape::Kind::Box: s.kind = NavShape::Kind::Box; break;
      case ColliderShape::Kind::Sphere: s.kind = NavShape::Kind::Sphere; break;
      case ColliderShape::Kind::Capsule: s.kind = NavShape::Kind::Capsule; break;
      case ColliderShape::Kind::Mesh: s.kind = NavShape::Kind::Mesh; break;
    }
    s.position = c.position;
    s.rotation = c.rotation;
    s.halfExtents = c.halfExtents;
    s.radius = c.radius;
    s.height = c.height;
    s.axis = c.axis;
    // Only the pointers are copied, so the collider's vertex and index vectors must stay alive and
    // unchanged until nav.Bake below returns.
    s.vertices = c.vertices;
    s.indices = c.indices;
    s.ground = groundLayers.Contains(c.layer);
    shapes.push_back(s);
  }
  NavGridSettings settings;
  settings.cellSize = cellSize;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.stepHeight = stepHeight;
  settings.maxSlope = maxSlope;
  NavService& nav = Engine::Current().Service<NavService>();
  nav.Bake(shapes, settings, this);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  const NavGrid& g = nav.grid();
  char line[160];
  std::snprintf(line, sizeof line, "Navigation grid of %s: %d × %d cells, %d walkable, from %zu colliders in %.1f ms",
                gameObject()->scene() ? gameObject()->name().c_str() : "?", g.width(), g.depth(), g.walkableCount(),
                found.size(), ms);
  Log::Info(line);
  if (g.empty()) Log::Warning("Navigation grid is empty: no static collider on the ground layers");
}

}  // namespace fw
