/*
 * Keeps each object's place in the hierarchy and its position, rotation and scale relative to its
 * parent. World values are worked out on demand by walking up the parent chain, with nothing
 * cached, so a change to an ancestor shows at once and deep chains cost more. World setters
 * convert back through the parent and store only local values. Reparenting updates both the parent
 * pointer and the parents' child lists, which must always agree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace fw {

FW_COMPONENT(Transform);

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below. Results within rounding of a full
  // turn, such as 359.9999, snap to 0.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0.0f;
  return r;
}
}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // z first, then x, then y
}

// Inverts FromEuler by reading the angles out of its y * x * z matrix, so the two must keep the
// same order.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis, so the whole turn goes to
    // y: (90, 50, 20) comes back as (90, 30, 0).
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(deg.x), Wrap360(deg.y), Wrap360(deg.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refusing itself and its own descendants keeps the hierarchy free of cycles, which would make
  // the upward walks endless.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose has to be read while the old parent is still linked.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    // A child lives in its parent's scene: ownership moves with the subtree, so a
    // scene load takes exactly the hierarchies that belong to it.
    gameObject()->MoveHierarchyTo(parent->gameObject()->scene());
  }
  if (worldPositionStays) {
    set_position(wp);
    set_rotation(wr);
    // World scale 2 under a parent of scale 4 becomes 0.5 locally; an axis the parent flattens to
    // 0 gets 0 instead of a division by zero.
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
    localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  // Runs last, with links, owning scene and pose already settled.
  gameObject()->UpdateActiveState();
}

// Descends one name per path segment, taking the first child that matches, active or not; a
// missing segment gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  // The <= lets a trailing slash yield an empty last segment, so "A/" looks for a child of A with
  // an empty name.
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
  // Roots have no parent list, so their index is their place among the scene's roots, or 0 without
  // a scene.
  if (!parent_) {
    auto roots = gameObject()->scene() ? gameObject()->scene()->GetRootGameObjects() : std::vector<GameObject*>{};
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A, B, C
  // gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}
// Relies on the clamp to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation, and the parent's matrix after
  // those.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}
void Transform::set_position(const glm::vec3& world) {
  localPosition = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }
void Transform::set_rotation(const glm::quat& world) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::set_localEulerAngles(const glm::vec3& d) { localRotation = FromEuler(d); }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::set_eulerAngles(const glm::vec3& d) { set_rotation(FromEuler(d)); }
// Multiplies axis by axis and ignores rotation, so it is approximate for a rotated child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so the direction keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  if (worldSpace) {
    set_position(position() + delta);
  } else {
    // The delta follows the object's own axes but is measured in world units, not scaled.
    set_position(position() + rotation() * delta);
  }
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
  glm::quat q = FromEuler(euler);
  if (worldSpace) {
    // Multiplying on the left turns about world axes; on the right, as below, about the object's
    // own.
    set_rotation(q * rotation());
  } else {
    localRotation = localRotation * q;
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the point, then turns the object equally: 90 degrees about y through
  // the origin takes (1, 0, 0) to (0, 0, -1). The axis must not be zero, since it is normalized.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Basis with +z forward, +y up, +x right (left-handed).
  glm::vec3 right = glm::cross(worldUp, dir);
  // When the view runs along worldUp the cross product vanishes, so world z stands in for it.
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 0, 1), dir);
  right = glm::normalize(right);
  glm::vec3 up = glm::cross(dir, right);
  set_rotation(glm::quat_cast(glm::mat3(right, up, dir)));
}

void Transform::Visit(Archive& a) {
  a("position", localPosition);
  a("rotation", localRotation);
  a("scale", localScale);
}

}  // namespace fw
