#pragma once
// Archive: reads a component's (or record's) fields from JSON and writes them to it.
// A component lists its fields once, in Visit:
//
//   void Visit(fw::Archive& a) override { a("speed", speed); a("target", target); }
//
// The same list serves scene files, Instantiate (Mode::Copy: field to field, no JSON)
// and debugging dumps. Supported field types: bool, int, int64_t, float, double,
// std::string, enums (as integers; only named values), LayerMask (a list of layer names
// or a number), glm::vec2/3/4 (arrays), glm::quat (Euler degrees [x, y, z]), std::vector<T>, records with `template <class A> void Visit(A&)`,
// Ref<T> to objects and components (scene files: a path "Root/Child", null or ""
// for none; a prefab: {"prefab": "prefabs/X.json"}), and std::shared_ptr<T> assets
// for types with a loader (Assets::RegisterLoader; files name them by path).
//
// Loading: a missing key keeps the field's default; a value of the wrong type, out of
// the field's range (an integer that does not fit, a number beyond float, an enum
// value without a name) or an unknown key throws DataError with the file, JSON path
// and what was expected.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/EnumValues.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class Archive;
class GameObject;
class Component;
using Json = nlohmann::json;

// How references travel through an archive (scene paths, copies, debugging).
class ObjectResolver {
 public:
  virtual ~ObjectResolver() = default;
  virtual Json SaveRef(const Object* obj);
  // `pick` turns a found game object into the wanted object (itself or a component);
  // null when it has none of that type.
  virtual Object* LoadRef(const Json& j, Archive& a, Object* (*pick)(GameObject*));
  virtual Json SaveAsset(const std::shared_ptr<void>& asset, std::type_index type);
  virtual std::shared_ptr<void> LoadAsset(const Json& j, Archive& a, std::type_index type);
  // A copy (Mode::Copy): the object a copied reference points at (the same one unless
  // it is inside the copied hierarchy).
  virtual Object* CopyRef(Object* obj) { return obj; }
};

template <class T, class = void>
struct ArchiveValue;

class Archive {
 public:
  // Copy: field to field from a source object to a destination of the same type, with
  // no JSON in between (Instantiate). The visit runs on the destination; each field's
  // source is the field at the same place in the source object.
  enum class Mode { Load, Save, Copy };
  Archive(Mode mode, Json& node, ObjectResolver* resolver, std::string file, std::string path)
      : mode_(mode), node_(&node), resolver_(resolver), file_(std::move(file)), path_(std::move(path)) {}
  // A copy from the object at `source` to the one at `destination`, both `size` bytes
  // of the same type.
  Archive(const void* source, void* destination, size_t size, ObjectResolver* resolver)
      : mode_(Mode::Copy), node_(&EmptyNode()), resolver_(resolver),
        source_(static_cast<const char*>(source)), destination_(static_cast<char*>(destination)), size_(size) {}

