/*
 * Holds the default handling of references and assets, the check for unknown keys, and the JSON
 * forms of layer masks and rotations. The base resolver knows no objects, so it saves references
 * as null and accepts only null back, while assets travel as paths. Loading reports bad input
 * through Archive::Fail, which throws and does not return.
 */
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
  // An asset without a known path is saved as null, which loads back as no asset.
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
  // Relies on the visit having run first on this same archive, since that is what fills visited_.
  // Each child archive keeps its own set, so nested records are checked separately.
  if (mode_ != Mode::Load || !node_->is_object()) return;
  for (auto it = node_->begin(); it != node_->end(); ++it)
    if (!visited_.count(it.key()))
      throw DataError(file_, path_ + "/" + it.key(), "a field of " + typeName + " (it has none of that name)");
}

void ArchiveValue<LayerMask>::Load(Archive& a, const Json& j, LayerMask& v) {
  if (j.is_number_integer()) {
    if (!detail::IntegerFits<std::int32_t>(j) && !detail::IntegerFits<std::uint32_t>(j))
      a.Fail("a layer mask: a list of layer names or a 32-bit number");
    // Signed and unsigned spellings give the same bits: -1 and 4294967295 both set all 32 layers.
    v = LayerMask(j.is_number_unsigned() ? static_cast<std::uint32_t>(j.get<std::uint64_t>())
                                         : static_cast<std::uint32_t>(j.get<std::int64_t>()));
    return;
  }
  if (!j.is_array()) a.Fail("a layer mask: a list of layer names or a 32-bit number");
  LayerMask mask;
  for (size_t i = 0; i < j.size(); ++i) {
    const int layer = j[i].is_string() ? LayerMask::NameToLayer(j[i].get<std::string>()) : -1;
    if (layer < 0) {
      // Sub takes a mutable node, but here it only extends the path, so the error names the bad
      // element's index.
      Json& item = const_cast<Json&>(j[i]);
      a.Sub(item, std::to_string(i))
          .Fail(j[i].is_string() ? "a layer name of build.json (no layer is named \"" + j[i].get<std::string>() + "\")"
                                 : "a layer name");
    }
    mask = mask | LayerMask::Of(layer);
  }
  v = mask;
}

void ArchiveValue<LayerMask>::Save(Archive&, Json& j, const LayerMask& v) {
  // Names when every layer in the mask has one; otherwise the number.
  Json names = Json::array();
  for (int layer = 0; layer < 32; ++layer) {
    if (!v.Contains(layer)) continue;
    std::string name = LayerMask::LayerToName(layer);
    if (name.empty()) {
      // One unnamed layer discards the names gathered so far. The number is signed, so a mask of
      // only layer 31 is written as -2147483648, which Load accepts.
      j = static_cast<std::int32_t>(v.value);
      return;
    }
    names.push_back(std::move(name));
  }
  j = std::move(names);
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
