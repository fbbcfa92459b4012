#pragma once
// JsonKeys: the check a data-asset reader makes on each JSON object it reads, so a
// misspelt key ("lenght") is an error naming the file and the key's JSON path instead
// of a value silently left at its default.
#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fw {

class JsonKeys {
 public:
  // Throws DataError(file, at + "/" + key, "one of <keys, comma separated>") for the
  // first key of `object` that is not in `keys`. Keys may be missing; the reader says
  // which of them it needs. `object` must be a JSON object.
  static void Only(const nlohmann::json& object, std::initializer_list<const char*> keys, const std::string& file,
                   const std::string& at);
};

}  // namespace fw