  // Reading from a file (not a copy, not a save).
  bool loading() const { return mode_ == Mode::Load; }
  bool copying() const { return mode_ == Mode::Copy; }
  // After a copy: false when the visit named a value that is not a field of the object
  // (a local it converts, a value held elsewhere), which a copy by place cannot read;
  // the caller then copies that object another way.
  bool copiedEveryField() const { return !outside_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  ObjectResolver* resolver() const { return resolver_; }
  Json& node() { return *node_; }

  template <class T>
  Archive& operator()(const char* name, T& value) {
    if (mode_ == Mode::Copy) {
      CopyField(value);
    } else if (mode_ == Mode::Load) {
      if (!node_->is_object()) Fail("an object");
      auto it = node_->find(name);
      if (it == node_->end()) return *this;
      visited_.insert(name);
      Archive child = Sub(*it, name);
      ArchiveValue<T>::Load(child, *it, value);
    } else {
      Json& slot = (*node_)[name];
      Archive child = Sub(slot, name);
      ArchiveValue<T>::Save(child, slot, value);
    }
    return *this;
  }

  // A copy of a record inside the object being copied; its misses count as this one's.
  template <class T>
  void CopyRecord(const T& source, T& destination) {
    Archive sub(&source, &destination, sizeof(T), resolver_);
    destination.Visit(sub);
    outside_ = outside_ || sub.outside_;
  }

  // After a load: fails on a key that no field took.
  void CheckAllKeysUsed(const std::string& typeName) const;
  Archive Sub(Json& node, const std::string& key) const {
    return Archive(mode_, node, resolver_, file_, path_ + "/" + key);
  }
  [[noreturn]] void Fail(const std::string& expected) const { throw DataError(file_, path_, expected); }

 private:
  static Json& EmptyNode() {
    static Json empty;
    return empty;
  }
  template <class T>
  void CopyField(T& value) {
    char* at = reinterpret_cast<char*>(std::addressof(value));
    if (at < destination_ || at + sizeof(T) > destination_ + size_) {
      outside_ = true;
      return;
    }
    const T& from = *reinterpret_cast<const T*>(source_ + (at - destination_));
    ArchiveValue<T>::Copy(*this, from, value);
  }

  Mode mode_;
  Json* node_;
  ObjectResolver* resolver_;
  std::string file_, path_;
  std::set<std::string> visited_;
  const char* source_ = nullptr;
  char* destination_ = nullptr;
  size_t size_ = 0;
  bool outside_ = false;
};

// Value kinds ---------------------------------------------------------------------

template <>
struct ArchiveValue<bool> {
  static void Load(Archive& a, const Json& j, bool& v) {
    if (!j.is_boolean()) a.Fail("true or false");
    v = j.get<bool>();
  }
  static void Save(Archive&, Json& j, const bool& v) { j = v; }
  static void Copy(Archive&, const bool& from, bool& to) { to = from; }
};

namespace detail {
// Whether a JSON integer fits T (nlohmann keeps values above INT64_MAX as unsigned).
template <class T>
bool IntegerFits(const Json& j) {
  return j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
}
}  // namespace detail

template <class T>
struct ArchiveValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(Archive& a, const Json& j, T& v) {
    if (!j.is_number_integer() || !detail::IntegerFits<T>(j))
      a.Fail("an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()));
    v = j.get<T>();
  }
  static void Save(Archive&, Json& j, const T& v) { j = v; }
  static void Copy(Archive&, const T& from, T& to) { to = from; }
};

template <class T>
struct ArchiveValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(Archive& a, const Json& j, T& v) {
    if (!j.is_number()) a.Fail("a number");
    const T read = j.get<T>();
    if (!std::isfinite(read)) a.Fail("a number within the range of the field");
    v = read;
  }
  static void Save(Archive&, Json& j, const T& v) { j = v; }
  static void Copy(Archive&, const T& from, T& to) { to = from; }
};

// Enumerations travel as their integer values; only named values are accepted.
template <class T>
struct ArchiveValue<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Load(Archive& a, const Json& j, T& v) {
    if (!j.is_number_integer()) a.Fail("an integer (enumeration value)");
    const bool named = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(EnumValues<T>::kMax) &&
                                                    EnumValues<T>::Contains(j.get<std::int64_t>())
                                              : EnumValues<T>::Contains(j.get<std::int64_t>());
    if (!named) a.Fail("one of the enumeration's values" + ValueList());
    v = static_cast<T>(j.get<std::underlying_type_t<T>>());
  }
  static void Save(Archive&, Json& j, const T& v) { j = static_cast<std::underlying_type_t<T>>(v); }
  static void Copy(Archive&, const T& from, T& to) { to = from; }

 private:
  static std::string ValueList() {
    std::string list;
    for (int i = EnumValues<T>::kMin; i <= EnumValues<T>::kMax; ++i)
      if (EnumValues<T>::Contains(i)) list += (list.empty() ? " (" : ", ") + std::to_string(i);
    return list.empty() ? list : list + ")";
  }
};

// Layer masks: a list of layer names of build.json, or a 32-bit number.
template <>
struct ArchiveValue<LayerMask> {
  static void Load(Archive& a, const Json& j, LayerMask& v);
  static void Save(Archive& a, Json& j, const LayerMask& v);
  static void Copy(Archive&, const LayerMask& from, LayerMask& to) { to = from; }
};

template <>
struct ArchiveValue<std::string> {
  static void Load(Archive& a, const Json& j, std::string& v) {
    if (!j.is_string()) a.Fail("a string");
    v = j.get<std::string>();
  }
  static void Save(Archive&, Json& j, const std::string& v) { j = v; }
  static void Copy(Archive&, const std::string& from, std::string& to) { to = from; }
};

