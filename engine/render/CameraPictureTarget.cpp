/*
 * Uses dynamic_cast to tell whether a component can show camera pictures; one that cannot leaves
 * both fields null, so the target tests false.
 */
#include "engine/render/CameraPictureTarget.h"

#include "engine/core/GameObject.h"

namespace fw {

CameraPictureTarget::CameraPictureTarget(Component* component) {
  picture_ = dynamic_cast<ICameraPicture*>(component);
  if (picture_) component_ = Ref<Component>(component);
}

Object* CameraPictureTarget::PickFrom(GameObject* object) {
  for (const auto& c : object->components())
    if (dynamic_cast<ICameraPicture*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace fw
