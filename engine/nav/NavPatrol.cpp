/*
 * Start requests the first point; Update then acts only when a finished path has brought the agent
 * within reach of its target, counts the wait there and requests the next point.
 */
#include "engine/nav/NavPatrol.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"

namespace fw {

FW_COMPONENT(NavPatrol);

void NavPatrol::Visit(Archive& a) {
  a("points", points);
  a("wait", wait);
}

void NavPatrol::Start() {
  agent_ = GetComponent<NavAgent>();
  if (!agent_) {
    Log::Warning("NavPatrol on " + gameObject()->Path() + ": no NavAgent on the object");
    return;
  }
  if (!points.empty()) agent_->SetDestination(points[0]);
}

void NavPatrol::Update() {
  NavAgent* a = agent_.Get();
  if (!a || points.empty() || a->pathPending() || !a->hasPath()) return;
  if (a->remainingDistance() > a->stoppingDistance + 0.05f) return;
  waited_ += Time::deltaTime();
  if (waited_ < wait) return;
  waited_ = 0;
  // With three points the index runs 0, 1, 2, 0; a single point is requested again after each
  // wait.
  target_ = (target_ + 1) % static_cast<int>(points.size());
  a->SetDestination(points[static_cast<size_t>(target_)]);
}

}  // namespace fw
