/*
 * Compares each key of an object with a list of allowed names and throws at the first stranger; an
 * empty object passes.
 */
#include "engine/core/JsonKeys.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"

namespace fw {

void JsonKeys::Only(const nlohmann::json& object, std::initializer_list<const char*> keys, const std::string& file,
                    const std::string& at) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (known) continue;
    // The list is built only on failure. Key "b" at "/a" is reported as "/a/b".
    std::string list;
    for (const char* k : keys) {
      if (!list.empty()) list += ", ";
      list += k;
    }
    std::string path = at;
    path += '/';
    path += it.key();
    throw DataError(file, std::move(path), "one of " + list);
  }
}

}  // namespace fw
