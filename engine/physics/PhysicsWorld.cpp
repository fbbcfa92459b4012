/*
 * Runs a Bullet dynamics world in step with the engine's transforms and reports contacts as
 * component callbacks. FixedStep copies changed transforms in, simulates, writes dynamic poses
 * back and lists touching pairs; AfterFixedStep must follow it to compare that list with the
 * previous one and deliver enters and exits. A collider in the world is either its own collision
 * object or a child of a body, and AddBody and RemoveBody move it between the two. Casts sync once
 * per frame, take ray candidates from an index and solve simple shapes in closed form, leaving the
 * rest to Bullet.
 */
#include "engine/physics/PhysicsWorld.h"

// Section index
//   1. Impl: the Bullet world, pair filter, registries
//   2. Settings and layer rules
//   3. Registration of colliders and bodies
//   4. Step: sync, simulate, write back, gather contacts
//   5. Events: diff of pair lists and delivery
//   6. Casts
//   7. What the world holds

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletNative.h"
#include "engine/physics/CastIndex.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

// ---------------------------------------------------------------------------------
// 1. Impl

namespace {

// Resting solids hover around zero distance, so a limit of zero could make their pair flicker
// between enter and exit. Triggers are held to zero in FixedStep.
constexpr float kTouchDistance = 0.005f;  // solid contacts closer than this touch

// The order of the arguments does not matter because the lower id goes in the high half: ids 7 and
// 3 give (3 << 32) | 7 either way. The ignore list and both pair lists share this key.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
  std::uint64_t x = a->InstanceId(), y = b->InstanceId();
  if (x > y) std::swap(x, y);
  return (x << 32) | (y & 0xFFFFFFFFull);  // instance ids stay far below 2^32
}

int LayerOf(const Collider* c) { return c->gameObject()->layer(); }

// One NaN or infinite component would spread through Bullet's boxes and results, so poses and cast
// arguments are tested with these first.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The colliders one collision object stands for.
struct ChildSpan {
  Collider* const* data = nullptr;
  size_t size = 0;
};
// For a standalone collider the span is the address of the caller's own pointer, so `single` must
// be a variable that outlives the span. For a body it points into the children vector and goes
// stale when a child is added or removed. Untagged objects, such as query probes, give an empty
// span.
ChildSpan ChildrenOf(const btCollisionObject* o, Collider* const& single) {
  if (o->getUserIndex() == kTagCollider) return {&single, 1};
  if (o->getUserIndex() == kTagBody) {
    const auto& ch = static_cast<Rigidbody*>(o->getUserPointer())->native().children;
    return {ch.data(), ch.size()};
  }
  return {};
}

// Works because RebuildCompound adds child shapes in the order of `children`, so Bullet's child
// number indexes that vector. A body with one convex child may use its shape directly and then
// reports no child number; its sole child is returned. With several children and no valid index
// the answer is null, and the contact is dropped by the caller.
Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kTagCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kTagBody) {
    const auto& ch = static_cast<Rigidbody*>(o->getUserPointer())->native().children;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < ch.size()) return ch[static_cast<size_t>(childIndex)];
    return ch.size() == 1 ? ch[0] : nullptr;
  }
  return nullptr;
}

// Child shapes of compounds are paired by Bullet without asking the broadphase: the
// same rules apply to them here. Shapes of casts carry no collider and always pass.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const Collider*>(s0->getUserPointer());
  auto* b = static_cast<const Collider*>(s1->getUserPointer());
  if (!a || !b || a == b) return true;
  PhysicsWorld* w = a->native().world;
  return !w || w->MayTouch(a, b);
}

}  // namespace

