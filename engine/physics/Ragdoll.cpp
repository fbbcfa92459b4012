/*
 * Turns the joint descriptions of a ragdoll into joints of the physics world and keeps the ids the
 * world returns. Build finds the two bodies of each entry by path and asks for a joint; Release
 * gives the ids back. Start, OnEnable and OnDisable drive the two, and loading checks the same
 * paths that Build later resolves.
 */
#include "engine/physics/Ragdoll.h"

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderChecks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

FW_COMPONENT(Ragdoll);

namespace {
Rigidbody* BodyAt(const Transform* root, const std::string& path) {
  // An empty path names the ragdoll's own object.
  const Transform* t = path.empty() ? root : root->Find(path);
  return t ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
}
}  // namespace

std::vector<Rigidbody*> Ragdoll::Bodies() const { return gameObject()->GetComponentsInChildren<Rigidbody>(true); }

void Ragdoll::SetKinematic(bool kinematic) {
  for (Rigidbody* rb : Bodies()) rb->set_isKinematic(kinematic);
}

int Ragdoll::activeJoints() const {
  // Asks the world about each id, since a joint goes when one of its bodies leaves while its id
  // stays in the list.
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return 0;
  int n = 0;
  for (int id : jointIds_)
    if (w->HasJoint(id)) ++n;
  return n;
}

void Ragdoll::Build() {
  // Dropping the old joints first keeps a second Build from doubling them.
  Release();
  PhysicsWorld& w = PhysicsWorld::Get();
  for (const Joint& j : joints) {
    Rigidbody* a = BodyAt(transform(), j.body);
    Rigidbody* b = BodyAt(transform(), j.connectedBody);
    if (!a || !b) {
      Log::Error("Ragdoll \"" + gameObject()->Path() + "\": the joint of \"" + j.body + "\" names a body that is missing");
      continue;
    }
    JointSpec spec = j.spec;
    spec.type = j.type == "hinge" ? JointSpec::Type::Hinge : JointSpec::Type::ConeTwist;
    const int id = w.AddJoint(a, b, spec);
    // An id of 0 means the world made no joint, so there is nothing to release later.
    if (id) jointIds_.push_back(id);
  }
}

void Ragdoll::Release() {
  if (PhysicsWorld* w = PhysicsWorld::Find())
    for (int id : jointIds_) w->RemoveJoint(id);
  jointIds_.clear();
}

void Ragdoll::Start() {
  started_ = true;
  Build();
}

void Ragdoll::OnEnable() {
  // Before Start nothing is built here; later enables remake what OnDisable released.
  if (started_) Build();
}

void Ragdoll::OnDisable() { Release(); }

void Ragdoll::Visit(Archive& a) {
  a("joints", joints);
  if (!a.loading()) return;
  for (size_t i = 0; i < joints.size(); ++i) {
    const Joint& j = joints[i];
    Json& list = a.node()["joints"];
    Archive ja = a.Sub(list, "joints").Sub(list[i], std::to_string(i));
    if (j.type != "coneTwist" && j.type != "hinge") FailField(ja, "type", "\"coneTwist\" or \"hinge\"");
    if (!BodyAt(transform(), j.body)) FailField(ja, "body", "the path of a child with a Rigidbody");
    if (!BodyAt(transform(), j.connectedBody))
      FailField(ja, "connectedBody", "the path of a child with a Rigidbody");
    if (j.body == j.connectedBody) FailField(ja, "connectedBody", "another body than \"body\"");
    // Written as a negated test so that NaN fails too.
    if (!(j.spec.swingLimit >= 0 && j.spec.twistLimit >= 0))
      FailField(ja, "swingLimit", "limits of 0 degrees or more");
    if (!(j.spec.lowLimit <= j.spec.highLimit)) FailField(ja, "lowLimit", "a lowLimit at most highLimit");
    if (glm::length(j.spec.axis) < 1e-6f) FailField(ja, "axis", "a direction (not zero)");
  }
}

}  // namespace fw
