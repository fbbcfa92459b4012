#pragma once
// Internal to engine/physics: the world's own index for ray casts and the character
// capsule's sweeps. Static colliders sit in a flat bounding-volume tree (built again only
// when a static collider comes, goes, moves or changes layer); the objects that move
// (bodies, character capsules, triggers riding bodies) have a second tree, built again
// when they have all been moved (a step, a new frame) and refitted when one of them
// moves alone (a capsule's Move). Each entry's layer bits and trigger flag are checked
// before its box; only entries whose box the ray enters reach the shape test.
//
//   index.Ray(origin, unitDirection, length, mask, seeTriggers,
//             [&](const void* object) { ...; return newLength; });
//   index.OverlapSolid(boxMin, boxMax, [&](const void* object) { ... });
//
// The visitor returns how far the ray still needs to look (shorter after a hit when
// only the nearest counts), and entries wholly beyond it are skipped.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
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
    int slot = 0;  // moving entries: the caller's index
  };

  // Replaces the static tree with one over `entries` (reordered in place).
  void BuildStatic(std::vector<Entry>& entries);
  // Replaces the moving entries; entry i of `entries` is slot i for UpdateMobile.
  void SetMobile(const std::vector<Entry>& entries);
  // Sets slot i's box; the tree is refitted before the next query. RebuildMobile then
  // makes the tree anew for boxes that have all changed.
  void UpdateMobile(size_t slot, const glm::vec3& min, const glm::vec3& max) {
    Entry& e = mobile_[static_cast<size_t>(mobilePosition_[slot])];
    e.min = min;
    e.max = max;
    refit_ = true;
  }
  void RebuildMobile();
  size_t MobileCount() const { return mobile_.size(); }
  size_t StaticCount() const { return static_.size(); }

  template <class Visit>
  void Ray(const glm::vec3& origin, const glm::vec3& direction, float length, std::uint32_t mask, bool triggers,
           Visit&& visit) const {
    glm::vec3 inv;
    for (int a = 0; a < 3; ++a) inv[a] = direction[a] == 0.0f ? kHuge : 1.0f / direction[a];
    if (refit_) Refit();
    // Statics first: the nearest wall found shortens the ray for the moving ones.
    float limit = length;
    if (!RayTree(nodes_, static_, origin, direction, inv, mask, triggers, limit, visit)) return;
    RayTree(mobileNodes_, mobile_, origin, direction, inv, mask, triggers, limit, visit);
  }

  // Every entry that is not a trigger whose box overlaps [mn, mx].
  template <class Visit>
  void OverlapSolid(const glm::vec3& mn, const glm::vec3& mx, Visit&& visit) const {
    if (refit_) Refit();
    OverlapTree(nodes_, static_, mn, mx, visit);
    OverlapTree(mobileNodes_, mobile_, mn, mx, visit);
  }

 private:
  static bool Overlaps(const glm::vec3& a0, const glm::vec3& a1, const glm::vec3& b0, const glm::vec3& b1) {
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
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
    const glm::vec3 a = (mn - o) * inv, b = (mx - o) * inv;
    const glm::vec3 near = glm::min(a, b), far = glm::max(a, b);
    const float t0 = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
    const float t1 = std::min(std::min(far.x, far.y), std::min(far.z, limit));
    return t0 <= t1;
  }

  // False once the visitor said nothing can be nearer.
  template <class Visit>
  static bool RayTree(const std::vector<Node>& nodes, const std::vector<Entry>& entries, const glm::vec3& origin,
                      const glm::vec3& direction, const glm::vec3& inv, std::uint32_t mask, bool triggers,
                      float& limit, Visit& visit) {
    if (nodes.empty()) return true;
    int stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes[static_cast<size_t>(stack[--top])];
      if (!(n.layers & mask) || !Enters(n.min, n.max, origin, inv, limit)) continue;
      if (n.count > 0) {
        for (int k = n.first; k < n.first + n.count; ++k) {
          const Entry& e = entries[static_cast<size_t>(k)];
          if (!(e.layers & mask) || (e.trigger && !triggers)) continue;
          if (Enters(e.min, e.max, origin, inv, limit)) limit = visit(e.object);
          if (limit <= 0.0f) return false;
        }
        continue;
      }
      // The child nearer along the ray first (pushed last).
      const bool lowFirst = direction[n.axis] >= 0.0f;
      stack[top++] = lowFirst ? n.first + 1 : n.first;
      stack[top++] = lowFirst ? n.first : n.first + 1;
    }
    return true;
  }

  template <class Visit>
  static void OverlapTree(const std::vector<Node>& nodes, const std::vector<Entry>& entries, const glm::vec3& mn,
                          const glm::vec3& mx, Visit& visit) {
    if (nodes.empty()) return;
    int stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes[static_cast<size_t>(stack[--top])];
      if (!Overlaps(n.min, n.max, mn, mx)) continue;
      if (n.count > 0) {
        for (int k = n.first; k < n.first + n.count; ++k) {
          const Entry& e = entries[static_cast<size_t>(k)];
          if (!e.trigger && Overlaps(e.min, e.max, mn, mx)) visit(e.object);
        }
        continue;
      }
      stack[top++] = n.first + 1;
      stack[top++] = n.first;
    }
  }

  // Makes `nodes` a tree over `entries` (reordered).
  static void BuildTree(std::vector<Node>& nodes, std::vector<Entry>& entries);
  static void Build(std::vector<Node>& nodes, std::vector<Entry>& e, size_t self, int first, int count, int depth);
  void Refit() const;

  std::vector<Node> nodes_;
  std::vector<Entry> static_;
  // The moving entries in tree order; mobilePosition_[slot] is where slot's entry is.
  mutable std::vector<Node> mobileNodes_;
  std::vector<Entry> mobile_;
  std::vector<int> mobilePosition_;
  mutable bool refit_ = false;
};

}  // namespace fw