struct PhysicsWorld::Impl {
  // Bullet asks this when two boxes begin to overlap and remembers the answer by storing the pair
  // or not. A later change of layer or ignore rule is therefore not noticed until the proxy is
  // refreshed, which the rule setters do for the objects concerned.
  struct Filter : btOverlapFilterCallback {
    PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      // An object without a tag is not one of this world's colliders or bodies, so Bullet's plain
      // group and mask test decides.
      if (!a->getUserIndex() || !b->getUserIndex()) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
      }
      const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
      // A trigger pair needs one side that can move, a solid pair one side that the solver moves.
      // A kinematic lift against a static floor is dropped because neither is dynamic, while the
      // same lift against a static trigger is kept because the lift is mobile.
      if ((fa | fb) & kFlagTrigger) {
        if (!((fa | fb) & kFlagMobile)) return false;  // nothing there can move into the other
      } else if (!((fa | fb) & kFlagDynamic)) {
        return false;  // two solids that the solver does not move: capsules sweep themselves
      }
      // For a body this pointer holds a Rigidbody, and ChildrenOf then ignores it and reads the
      // body's children. Both variables must outlive the spans below, which may point at them.
      Collider* sa = static_cast<Collider*>(a->getUserPointer());
      Collider* sb = static_cast<Collider*>(b->getUserPointer());
      ChildSpan ca = ChildrenOf(a, sa), cb = ChildrenOf(b, sb);
      // One permitted pair of children is enough to let the two objects meet; ChildShapesMayTouch
      // then refuses the individual children that may not.
      for (size_t i = 0; i < ca.size; ++i)
        for (size_t j = 0; j < cb.size; ++j)
          if (owner->MayTouch(ca.data[i], cb.data[j])) return true;
      return false;
    }
  };

  // One touching pair as a step found it, described from the side of `a`. FixedStep fills it,
  // AfterFixedStep carries `entered` from step to step, and Deliver flips normal and velocity for
  // `b`. The pointers are raw, so a collider that leaves must be taken out with TakePairsOf.
  struct Pair {
    std::uint64_t key = 0;
    Collider* a = nullptr;  // the lower instance id
    Collider* b = nullptr;
    bool trigger = false;
    bool entered = false;  // its enter has been delivered
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};            // towards a
    glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's
  };

  explicit Impl(PhysicsWorld* o)
      : owner(o),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config) {
    filter.owner = o;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the boxes of active objects alone during a step, which spares static
    // scenery. In return, code that moves an object itself has to call updateSingleAabb.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(o->gravity_));
    // This hook is a global in Bullet and carries no context, which is why the function finds its
    // world through the colliders.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    current.reserve(256);
    previous.reserve(256);
    exits.reserve(64);
    enters.reserve(64);
  }

  // Colliders and bodies can outlive the world, so besides taking everything out of Bullet this
  // resets their native records, and they no longer point at it. Constraints go first because they
  // refer to the bodies.
  ~Impl() {
    for (JointEntry& j : joints) world.removeConstraint(j.constraint.get());
    joints.clear();
    for (Collider* c : standalone) {
      ColliderNative& n = c->native();
      if (n.object) world.removeCollisionObject(n.object.get());
      n.object.reset();
      n.role = ColliderRole::None;
      n.world = nullptr;
      n.body = nullptr;
    }
    for (Rigidbody* b : bodies) {
      RigidbodyNative& n = b->native();
      if (n.inWorld) world.removeRigidBody(n.body.get());
      for (Collider* c : n.children) {
        c->native().role = ColliderRole::None;
        c->native().world = nullptr;
        c->native().body = nullptr;
      }
      n.children.clear();
      n.inWorld = false;
      n.world = nullptr;
    }
  }

  PhysicsWorld* owner;
  // The order of these members matters: `world` is built from the addresses of the four before it,
  // and since members are destroyed in reverse order, they outlive it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Filter filter;

  std::vector<Collider*> standalone;  // static colliders, triggers, character capsules
  std::vector<Rigidbody*> bodies;     // by hierarchy depth
  std::unordered_set<std::uint64_t> ignoredPairs;
  struct JointEntry {
    int id;
    Rigidbody* a;
    Rigidbody* b;
    std::unique_ptr<btTypedConstraint> constraint;
  };
  std::vector<JointEntry> joints;
  int nextJoint = 0;
  std::vector<Pair> current, previous, exits;
  std::vector<std::uint64_t> enters;
  // Starts at the largest value, which no real frame count reaches, so the first cast syncs.
  std::uint64_t syncedFrame = ~std::uint64_t{0};
  // Rays walk castIndex: rebuilt when objects come, go or change kind or layer
  // (indexDirty), or a static one moves; the moving ones' boxes are taken again after
  // anything may have moved them (mobileMoved).
  CastIndex castIndex;
  bool indexDirty = true;
  bool mobileMoved = true;
  bool useCastIndex = true;
  std::vector<CastIndex::Entry> indexScratch;
  // Parallel to the mobile part of the cast index: position i here is slot i there.
  std::vector<const btCollisionObject*> mobileObjects;

  // Reads the box from the broadphase proxy, so the object must be in the world and its box up to
  // date. A body's layer bits are the union of its children's, so a match in the index still needs
  // the test on the single collider.
  static CastIndex::Entry IndexEntry(const btCollisionObject* o) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    CastIndex::Entry e;
    e.min = ToGlm(p->m_aabbMin);
    e.max = ToGlm(p->m_aabbMax);
    e.object = o;
    e.layers = static_cast<std::uint32_t>(o->getUserIndex3());
    e.trigger = (o->getUserIndex2() & kFlagTrigger) != 0;
    return e;
  }

  // Does one of two amounts of work. A dirty index is rebuilt whole, static objects first and
  // mobile ones after; otherwise just the boxes of the mobile objects are copied again. With
  // neither flag set it returns at once, so a run of rays between moves shares one index.
  void EnsureCastIndex() {
    if (indexDirty) {
      const btCollisionObjectArray& all = world.getCollisionObjectArray();
      indexScratch.clear();
      for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        if (o->getUserIndex() && !(o->getUserIndex2() & kFlagMobile)) indexScratch.push_back(IndexEntry(o));
      }
      castIndex.BuildStatic(indexScratch);
      indexScratch.clear();
      mobileObjects.clear();
      for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        if (!o->getUserIndex() || !(o->getUserIndex2() & kFlagMobile)) continue;
        // The slot lets CharacterMoved update a single capsule's box without searching for it. It
        // is valid until the next rebuild.
        if (o->getUserIndex() == kTagCollider)
          static_cast<Collider*>(o->getUserPointer())->native().castSlot = static_cast<int>(mobileObjects.size());
        indexScratch.push_back(IndexEntry(o));
        mobileObjects.push_back(o);
      }
      castIndex.SetMobile(indexScratch);
      indexDirty = false;
      // SetMobile has just received current boxes, so a pending refresh is settled as well.
      mobileMoved = false;
      return;
    }
    if (!mobileMoved) return;
    for (size_t i = 0; i < mobileObjects.size(); ++i) {
      const btBroadphaseProxy* p = mobileObjects[i]->getBroadphaseHandle();
      castIndex.UpdateMobile(i, ToGlm(p->m_aabbMin), ToGlm(p->m_aabbMax));
    }
    castIndex.RebuildMobile();
    mobileMoved = false;
  }

  // Poses ------------------------------------------------------------------------
  static void ColliderPose(const Collider* c, glm::vec3& pos, glm::quat& rot) { c->WorldPose(pos, rot); }

  // Flags and layer bits of a standalone collider's object.
  static void TagStandalone(Collider* c) {
    // These tags let the filter, the casts and the contact code judge an object without asking the
    // component: the kind in the user index, flags in index 2, and a layer bit in index 3, where
    // layer 13 gives 8192.
    ColliderNative& n = c->native();
    int flags = 0;
    if (c->isTrigger) flags |= kFlagTrigger;
    if (n.character) flags |= kFlagMobile | kFlagCharacter;
    if (n.body) flags |= kFlagMobile;
    n.object->setUserIndex(kTagCollider);
    n.object->setUserPointer(c);
    n.object->setUserIndex2(flags);
    n.syncedLayer = LayerOf(c);
    n.object->setUserIndex3(static_cast<int>(1u << n.syncedLayer));
    int cf = 0;
    if (c->isTrigger) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Something that moves by its transform is kinematic to Bullet, the rest static; in both cases
    // the solver does not push it.
    cf |= (flags & kFlagMobile) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    n.object->setCollisionFlags(cf);
    // Bullet skips a pair when both sides are inactive. A mobile trigger or capsule is kept awake
    // so that its overlap with a sleeping body or a static object is still tested.
    if (flags & kFlagMobile) n.object->forceActivationState(DISABLE_DEACTIVATION);
  }

  // Replaces the current shape, so an object that used the old one must be given the new pointer
  // before Bullet reads it again. The user pointer set here is how contact callbacks get from a
  // child shape to its collider, and the recorded scale is how SyncTransforms notices a change.
  // False means that no shape could be made.
  bool BuildShape(Collider* c) {
    ColliderNative& n = c->native();
    ColliderShape local;
    c->DescribeLocal(local);
    n.shape = BuildBulletShape(local, n);
    n.shapeScale = c->transform()->lossyScale();
    if (n.shape) n.shape->setUserPointer(c);
    return n.shape != nullptr;
  }

  // `ridesOn` is the body a trigger moves with: it makes the object mobile but adds nothing to
  // that body's shape. A shape that already exists is reused, so a collider can change between
  // child and standalone without building it again.
  void MakeStandalone(Collider* c, Rigidbody* ridesOn) {
    ColliderNative& n = c->native();
    if (!n.shape && !BuildShape(c)) {
      n.role = ColliderRole::None;
      return;
    }
    n.body = ridesOn;
    n.object = std::make_unique<btCollisionObject>();
    n.object->setCollisionShape(n.shape.get());
    glm::vec3 p;
    glm::quat r;
    ColliderPose(c, p, r);
    // The collider still enters the world, at the origin, so that its registration is complete.
    // The flag keeps SyncTransforms from logging the same bad pose again until a finite one
    // arrives.
    n.badPose = !Finite(p) || !Finite(r);
    if (n.badPose) {
      Log::Error("Physics: collider \"" + c->gameObject()->Path() + "\" has a pose that is not finite; kept at the origin");
      p = glm::vec3(0.0f);
      r = glm::quat(1, 0, 0, 0);
    }
    n.syncedPosition = p;
    n.syncedRotation = r;
    n.object->setWorldTransform(ToBt(p, r));
    n.object->setInterpolationWorldTransform(n.object->getWorldTransform());
    TagStandalone(c);
    // Bullet's group and mask are left open here because Filter decides from layers and flags.
    world.addCollisionObject(n.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    indexDirty = true;
    n.role = ColliderRole::Standalone;
    standalone.push_back(c);
  }

  // Keeps the shape and the `world` and `body` fields, so MakeStandalone can follow directly.
  // Bullet has to let go of the object before the pointer frees it.
  void DropStandalone(Collider* c) {
    ColliderNative& n = c->native();
    if (n.object) world.removeCollisionObject(n.object.get());
    indexDirty = true;
    n.object.reset();
    standalone.erase(std::remove(standalone.begin(), standalone.end(), c), standalone.end());
    n.role = ColliderRole::None;
  }

  // Bodies --------------------------------------------------------------------------
  void ApplyBodyMode(Rigidbody* rb) {
    // Takes the body out and adds it again even for a small change, because Bullet sorts bodies,
    // assigns gravity and asks the pair filter when a body is added. As a side effect a sleeping
    // dynamic body wakes, unless it fell out of the world.
    RigidbodyNative& n = rb->native();
    btRigidBody* b = n.body.get();
    const bool wasIn = n.inWorld;
    if (wasIn) world.removeRigidBody(b);
    int flags = kFlagMobile;
    if (rb->isKinematic()) {
      b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
      // Zero mass makes the body immovable for the solver; its pose then comes from the transform,
      // and speeds left from a dynamic phase are cleared.
      b->setMassProps(0, btVector3(0, 0, 0));
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= kFlagDynamic;
      b->setCollisionFlags(b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
      btVector3 inertia(0, 0, 0);
      // Bullet reads a mass of zero as immovable, so a dynamic body gets at least 0.0001. The
      // inertia stays zero while there are no children, since an empty compound has no extent to
      // compute it from.
      const float mass = std::max(rb->mass(), 1e-4f);
      if (n.compound->getNumChildShapes() > 0) b->getCollisionShape()->calculateLocalInertia(mass, inertia);
      b->setMassProps(mass, inertia);
      b->updateInertiaTensor();
      // A body that was kinematic is in DISABLE_DEACTIVATION, which an ordinary activation call
      // does not leave, so the state is forced. One that fell out stays switched off.
      b->forceActivationState(n.fellOut ? DISABLE_SIMULATION : ACTIVE_TAG);
      b->setDeactivationTime(0);
    }
    b->setUserIndex2(flags);
    int layers = 0;
    // Joins the bits of the children, so parts on layers 8 and 13 give 0x2100. A mask for layer 13
    // then lets the body through, and SeesCollider turns away the part on layer 8.
    for (Collider* c : n.children) layers |= static_cast<int>(1u << LayerOf(c));
    if (n.children.empty()) layers = static_cast<int>(1u << rb->gameObject()->layer());
    b->setUserIndex3(layers);
    for (Collider* c : n.children) c->native().syncedLayer = LayerOf(c);
    // Bullet multiplies velocity by (1 - damping)^dt. With damping 1 - e^(-drag) that becomes
    // e^(-drag * dt), so drag 1 gives damping 0.632 and a step of 0.02 s keeps about 98 percent of
    // the velocity. A negative drag counts as zero.
    b->setDamping(1.0f - std::exp(-std::max(rb->drag(), 0.0f)), 1.0f - std::exp(-std::max(rb->angularDrag(), 0.0f)));
    b->setAngularFactor(btVector3(rb->freezeRotationX() ? 0.0f : 1.0f, rb->freezeRotationY() ? 0.0f : 1.0f,
                                  rb->freezeRotationZ() ? 0.0f : 1.0f));
    if (rb->useGravity()) {
      b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // current one, so closing the gap stops it from inventing motion.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    indexDirty = true;
    // Adding the body gives an ordinary dynamic one the world's gravity and leaves the others with
    // what they had, so the value is set after the add to cover both.
    b->setGravity(rb->useGravity() && !rb->isKinematic() ? ToBt(owner->gravity_) : btVector3(0, 0, 0));
    n.inWorld = true;
    // Riding triggers change between static and mobile with the body's presence only.
  }

  // Builds the child list anew from world poses, so each child must already have its shape. A
  // child at (5, 1, 0) under an unrotated body at (4, 0, 0) is added at (1, 1, 0). The order
  // follows `children`, which ColliderOf relies on.
  void RebuildCompound(Rigidbody* rb) {
    RigidbodyNative& n = rb->native();
    const Transform* t = rb->transform();
    const glm::vec3 bp = t->position();
    const glm::quat br = t->rotation();
    const glm::quat inv = glm::inverse(br);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n.children.size()));
    for (Collider* c : n.children) {
      glm::vec3 p;
      glm::quat r;
      ColliderPose(c, p, r);
      compound->addChildShape(ToBt(inv * (p - bp), inv * r), c->native().shape.get());
    }
    // Pairs and contacts belong to the old shape, and taking the body out drops them before the
    // swap. Clearing `inWorld` keeps ApplyBodyMode from removing it a second time.
    if (n.inWorld) {
      world.removeRigidBody(n.body.get());
      indexDirty = true;
      n.inWorld = false;
    }
    // One convex collider centred on the body's own object needs no compound: the body
    // takes its shape (cheaper contacts, and no child list for Bullet to allocate at
    // each new contact).
    const btCollisionShape* single = nullptr;
    if (n.children.size() == 1) {
      const btTransform& ct = compound->getChildTransform(0);
      const btCollisionShape* cs = compound->getChildShape(0);
      // The offset limit is a squared length, so the centre must lie within a millionth of a metre
      // of the body's origin, with practically no rotation.
      if (cs->isConvex() && ct.getOrigin().length2() < 1e-12f &&
          ct.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f)
        single = cs;
    }
    // The body is pointed at its new shape before the assignment below frees the old compound. The
    // new compound is kept even when the single shape is used, because ApplyBodyMode asks it for
    // the number of children.
    n.body->setCollisionShape(single ? const_cast<btCollisionShape*>(single) : compound.get());
    n.compound = std::move(compound);
    ApplyBodyMode(rb);
  }

  // A root has depth 0. Sorting bodies by this value puts a parent ahead of its children when
  // poses are written back.
  static int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
  }

  // The nearest body above a collider that is in this world.
  static Rigidbody* BodyFor(const Collider* c) {
    // A character capsule moves by its own sweeps, so it is kept out of any body above it.
    if (c->native().character) return nullptr;
    // The search ends at the nearest Rigidbody even if that one is not in the world; it does not
    // go on to a body further up.
    for (GameObject* g = c->gameObject(); g; g = g->Parent())
      if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb->native().inWorld ? rb : nullptr;
    return nullptr;
  }

  // Pairs -----------------------------------------------------------------------------
  // Removes the pairs of `c` from the lists; returns those whose enter was delivered.
  std::vector<Pair> TakePairsOf(const Collider* c) {
    // A pair whose enter has not been delivered is dropped without being returned, so nobody hears
    // an exit without its enter. Erasing in place keeps `previous` sorted, which the lookup in
    // AfterFixedStep needs.
    std::vector<Pair> out;
    for (auto it = previous.begin(); it != previous.end();) {
      if (it->a == c || it->b == c) {
        if (it->entered) out.push_back(*it);
        it = previous.erase(it);
      } else {
        ++it;
      }
    }
    // AfterFixedStep may be walking this list by index right now, so entries are blanked instead
    // of erased, and Deliver skips them.
    for (Pair& p : exits)
      if (p.a == c || p.b == c) p.a = p.b = nullptr;
    return out;
  }

  void Deliver(const Pair& p, bool enter);
  static bool SweepShape(const btCollisionObject* o, int child, const btCollisionShape* shape, const btTransform& t,
                         const glm::vec3& centre, const glm::vec3& dir, float len, float r, float hh,
                         btCollisionWorld::ConvexResultCallback& cb);
};

PhysicsWorld::PhysicsWorld() {
  // With every bit set, all layers start out colliding with each other and with themselves.
  layerCollides_.fill(0xFFFFFFFFu);
  impl_ = std::make_unique<Impl>(this);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Service<PhysicsWorld>(); }
