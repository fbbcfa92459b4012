#pragma once
// Internal to engine/physics: the world's own index for ray casts. Static colliders sit
// in a flat bounding-volume tree (built again only when a static collider comes, goes,
// moves or changes layer); the few objects that move (bodies, character capsules,
// triggers riding bodies) are a packed list tested one by one. Each entry's layer bits
// and trigger flag are checked before its box; only entries whose box the ray enters
// reach the shape test.
//
//   index.Ray(origin, unitDirection, length, mask, seeTriggers,
//             [&](const void* object) { ...; return newLength; });
//
// The visitor returns how far the ray still needs to look (shorter after a hit when
// only the nearest counts), and entries wholly beyond it are skipped.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace fw {

class CastIndex {
 public:
  struct Entry {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    const void* object = nullptr;
    std::uint32_t layers = 0;
    bool trigger = false;
  };

  // Replaces the static tree with one over `entries` (reordered in place).
  void BuildStatic(std::vector<Entry>& entries);
  // Replaces the moving entries; UpdateMobile sets the box of entry i.
  void SetMobile(const std::vector<Entry>& entries);
  void UpdateMobile(size_t i, const glm::vec3& min, const glm::vec3& max) {
    mobile_[i].min = min;
    mobile_[i].max = max;
  }
  size_t MobileCount() const { return mobile_.size(); }
  size_t StaticCount() const { return static_.size(); }

  template <class Visit>
  void Ray(const glm::vec3& origin, const glm::vec3& direction, float length, std::uint32_t mask, bool triggers,
           Visit&& visit) const {
    glm::vec3 inv;
    for (int a = 0; a < 3; ++a) inv[a] = direction[a] == 0.0f ? kHuge : 1.0f / direction[a];
    float limit = length;
    for (const Entry& e : mobile_) {
      if (!(e.layers & mask) || (e.trigger && !triggers)) continue;
      if (Enters(e.min, e.max, origin, inv, limit)) limit = visit(e.object);
      if (limit <= 0.0f) return;
    }
    if (nodes_.empty()) return;
    int stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[static_cast<size_t>(stack[--top])];
      if (!(n.layers & mask) || !Enters(n.min, n.max, origin, inv, limit)) continue;
      if (n.count > 0) {
        for (int k = n.first; k < n.first + n.count; ++k) {
          const Entry& e = static_[static_cast<size_t>(k)];
          if (!(e.layers & mask) || (e.trigger && !triggers)) continue;
          if (Enters(e.min, e.max, origin, inv, limit)) limit = visit(e.object);
          if (limit <= 0.0f) return;
        }
        continue;
      }
      // The child nearer along the ray first (pushed last).
      const int a = n.first, b = n.first + 1;
      const bool leftFirst = direction[n.axis] >= 0.0f;
      stack[top++] = leftFirst ? b : a;
      stack[top++] = leftFirst ? a : b;
    }
  }

 private:
  static constexpr float kHuge = 1.0e18f;
  static constexpr int kMaxDepth = 64;
  struct Node {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    int first = 0;  // leaf: first entry; inner: first of its two children (adjacent)
    int count = 0;  // entries of a leaf; 0 for an inner node
    std::uint32_t layers = 0;  // every layer below
    int axis = 0;   // inner: the axis it was split on
  };

  // Whether the ray enters the box within `limit` (a start inside counts).
  static bool Enters(const glm::vec3& mn, const glm::vec3& mx, const glm::vec3& o, const glm::vec3& inv,
                     float limit) {
    float t0 = 0.0f, t1 = limit;
    for (int a = 0; a < 3; ++a) {
      float near = (mn[a] - o[a]) * inv[a];
      float far = (mx[a] - o[a]) * inv[a];
      if (near > far) std::swap(near, far);
      t0 = std::max(t0, near);
      t1 = std::min(t1, far);
    }
    return t0 <= t1;
  }

  void Build(std::vector<Entry>& e, size_t self, int first, int count, int depth);

  std::vector<Node> nodes_;
  std::vector<Entry> static_;
  std::vector<Entry> mobile_;
};

}  // namespace fw
