/*
 * Builds and refits the two trees that the header's queries walk. Building reorders the entries so
 * that each leaf is a contiguous run of them, and the moving entries therefore need a map from
 * slot to current place. SetMobile numbers the slots and builds; later box updates only mark the
 * tree, which Refit brings up to date while keeping its structure.
 */
#include "engine/physics/CastIndex.h"

#include <glm/common.hpp>

namespace fw {

namespace {
constexpr int kLeafSize = 4;
}  // namespace

void CastIndex::BuildTree(std::vector<Node>& nodes, std::vector<Entry>& entries) {
  nodes.clear();
  if (entries.empty()) return;
  // Every leaf holds at least one entry, so n entries need at most 2n - 1 nodes.
  nodes.reserve(2 * entries.size());
  nodes.emplace_back();
  Build(nodes, entries, 0, 0, static_cast<int>(entries.size()), 0);
}

void CastIndex::BuildStatic(std::vector<Entry>& entries) {
  BuildTree(nodes_, entries);
  // Copied only after the build, because the leaves index the reordered entries.
  static_ = entries;
}

void CastIndex::SetMobile(const std::vector<Entry>& entries) {
  mobile_ = entries;
  // Slots are numbered before the build shuffles the entries; afterwards they are the only link
  // back to the caller's order.
  for (size_t i = 0; i < mobile_.size(); ++i) mobile_[i].slot = static_cast<int>(i);
  mobilePosition_.resize(mobile_.size());
  RebuildMobile();
}

void CastIndex::RebuildMobile() {
  BuildTree(mobileNodes_, mobile_);
  for (size_t i = 0; i < mobile_.size(); ++i) mobilePosition_[static_cast<size_t>(mobile_[i].slot)] = static_cast<int>(i);
  refit_ = false;
}

// Children come after their parent: from the back, every node's children are done
// before it.
void CastIndex::Refit() const {
  for (size_t i = mobileNodes_.size(); i-- > 0;) {
    Node& n = mobileNodes_[i];
    // Only boxes are recomputed. Layer bits and split axes stay as built, so a moving entry's
    // layer change needs SetMobile.
    if (n.count > 0) {
      n.min = mobile_[static_cast<size_t>(n.first)].min;
      n.max = mobile_[static_cast<size_t>(n.first)].max;
      for (int k = n.first + 1; k < n.first + n.count; ++k) {
        n.min = glm::min(n.min, mobile_[static_cast<size_t>(k)].min);
        n.max = glm::max(n.max, mobile_[static_cast<size_t>(k)].max);
      }
    } else {
      const Node& a = mobileNodes_[static_cast<size_t>(n.first)];
      const Node& b = mobileNodes_[static_cast<size_t>(n.first + 1)];
      n.min = glm::min(a.min, b.min);
      n.max = glm::max(a.max, b.max);
    }
  }
  refit_ = false;
}

// Fills node `self` for entries [first, first + count): a leaf when few (or deep), else
// split at the median of the centres along the longest axis of their spread, its two
// children made next to each other.
void CastIndex::Build(std::vector<Node>& nodes, std::vector<Entry>& e, size_t self, int first, int count, int depth) {
  Node n;
  n.min = e[static_cast<size_t>(first)].min;
  n.max = e[static_cast<size_t>(first)].max;
  glm::vec3 cmin = (n.min + n.max) * 0.5f, cmax = cmin;
  for (int i = first; i < first + count; ++i) {
    const Entry& x = e[static_cast<size_t>(i)];
    n.min = glm::min(n.min, x.min);
    n.max = glm::max(n.max, x.max);
    n.layers |= x.layers;
    const glm::vec3 c = (x.min + x.max) * 0.5f;
    cmin = glm::min(cmin, c);
    cmax = glm::max(cmax, c);
  }
  // The depth limit protects the queries' fixed stacks: each level down leaves one more node
  // waiting, so depth 62 needs at most 63 of the 64 places.
  if (count <= kLeafSize || depth >= kMaxDepth - 2) {
    n.first = first;
    n.count = count;
    nodes[self] = n;
    return;
  }
  const glm::vec3 spread = cmax - cmin;
  n.axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Splitting by count, not position, makes both halves non-empty even when all centres coincide:
  // 5 entries become 2 and 3.
  const int half = count / 2;
  const int axis = n.axis;
  std::nth_element(e.begin() + first, e.begin() + first + half, e.begin() + first + count,
                   [axis](const Entry& a, const Entry& b) {
                     // Comparing min + max, twice the centre, gives the same order without
                     // halving.
                     return a.min[axis] + a.max[axis] < b.min[axis] + b.max[axis];
                   });
  n.first = static_cast<int>(nodes.size());
  n.count = 0;
  nodes[self] = n;
  // Both children are appended before either is filled; otherwise the left one's descendants would
  // come between them and first + 1 would be wrong.
  nodes.emplace_back();
  nodes.emplace_back();
  const size_t left = static_cast<size_t>(n.first);
  Build(nodes, e, left, first, half, depth + 1);
  Build(nodes, e, left + 1, first + half, count - half, depth + 1);
}

}  // namespace fw