// For callers that cannot count on a current engine, as during teardown; Get makes no such check.
PhysicsWorld* PhysicsWorld::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindService<PhysicsWorld>() : nullptr;
}

bool PhysicsWorld::CheckFinite(const glm::vec3& v, const char* what) {
  if (Finite(v)) return true;
  Log::Error(std::string("Physics: ") + what + " is not a finite number; refused");
  return false;
}

// ---------------------------------------------------------------------------------
// 2. Settings and layer rules

void PhysicsWorld::set_gravity(const glm::vec3& g) {
  if (!CheckFinite(g, "gravity")) return;
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bullet's own setter passes the new gravity to active bodies alone, so sleeping ones are set
  // here. They are also woken, since a body at rest under the old gravity may have to move under
  // the new one.
  for (Rigidbody* rb : impl_->bodies) {
    if (rb->useGravity() && !rb->isKinematic()) {
      rb->native().body->setGravity(ToBt(g));
      rb->native().body->activate(true);
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers are 0 to 31 (got " + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  // The table is kept symmetric so that LayersCollide gives the same answer in either order.
  // Ignoring 8 and 13 clears bit 13 in row 8 and bit 8 in row 13.
  const std::uint32_t ba = 1u << a, bb = 1u << b;
  if (ignore) {
    layerCollides_[static_cast<size_t>(a)] &= ~bb;
    layerCollides_[static_cast<size_t>(b)] &= ~ba;
  } else {
    layerCollides_[static_cast<size_t>(a)] |= bb;
    layerCollides_[static_cast<size_t>(b)] |= ba;
  }
  // Existing pairs are found again under the new rules.
  Impl& w = *impl_;
  for (Collider* c : w.standalone) {
    const int l = LayerOf(c);
    if (l == a || l == b) w.world.refreshBroadphaseProxy(c->native().object.get());
  }
  // A body can carry children on several layers, so bodies are refreshed without comparing layers
  // first.
  for (Rigidbody* rb : w.bodies) {
    if (rb->native().inWorld) w.world.refreshBroadphaseProxy(rb->native().body.get());
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // A layer out of range collides with nothing, so GetIgnoreLayerCollision answers true for it.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerCollides_[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsWorld::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  const std::uint64_t key = PairKey(a, b);
  if (ignore) {
    impl_->ignoredPairs.insert(key);
  } else {
    impl_->ignoredPairs.erase(key);
  }
  // The stored pairs were decided under the old rule, so the object behind each collider is
  // refreshed. For a child that object is its whole body.
  for (const Collider* c : {a, b}) {
    const ColliderNative& n = c->native();
    if (n.role == ColliderRole::Standalone) {
      impl_->world.refreshBroadphaseProxy(n.object.get());
    } else if (n.role == ColliderRole::Child && n.body && n.body->native().inWorld) {
      impl_->world.refreshBroadphaseProxy(n.body->native().body.get());
    }
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return impl_->ignoredPairs.count(PairKey(a, b)) != 0;
}

bool PhysicsWorld::MayTouch(const Collider* a, const Collider* b) const {
  if (!LayersCollide(LayerOf(a), LayerOf(b))) return false;
  // The test for an empty list saves building a key when no pair is ignored, which matters because
  // the filter asks this for pairs of children.
  return impl_->ignoredPairs.empty() || impl_->ignoredPairs.count(PairKey(a, b)) == 0;
}

// ---------------------------------------------------------------------------------
// 3. Registration

void PhysicsWorld::AddCollider(Collider* c) {
  Impl& w = *impl_;
  ColliderNative& n = c->native();
  if (n.role != ColliderRole::None) return;
  n.world = this;
  Rigidbody* rb = Impl::BodyFor(c);
  if (rb && !c->isTrigger) {
    if (c->native().shape || w.BuildShape(c)) {
      // Bullet's triangle mesh is made for immovable objects and gives no usable inertia, so it is
      // refused for a dynamic body. The role stays None, and the collider takes no part until it
      // is added again.
      if (!rb->isKinematic() && c->native().shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        Log::Error("Physics: the mesh collider on \"" + c->gameObject()->Path() +
                   "\" cannot be part of a dynamic rigid body; it is left out");
        return;
      }
      n.role = ColliderRole::Child;
      n.body = rb;
      rb->native().children.push_back(c);
      w.RebuildCompound(rb);
    }
    return;
  }
  w.MakeStandalone(c, rb);
}

// Detaches first, frees the shape second and notifies last. The compound is rebuilt without the
// collider before its shape is freed, since Bullet would otherwise keep a dangling child. Handlers
// run when the lists are finished, because they may themselves disable other colliders.
void PhysicsWorld::RemoveCollider(Collider* c) {
  Impl& w = *impl_;
  ColliderNative& n = c->native();
  if (n.role == ColliderRole::Standalone) {
    w.DropStandalone(c);
  } else if (n.role == ColliderRole::Child) {
    Rigidbody* rb = n.body;
    auto& ch = rb->native().children;
    ch.erase(std::remove(ch.begin(), ch.end(), c), ch.end());
    n.role = ColliderRole::None;
    if (rb->native().inWorld) w.RebuildCompound(rb);
  }
  n.body = nullptr;
  n.role = ColliderRole::None;
  // The shape goes with the registration: a later enable builds it for the sizes then.
  n.shape.reset();
  n.mesh.reset();
  // Whoever it touched hears that it left.
  std::vector<Impl::Pair> gone = w.TakePairsOf(c);
  for (const Impl::Pair& p : gone) w.Deliver(p, false);
}

// Ignored pairs survive disabling a collider and are cleared here by id. A key holds two ids, so
// both halves are compared, and the whole set has to be walked.
void PhysicsWorld::ForgetCollider(Collider* c) {
  Impl& w = *impl_;
  const std::uint64_t id = c->InstanceId();
  if (w.ignoredPairs.empty()) return;
  for (auto it = w.ignoredPairs.begin(); it != w.ignoredPairs.end();) {
    const std::uint64_t k = *it;
    if ((k >> 32) == id || (k & 0xFFFFFFFFull) == (id & 0xFFFFFFFFull)) {
      it = w.ignoredPairs.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  Impl& w = *impl_;
  RigidbodyNative& n = rb->native();
  if (n.inWorld) return;
  n.world = this;
  const Transform* t = rb->transform();
  glm::vec3 p = t->position();
  glm::quat r = t->rotation();
  if (!Finite(p) || !Finite(r)) {
    Log::Error("Physics: rigid body \"" + rb->gameObject()->Path() + "\" has a pose that is not finite; kept at the origin");
    p = glm::vec3(0.0f);
    r = glm::quat(1, 0, 0, 0);
  }
  // An empty compound serves as a placeholder until RebuildCompound below puts the real one in.
  n.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass(), 1e-4f), nullptr, n.compound.get());
  n.body = std::make_unique<btRigidBody>(info);
  n.body->setUserIndex(kTagBody);
  n.body->setUserPointer(rb);
  n.body->setWorldTransform(ToBt(p, r));
  n.body->setSleepingThresholds(0.1f, 0.1f);
  // Recording the start pose keeps the next SyncTransforms from taking it for a teleport.
  n.writtenPosition = p;
  n.writtenRotation = r;
  n.depth = Impl::Depth(t);
  n.children.clear();
  // Colliders below that are already in the world join (solid ones) or ride (triggers).
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
    ColliderNative& cn = c->native();
    // A collider that is not registered yet finds this body by itself in AddCollider, so it is
    // skipped here.
    if (cn.role == ColliderRole::None || cn.character) continue;
    // The list also holds colliders under nested bodies. One that has a nearer Rigidbody is left
    // to that body, whether or not it is in the world yet.
    Rigidbody* nearest = nullptr;
    for (GameObject* g = c->gameObject(); g; g = g->Parent())
      if ((nearest = g->GetComponent<Rigidbody>())) break;
    if (nearest != rb) continue;
    if (c->isTrigger) {
      // Made again so that its object is tagged as mobile and knows the body it rides on.
      w.DropStandalone(c);
      cn.world = this;
      w.MakeStandalone(c, rb);
      continue;
    }
    if (cn.role == ColliderRole::Child && cn.body && cn.body != rb) {
      // Part of a body further up until now (its collider came before its own body):
      // it leaves that body, which must never keep a collider that is not its own.
      Rigidbody* before = cn.body;
      auto& theirs = before->native().children;
      theirs.erase(std::remove(theirs.begin(), theirs.end(), c), theirs.end());
      if (before->native().inWorld) w.RebuildCompound(before);
    }
    if (cn.role == ColliderRole::Standalone) {
      // Keep the shape, drop the standalone object.
      ColliderNative& cn2 = c->native();
      w.world.removeCollisionObject(cn2.object.get());
      w.indexDirty = true;
      cn2.object.reset();
      w.standalone.erase(std::remove(w.standalone.begin(), w.standalone.end(), c), w.standalone.end());
    }
    if (!rb->isKinematic() && cn.shape && cn.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      Log::Error("Physics: the mesh collider on \"" + c->gameObject()->Path() +
                 "\" cannot be part of a dynamic rigid body; it is left out");
      // By now it has left its standalone object or its former body, so it stays out of the world
      // until it is added again.
      cn.role = ColliderRole::None;
      continue;
    }
    cn.role = ColliderRole::Child;
    cn.body = rb;
    n.children.push_back(c);
  }
  // Inserts behind bodies of equal depth: with depths 0, 1, 1, 2 a new body of depth 1 goes to
  // position 3. FixedStep needs this order to write parents before children.
  auto pos = std::upper_bound(w.bodies.begin(), w.bodies.end(), n.depth,
                              [](int d, Rigidbody* b) { return d < b->native().depth; });
  w.bodies.insert(pos, rb);
  w.RebuildCompound(rb);
}

// Takes things apart in an order Bullet can follow: joints, then the body, then its children and
// riders, and the shape and body objects last. Exits wait until the end, when no list names the
// body any more and handlers can change the world.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  Impl& w = *impl_;
  RigidbodyNative& n = rb->native();
  if (!n.inWorld) return;
  // Its joints go first: Bullet must never hold a joint to a body it no longer has.
  for (auto it = w.joints.begin(); it != w.joints.end();) {
    if (it->a == rb || it->b == rb) {
      w.world.removeConstraint(it->constraint.get());
      it = w.joints.erase(it);
    } else {
      ++it;
    }
  }
  w.world.removeRigidBody(n.body.get());
  w.indexDirty = true;
  n.inWorld = false;
  w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), rb), w.bodies.end());
  std::vector<Collider*> children;
  // The list is moved out because the loop below gives each child a new role, and a removed body
  // must not keep colliders.
  children.swap(n.children);
  // Its colliders stay in the world as static ones while they are still enabled. One
  // that goes with the body (its object destroyed, the body disabled first) leaves
  // the world here, so its contacts end now: its own OnDisable finds it unregistered.
  std::vector<Impl::Pair> gone;
  for (Collider* c : children) {
    ColliderNative& cn = c->native();
    cn.role = ColliderRole::None;
    cn.body = nullptr;
    if (c->isActiveAndEnabled() && !c->IsPendingDestroy()) {
      w.MakeStandalone(c, nullptr);
    } else {
      std::vector<Impl::Pair> pairs = w.TakePairsOf(c);
      gone.insert(gone.end(), pairs.begin(), pairs.end());
    }
  }
  // Collected first because dropping and making them again changes `standalone`. Making them again
  // also clears the mobile flag, as nothing carries them now.
  std::vector<Collider*> riders;
  for (Collider* c : w.standalone)
    if (c->native().body == rb) riders.push_back(c);
  for (Collider* c : riders) {
    w.DropStandalone(c);
    w.MakeStandalone(c, nullptr);
  }
  n.body->setCollisionShape(nullptr);
  n.compound.reset();
  n.body.reset();
  for (const Impl::Pair& p : gone) w.Deliver(p, false);
}

