#pragma once
// CameraPictureTarget: where a render-to-picture camera shows its picture: the first
// component of the named object that is an ICameraPicture (a UI RawImage). Scene files
// name the object by path, as for every reference; copies remap it like a Ref. Weak: it
// tests false once that component is destroyed.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ICameraPicture.h"

namespace fw {

class GameObject;

class CameraPictureTarget {
 public:
  CameraPictureTarget() = default;
  // Null unless `component` shows camera pictures.
  CameraPictureTarget(Component* component);  // NOLINT: assigned from components
  template <class T>
  CameraPictureTarget(const Ref<T>& ref) : CameraPictureTarget(static_cast<Component*>(ref.Get())) {}

  ICameraPicture* Get() const { return component_.Get() ? picture_ : nullptr; }
  ICameraPicture* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Component* component() const { return component_.Get(); }

  // The first component of `object` that shows camera pictures, or null.
  static Object* PickFrom(GameObject* object);

 private:
  Ref<Component> component_;
  ICameraPicture* picture_ = nullptr;  // component_ as the interface, cast once when set
};

template <>
struct ArchiveValue<CameraPictureTarget> {
  static void Load(Archive& a, const Json& j, CameraPictureTarget& v) {
    ObjectResolver fallback;
    ObjectResolver* r = a.resolver() ? a.resolver() : &fallback;
    v = CameraPictureTarget(static_cast<Component*>(r->LoadRef(j, a, &CameraPictureTarget::PickFrom)));
  }
  static void Save(Archive& a, Json& j, const CameraPictureTarget& v) {
    j = a.resolver() ? a.resolver()->SaveRef(v.component()) : Json();
  }
  static void Copy(Archive& a, const CameraPictureTarget& from, CameraPictureTarget& to) {
    Component* c = from.component();
    to = CameraPictureTarget(c && a.resolver() ? static_cast<Component*>(a.resolver()->CopyRef(c)) : c);
  }
};

}  // namespace fw
