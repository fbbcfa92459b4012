#include "engine/core/JsonDepth.h"

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"

namespace fw {
namespace {

// "/" followed by a key or an index, built by appending: g++ 12 at -O3 sees a false
// overlap (-Wrestrict) in `"/" + std::to_string(i)`.
std::string Step(std::string_view name) {
  std::string step;
  step.reserve(name.size() + 1);
  step += '/';
  step += name;
  return step;
}

struct Frame {
  const nlohmann::json* value;
  int depth;      // of `value` itself: 1 for the root array or object
  size_t parent;  // index of the parent frame in the path list, for the JSON path
  std::string key;
};

// Walks depth-first with an explicit stack. Returns the deepest depth seen (capped at
// limit + 1) and, when it went past the limit, the path of the first value that did.
int Walk(const nlohmann::json& root, int limit, std::string* pathOut) {
  if (!root.is_structured()) return 0;
  std::vector<Frame> stack;
  std::vector<Frame> path;  // only filled when a path is wanted
  stack.push_back({&root, 1, SIZE_MAX, ""});
  int deepest = 0;
  while (!stack.empty()) {
    Frame f = std::move(stack.back());
    stack.pop_back();
    if (f.depth > deepest) deepest = f.depth;
    if (f.depth > limit) {
      if (pathOut) {
        std::string p = f.key;
        for (size_t i = f.parent; i != SIZE_MAX; i = path[i].parent) p = path[i].key + p;
        *pathOut = p;
      }
      return limit + 1;
    }
    size_t self = SIZE_MAX;
    if (pathOut) {
      path.push_back({f.value, f.depth, f.parent, f.key});
      self = path.size() - 1;
    }
    if (f.value->is_object()) {
      for (auto it = f.value->begin(); it != f.value->end(); ++it)
        if (it->is_structured()) stack.push_back({&*it, f.depth + 1, self, pathOut ? Step(it.key()) : std::string()});
    } else {
      size_t i = 0;
      for (const auto& item : *f.value) {
        if (item.is_structured())
          stack.push_back({&item, f.depth + 1, self, pathOut ? Step(std::to_string(i)) : std::string()});
        ++i;
      }
    }
  }
  return deepest;
}

}  // namespace

int JsonDepth::Of(const nlohmann::json& document, int limit) { return Walk(document, limit, nullptr); }

void JsonDepth::Check(const nlohmann::json& document, const std::string& file, int limit) {
  std::string path;
  if (Walk(document, limit, &path) > limit) {
    std::string expected = "at most ";
    expected += std::to_string(limit);
    expected += " levels of nested arrays and objects";
    throw DataError(file, path, std::move(expected));
  }
}

}  // namespace fw