// Gives an id from 1 upward, or 0 when the joint is refused. The anchor and axis are read in the
// frame of `a`, and both bodies must already be in the world.
int PhysicsWorld::AddJoint(Rigidbody* a, Rigidbody* b, const JointSpec& spec) {
  Impl& w = *impl_;
  if (!a || !b || a == b || !a->native().inWorld || !b->native().inWorld) return 0;
  if (!CheckFinite(spec.anchor, "a joint's anchor") || !CheckFinite(spec.axis, "a joint's axis")) return 0;
  btRigidBody& ra = *a->native().body;
  btRigidBody& rb = *b->native().body;
  btVector3 axis = ToBt(spec.axis);
  // A zero axis cannot be normalised, so y takes its place.
  if (axis.length2() < 1e-12f) axis = btVector3(0, 1, 0);
  axis.normalize();
  btVector3 p, q;
  btPlaneSpace1(axis, p, q);
  // Cone twist: the frame's x is the twist axis; hinge: its z is the hinge axis.
  btMatrix3x3 basis;
  // setValue takes rows, so each axis runs down a column. btPlaneSpace1 gives p and q with p x q
  // equal to the axis, which makes both bases right-handed.
  if (spec.type == JointSpec::Type::Hinge) {
    basis.setValue(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
  } else {
    basis.setValue(axis.x(), p.x(), q.x(), axis.y(), p.y(), q.y(), axis.z(), p.z(), q.z());
  }
  const btTransform frameA(basis, ToBt(spec.anchor));
  // The same frame as seen from `b`, so the bodies' present poses become the joint's rest
  // position. With `a` at (0, 1, 0), `b` at (0, 2, 0), no rotation and anchor (0, 0.5, 0), the
  // anchor in `b` is (0, -0.5, 0).
  const btTransform frameB = rb.getWorldTransform().inverse() * (ra.getWorldTransform() * frameA);
  std::unique_ptr<btTypedConstraint> c;
  constexpr float kRad = 0.017453292519943295f;
  if (spec.type == JointSpec::Type::Hinge) {
    auto h = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB, false);
    // Limits change from degrees to radians, so -90 to 0 becomes -1.571 to 0.
    h->setLimit(spec.lowLimit * kRad, spec.highLimit * kRad);
    c = std::move(h);
  } else {
    auto ct = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
    // The same limit for both swing directions makes the cone round.
    ct->setLimit(spec.swingLimit * kRad, spec.swingLimit * kRad, spec.twistLimit * kRad);
    c = std::move(ct);
  }
  w.world.addConstraint(c.get(), true);  // the joined pair does not collide
  const int id = ++w.nextJoint;
  w.joints.push_back({id, a, b, std::move(c)});
  return id;
}

// An unknown id does nothing, which covers a joint that RemoveBody has already taken. The world
// lets go of the constraint before the erase frees it.
void PhysicsWorld::RemoveJoint(int id) {
  Impl& w = *impl_;
  for (auto it = w.joints.begin(); it != w.joints.end(); ++it) {
    if (it->id != id) continue;
    w.world.removeConstraint(it->constraint.get());
    w.joints.erase(it);
    return;
  }
}

bool PhysicsWorld::HasJoint(int id) const {
  for (const auto& j : impl_->joints)
    if (j.id == id) return true;
  return false;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
  // A body outside the world needs nothing here, since AddBody applies its settings when it
  // enters.
  if (rb->native().inWorld) impl_->ApplyBodyMode(rb);
}

// ---------------------------------------------------------------------------------
// 4. Step

void PhysicsWorld::SyncTransforms() {
  Impl& w = *impl_;
  w.syncedFrame = Time::frameCount();
  w.mobileMoved = true;
  for (Collider* c : w.standalone) {
    ColliderNative& n = c->native();
    // Refreshing the proxy discards the old pairs and has the filter decide again for the new
    // layer.
    if (LayerOf(c) != n.syncedLayer) {
      n.syncedLayer = LayerOf(c);
      n.object->setUserIndex3(static_cast<int>(1u << n.syncedLayer));
      w.world.refreshBroadphaseProxy(n.object.get());
      w.indexDirty = true;
    }
    // A capsule's size follows its own fields as well as the scale, so CharacterMoved checks both
    // shape and pose.
    if (n.character) {
      CharacterMoved(c);
      continue;
    }
    if (c->transform()->lossyScale() != n.shapeScale) {
      w.BuildShape(c);
      if (n.shape) {
        // BuildShape has replaced the shape the object pointed at, so the new pointer goes in
        // before the box is computed.
        n.object->setCollisionShape(n.shape.get());
        w.world.updateSingleAabb(n.object.get());
        w.world.refreshBroadphaseProxy(n.object.get());
        w.indexDirty = true;
      }
    }
    glm::vec3 p;
    glm::quat r;
    Impl::ColliderPose(c, p, r);
    if (p == n.syncedPosition && r == n.syncedRotation) continue;
    // NaN is unequal to itself, so a bad pose gets past the comparison above and is caught here.
    // The last good pose stays in Bullet.
    if (!Finite(p) || !Finite(r)) {
      if (!n.badPose) Log::Error("Physics: collider \"" + c->gameObject()->Path() + "\" was moved to a pose that is not finite; it stays where it was");
      n.badPose = true;
      continue;
    }
    n.badPose = false;
    n.syncedPosition = p;
    n.syncedRotation = r;
    n.object->setWorldTransform(ToBt(p, r));
    w.world.updateSingleAabb(n.object.get());
    // Boxes of mobile objects are taken again through mobileMoved. A static object that moved
    // makes the next ray or capsule sweep rebuild the whole index, so moving scenery without a
    // body is the costlier way.
    if (!(n.object->getUserIndex2() & kFlagMobile)) w.indexDirty = true;
  }
  for (Rigidbody* rb : w.bodies) {
    RigidbodyNative& n = rb->native();
    for (Collider* c : n.children) {
      if (LayerOf(c) != c->native().syncedLayer) {
        // One call brings the layer bits and `syncedLayer` of all the children up to date, so the
        // loop can end.
        w.ApplyBodyMode(rb);
        break;
      }
    }
    const Transform* t = rb->transform();
    const glm::vec3 p = t->position();
    const glm::quat r = t->rotation();
    // FixedStep records what it wrote, so a difference here means that something other than the
    // simulation moved the object.
    if (p == n.writtenPosition && r == n.writtenRotation) continue;
    if (!Finite(p) || !Finite(r)) {
      if (!n.badPose) Log::Error("Physics: rigid body \"" + rb->gameObject()->Path() + "\" was moved to a pose that is not finite; it stays where it was");
      n.badPose = true;
      continue;
    }
    n.badPose = false;
    n.writtenPosition = p;
    n.writtenRotation = r;
    btRigidBody* b = n.body.get();
    b->setWorldTransform(ToBt(p, r));
    if (!rb->isKinematic()) {
      // A teleport: no made-up velocity, and a body that fell out may run again.
      b->setInterpolationWorldTransform(b->getWorldTransform());
      // A body moved to a place still below the floor stays switched off.
      if (n.fellOut && p.y >= worldFloor_) {
        n.fellOut = false;
        b->forceActivationState(ACTIVE_TAG);
      }
      if (!n.fellOut) b->activate(true);
    }
    w.world.updateSingleAabb(b);
  }
}

