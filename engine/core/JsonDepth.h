#pragma once
// JsonDepth: how deeply a parsed JSON document nests its arrays and objects, found
// without recursion, so a hostile file is refused before any recursive walk (a copy,
// a visit, a dump) could overflow the stack. [[1]] is 2 deep, a scalar 0.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fw {

class JsonDepth {
 public:
  // Deepest nesting a data file may use.
  static constexpr int kDataFileLimit = 64;

  // The document's depth, counting no further than limit + 1 (so the cost of a deep
  // document stops at the first path that goes past the limit). Iterative; linear in
  // the values visited.
  static int Of(const nlohmann::json& document, int limit = kDataFileLimit);
  // Throws DataError(file, JSON path of the first value past the limit, ...) when the
  // document nests deeper than `limit`.
  static void Check(const nlohmann::json& document, const std::string& file, int limit = kDataFileLimit);
};

}  // namespace fw
