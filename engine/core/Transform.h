#pragma once
// Transform: position, rotation and scale of a game object, and its place in the
// hierarchy. Every game object has exactly one, created with it.
//
// Space: +x right, +y up, +z forward (left-handed); rotations in degrees; Euler
// angles are applied z first, then x, then y. World values are computed from the
// parent chain on each read (hierarchies here are shallow).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace fw {

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents. With worldPositionStays the world pose is kept (local values change);
  // without it the local values are kept. Null makes the object a root of the scene
  // it is in. The object and its subtree move to the new parent's scene (kept across
  // loads under a kept parent, unloaded with the scene under a scene object).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // Direct child by name, or a path "a/b/c" below this transform; null when absent.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void set_position(const glm::vec3& world);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world);
  glm::vec3 localEulerAngles() const;
  void set_localEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void set_eulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  // Rotates by Euler degrees, in local space unless worldSpace.
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Euler degrees (z, then x, then y) to a rotation and back.
  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  void Visit(Archive& a) override;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class SceneLoader;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace fw