// Leaves its result in `current` and calls no handlers; those wait for AfterFixedStep. The
// transforms are synced first so that the step starts from the poses the game has set.
void PhysicsWorld::FixedStep() {
  Impl& w = *impl_;
  SyncTransforms();
  for (Rigidbody* rb : w.bodies) {
    RigidbodyNative& n = rb->native();
    // Saved because the solver changes velocities during the step: a crate that struck the floor
    // at 5 m/s has practically stopped afterwards, and the impact speed would be lost.
    n.velocityBeforeStep = n.body->getLinearVelocity();
    n.angularBeforeStep = n.body->getAngularVelocity();
  }
  const float dt = Time::fixedDeltaTime();
  // Zero substeps makes Bullet advance by exactly `dt` in one step, without dividing the time or
  // carrying any over.
  w.world.stepSimulation(dt, 0, dt);
  w.mobileMoved = true;
  ++steps_;

  // Dynamic bodies' poses go back to their transforms, parents first.
  for (Rigidbody* rb : w.bodies) {
    if (rb->isKinematic()) continue;
    RigidbodyNative& n = rb->native();
    btRigidBody* b = n.body.get();
    // A sleeping body has not moved, so its transform is left alone and the next sync sees no
    // change.
    if (!b->isActive()) continue;
    const btTransform& t = b->getWorldTransform();
    const glm::vec3 p = ToGlm(t.getOrigin());
    const glm::quat r = glm::normalize(ToGlm(t.getRotation()));
    if (!Finite(p) || !Finite(r)) continue;
    Transform* tr = rb->transform();
    tr->set_position(p);
    tr->set_rotation(r);
    // Read back instead of stored directly, because setting a world pose under a parent can round
    // it. Without this the next sync would see a difference and treat it as a teleport, waking the
    // body.
    n.writtenPosition = tr->position();
    n.writtenRotation = tr->rotation();
    // The flag gives one warning per fall. The velocities are cleared so that the body does not
    // resume its old fall when a move above the floor revives it.
    if (p.y < worldFloor_ && !n.fellOut) {
      n.fellOut = true;
      Log::Warning("Physics: rigid body \"" + rb->gameObject()->Path() + "\" fell below the world floor (y " +
                   std::to_string(worldFloor_) + ") and was put to sleep");
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->forceActivationState(DISABLE_SIMULATION);
    }
  }

  // Contacts of this step, one entry per collider pair (the deepest point).
  w.current.clear();
  // Bullet keeps manifolds from step to step, and they can hold several points, some of them not
  // touching yet, so the points are filtered and merged here.
  const int manifolds = w.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      const float d = pt.getDistance();
      // At a gap of 3 mm a solid pair counts as touching and a trigger pair does not.
      if (d > (trigger ? 0.0f : kTouchDistance)) continue;
      Impl::Pair p;
      // Bullet's order of the two objects is arbitrary, so the pair is put in the order of
      // instance ids. Normal and velocity are turned round with it below.
      const bool swap = c0->InstanceId() > c1->InstanceId();
      p.key = PairKey(c0, c1);
      p.a = swap ? c1 : c0;
      p.b = swap ? c0 : c1;
      p.trigger = trigger;
      p.distance = d;
      const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      p.point = ToGlm(mid);
      // Bullet's normal points from body 1 towards body 0.
      glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
      // Speed of the body at the contact point: its linear velocity plus spin times arm. A body
      // turning at 2 rad/s and touching 0.5 m from its centre, at right angles to the axis,
      // contributes 1 m/s even when it does not travel. Anything that is not a body counts as
      // standing still.
      auto velocityAt = [&](const btCollisionObject* o) {
        if (o->getUserIndex() != kTagBody) return btVector3(0, 0, 0);
        const RigidbodyNative& rn = static_cast<Rigidbody*>(o->getUserPointer())->native();
        return rn.velocityBeforeStep + rn.angularBeforeStep.cross(mid - o->getWorldTransform().getOrigin());
      };
      glm::vec3 rel = ToGlm(velocityAt(o1) - velocityAt(o0));  // body 1 relative to body 0
      // A crate with the lower id falls at 5 m/s on a floor. With the crate as body 0 the normal
      // is (0, 1, 0) and `rel` is (0, 5, 0), stored as they are. With the floor as body 0 both
      // come out downwards and the swap turns them, so the stored pair is the same.
      p.normal = swap ? -n : n;
      p.relativeVelocity = swap ? -rel : rel;
      w.current.push_back(p);
    }
  }
  // Sorting by key and then by distance puts the deepest point first in its group, and std::unique
  // keeps the first: of -0.01 and -0.02 the second stays. AfterFixedStep also needs the order by
  // key.
  std::sort(w.current.begin(), w.current.end(), [](const Impl::Pair& x, const Impl::Pair& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  w.current.erase(std::unique(w.current.begin(), w.current.end(),
                              [](const Impl::Pair& x, const Impl::Pair& y) { return x.key == y.key; }),
                  w.current.end());
}

// ---------------------------------------------------------------------------------
// 5. Events

namespace {

// A handler may destroy the receiver or the other collider, so both references are tested again
// before the next component is called.
void CallOn(GameObject* g, Collider* other, bool trigger, bool enter, const Collision* collision) {
  Ref<GameObject> guard(g);
  Ref<Collider> otherGuard(other);
  const auto& comps = g->components();
  // Walks by index and reads the size each time, because a handler can add components and move the
  // storage under an iterator.
  for (size_t i = 0; i < comps.size(); ++i) {
    if (!guard || !otherGuard) return;
    Component* c = comps[i].get();
    if (c->IsPendingDestroy()) continue;
    if (trigger) {
      if (enter) {
        c->OnTriggerEnter(other);
      } else {
        c->OnTriggerExit(other);
      }
    } else if (enter) {
      c->OnCollisionEnter(*collision);
    } else {
      c->OnCollisionExit(*collision);
    }
  }
}

void SendTo(Collider* self, Collider* other, bool trigger, bool enter, const Collision* collision) {
  // The objects are looked up before the first call, since a handler may detach the collider. The
  // body's object is called as well only when it is a different one, so no component is told
  // twice.
  GameObject* g = self->gameObject();
  Rigidbody* rb = self->attachedRigidbody();
  GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
  Ref<Collider> selfGuard(self);
  CallOn(g, other, trigger, enter, collision);
  if (bodyObject && bodyObject != g && selfGuard) CallOn(bodyObject, other, trigger, enter, collision);
}

}  // namespace

void PhysicsWorld::Impl::Deliver(const Pair& p, bool enter) {
  // A blanked entry from TakePairsOf ends here.
  if (!p.a || !p.b) return;
  Ref<Collider> ra(p.a), rbRef(p.b);
  Collision toA, toB;
  if (!p.trigger) {
    // Each side gets its own view of the contact. The pair stores the normal and velocity as `a`
    // sees them, so they are negated for `b`. A trigger pair leaves both structures at their
    // defaults, as trigger handlers receive the collider alone.
    toA.collider = p.b;
    toA.rigidbody = p.b->attachedRigidbody();
    toA.point = p.point;
    toA.normal = p.normal;
    toA.relativeVelocity = p.relativeVelocity;
    toB.collider = p.a;
    toB.rigidbody = p.a->attachedRigidbody();
    toB.point = p.point;
    toB.normal = -p.normal;
    toB.relativeVelocity = -p.relativeVelocity;
  }
  SendTo(p.a, p.b, p.trigger, enter, &toA);
  // The handlers of the first side may have destroyed either collider, and then the second side is
  // not called.
  if (ra && rbRef) SendTo(p.b, p.a, p.trigger, enter, &toB);
}

// Delivers what the last FixedStep found. With previous keys 5 and 9 and current keys 9 and 12,
// pair 5 ends, 9 continues and 12 begins. Exits go out before enters.
void PhysicsWorld::AfterFixedStep() {
  Impl& w = *impl_;
  w.exits.clear();
  w.enters.clear();
  // Both lists are sorted by key: one walk finds what ended and what began.
  size_t i = 0, j = 0;
  while (i < w.previous.size() || j < w.current.size()) {
    if (j == w.current.size() || (i < w.previous.size() && w.previous[i].key < w.current[j].key)) {
      if (w.previous[i].entered) w.exits.push_back(w.previous[i]);
      ++i;
    } else if (i == w.previous.size() || w.current[j].key < w.previous[i].key) {
      w.current[j].entered = false;
      w.enters.push_back(w.current[j].key);
      ++j;
    } else {
      // The mark moves along with a continuing pair; one that is still waiting for its enter is
      // queued again.
      w.current[j].entered = w.previous[i].entered;
      if (!w.current[j].entered) w.enters.push_back(w.current[j].key);
      ++i;
      ++j;
    }
  }
  // The new list takes its place before handlers run, so a collider disabled inside one is removed
  // from the list the next step compares with. Swapping also keeps the capacity of both.
  w.previous.swap(w.current);
  w.current.clear();

  // Handlers may disable colliders (which takes their pairs out of `previous` and
  // blanks them in `exits`) or cast: every entry is looked up again before use.
  for (size_t k = 0; k < w.exits.size(); ++k) {
    // Copied because a handler that disables a collider blanks entries in this list during the
    // call.
    const Impl::Pair p = w.exits[k];
    w.Deliver(p, false);
  }
  w.exits.clear();
  for (size_t k = 0; k < w.enters.size(); ++k) {
    // Keys are stored instead of pointers because erasing from `previous` shifts its entries. A
    // pair that an earlier handler removed is not found and its enter is skipped.
    const std::uint64_t key = w.enters[k];
    auto it = std::lower_bound(w.previous.begin(), w.previous.end(), key,
                               [](const Impl::Pair& x, std::uint64_t v) { return x.key < v; });
    if (it == w.previous.end() || it->key != key || it->entered) continue;
    // Marked before the call, so that a handler which disables one of the two colliders gets the
    // matching exit. The copy is needed because that removal erases this entry.
    it->entered = true;
    const Impl::Pair p = *it;
    w.Deliver(p, true);
  }
  w.enters.clear();
}

// ---------------------------------------------------------------------------------
// 6. Casts

namespace {

// A coarse test on the object. For a body the layer bits cover all its children, so a pass here
// still needs SeesCollider once the child is known.
bool SeesObject(const btCollisionObject* o, std::uint32_t mask, QueryTriggerInteraction triggers) {
  if (!o->getUserIndex()) return false;
  if ((static_cast<std::uint32_t>(o->getUserIndex3()) & mask) == 0) return false;
  if ((o->getUserIndex2() & kFlagTrigger) && triggers == QueryTriggerInteraction::Ignore) return false;
  return true;
}

// The exact test on one collider; null, from a child that could not be identified, counts as not
// seen.
bool SeesCollider(const Collider* c, std::uint32_t mask, QueryTriggerInteraction triggers) {
  if (!c) return false;
  if (((mask >> LayerOf(c)) & 1u) == 0) return false;
  return !(c->isTrigger && triggers == QueryTriggerInteraction::Ignore);
}

void FillHit(RaycastHit& hit, Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance) {
  hit.point = point;
  // A normal of length zero cannot be normalised and is passed on as it is.
  hit.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  // A part of a rigid body reports the body's transform, so `collider` is the way to the part
  // itself.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
}

// For a compound the child number travels in the triangle field, both from Bullet and from Report.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Receives ray hits from the closed forms and from Bullet alike. The returned fraction tells the
// sender how much of the ray still matters: the nearest search shortens it to the new hit, while a
// search for all hits leaves it at full length so that colliders further away are still found.
struct RayCallback : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  glm::vec3 origin{0.0f};
  std::uint32_t mask = 0;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
  std::vector<RaycastHit>* all = nullptr;  // every hit, or only the nearest
  bool insideChecked = false;
  float length = 0;
  RaycastHit nearest;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return SeesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    const int child = o->getUserIndex() == kTagBody ? ChildIndex(r.m_localShapeInfo) : -1;
    Collider* c = ColliderOf(o, child);
    if (!SeesCollider(c, mask, triggers)) return m_closestHitFraction;
    // Starts inside: not a hit (the closed-form tests have checked already).
    if (!insideChecked && c->ContainsPoint(origin)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 p = from.lerp(to, r.m_hitFraction);
    if (all) {
      // Several shapes or triangles can report the same collider, which is listed once with its
      // nearest hit. Fractions become metres through the length: 0.25 of a 40 m ray is 10 m.
      for (RaycastHit& h : *all) {
        if (h.collider != c) continue;
        if (r.m_hitFraction * length < h.distance) FillHit(h, c, ToGlm(p), ToGlm(n), r.m_hitFraction * length);
        return m_closestHitFraction;
      }
      all->emplace_back();
      FillHit(all->back(), c, ToGlm(p), ToGlm(n), r.m_hitFraction * length);
      m_collisionObject = o;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = o;
    FillHit(nearest, c, ToGlm(p), ToGlm(n), r.m_hitFraction * length);
    return r.m_hitFraction;
  }
};

// The world's ray traversal with the common shapes tested in closed form: the broadphase
// finds the candidates, boxes and spheres of standalone colliders are intersected
// here (a few dozen flops), everything else goes to Bullet's own ray test.
struct RayTraversal : btBroadphaseRayCallback {
  RayCallback* result = nullptr;
  btTransform from, to;
  btVector3 origin, direction;  // unit
  float length = 0;

  // Fills the fields Bullet's tree walk reads from its base class. The two points must differ,
  // which PrepareRay ensures by refusing a zero direction or distance.
  RayTraversal(RayCallback& r, const btVector3& a, const btVector3& b) : result(&r), origin(a) {
    from.setIdentity();
    from.setOrigin(a);
    to.setIdentity();
    to.setOrigin(b);
    direction = (b - a).normalized();
    length = (b - a).length();
    for (int i = 0; i < 3; ++i) {
      // A zero component has no inverse, so a very large number takes its place. The sign tells
      // the box test which face the ray meets first.
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  // The ray against one box, sphere or capsule at `t`: false when the shape is none of
  // those (Bullet's test is needed); otherwise `hit` is the distance along the ray, or
  // negative for a miss or a start inside, and `normal` the world normal.
  bool ClosedForm(const btCollisionShape* shape, const btTransform& t, float& hit, btVector3& normal) const {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
      return false;
    hit = -1.0f;
    // In the shape's frame (the basis transposed times the vector).
    const btVector3 p = (origin - t.getOrigin()) * t.getBasis();
    const btVector3 d = direction * t.getBasis();
    btVector3 n(0, 0, 0);
    if (type == CAPSULE_SHAPE_PROXYTYPE) {
      const auto* cap = static_cast<const btCapsuleShape*>(shape);
      const int ax = cap->getUpAxis();
      const float r = cap->getRadius(), hh = cap->getHalfHeight();
      btVector3 q(0, 0, 0);
      // Nearest point of the capsule's inner segment; a start within the radius of it is inside.
      q[ax] = std::clamp(p[ax], -hh, hh);
      if ((p - q).length2() <= r * r) return true;  // starts inside: not a hit
      float best = BT_LARGE_FLOAT;
      btVector3 pp = p, dp = d;
      pp[ax] = 0;
      dp[ax] = 0;
      // The side wall is solved as a circle with the part along the axis removed. `a` is then
      // below 1 for a slanted ray, 0.5 at 45 degrees, so it stays in the formula. Near zero the
      // ray runs along the axis and can meet the caps alone.
      const float a = dp.dot(dp);
      if (a > 1e-12f) {
        const float b = pp.dot(dp), c = pp.dot(pp) - r * r, disc = b * b - a * c;
        if (disc >= 0) {
          const float s = (-b - std::sqrt(disc)) / a;
          // The formula describes an endless cylinder; the height test keeps the part between the
          // cap centres.
          if (s >= 0 && std::abs(p[ax] + s * d[ax]) <= hh) {
            best = s;
            n = (pp + dp * s) / r;
          }
        }
      }
      for (float side : {1.0f, -1.0f}) {
        btVector3 centre(0, 0, 0);
        centre[ax] = side * hh;
        const btVector3 m = p - centre;
        // The direction has length 1 here, so the leading factor of the quadratic drops out.
        const float b = m.dot(d), c = m.dot(m) - r * r, disc = b * b - c;
        if (disc < 0) continue;
        const float s = -b - std::sqrt(disc);
        // The inner half of a cap's sphere lies within the capsule and is no surface, so a point
        // there is dropped, as is one behind the start or beyond the best so far.
        if (s < 0 || s >= best || (p[ax] + s * d[ax]) * side < hh) continue;
        best = s;
        n = (m + d * s) / r;
      }
      if (best == BT_LARGE_FLOAT) return true;
      hit = best;
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
      const float r = static_cast<const btSphereShape*>(shape)->getRadius();
      // With radius 1 and a start 5 in front of the centre, b is -5, c is 24 and the root is 1, so
      // the hit is at 4. Looking the other way b is 5 and the result -6, which Report drops as
      // negative.
      const float b = p.dot(d), c = p.dot(p) - r * r;
      if (c <= 0) return true;  // starts inside
      const float disc = b * b - c;
      if (disc < 0) return true;
      hit = -b - std::sqrt(disc);
      n = (p + d * hit) / r;
    } else {
      // Bullet keeps a box's extents reduced by its collision margin; this call gives the real
      // surface.
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
      int axis = -1;
      bool inside = true;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(p[i]) > h[i]) inside = false;
        // A ray parallel to a pair of faces either lies between them, and the axis sets no limit,
        // or misses the box altogether.
        if (std::abs(d[i]) < 1e-12f) {
          if (std::abs(p[i]) > h[i]) return true;
          continue;
        }
        float t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box from the last entry to the first exit. From x = -5 towards +x
        // against a half extent of 1 it enters at 4 and leaves at 6, and the axis entered last
        // names the face that was hit.
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return true;
      }
      if (inside || axis < 0) return true;  // starts inside
      // A box behind the start leaves a negative value here, which Report drops.
      hit = enter;
      n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    }
    normal = t.getBasis() * n;
    return true;
  }

  // Hands a closed-form hit to the callback in the form Bullet uses, so both routes share the same
  // filtering and bookkeeping. The flag spares a ContainsPoint call, as ClosedForm has already
  // ruled out a start inside.
  void Report(const btCollisionObject* o, int child, float hit, const btVector3& normal) {
    if (hit < 0 || hit > length) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, normal, hit / length);
    result->insideChecked = true;
    result->addSingleResult(r, true);
    result->insideChecked = false;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    return Visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // One candidate object: its shapes tested, the hit handed to the result. False once
  // nothing further can be nearer (a hit at the origin).
  bool Visit(const btCollisionObject* o) {
    // A search for all hits keeps the fraction at 1, so this ends a nearest search alone.
    if (result->m_closestHitFraction == 0.0f) return false;
    if (!result->needsCollision(const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle()))) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    float hit;
    btVector3 n;
    bool handled = false;
    // A body with one centred convex child carries that shape directly. It is reported without a
    // child number, and ColliderOf returns the only child.
    if (o->getUserIndex() == kTagCollider || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
      handled = ClosedForm(shape, t, hit, n);
      if (handled) Report(o, -1, hit, n);
    } else {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      handled = true;
      // Looks for a mesh before testing, because one mesh child sends the whole body to Bullet and
      // closed-form work on the others would be repeated there.
      for (int i = 0; i < compound->getNumChildShapes() && handled; ++i)
        handled = handled && compound->getChildShape(i)->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE;
      if (handled) {
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
          const btTransform ct = t * compound->getChildTransform(i);
          if (ClosedForm(compound->getChildShape(i), ct, hit, n)) {
            Report(o, i, hit, n);
          } else {
            // One child Bullet must test: the whole body goes to Bullet.
            handled = false;
            break;
          }
        }
      }
    }
    // Children reported before the loop stopped are tested again here. The callback keeps the
    // nearer hit per search or per collider, so a repeat does not count twice.
    if (!handled) btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), shape, t, *result);
    // Shortens the walk to the nearest hit: on a 100 m ray a hit at fraction 0.04 lets candidates
    // beyond 4 m be skipped.
    if (!result->all) m_lambda_max = length * result->m_closestHitFraction;
    return true;
  }
};

