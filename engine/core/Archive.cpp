#include "engine/core/Archive.h"

#include "engine/core/Assets.h"
#include "engine/core/Transform.h"

namespace fw {

Json ObjectResolver::SaveRef(const Object*) { return nullptr; }

Object* ObjectResolver::LoadRef(const Json& j, Archive& a, Object* (*)(GameObject*)) {
  if (j.is_null()) return nullptr;
  a.Fail("no object reference here");
}

Json ObjectResolver::SaveAsset(const std::shared_ptr<void>& asset, std::type_index) {
  if (!asset) return nullptr;
  std::string path = Assets::PathOf(asset.get());
  return path.empty() ? Json() : Json(path);
}

std::shared_ptr<void> ObjectResolver::LoadAsset(const Json& j, Archive& a, std::type_index type) {
  if (!j.is_string()) a.Fail("an asset path");
  if (!Assets::HasLoader(type)) a.Fail("an asset of a type that can be loaded");
  std::shared_ptr<void> asset = Assets::LoadErased(type, j.get<std::string>());
  if (!asset) a.Fail("an existing asset (\"" + j.get<std::string>() + "\" could not be loaded)");
  return asset;
}

void Archive::CheckAllKeysUsed(const std::string& typeName) const {
  if (mode_ != Mode::Load || !node_->is_object()) return;
  for (auto it = node_->begin(); it != node_->end(); ++it)
    if (!visited_.count(it.key()))
      throw DataError(file_, path_ + "/" + it.key(), "a field of " + typeName + " (it has none of that name)");
}

void ArchiveValue<glm::quat>::Load(Archive& a, const Json& j, glm::quat& v) {
  glm::vec3 e(0.0f);
  ArchiveValue<glm::vec3>::Load(a, j, e);
  v = Transform::FromEuler(e);
}

void ArchiveValue<glm::quat>::Save(Archive& a, Json& j, const glm::quat& v) {
  ArchiveValue<glm::vec3>::Save(a, j, Transform::ToEuler(v));
}

}  // namespace fw