template <int N, class V>
struct ArchiveVector {
  static void Load(Archive& a, const Json& j, V& v) {
    if (!j.is_array() || j.size() != N) a.Fail("an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[static_cast<size_t>(i)].is_number()) a.Fail("an array of " + std::to_string(N) + " numbers");
      v[i] = j[static_cast<size_t>(i)].get<float>();
    }
  }
  static void Save(Archive&, Json& j, const V& v) {
    j = Json::array();
    for (int i = 0; i < N; ++i) j.push_back(v[i]);
  }
  static void Copy(Archive&, const V& from, V& to) { to = from; }
};
template <> struct ArchiveValue<glm::vec2> : ArchiveVector<2, glm::vec2> {};
template <> struct ArchiveValue<glm::vec3> : ArchiveVector<3, glm::vec3> {};
template <> struct ArchiveValue<glm::vec4> : ArchiveVector<4, glm::vec4> {};

template <>
struct ArchiveValue<glm::quat> {
  static void Load(Archive& a, const Json& j, glm::quat& v);
  static void Save(Archive& a, Json& j, const glm::quat& v);
  static void Copy(Archive&, const glm::quat& from, glm::quat& to) { to = from; }
};

template <class T>
struct ArchiveValue<std::vector<T>> {
  static void Load(Archive& a, const Json& j, std::vector<T>& v) {
    if (!j.is_array()) a.Fail("an array");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      Json& item = const_cast<Json&>(j[i]);
      Archive child = a.Sub(item, std::to_string(i));
      ArchiveValue<T>::Load(child, item, v[i]);
    }
  }
  static void Save(Archive& a, Json& j, const std::vector<T>& v) {
    j = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      j.push_back(Json());
      Archive child = a.Sub(j.back(), std::to_string(i));
      ArchiveValue<T>::Save(child, j.back(), v[i]);
    }
  }
  static void Copy(Archive& a, const std::vector<T>& from, std::vector<T>& to) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) ArchiveValue<T>::Copy(a, from[i], to[i]);
  }
};

// Records: any type with a member template Visit(A&).
template <class T>
struct ArchiveValue<T, std::enable_if_t<std::is_class_v<T> && requires(T t, Archive& a) { t.Visit(a); }>> {
  static void Load(Archive& a, const Json& j, T& v) {
    if (!j.is_object()) a.Fail("an object");
    v.Visit(a);
    a.CheckAllKeysUsed("record");
  }
  static void Save(Archive& a, Json& j, const T& v) {
    j = Json::object();
    const_cast<T&>(v).Visit(a);
  }
  static void Copy(Archive& a, const T& from, T& to) { a.CopyRecord(from, to); }
};

namespace detail {
template <class T>
Object* PickAs(GameObject* g);
}

template <class T>
struct ArchiveValue<Ref<T>> {
  static void Load(Archive& a, const Json& j, Ref<T>& v) {
    ObjectResolver fallback;
    ObjectResolver* r = a.resolver() ? a.resolver() : &fallback;
    Object* o = r->LoadRef(j, a, &detail::PickAs<T>);
    v = Ref<T>(static_cast<T*>(o));
  }
  static void Save(Archive& a, Json& j, const Ref<T>& v) {
    j = a.resolver() ? a.resolver()->SaveRef(v.Get()) : Json();
  }
  static void Copy(Archive& a, const Ref<T>& from, Ref<T>& to) {
    T* target = from.Get();
    to = Ref<T>(target && a.resolver() ? static_cast<T*>(a.resolver()->CopyRef(target)) : target);
  }
};

template <class T>
struct ArchiveValue<std::shared_ptr<T>> {
  static void Load(Archive& a, const Json& j, std::shared_ptr<T>& v) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    ObjectResolver fallback;
    ObjectResolver* r = a.resolver() ? a.resolver() : &fallback;
    v = std::static_pointer_cast<T>(r->LoadAsset(j, a, typeid(T)));
  }
  static void Save(Archive& a, Json& j, const std::shared_ptr<T>& v) {
    ObjectResolver fallback;
    ObjectResolver* r = a.resolver() ? a.resolver() : &fallback;
    j = r->SaveAsset(std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(v)), typeid(T));
  }
  static void Copy(Archive&, const std::shared_ptr<T>& from, std::shared_ptr<T>& to) { to = from; }
};

}  // namespace fw

#include "engine/core/GameObject.h"

namespace fw::detail {
template <class T>
Object* PickAs(GameObject* g) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return g;
  } else {
    return g->GetComponent<T>();
  }
}
}  // namespace fw::detail