// Keeps the nearest hit of a moving shape. As in RayCallback, the returned fraction limits what is
// still searched.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  std::uint32_t mask = 0;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
  btVector3 from, to;
  float length = 0;
  float radius = 0;
  RaycastHit nearest;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return SeesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    const int child = o->getUserIndex() == kTagBody ? ChildIndex(r.m_localShapeInfo) : -1;
    Collider* c = ColliderOf(o, child);
    if (!SeesCollider(c, mask, triggers)) return m_closestHitFraction;
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;  // overlapping at the start
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    FillHit(nearest, c, ToGlm(r.m_hitPointLocal), ToGlm(n), r.m_hitFraction * length);
    found = true;
    return r.m_hitFraction;
  }
};

// Gathers the colliders a query shape overlaps. Contact points arrive one by one and several can
// belong to the same collider; without a list just the fact of an overlap is recorded.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query = nullptr;
  std::uint32_t mask = 0;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
  std::vector<Collider*>* out = nullptr;
  bool any = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return SeesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close. A distance of zero or less means touching
    // or overlapping.
    if (cp.getDistance() > 0.0f) return 0;
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    const btCollisionObject* o = other->getCollisionObject();
    // For a child of a compound this is the child's own shape, which BuildShape marked with its
    // collider. A triangle of a mesh carries no mark, so the object and index are used instead.
    Collider* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = ColliderOf(o, firstIsQuery ? index1 : index0);
    if (!SeesCollider(c, mask, triggers)) return 0;
    any = true;
    if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

// Limits the length so that the end point stays finite: an infinite distance times a zero
// component of the direction would give NaN.
constexpr float kMaxCast = 1.0e5f;

// Candidates from the world's cast index (or, switched off, Bullet's broadphase tree).
void WalkRay(PhysicsWorld::Impl& w, RayCallback& cb, RayTraversal& walk) {
  // Both routes use the same RayTraversal and callback, so they differ only in how candidates are
  // found.
  if (!w.useCastIndex) {
    w.world.getBroadphase()->rayTest(cb.from, cb.to, walk);
    return;
  }
  w.EnsureCastIndex();
  w.castIndex.Ray(ToGlm(walk.origin), ToGlm(walk.direction), walk.length, cb.mask,
                  cb.triggers == QueryTriggerInteraction::Collide, [&walk](const void* o) {
                    // The return value is the distance up to which the index should go on looking;
                    // 0 ends the walk.
                    return walk.Visit(static_cast<const btCollisionObject*>(o)) ? static_cast<float>(walk.m_lambda_max)
                                                                                 : 0.0f;
                  });
}

// Checks a cast's arguments, makes the direction a unit vector and shortens `maxDistance` in
// place, so the caller has to go on with the changed value. A zero direction or a distance of zero
// or less gives no hit without an error entry.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, glm::vec3& unit) {
  if (!PhysicsWorld::CheckFinite(origin, "a cast's origin") || !PhysicsWorld::CheckFinite(direction, "a cast's direction"))
    return false;
  // NaN needs its own test because it would slip through the comparison with zero below.
  if (std::isnan(maxDistance)) {
    Log::Error("Physics: a cast's distance is not a number; refused");
    return false;
  }
  const float len = glm::length(direction);
  if (len <= 1e-12f || maxDistance <= 0) return false;
  unit = direction / len;
  maxDistance = std::min(maxDistance, kMaxCast);
  return true;
}

}  // namespace

// Finds the nearest hit and leaves `hit` untouched when there is none. The sync runs at most once
// per frame; a static object moved afterwards keeps its old place for rays until SyncTransforms or
// the next step.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  glm::vec3 unit;
  if (!PrepareRay(origin, direction, maxDistance, unit)) return false;
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  RayCallback cb;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + unit * maxDistance);
  cb.origin = origin;
  cb.mask = layerMask.value;
  cb.triggers = triggers;
  cb.length = maxDistance;
  // Makes Bullet pass over triangles seen from behind, so a ray can leave a mesh it started
  // within.
  cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  RayTraversal walk(cb, cb.from, cb.to);
  WalkRay(w, cb, walk);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.nearest;
  return true;
}

// Empties `out` but keeps its capacity, so a caller that reuses the vector avoids allocating. Hits
// arrive in the order of the walk and are sorted by distance at the end.
int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  out.clear();
  glm::vec3 unit;
  if (!PrepareRay(origin, direction, maxDistance, unit)) return 0;
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  RayCallback cb;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + unit * maxDistance);
  cb.origin = origin;
  cb.mask = layerMask.value;
  cb.triggers = triggers;
  cb.length = maxDistance;
  cb.all = &out;
  cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  RayTraversal walk(cb, cb.from, cb.to);
  WalkRay(w, cb, walk);
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

// Sweeps through Bullet for every kind of shape. Colliders the sphere overlaps at the start give
// no hit; OverlapSphere finds those.
bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  glm::vec3 unit;
  if (!PrepareRay(origin, direction, maxDistance, unit)) return false;
  if (!std::isfinite(radius) || radius <= 0) {
    Log::Error("Physics.SphereCast: the radius must be a positive number");
    return false;
  }
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.mask = layerMask.value;
  cb.triggers = triggers;
  cb.length = maxDistance;
  cb.radius = radius;
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * maxDistance));
  w.world.convexSweepTest(&sphere, from, to, cb, 0.0f);
  if (!cb.found) return false;
  if (hit) *hit = cb.nearest;
  return true;
}

namespace {
template <class Shape>
bool OverlapTest(btCollisionWorld& world, Shape& shape, const btTransform& pose, std::vector<Collider*>* out,
                 std::uint32_t mask, QueryTriggerInteraction triggers) {
  // The probe is used for this one query and not added to the world. It has no tag, so pair rules
  // for colliders do not apply to it; layer mask and trigger choice do.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback cb;
  cb.query = &probe;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = out;
  world.contactTest(&probe, cb);
  return cb.any;
}
}  // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& position, float radius, std::vector<Collider*>& out,
                                LayerMask layerMask, QueryTriggerInteraction triggers) {
  // Emptied before the checks, so a refused query leaves no results from an earlier one.
  out.clear();
  if (!CheckFinite(position, "an overlap's position")) return 0;
  if (!std::isfinite(radius) || radius <= 0) return 0;
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  btSphereShape sphere(radius);
  OverlapTest(w.world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), &out, layerMask.value, triggers);
  return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(const glm::vec3& position, float radius, LayerMask layerMask,
                               QueryTriggerInteraction triggers) {
  if (!CheckFinite(position, "an overlap's position")) return false;
  if (!std::isfinite(radius) || radius <= 0) return false;
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  btSphereShape sphere(radius);
  return OverlapTest(w.world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), nullptr,
                     layerMask.value, triggers);
}

bool PhysicsWorld::CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, LayerMask layerMask,
                                QueryTriggerInteraction triggers) {
  if (!CheckFinite(p0, "an overlap's position") || !CheckFinite(p1, "an overlap's position")) return false;
  if (!std::isfinite(radius) || radius <= 0) return false;
  const glm::vec3 axis = p1 - p0;
  const float len = glm::length(axis);
  // Two points this close give no usable direction for the capsule, which is then practically a
  // sphere.
  if (len < 1e-5f) return CheckSphere(p0, radius, layerMask, triggers);
  Impl& w = *impl_;
  if (w.syncedFrame != Time::frameCount()) SyncTransforms();
  // Bullet's capsule height is the distance between the cap centres. Points (0, 0, 0) and (0, 2,
  // 0) with radius 0.5 give a body reaching from y = -0.5 to 2.5. It stands along y, so it is
  // turned from there to the axis.
  btCapsuleShape capsule(radius, len);
  const glm::quat rot = glm::rotation(glm::vec3(0, 1, 0), axis / len);
  return OverlapTest(w.world, capsule, ToBt((p0 + p1) * 0.5f, rot), nullptr, layerMask.value, triggers);
}

// Character capsule ----------------------------------------------------------------------

namespace {

// Tells whether an object can block the capsule: not a trigger, not the capsule itself, and with
// at least one child the rules let it touch. The callbacks then test the actual child.
bool SolidFor(const Collider* self, const btCollisionObject* o, PhysicsWorld& world) {
  if (!o->getUserIndex() || (o->getUserIndex2() & kFlagTrigger)) return false;
  if (o->getUserIndex() == kTagCollider && o->getUserPointer() == self) return false;
  Collider* single = static_cast<Collider*>(o->getUserPointer());
  ChildSpan ch = ChildrenOf(o, single);
  for (size_t i = 0; i < ch.size; ++i)
    if (world.MayTouch(self, ch.data[i])) return true;
  return false;
}

// Records the nearest surface that stops the capsule, straight into the caller's result. A hit at
// distance 0 counts here, unlike in SweepCallback, so a capsule already touching a wall is stopped
// when it moves into it.
struct CapsuleSweepCallback : btCollisionWorld::ConvexResultCallback {
  const Collider* self = nullptr;
  PhysicsWorld* world = nullptr;
  btVector3 direction;
  float length = 0;
  CapsuleSweep* out = nullptr;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return SolidFor(self, static_cast<const btCollisionObject*>(proxy->m_clientObject), *world);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    const int child = o->getUserIndex() == kTagBody ? ChildIndex(r.m_localShapeInfo) : -1;
    Collider* c = ColliderOf(o, child);
    if (!c || c->isTrigger || !world->MayTouch(self, c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The normal faces the capsule, so a motion into the surface gives a negative product. Sliding
    // along a floor gives about zero and is not blocked by it.
    if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;  // moving away from it
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    out->distance = r.m_hitFraction * length;
    out->point = ToGlm(r.m_hitPointLocal);
    out->normal = glm::normalize(ToGlm(n));
    out->collider = c;
    found = true;
    return r.m_hitFraction;
  }
};

// Lists the places where the capsule is sunk into something, one entry per contact point, so a
// collider can appear more than once. It stops adding at `max`, which is the size of the caller's
// array.
struct DepenetrationCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  const Collider* self = nullptr;
  PhysicsWorld* world = nullptr;
  CapsuleSweep* out = nullptr;
  int max = 0;
  int count = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex2() & kFlagDynamic) return false;  // dynamic bodies give way instead
    return SolidFor(self, o, *world);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const float d = cp.getDistance();
    // Contacts shallower than a tenth of a millimetre are left alone, so that mere touching is not
    // reported.
    if (d >= -1e-4f || count >= max) return 0;
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    Collider* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = ColliderOf(other->getCollisionObject(), probeFirst ? index1 : index0);
    if (!c || !world->MayTouch(self, c)) return 0;
    // The normal points from body 1 towards body 0: towards the probe when it is body 0.
    const btVector3 n = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    CapsuleSweep& e = out[count++];
    // Stored as a positive depth: a contact distance of -0.02 becomes 0.02, to be moved along the
    // normal.
    e.distance = -d;
    e.normal = ToGlm(n);
    e.point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    e.collider = c;
    return 0;
  }
};

}  // namespace

// The upright capsule's sweeps in closed form. A capsule (vertical segment of half
// length hh, radius r) touches an upright box, a sphere or an upright capsule exactly
// where its centre enters a rounded shape: the box stretched by hh along y and rounded
// by r, or a vertical capsule of the summed half lengths and radii. The sweep is then
// a ray of the centre against that shape. Tilted boxes and capsules, meshes and bodies
// with such parts are swept by Bullet.
namespace {

// Cosine of the permitted tilt, about a quarter of a degree. Compared with an absolute value, so
// upside down counts as upright.
constexpr float kUpright = 1.0f - 1e-5f;

// Ray (unit `d`) from `p` against the capsule of the segment along axis `ax` from −hh to
// +hh, radius `r`, all in the same frame. Returns the entry distance (≥ 0), or −1 for a
// miss; a start inside gives 0 and the outward normal there.
float RayCapsule(const glm::vec3& p, const glm::vec3& d, int ax, float hh, float r, glm::vec3& n) {
  glm::vec3 q(0.0f);
  q[ax] = std::clamp(p[ax], -hh, hh);
  const glm::vec3 off = p - q;
  const float off2 = glm::dot(off, off);
  // A start inside gives distance 0 and a direction to leave by. On the segment itself there is no
  // outward direction, so the one against the motion is used.
  if (off2 <= r * r) {
    n = off2 > 1e-12f ? off / std::sqrt(off2) : -d;
    return 0.0f;
  }
  float best = -1.0f;
  glm::vec3 pp = p, dp = d;
  pp[ax] = 0;
  dp[ax] = 0;
  const float a = glm::dot(dp, dp);
  if (a > 1e-12f) {
    const float b = glm::dot(pp, dp), c = glm::dot(pp, pp) - r * r, disc = b * b - a * c;
    if (disc >= 0) {
      // From (-3, 0, 0) along x against a vertical capsule of radius 0.5, a is 1, b is -3 and c is
      // 8.75, so the root is 0.5 and the entry lies at 2.5 with normal (-1, 0, 0).
      const float s = (-b - std::sqrt(disc)) / a;
      if (s >= 0 && std::abs(p[ax] + s * d[ax]) <= hh) {
        best = s;
        n = (pp + dp * s) / r;
      }
    }
  }
  for (float side : {1.0f, -1.0f}) {
    glm::vec3 centre(0.0f);
    centre[ax] = side * hh;
    const glm::vec3 m = p - centre;
    const float b = glm::dot(m, d), c = glm::dot(m, m) - r * r, disc = b * b - c;
    if (disc < 0) continue;
    const float s = -b - std::sqrt(disc);
    // Keeps a cap's outer half, and a hit nearer than the side wall's, if there is one.
    if (s < 0 || (best >= 0 && s >= best) || (p[ax] + s * d[ax]) * side < hh) continue;
    best = s;
    n = (m + d * s) / r;
  }
  return best;
}

// Ray (unit `d`) from `p` against the box of half extents `e` rounded by `r` (every
// point within r of the box), in the box's frame: the union of the box grown by r along
// each axis in turn and the twelve edges' capsules. As RayCapsule for the result.
float RayRoundedBox(const glm::vec3& p, const glm::vec3& d, const glm::vec3& e, float r, glm::vec3& n) {
  // Nearest point of the plain box; the start is inside the rounded shape when it is within `r` of
  // it.
  const glm::vec3 q = glm::clamp(p, -e, e);
  const glm::vec3 off = p - q;
  const float off2 = glm::dot(off, off);
  if (off2 <= r * r) {
    if (off2 > 1e-12f) {
      n = off / std::sqrt(off2);
    } else {
      // Inside the plain box itself there is no offset to follow, so the nearest face is chosen.
      // At (0.9, 0, 0) in a box of half extent 1 the depths are 0.1, 1 and 1, and the way out is
      // +x.
      int a = 0;
      for (int i = 1; i < 3; ++i)
        if (e[i] - std::abs(p[i]) < e[a] - std::abs(p[a])) a = i;
      n = glm::vec3(0.0f);
      n[a] = p[a] >= 0 ? 1.0f : -1.0f;
    }
    return 0.0f;
  }
  // Slabs of the box grown by r on every axis: a miss there misses everything.
  float enterAll = 0.0f, leaveAll = kInfiniteDistance;
  for (int i = 0; i < 3; ++i) {
    const float g = e[i] + r;
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(p[i]) > g) return -1.0f;
      continue;
    }
    float t0 = (-g - p[i]) / d[i], t1 = (g - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enterAll = std::max(enterAll, t0);
    leaveAll = std::min(leaveAll, t1);
    if (enterAll > leaveAll) return -1.0f;
  }
  float best = -1.0f;
  // Each box grown along one axis supplies the two flat faces of that axis. With half extents 1
  // and radius 0.5, a ray from (-5, 0, 0) along x meets the first one at 3.5 with normal (-1, 0,
  // 0).
  for (int a = 0; a < 3; ++a) {
    glm::vec3 g = e;
    g[a] += r;
    float enter = 0.0f, leave = kInfiniteDistance;
    int axis = -1;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      if (std::abs(d[i]) < 1e-12f) {
        miss = std::abs(p[i]) > g[i];
        continue;
      }
      float t0 = (-g[i] - p[i]) / d[i], t1 = (g[i] - p[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      // `enter` starts at 0, so a box behind the start ends as a miss, and an entry found here
      // lies ahead.
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      miss = enter > leave;
    }
    if (miss || axis < 0 || (best >= 0 && enter >= best)) continue;
    best = enter;
    n = glm::vec3(0.0f);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  }
  // The edges: four run along each axis, and the two bits of `k` choose the signs of the other two
  // coordinates. Their capsule ends also cover the rounded corners.
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    for (int k = 0; k < 4; ++k) {
      glm::vec3 centre(0.0f);
      centre[b] = (k & 1) ? e[b] : -e[b];
      centre[c] = (k & 2) ? e[c] : -e[c];
      glm::vec3 en;
      const float s = RayCapsule(p - centre, d, a, e[a], r, en);
      if (s < 0 || (best >= 0 && s >= best)) continue;
      best = s;
      n = en;
    }
  }
  return best;
}

}  // namespace

// One shape of a candidate against the sweeping capsule; false when it is not one the
// closed forms cover. A hit goes to `cb` as Bullet's own sweep would hand it.
bool PhysicsWorld::Impl::SweepShape(const btCollisionObject* o, int child, const btCollisionShape* shape,
                                    const btTransform& t, const glm::vec3& centre, const glm::vec3& dir, float len,
                                    float r, float hh, btCollisionWorld::ConvexResultCallback& cb) {
  // The result says whether the shape was handled, not whether it was hit: a miss returns true as
  // well, so Bullet is not asked to test it again.
  const int type = shape->getShapeType();
  const glm::vec3 origin = ToGlm(t.getOrigin());
  float hit = -1.0f;
  glm::vec3 n(0.0f), point(0.0f);
  if (type == SPHERE_SHAPE_PROXYTYPE) {
    const float rs = static_cast<const btSphereShape*>(shape)->getRadius();
    // The radii are added and the sweep becomes a ray. A capsule of radius 0.3 moving towards a
    // ball of radius 0.5 that lies 5 m ahead at the same height stops at 4.2, and the contact
    // point is at 4.5 on the ball.
    hit = RayCapsule(centre - origin, dir, 1, hh, r + rs, n);
    if (hit < 0 || hit > len) return true;
    point = origin + n * rs;
  } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* cap = static_cast<const btCapsuleShape*>(shape);
    // The sum of two capsules is a capsule only when their axes are parallel, so a tilted one is
    // left to Bullet.
    if (std::abs(t.getBasis().getColumn(cap->getUpAxis()).y()) < kUpright) return false;
    const float hh2 = cap->getHalfHeight();
    hit = RayCapsule(centre - origin, dir, 1, hh + hh2, r + cap->getRadius(), n);
    if (hit < 0 || hit > len) return true;
    const glm::vec3 at = centre + dir * hit;
    // Takes the height of the moving capsule at the hit, limited to the target's inner segment,
    // and goes out from there by the target's radius.
    point = glm::vec3(origin.x, std::clamp(at.y, origin.y - hh2, origin.y + hh2), origin.z) + n * cap->getRadius();
  } else if (type == BOX_SHAPE_PROXYTYPE) {
    const btMatrix3x3& basis = t.getBasis();
    // The box may be turned about the vertical but its own y axis must stand upright, because the
    // stretch by `hh` is applied along it.
    if (std::abs(basis.getColumn(1).y()) < kUpright) return false;
    const glm::vec3 h = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    const glm::vec3 p = ToGlm((ToBt(centre) - t.getOrigin()) * basis);
    const glm::vec3 d = ToGlm(ToBt(dir) * basis);
    const glm::vec3 e(h.x, h.y + hh, h.z);
    glm::vec3 nl;
    hit = RayRoundedBox(p, d, e, r, nl);
    if (hit < 0 || hit > len) return true;
    n = ToGlm(basis * ToBt(nl));
    // The nearest point on the stretched box is brought back to the real one by limiting its
    // height: with h.y = 1 and hh = 0.6, a height of 1.4 becomes 1.
    glm::vec3 k = glm::clamp(p + d * hit, -e, e);
    k.y = std::clamp(k.y, -h.y, h.y);
    point = ToGlm(t * ToBt(k));
  } else {
    return false;
  }
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = -1;
  info.m_triangleIndex = child;
  btCollisionWorld::LocalConvexResult res(o, child >= 0 ? &info : nullptr, ToBt(n), ToBt(point), hit / len);
  // Going through the callback applies the same rules as for Bullet's hits: triggers, ignored
  // pairs, direction of motion and the nearest distance.
  cb.addSingleResult(res, true);
  return true;
}

// Moves an upright capsule along `motion` and fills `hit` with the first thing in its way; without
// a hit `hit` stays untouched. It uses the poses as last synced and does not sync by itself.
bool PhysicsWorld::SweepCapsule(const Collider* self, const glm::vec3& centre, float radius, float height,
                                const glm::vec3& motion, CapsuleSweep& hit) {
  const float len = glm::length(motion);
  // Too short a motion has no reliable direction to divide out.
  if (len < 1e-7f) return false;
  Impl& w = *impl_;
  // Half the distance between the cap centres: height 1.8 and radius 0.3 give 0.6. A height below
  // twice the radius makes it a sphere.
  const float hh = std::max(height * 0.5f - radius, 0.0f);
  btCapsuleShape capsule(radius, 2.0f * hh);
  CapsuleSweepCallback cb;
  cb.self = self;
  cb.world = this;
  const glm::vec3 dir = motion / len;
  cb.direction = ToBt(dir);
  cb.length = len;
  cb.out = &hit;
  const btTransform from(btQuaternion::getIdentity(), ToBt(centre));
  const btTransform to(btQuaternion::getIdentity(), ToBt(centre + motion));
  if (!w.useCastIndex) {
    w.world.convexSweepTest(&capsule, from, to, cb, 0.0f);
    return cb.found;
  }
  w.EnsureCastIndex();
  const glm::vec3 reach(radius, hh + radius, radius);
  // A box around the capsule at both ends of the motion, so nothing it could meet on the way is
  // left out of the candidates.
  const glm::vec3 lo = glm::min(centre, centre + motion) - reach, hi = glm::max(centre, centre + motion) + reach;
  w.castIndex.OverlapSolid(lo, hi, [&](const void* p) {
    const auto* o = static_cast<const btCollisionObject*>(p);
    if (!SolidFor(self, o, *this)) return;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    bool closed = true;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // Stops at the first part the closed forms do not cover. The whole object then goes to
      // Bullet, and a part tested twice does no harm because the callback takes a hit only when it
      // is nearer.
      for (int i = 0; i < compound->getNumChildShapes() && closed; ++i)
        closed = w.SweepShape(o, i, compound->getChildShape(i), t * compound->getChildTransform(i), centre, dir, len,
                              radius, hh, cb);
    } else {
      closed = w.SweepShape(o, -1, shape, t, centre, dir, len, radius, hh, cb);
    }
    if (!closed)
      btCollisionWorld::objectQuerySingle(&capsule, from, to, const_cast<btCollisionObject*>(o), shape, t, cb, 0.0f);
  });
  return cb.found;
}

// Fills at most `max` entries of `out` and gives their number. Dynamic bodies are left out, since
// the solver moves those.
int PhysicsWorld::CapsuleOverlaps(const Collider* self, const glm::vec3& centre, float radius, float height,
                                  CapsuleSweep* out, int max) {
  btCapsuleShape capsule(radius, std::max(height - 2.0f * radius, 0.0f));
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  DepenetrationCallback cb;
  cb.probe = &probe;
  cb.self = self;
  cb.world = this;
  cb.out = out;
  cb.max = max;
  impl_->world.contactTest(&probe, cb);
  return cb.count;
}

// Brings one capsule's shape, pose and index entry up to date without a full sync, so later sweeps
// and rays in the same frame see it in its new place.
void PhysicsWorld::CharacterMoved(Collider* self) {
  ColliderNative& n = self->native();
  if (n.role != ColliderRole::Standalone) return;
  Impl& w = *impl_;
  ColliderShape local;
  self->DescribeLocal(local);
  const btCapsuleShape* shape = static_cast<const btCapsuleShape*>(n.shape.get());
  // Bullet stores the distance between cap centres, so both radii are added before comparing with
  // the full height. A change in size needs a new shape, as the old one cannot be compared away.
  if (std::abs(shape->getRadius() - local.radius) > 1e-6f ||
      std::abs(shape->getHalfHeight() * 2.0f + 2.0f * local.radius - local.height) > 1e-5f) {
    w.BuildShape(self);
    n.object->setCollisionShape(n.shape.get());
    w.world.refreshBroadphaseProxy(n.object.get());
  }
  glm::vec3 p;
  glm::quat r;
  self->WorldPose(p, r);
  if (!Finite(p)) return;
  n.syncedPosition = p;
  n.syncedRotation = r;
  n.object->setWorldTransform(ToBt(p, r));
  w.world.updateSingleAabb(n.object.get());
  // Its own box in the cast index; the rest stays as it is.
  if (!w.indexDirty && !w.mobileMoved && n.castSlot >= 0 &&
      static_cast<size_t>(n.castSlot) < w.mobileObjects.size() && w.mobileObjects[static_cast<size_t>(n.castSlot)] == n.object.get()) {
    // The slot is used only while the index is current and still holds this very object there,
    // since a rebuild can give slots out anew.
    const btBroadphaseProxy* proxy = n.object->getBroadphaseHandle();
    w.castIndex.UpdateMobile(static_cast<size_t>(n.castSlot), ToGlm(proxy->m_aabbMin), ToGlm(proxy->m_aabbMax));
  } else {
    // The index is waiting for a rebuild or refresh anyway, or the slot is not usable, so the box
    // is taken along then.
    w.mobileMoved = true;
  }
}

// ---------------------------------------------------------------------------------
// 7. What the world holds

void PhysicsWorld::StaticShapes(std::vector<ColliderShape>& out, LayerMask layerMask, bool includeTriggers) const {
  out.clear();
  for (const Collider* c : impl_->standalone) {
    // Standalone also holds capsules and triggers that ride on bodies; both move, so they are not
    // static shapes.
    if (c->native().body || c->native().character) continue;
    if (c->isTrigger && !includeTriggers) continue;
    if (!layerMask.Contains(LayerOf(c))) continue;
    out.push_back(c->WorldShape());
  }
}

// Visits standalone colliders first and then the children of bodies. `fn` must not add or remove
// colliders or bodies, because the lists are walked directly.
void PhysicsWorld::ForEachCollider(const std::function<void(const Collider&)>& fn) const {
  for (const Collider* c : impl_->standalone) fn(*c);
  for (const Rigidbody* rb : impl_->bodies)
    for (const Collider* c : rb->native().children) fn(*c);
}

int PhysicsWorld::ColliderCount() const {
  int n = static_cast<int>(impl_->standalone.size());
  for (const Rigidbody* rb : impl_->bodies) n += static_cast<int>(rb->native().children.size());
  return n;
}

// The flags that mark the index as stale are kept up while it is switched off, so switching it on
// again gives current results.
void PhysicsWorld::set_castIndexEnabled(bool on) { impl_->useCastIndex = on; }
bool PhysicsWorld::castIndexEnabled() const { return impl_->useCastIndex; }

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace fw
