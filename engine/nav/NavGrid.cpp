/*
 * Turns a set of solid shapes into a flat grid of walkable cells and finds paths across it. Bake
 * cuts the shapes with vertical sample lines, picks a standing height per line, keeps the agent's
 * radius clear of walls and derives cells, step links, bit rows and connected regions from that.
 * FindPath snaps both ends to cells of one region, runs A* over jump points on the bit rows and
 * straightens the result with LineWalkable. The search arrays are members that Bake sizes and
 * FindPath reuses, so a bake must come first and two searches on one grid must not overlap.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/log/Log.h"

namespace fw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// The most cells a grid may have; larger floor plans get coarser cells.
constexpr long kMaxCells = 1024L * 1024L;
// The eight steps out of a cell (dx, dz), and the bit of each in a cell's links.
constexpr int kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// Indexed by (dz + 1) * 3 + dx + 1, with -1 for no movement. Step (1, 0) gives index 5, so bit 4,
// and kDirections[4] is {1, 0}; the two tables must change together.
constexpr int kDirectionBit[9] = {0, 1, 2, 3, -1, 4, 5, 6, 7};

// One solid stretch of a sample line, from height `lo` to `hi`. `sample` is the line's index, row
// * lines per row + column; `ground` tells whether its top may be stood on.
struct Interval {
  int sample;
  float lo, hi;
  bool ground;
};

// Starts inside out (min above max), so the first point sets both ends, and a shape that added no
// point is recognised by min.x > max.x.
struct Bounds {
  glm::vec3 min{kInf}, max{-kInf};
  void Add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

glm::vec3 AxisOf(const NavShape& s) {
  glm::vec3 a(0.0f);
  a[std::clamp(s.axis, 0, 2)] = 1.0f;
  return s.rotation * a;
}

Bounds BoundsOf(const NavShape& s) {
  Bounds b;
  switch (s.kind) {
    case NavShape::Kind::Box: {
      const glm::mat3 r = glm::mat3_cast(s.rotation);
      glm::vec3 e(0.0f);
      // World half size of a turned box: each world axis sums what the three box axes contribute
      // to it. A cube with half extents 1 turned 45 degrees about y gets 0.707 + 0.707 = 1.414
      // along x.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::abs(r[col][row]) * s.halfExtents[col];
      b.Add(s.position - e);
      b.Add(s.position + e);
      break;
    }
    case NavShape::Kind::Sphere:
      b.Add(s.position - glm::vec3(s.radius));
      b.Add(s.position + glm::vec3(s.radius));
      break;
    case NavShape::Kind::Capsule: {
      const glm::vec3 half = AxisOf(s) * std::max(0.0f, s.height * 0.5f - s.radius);
      b.Add(s.position - half - glm::vec3(s.radius));
      b.Add(s.position + half + glm::vec3(s.radius));
      break;
    }
    case NavShape::Kind::Mesh:
      // Without vertices the bounds stay inside out, and the bake passes over the shape.
      if (s.vertices)
        for (const glm::vec3& v : *s.vertices) b.Add(s.position + s.rotation * v);
      break;
  }
  return b;
}

// The solid part of a vertical line at (x, z) through a box, sphere or capsule.
// `toLocal` turns world directions into the shape's frame (the inverse rotation).
bool LineThrough(const NavShape& s, const glm::mat3& toLocal, float x, float z, float& lo, float& hi) {
  switch (s.kind) {
    case NavShape::Kind::Box: {
      const glm::vec3 p0 = toLocal * (glm::vec3(x, 0, z) - s.position);
      // The second column is world up in the box's frame. As the line starts at world height 0 and
      // this direction has unit length, the parameter t below is directly a world height.
      const glm::vec3 d = toLocal[1];
      float t0 = -kInf, t1 = kInf;
      for (int k = 0; k < 3; ++k) {
        // The line runs parallel to this pair of faces: it is either outside them along its whole
        // length or not limited by them. Dividing by d[k] would blow up here.
        if (std::abs(d[k]) < 1e-7f) {
          if (std::abs(p0[k]) > s.halfExtents[k]) return false;
          continue;
        }
        // Heights at which the line crosses the two faces; the overlap of the three ranges is the
        // solid part. An unturned box at height 2 with half height 0.5 has p0.y = -2 and d.y = 1,
        // giving 1.5 and 2.5.
        float a = (-s.halfExtents[k] - p0[k]) / d[k], b = (s.halfExtents[k] - p0[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
      }
      lo = t0;
      hi = t1;
      return true;
    }
    case NavShape::Kind::Sphere: {
      const float dx = x - s.position.x, dz = z - s.position.z;
      const float q = s.radius * s.radius - dx * dx - dz * dz;
      if (q < 0) return false;
      const float r = std::sqrt(q);
      lo = s.position.y - r;
      hi = s.position.y + r;
      return true;
    }
    case NavShape::Kind::Capsule: {
      const glm::vec3 u = AxisOf(s);
      // The height includes both round ends: height 2 and radius 0.5 leave a half length of 0.5
      // between the end centres. A height under two radii gives 0, and the shape is treated as a
      // sphere.
      const float halfLength = std::max(0.0f, s.height * 0.5f - s.radius);
      const glm::vec3 a = s.position - u * halfLength;
      const float length = 2 * halfLength, r2 = s.radius * s.radius;
      lo = kInf;
      hi = -kInf;
      // Joins the pieces hit: the two end spheres and the cylinder between them. A capsule is
      // convex, so their union on one line has no gap. When nothing is hit, lo stays above hi and
      // the result is false.
      auto add = [&](float l, float h) {
        lo = std::min(lo, l);
        hi = std::max(hi, h);
      };
      for (const glm::vec3& c : {a, a + u * length}) {
        const float dx = x - c.x, dz = z - c.z, q = r2 - dx * dx - dz * dz;
        if (q >= 0) add(c.y - std::sqrt(q), c.y + std::sqrt(q));
      }
      if (length > 0) {
        // The line (x, t, z) inside the infinite cylinder, then between its end planes.
        const glm::vec3 w = glm::vec3(x, 0, z) - a, e(0, 1, 0);
        const float wu = glm::dot(w, u), eu = glm::dot(e, u);
        const glm::vec3 wp = w - wu * u, ep = e - eu * u;
        float t0 = -kInf, t1 = kInf;
        // Squared distance from the axis minus the squared radius, as a quadratic in the height t.
        // `wp` and `ep` are the parts of the line's start and direction perpendicular to the axis;
        // the line is inside between the two roots.
        const float qa = glm::dot(ep, ep), qb = 2 * glm::dot(wp, ep), qc = glm::dot(wp, wp) - r2;
        bool inside = true;
        // The capsule stands upright, so the line keeps one distance from the axis: it is inside
        // at all heights or at none, and the end planes alone limit it.
        if (qa < 1e-9f) {
          inside = qc <= 0;
        } else {
          const float disc = qb * qb - 4 * qa * qc;
          if (disc < 0) {
            inside = false;
          } else {
            t0 = (-qb - std::sqrt(disc)) / (2 * qa);
            t1 = (-qb + std::sqrt(disc)) / (2 * qa);
          }
        }
        if (inside) {
          // The capsule lies flat, so the line stays at one place along the axis and the end
          // planes either admit all of it or none. Otherwise wu + t * eu must lie within
          // 0..length.
          if (std::abs(eu) < 1e-7f) {
            inside = wu >= 0 && wu <= length;
          } else {
            float s0 = -wu / eu, s1 = (length - wu) / eu;
            if (s0 > s1) std::swap(s0, s1);
            t0 = std::max(t0, s0);
            t1 = std::min(t1, s1);
            inside = t0 <= t1;
          }
        }
        if (inside) add(t0, t1);
      }
      return lo <= hi;
    }
    case NavShape::Kind::Mesh: return false;  // sampled per triangle
  }
  return false;
}

}  // namespace

void NavGrid::Clear() {
  width_ = depth_ = walkableCount_ = 0;
  rowWords_ = columnWords_ = 0;
  // Storage goes too (a swap: clear() and assigning {} keep the capacity), so a grid
  // baked next is sized to itself, not to the largest one before it.
  auto release = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
  release(walkable_);
  release(height_);
  release(region_);
  release(links_);
  release(rowBits_);
  release(columnBits_);
  release(zeroBits_);
  release(g_);
  release(f_);
  release(parent_);
  release(heapPos_);
  release(heap_);
  release(raw_);
  release(seen_);
  release(closed_);
}

// Counts capacity rather than size, so space that is reserved but not filled is included.
size_t NavGrid::MemoryBytes() const {
  auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return bytes(walkable_) + bytes(height_) + bytes(region_) + bytes(links_) + bytes(rowBits_) + bytes(columnBits_) +
         bytes(zeroBits_) + bytes(g_) + bytes(f_) + bytes(parent_) + bytes(heapPos_) + bytes(heap_) + bytes(raw_) +
         bytes(seen_) + bytes(closed_);
}

void NavGrid::Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings) {
  Clear();
  settings_ = settings;
  settings_.cellSize = std::max(settings_.cellSize, 0.05f);
  settings_.samplesPerCell = std::max(1, settings_.samplesPerCell | 1);
  Bounds plan;
  std::vector<Bounds> bounds(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    bounds[i] = BoundsOf(shapes[i]);
    // The ground shapes alone set the extent of the grid; parts of other shapes beyond it are cut
    // off by the ranges below.
    if (shapes[i].ground && bounds[i].min.x <= bounds[i].max.x) plan.Add(bounds[i].min), plan.Add(bounds[i].max);
  }
  // No ground leaves the grid cleared, with no cells.
  if (!(plan.min.x <= plan.max.x)) return;
  // Grown by half until the cell count fits. A 200 m square at 0.1 m needs 4,000,000 cells, at
  // 0.15 m 1334 * 1334 = 1,779,556, and at 0.225 m 889 * 889 = 790,321, which is under the limit.
  float c = settings_.cellSize;
  const float spanX = plan.max.x - plan.min.x, spanZ = plan.max.z - plan.min.z;
  while (static_cast<long>(std::ceil(spanX / c)) * static_cast<long>(std::ceil(spanZ / c)) > kMaxCells) c *= 1.5f;
  if (c != settings_.cellSize) {
    Log::Warning("Navigation grid: the floor plan is too large for " + std::to_string(settings_.cellSize) +
                 " m cells; using " + std::to_string(c) + " m");
    settings_.cellSize = c;
  }
  width_ = std::max(1, static_cast<int>(std::ceil(spanX / c)));
  depth_ = std::max(1, static_cast<int>(std::ceil(spanZ / c)));
  originX_ = plan.min.x;
  originZ_ = plan.min.z;
  // The rise allowed between neighbouring cell centres: one step plus what the steepest slope
  // climbs over a cell. Step 0.3, slope 45 degrees and cells of 0.5 give 0.8. The clamp keeps the
  // tangent finite.
  maxRise_ = settings_.stepHeight + c * std::tan(glm::radians(std::clamp(settings_.maxSlope, 0.0f, 89.0f)));

  // 1. Solid intervals along the sample lines.
  const int per = settings_.samplesPerCell;
  const float s = c / static_cast<float>(per);
  const int sw = width_ * per, sd = depth_ * per;
  const size_t samples = static_cast<size_t>(sw) * static_cast<size_t>(sd);
  std::vector<Interval> found;
  found.reserve(samples + samples / 4);
  // First and last line whose centre, origin + (k + 0.5) * s, lies within lo..hi. With s = 0.1 and
  // 0.22..0.48 from the origin, 1.7 rounds up to 2 and 4.3 down to 4. The result has a > b when no
  // line falls inside.
  auto range = [&](float lo, float hi, float origin, int count, int& a, int& b) {
    a = std::max(0, static_cast<int>(std::ceil((lo - origin) / s - 0.5f)));
    b = std::min(count - 1, static_cast<int>(std::floor((hi - origin) / s - 0.5f)));
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    const NavShape& shape = shapes[i];
    const Bounds& b = bounds[i];
    if (!(b.min.x <= b.max.x)) continue;
    int x0, x1, z0, z1;
    range(b.min.x, b.max.x, originX_, sw, x0, x1);
    range(b.min.z, b.max.z, originZ_, sd, z0, z1);
    if (x0 > x1 || z0 > z1) continue;
    if (shape.kind != NavShape::Kind::Mesh) {
      // The conjugate of a unit quaternion is its inverse.
      const glm::mat3 toLocal = glm::mat3_cast(glm::conjugate(shape.rotation));
      for (int sz = z0; sz <= z1; ++sz)
        for (int sx = x0; sx <= x1; ++sx) {
          float lo, hi;
          const float px = originX_ + (static_cast<float>(sx) + 0.5f) * s;
          const float pz = originZ_ + (static_cast<float>(sz) + 0.5f) * s;
          if (LineThrough(shape, toLocal, px, pz, lo, hi)) found.push_back({sz * sw + sx, lo, hi, shape.ground});
        }
      continue;
    }
    // A mesh: each line takes the lowest and highest triangle it meets.
    if (!shape.vertices || !shape.indices) continue;
    // The buffers cover just the lines under this mesh's bounds, so their index is relative to
    // (x0, z0).
    const int fw = x1 - x0 + 1, fd = z1 - z0 + 1;
    std::vector<float> lo(static_cast<size_t>(fw * fd), kInf), hi(static_cast<size_t>(fw * fd), -kInf);
    const auto& v = *shape.vertices;
    const auto& idx = *shape.indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) continue;
      const glm::vec3 p0 = shape.position + shape.rotation * v[idx[t]];
      const glm::vec3 p1 = shape.position + shape.rotation * v[idx[t + 1]];
      const glm::vec3 p2 = shape.position + shape.rotation * v[idx[t + 2]];
      // Twice the signed area of the triangle seen from above. The weights below divide by it, so
      // the sign cancels and either winding is accepted.
      const float area = (p1.x - p0.x) * (p2.z - p0.z) - (p2.x - p0.x) * (p1.z - p0.z);
      if (std::abs(area) < 1e-9f) continue;  // seen edge-on from above
      int tx0, tx1, tz0, tz1;
      range(std::min({p0.x, p1.x, p2.x}), std::max({p0.x, p1.x, p2.x}), originX_, sw, tx0, tx1);
      range(std::min({p0.z, p1.z, p2.z}), std::max({p0.z, p1.z, p2.z}), originZ_, sd, tz0, tz1);
      tx0 = std::max(tx0, x0), tx1 = std::min(tx1, x1), tz0 = std::max(tz0, z0), tz1 = std::min(tz1, z1);
      for (int sz = tz0; sz <= tz1; ++sz)
        for (int sx = tx0; sx <= tx1; ++sx) {
          const float px = originX_ + (static_cast<float>(sx) + 0.5f) * s;
          const float pz = originZ_ + (static_cast<float>(sz) + 0.5f) * s;
          const float w1 = ((px - p0.x) * (p2.z - p0.z) - (p2.x - p0.x) * (pz - p0.z)) / area;
          const float w2 = ((p1.x - p0.x) * (pz - p0.z) - (px - p0.x) * (p1.z - p0.z)) / area;
          // w1 and w2 are the weights of p1 and p2, and p0 has the rest. Any of them negative puts
          // the line outside the triangle; otherwise they blend the corner heights.
          if (w1 < 0 || w2 < 0 || w1 + w2 > 1) continue;
          const float y = p0.y + w1 * (p1.y - p0.y) + w2 * (p2.y - p0.y);
          const size_t k = static_cast<size_t>((sz - z0) * fw + (sx - x0));
          lo[k] = std::min(lo[k], y);
          hi[k] = std::max(hi[k], y);
        }
    }
    // One interval per line means that a mesh is filled between its lowest and highest surface: a
    // floor and a roof in one mesh become a single block with the roof as its top.
    for (int sz = z0; sz <= z1; ++sz)
      for (int sx = x0; sx <= x1; ++sx) {
        const size_t k = static_cast<size_t>((sz - z0) * fw + (sx - x0));
        if (lo[k] <= hi[k]) found.push_back({sz * sw + sx, lo[k], hi[k], shape.ground});
      }
  }

  // Sorted by line (counting sort).
  std::vector<int> first(samples + 1, 0);
  for (const Interval& iv : found) ++first[static_cast<size_t>(iv.sample) + 1];
  for (size_t i = 1; i <= samples; ++i) first[i] += first[i - 1];
  std::vector<Interval> sorted(found.size());
  {
    // A moving write position per line; `first` itself must stay unchanged for the look-ups in the
    // next phase.
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (const Interval& iv : found) sorted[static_cast<size_t>(fill[static_cast<size_t>(iv.sample)]++)] = iv;
  }
  // Assigning an empty vector hands the old storage back before the next arrays are allocated.
  found = {};

  // 2. Standing height per line: the lowest ground top with room above it.
  std::vector<float> standH(samples, 0.0f);
  std::vector<std::uint8_t> stand(samples, 0);
  constexpr float kOnTop = 0.01f;  // solids reaching this little above a top do not crowd it
  for (size_t i = 0; i < samples; ++i) {
    const Interval* b = sorted.data() + first[i];
    const Interval* e = sorted.data() + first[i + 1];
    float best = kInf;
    for (const Interval* g = b; g != e; ++g) {
      if (!g->ground || g->hi >= best) continue;
      bool room = true;
      // A solid crowds the place when it rises above this top and begins below head height. For a
      // floor at 0 and an agent of 2 m, a slab at 0.7..0.8 does and one at 2.5..2.7 does not. The
      // interval never rules out itself, since its top is not above its own top.
      for (const Interval* o = b; o != e && room; ++o)
        room = !(o->hi > g->hi + kOnTop && o->lo < g->hi + settings_.agentHeight);
      // One height is kept per line, so the grid has a single layer: where there is room on a
      // lower floor, the storey above is not represented.
      if (room) best = g->hi;
    }
    if (best < kInf) {
      standH[i] = best;
      stand[i] = 1;
    }
  }
  sorted = {};

  // 3. Blocked lines: no standing place, or a jump above the step height beside them.
  std::vector<std::uint8_t> blocked(samples, 0);
  for (int sz = 0; sz < sd; ++sz)
    for (int sx = 0; sx < sw; ++sx) {
      const size_t i = static_cast<size_t>(sz * sw + sx);
      if (!stand[i]) {
        blocked[i] = 1;
        continue;
      }
      // The higher line of a jump is blocked: its edge is the face of the wall (or the
      // rim of the ledge), which the distances below then keep the radius from.
      auto jump = [&](size_t j) {
        if (!stand[j] || std::abs(standH[j] - standH[i]) <= settings_.stepHeight) return;
        blocked[standH[j] > standH[i] ? j : i] = 1;
      };
      // Comparing with the right and the next-row neighbour is enough, because each pair of side
      // neighbours is then met once. A neighbour without a standing place is ignored here and gets
      // blocked on its own turn.
      if (sx + 1 < sw) jump(i + 1);
      if (sz + 1 < sd) jump(i + static_cast<size_t>(sw));
    }

  // 4. Distance (in lines) to the nearest blocked line or the edge of the plan: a
  // two-pass chamfer transform.
  std::vector<float> dist(samples);
  constexpr float kDiag = 1.41421356f;
  for (int sz = 0; sz < sd; ++sz)
    for (int sx = 0; sx < sw; ++sx) {
      const size_t i = static_cast<size_t>(sz * sw + sx);
      // The plan's edge counts as a blocked line just outside it, so the outermost lines start at
      // 1.
      dist[i] = blocked[i] ? 0.0f
                           : static_cast<float>(std::min({sx + 1, sw - sx, sz + 1, sd - sz}));
    }
  auto relax = [&](int sx, int sz, int dx, int dz, float w) {
    const int nx = sx + dx, nz = sz + dz;
    if (nx < 0 || nz < 0 || nx >= sw || nz >= sd) return;
    float& d = dist[static_cast<size_t>(sz * sw + sx)];
    d = std::min(d, dist[static_cast<size_t>(nz * sw + nx)] + w);
  };
  for (int sz = 0; sz < sd; ++sz)
    for (int sx = 0; sx < sw; ++sx) {
      // Reads the four neighbours this scan has already visited, and the second pass reads the
      // other four in reverse order. Changing a scan direction would read values not yet settled.
      // Two lines across and one down from a blocked line costs 1 + 1.414 = 2.414.
      relax(sx, sz, -1, 0, 1), relax(sx, sz, 0, -1, 1), relax(sx, sz, -1, -1, kDiag), relax(sx, sz, 1, -1, kDiag);
    }
  for (int sz = sd - 1; sz >= 0; --sz)
    for (int sx = sw - 1; sx >= 0; --sx) {
      relax(sx, sz, 1, 0, 1), relax(sx, sz, 0, 1, 1), relax(sx, sz, 1, 1, kDiag), relax(sx, sz, -1, 1, kDiag);
    }

  // Cells from their centre lines.
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
  walkable_.assign(cells, 0);
  height_.assign(cells, 0.0f);
  region_.assign(cells, -1);
  const int mid = per / 2;
  for (int z = 0; z < depth_; ++z)
    for (int x = 0; x < width_; ++x) {
      const size_t i = static_cast<size_t>((z * per + mid) * sw + x * per + mid);
      const size_t cell = static_cast<size_t>(Index(x, z));
      height_[cell] = standH[i];
      // The wall's face is taken to lie half a line spacing before the blocked line's centre. With
      // s = 0.1 and radius 0.4, distance 5 leaves 0.45 and passes, while 4 leaves 0.35 and fails.
      if (!blocked[i] && (dist[i] - 0.5f) * s >= settings_.agentRadius) {
        walkable_[cell] = 1;
        ++walkableCount_;
      }
    }

  // A walkable cell higher than a walkable neighbour by more than maxRise cannot be
  // stepped onto from it: the higher one is taken out, so that between walkable cells
  // only walkability decides a step (what the jump-point search needs).
  for (bool changed = true; changed;) {
    // Passes repeat until one changes nothing. A change takes out a cell and none is put back, so
    // the loop ends.
    changed = false;
    for (int z = 0; z < depth_; ++z)
      for (int x = 0; x < width_; ++x) {
        const size_t i = static_cast<size_t>(Index(x, z));
        if (!walkable_[i]) continue;
        for (const auto& d : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (!Walkable(x + d.first, z + d.second)) continue;
          const size_t j = static_cast<size_t>(Index(x + d.first, z + d.second));
          if (std::abs(height_[i] - height_[j]) <= maxRise_) continue;
          walkable_[height_[i] > height_[j] ? i : j] = 0;
          --walkableCount_;
          changed = true;
          // The cell itself was taken out, so its other neighbour no longer has to be compared
          // with it.
          if (!walkable_[i]) break;
        }
      }
  }

  // The steps out of each cell, as bits.
  links_.assign(cells, 0);
  // Needs the final walkability: a cell cleared after this would still be reachable through its
  // neighbours' links.
  for (size_t i = 0; i < cells; ++i) {
    if (!walkable_[i]) continue;
    for (int d = 0; d < 8; ++d)
      if (StepAllowed(static_cast<int>(i), kDirections[d][0], kDirections[d][1])) links_[i] |= static_cast<std::uint8_t>(1u << d);
  }

  // Walkability as bits along rows and along columns, for the path search's runs.
  rowWords_ = (width_ + 63) / 64;
  columnWords_ = (depth_ + 63) / 64;
  rowBits_.assign(static_cast<size_t>(rowWords_) * static_cast<size_t>(depth_), 0);
  columnBits_.assign(static_cast<size_t>(columnWords_) * static_cast<size_t>(width_), 0);
  // Stands in for the line beyond the grid's edge; as long as the longer kind of line, so it
  // serves rows and columns alike.
  zeroBits_.assign(static_cast<size_t>(std::max(rowWords_, columnWords_)), 0);
  for (int z = 0; z < depth_; ++z)
    for (int x = 0; x < width_; ++x) {
      if (!walkable_[static_cast<size_t>(Index(x, z))]) continue;
      rowBits_[static_cast<size_t>(z * rowWords_ + x / 64)] |= std::uint64_t{1} << (x % 64);
      columnBits_[static_cast<size_t>(x * columnWords_ + z / 64)] |= std::uint64_t{1} << (z % 64);
    }

  // Regions: flood fills over the same steps as the paths take.
  std::vector<int> queue;
  queue.reserve(cells);
  int next = 0;
  for (size_t seed = 0; seed < cells; ++seed) {
    if (!walkable_[seed] || region_[seed] >= 0) continue;
    queue.clear();
    queue.push_back(static_cast<int>(seed));
    region_[seed] = next;
    // The queue grows while it is read. A cell gets its region when it is pushed, not when it is
    // read, so it enters once.
    for (size_t q = 0; q < queue.size(); ++q)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          int to;
          if ((dx || dz) && Step(queue[q], dx, dz, to) && region_[static_cast<size_t>(to)] < 0) {
            region_[static_cast<size_t>(to)] = next;
            queue.push_back(to);
          }
        }
    ++next;
  }

  // Sized here for all later searches. A cell is in the heap at most once at a time, so the
  // reserved room is enough and pushing does not reallocate.
  g_.assign(cells, 0.0f);
  f_.assign(cells, 0.0f);
  parent_.assign(cells, -1);
  heapPos_.assign(cells, -1);
  seen_.assign(cells, 0);
  closed_.assign(cells, 0);
  heap_.clear();
  heap_.reserve(cells);
  raw_.clear();
  raw_.reserve(cells);
  search_ = 0;
}

bool NavGrid::Connected(int a, int b) const {
  // Neighbouring walkable cells are within maxRise of each other (see the bake).
  return walkable_[static_cast<size_t>(a)] && walkable_[static_cast<size_t>(b)];
}

bool NavGrid::StepAllowed(int from, int dx, int dz) const {
  // Bounds are checked on x and z before an index is formed, since a step off the end of a row
  // would otherwise land in the next one. The side cells of a diagonal share these coordinates and
  // so are in bounds too.
  const int x = from % width_ + dx, z = from / width_ + dz;
  if (!InBounds(x, z)) return false;
  if (!Connected(from, Index(x, z))) return false;
  if (dx && dz) {
    // No cutting of corners: both sides of a diagonal step must be open.
    if (!Connected(from, Index(x, z - dz)) || !Connected(from, Index(x - dx, z))) return false;
  }
  return true;
}

// Looks the step up in the baked links instead of testing it again. `to` is written just on
// success, and a step of (0, 0) is refused.
bool NavGrid::Step(int from, int dx, int dz, int& to) const {
  const int bit = kDirectionBit[(dz + 1) * 3 + dx + 1];
  if (bit < 0 || !(links_[static_cast<size_t>(from)] & (1u << bit))) return false;
  to = from + dz * width_ + dx;
  return true;
}

bool NavGrid::CellAt(const glm::vec3& p, int& x, int& z) const {
  const float fx = std::floor((p.x - originX_) / settings_.cellSize);
  const float fz = std::floor((p.z - originZ_) / settings_.cellSize);
  const bool inside = fx >= 0 && fz >= 0 && fx < static_cast<float>(width_) && fz < static_cast<float>(depth_);
  x = static_cast<int>(std::clamp(fx, 0.0f, static_cast<float>(std::max(width_ - 1, 0))));
  z = static_cast<int>(std::clamp(fz, 0.0f, static_cast<float>(std::max(depth_ - 1, 0))));
  return inside && std::isfinite(p.x) && std::isfinite(p.z);
}

glm::vec3 NavGrid::CellCentre(int x, int z) const {
  return {originX_ + (static_cast<float>(x) + 0.5f) * settings_.cellSize, height_[static_cast<size_t>(Index(x, z))],
          originZ_ + (static_cast<float>(z) + 0.5f) * settings_.cellSize};
}

// Searches square rings of cells around the point and compares squared distances in plan; height
// plays no part. A negative region accepts any walkable cell. The outputs are left alone when
// nothing is found.
bool NavGrid::NearestWalkable(const glm::vec3& p, int region, int& outX, int& outZ) const {
  if (empty() || walkableCount_ == 0) return false;
  int cx, cz;
  CellAt(p, cx, cz);
  float best = kInf;
  const int maxRing = std::max(width_, depth_);
  for (int r = 0; r <= maxRing; ++r) {
    if (best < kInf) {
      // Cells of ring r are at least r - 1 cells away, so the search can stop once that exceeds
      // the best. With cells of 0.5 and a best distance of 1, ring 3 (reach 1.0) is still scanned
      // and ring 4 (1.5) is not. The first hit is not enough, as a ring's corners are farther away
      // than its sides.
      const float reach = (static_cast<float>(r) - 1.0f) * settings_.cellSize;
      if (reach > 0 && reach * reach > best) break;
    }
    for (int z = cz - r; z <= cz + r; ++z) {
      if (z < 0 || z >= depth_) continue;
      const bool edgeRow = z == cz - r || z == cz + r;
      // The top and bottom rows are walked cell by cell; rows between them have just their two end
      // cells on the ring. Ring 0 needs the step of 1, as 2 * r would never advance.
      for (int x = cx - r; x <= cx + r; x += (edgeRow || r == 0) ? 1 : 2 * r) {
        if (x < 0 || x >= width_) continue;
        const size_t i = static_cast<size_t>(Index(x, z));
        if (!walkable_[i] || (region >= 0 && region_[i] != region)) continue;
        const glm::vec3 c = CellCentre(x, z);
        const float d = (c.x - p.x) * (c.x - p.x) + (c.z - p.z) * (c.z - p.z);
        if (d < best) {
          best = d;
          outX = x;
          outZ = z;
        }
      }
    }
  }
  return best < kInf;
}

// A point over a walkable cell keeps its x and z and takes the cell's height; any other moves to
// the centre of the nearest walkable cell. False means there is none, and `out` is then untouched.
bool NavGrid::Project(const glm::vec3& p, glm::vec3& out) const {
  int x, z;
  if (CellAt(p, x, z) && Walkable(x, z)) {
    out = {p.x, Height(x, z), p.z};
    return true;
  }
  if (!NearestWalkable(p, -1, x, z)) return false;
  out = CellCentre(x, z);
  return true;
}

// Visits the cells under the segment in order, and each move must be a baked step. That also
// covers the walkability of the end cell, so just the first one is tested here.
bool NavGrid::LineWalkable(const glm::vec3& a, const glm::vec3& b) const {
  int x, z, bx, bz;
  if (!CellAt(a, x, z) || !CellAt(b, bx, bz) || !Walkable(x, z)) return false;
  const float c = settings_.cellSize;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const float ax = (a.x - originX_) / c, az = (a.z - originZ_) / c;
  // t runs from 0 at a to 1 at b: tDelta is the t needed to cross one cell, tMax the t of the next
  // border. With cells of 0.5, a 0.25 into its cell and dx = 2, tDeltaX is 0.25 and tMaxX is
  // 0.125. An axis without movement gets infinity and is never chosen.
  const float tDeltaX = dx != 0 ? 1.0f / std::abs(dx / c) : kInf;
  const float tDeltaZ = dz != 0 ? 1.0f / std::abs(dz / c) : kInf;
  float tMaxX = dx != 0 ? (stepX > 0 ? (static_cast<float>(x) + 1 - ax) : (ax - static_cast<float>(x))) * tDeltaX : kInf;
  float tMaxZ = dz != 0 ? (stepZ > 0 ? (static_cast<float>(z) + 1 - az) : (az - static_cast<float>(z))) * tDeltaZ : kInf;
  int cell = Index(x, z);
  // A straight line crosses no more borders than this, so the guard ends the walk if rounding
  // carries it past the end cell.
  for (int guard = width_ + depth_ + 2; guard > 0 && (x != bx || z != bz); --guard) {
    constexpr float kEps = 1e-5f;
    int next;
    if (tMaxX > 1 + 1e-4f && tMaxZ > 1 + 1e-4f) {
      // The segment ends here and rounding left it a cell short of the end (an end on
      // a cell's edge or corner): one step more when it is a neighbour.
      const int ex = bx - x, ez = bz - z;
      return std::abs(ex) <= 1 && std::abs(ez) <= 1 && Step(cell, ex, ez, next);
    }
    if (std::abs(tMaxX - tMaxZ) < kEps) {
      // Through a corner: the two side cells must be open as for a diagonal step.
      if (!Step(cell, stepX, stepZ, next)) return false;
      x += stepX, z += stepZ;
      tMaxX += tDeltaX, tMaxZ += tDeltaZ;
    } else if (tMaxX < tMaxZ) {
      if (!Step(cell, stepX, 0, next)) return false;
      x += stepX;
      tMaxX += tDeltaX;
    } else {
      if (!Step(cell, 0, stepZ, next)) return false;
      z += stepZ;
      tMaxZ += tDeltaZ;
    }
    cell = next;
  }
  return x == bx && z == bz;
}

// Runs for the jump-point search ---------------------------------------------------

const std::uint64_t* NavGrid::RowBits(int z) const {
  // Outside the grid all bits are 0, so ScanRun sees a closed side there and needs no bounds
  // checks.
  return z < 0 || z >= depth_ ? zeroBits_.data() : rowBits_.data() + static_cast<size_t>(z) * static_cast<size_t>(rowWords_);
}

const std::uint64_t* NavGrid::ColumnBits(int x) const {
  return x < 0 || x >= width_ ? zeroBits_.data()
                              : columnBits_.data() + static_cast<size_t>(x) * static_cast<size_t>(columnWords_);
}

int NavGrid::ScanRun(const std::uint64_t* line, const std::uint64_t* sideA, const std::uint64_t* sideB, int n, int p,
                     int dir, int goal) {
  // From p (exclusive) along dir: the first place that is blocked (-1), the goal, or
  // a cell whose side opens where the side of the cell before was closed (a forced
  // turn). Bits past n are 0, so blocked.
  const int words = (n + 63) / 64;
  if (dir > 0) {
    for (int w = (p + 1) / 64; w < words; ++w) {
      const std::uint64_t a = sideA[w], b = sideB[w];
      // Shifted by one place, so that bit i holds the side cell next to i - 1; the top bit of the
      // word before is carried in.
      const std::uint64_t aBefore = (a << 1) | (w > 0 ? sideA[w - 1] >> 63 : 0);
      const std::uint64_t bBefore = (b << 1) | (w > 0 ? sideB[w - 1] >> 63 : 0);
      const std::uint64_t blocked = ~line[w];
      // `a & ~aBefore` marks a side cell that is open after a closed one. With side cells 4 and 5
      // closed and 6 open, the run stops at 6: corners may not be cut, so that is the first place
      // where it can turn in behind the obstacle.
      std::uint64_t hits = blocked | (a & ~aBefore) | (b & ~bBefore);
      if (goal >= 0 && goal / 64 == w) hits |= std::uint64_t{1} << (goal % 64);
      // Drops the places up to and including p in the first word looked at.
      if (w == (p + 1) / 64) hits &= ~std::uint64_t{0} << ((p + 1) % 64);
      if (!hits) continue;
      // The lowest hit is the nearest one. If that place is blocked, the run ended before finding
      // a jump point.
      const int bit = __builtin_ctzll(hits);
      return (blocked >> bit) & 1 ? -1 : w * 64 + bit;
    }
    return -1;
  }
  // Nothing lies before place 0, and the word and bit arithmetic below needs p - 1 to be at least
  // 0.
  if (p <= 0) return -1;
  for (int w = (p - 1) / 64; w >= 0; --w) {
    const std::uint64_t a = sideA[w], b = sideB[w];
    // Mirrored: going down, the cell before i is i + 1, so the carry comes from the lowest bit of
    // the next word.
    const std::uint64_t aBefore = (a >> 1) | (w + 1 < words ? sideA[w + 1] << 63 : 0);
    const std::uint64_t bBefore = (b >> 1) | (w + 1 < words ? sideB[w + 1] << 63 : 0);
    const std::uint64_t blocked = ~line[w];
    std::uint64_t hits = blocked | (a & ~aBefore) | (b & ~bBefore);
    if (goal >= 0 && goal / 64 == w) hits |= std::uint64_t{1} << (goal % 64);
    if (w == (p - 1) / 64) {
      const int keep = (p - 1) % 64;  // bits 0..keep
      // Keeps bits 0..keep: for p = 5 that is the lowest five. The full word is a case of its own
      // because shifting a 64-bit value by 64 is undefined.
      hits &= keep == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (keep + 1)) - 1;
    }
    if (!hits) continue;
    const int bit = 63 - __builtin_clzll(hits);
    return (blocked >> bit) & 1 ? -1 : w * 64 + bit;
  }
  return -1;
}

// Indexed binary heap on f_ -------------------------------------------------------

void NavGrid::HeapUp(int pos) {
  const int cell = heap_[static_cast<size_t>(pos)];
  while (pos > 0) {
    const int up = (pos - 1) / 2;
    const int other = heap_[static_cast<size_t>(up)];
    if (f_[static_cast<size_t>(other)] <= f_[static_cast<size_t>(cell)]) break;
    heap_[static_cast<size_t>(pos)] = other;
    heapPos_[static_cast<size_t>(other)] = pos;
    pos = up;
  }
  heap_[static_cast<size_t>(pos)] = cell;
  heapPos_[static_cast<size_t>(cell)] = pos;
}

void NavGrid::HeapDown(int pos) {
  const int n = static_cast<int>(heap_.size());
  const int cell = heap_[static_cast<size_t>(pos)];
  for (;;) {
    int child = 2 * pos + 1;
    if (child >= n) break;
    // The cheaper child must be the one to move up, or it would end below a costlier parent.
    if (child + 1 < n && f_[static_cast<size_t>(heap_[static_cast<size_t>(child + 1)])] <
                             f_[static_cast<size_t>(heap_[static_cast<size_t>(child)])])
      ++child;
    const int other = heap_[static_cast<size_t>(child)];
    if (f_[static_cast<size_t>(other)] >= f_[static_cast<size_t>(cell)]) break;
    heap_[static_cast<size_t>(pos)] = other;
    heapPos_[static_cast<size_t>(other)] = pos;
    pos = child;
  }
  heap_[static_cast<size_t>(pos)] = cell;
  heapPos_[static_cast<size_t>(cell)] = pos;
}

// f_ of the cell must be set before the push, since it decides the position.
void NavGrid::HeapPush(int cell) {
  heap_.push_back(cell);
  HeapUp(static_cast<int>(heap_.size()) - 1);
}

// Requires a heap that is not empty. The last cell takes the root's place and sinks from there.
int NavGrid::HeapPop() {
  const int top = heap_.front();
  heap_.front() = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) HeapDown(0);
  heapPos_[static_cast<size_t>(top)] = -1;
  return top;
}

// False means that there is no walkable cell to start from, and `out` is then empty. Otherwise
// `out` begins with the start point, and a goal that cannot be reached is replaced by the nearest
// cell that can.
bool NavGrid::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) {
  out.clear();
  lastExpanded_ = 0;
  if (empty()) return false;
  int sx, sz;
  const bool onGrid = CellAt(from, sx, sz) && Walkable(sx, sz);
  if (!onGrid && !NearestWalkable(from, -1, sx, sz)) return false;
  const int start = Index(sx, sz);
  const int region = region_[static_cast<size_t>(start)];
  const glm::vec3 startPoint = onGrid ? glm::vec3(from.x, Height(sx, sz), from.z) : CellCentre(sx, sz);
  int gx, gz;
  glm::vec3 goalPoint;
  // The region decides before the search whether the goal can be reached, which spares A* from
  // exhausting the whole region to find that out.
  if (CellAt(to, gx, gz) && Walkable(gx, gz) && region_[static_cast<size_t>(Index(gx, gz))] == region &&
      std::isfinite(to.y)) {
    goalPoint = {to.x, Height(gx, gz), to.z};
  } else {
    NearestWalkable(to, region, gx, gz);  // the start's own cell qualifies: always found
    goalPoint = CellCentre(gx, gz);
  }
  const int goal = Index(gx, gz);

  // A* over jump points: straight and diagonal runs across open cells are skipped in
  // one step each, and only cells where the way can turn enter the open list. Costs
  // are octile distances; ties go to the cell nearer the goal.
  if (++search_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    std::fill(closed_.begin(), closed_.end(), 0u);
    search_ = 1;
  }
  const float c = settings_.cellSize, diag = c * 1.41421356f;
  // Diagonal steps for the shorter axis and straight ones for the rest. With cells of 1, 5 across
  // and 2 down costs 5 + 0.414 * 2 = 5.828.
  auto octile = [&](int a, int b) {
    const float dx = static_cast<float>(std::abs(a % width_ - b % width_));
    const float dz = static_cast<float>(std::abs(a / width_ - b / width_));
    return std::max(dx, dz) * c + (diag - c) * std::min(dx, dz);
  };
  heap_.clear();
  g_[static_cast<size_t>(start)] = 0;
  f_[static_cast<size_t>(start)] = octile(start, goal) * 1.001f;
  parent_[static_cast<size_t>(start)] = -1;
  seen_[static_cast<size_t>(start)] = search_;
  HeapPush(start);
  bool reached = false;
  auto open = [&](int x, int z) { return Walkable(x, z); };
  // A straight run from (x, z) along (dx, dz); the jump point it finds, or -1. Runs
  // along rows and columns scan 64 cells at a time in the walkability bits.
  auto straight = [&](int x, int z, int dx, int dz) {
    if (dx) {
      // The goal is passed on just when it lies on this row; the run then stops there even though
      // nothing forces a turn.
      const int at = ScanRun(RowBits(z), RowBits(z - 1), RowBits(z + 1), width_, x, dx, gz == z ? gx : -1);
      return at < 0 ? -1 : Index(at, z);
    }
    const int at = ScanRun(ColumnBits(x), ColumnBits(x - 1), ColumnBits(x + 1), depth_, z, dz, gx == x ? gz : -1);
    return at < 0 ? -1 : Index(x, at);
  };
  auto diagonal = [&](int x, int z, int dx, int dz) {
    for (;;) {
      // The same rule as StepAllowed: the two side cells and the target must all be open.
      if (!open(x + dx, z) || !open(x, z + dz) || !open(x + dx, z + dz)) return -1;
      x += dx, z += dz;
      if (x == gx && z == gz) return Index(x, z);
      // A diagonal run has to stop where a straight run from it would find something, because the
      // path may need to turn off at this cell.
      if (straight(x, z, dx, 0) >= 0 || straight(x, z, 0, dz) >= 0) return Index(x, z);
    }
  };
  while (!heap_.empty()) {
    const int cur = HeapPop();
    if (cur == goal) {
      reached = true;
      break;
    }
    closed_[static_cast<size_t>(cur)] = search_;
    ++lastExpanded_;
    const int x = cur % width_, z = cur / width_;
    // Directions worth trying: all from the start; ahead and to the sides after a
    // straight run; ahead, and its two halves, after a diagonal one.
    int dirs[8][2];
    int n = 0;
    const int p = parent_[static_cast<size_t>(cur)];
    if (p < 0) {
      for (const auto& d : kDirections) dirs[n][0] = d[0], dirs[n][1] = d[1], ++n;
    } else {
      const int px = p % width_, pz = p / width_;
      // The parent may be many cells away, so the signs give the direction of travel. From (2, 3)
      // to (7, 3) it is (1, 0), and the tries are (1, 0), (0, 1), (0, -1), (1, 1) and (1, -1).
      // Going back is left out, as the parent has covered it.
      const int dx = (x > px) - (x < px), dz = (z > pz) - (z < pz);
      if (dx && dz) {
        dirs[n][0] = dx, dirs[n][1] = dz, ++n;
        dirs[n][0] = dx, dirs[n][1] = 0, ++n;
        dirs[n][0] = 0, dirs[n][1] = dz, ++n;
      } else {
        const int sx = dz ? 1 : 0, sz = dx ? 1 : 0;  // the sideways axis
        dirs[n][0] = dx, dirs[n][1] = dz, ++n;
        dirs[n][0] = sx, dirs[n][1] = sz, ++n;
        dirs[n][0] = -sx, dirs[n][1] = -sz, ++n;
        dirs[n][0] = dx + sx, dirs[n][1] = dz + sz, ++n;
        dirs[n][0] = dx - sx, dirs[n][1] = dz - sz, ++n;
      }
    }
    for (int i = 0; i < n; ++i) {
      const int dx = dirs[i][0], dz = dirs[i][1];
      const int jp = dx && dz ? diagonal(x, z, dx, dz) : straight(x, z, dx, dz);
      if (jp < 0 || closed_[static_cast<size_t>(jp)] == search_) continue;
      const size_t j = static_cast<size_t>(jp);
      // A jump is purely straight or purely diagonal, so the octile distance is its exact length.
      const float ng = g_[static_cast<size_t>(cur)] + octile(cur, jp);
      if (seen_[j] == search_ && ng >= g_[j]) continue;
      g_[j] = ng;
      f_[j] = ng + octile(jp, goal) * 1.001f;
      parent_[j] = cur;
      if (seen_[j] != search_) {
        seen_[j] = search_;
        HeapPush(jp);
      } else {
        // Already queued, and its cost has just dropped, so it can move in one direction: towards
        // the root.
        HeapUp(heapPos_[j]);
      }
    }
  }
  if (!reached) {  // cannot happen within a region; kept for safety
    out.push_back(startPoint);
    return true;
  }
  raw_.clear();
  // Follows the parents back from the goal until the start's -1. The list holds jump points, not
  // the cells passed between them.
  for (int cell = goal; cell >= 0; cell = parent_[static_cast<size_t>(cell)]) raw_.push_back(cell);
  std::reverse(raw_.begin(), raw_.end());

  // String pulling: keep a corner only where the straight line from the last corner
  // stops being walkable.
  out.push_back(startPoint);
  // The first and last entries stand for the exact start and goal points instead of their cells'
  // centres.
  auto pointOf = [&](size_t k) {
    if (k + 1 == raw_.size()) return goalPoint;
    if (k == 0) return startPoint;
    return CellCentre(raw_[k] % width_, raw_[k] / width_);
  };
  glm::vec3 anchor = startPoint;
  size_t anchorAt = 0;
  // With five points, if 0 sees 1 and 2 but not 3, then 2 becomes a corner and the test goes on
  // from 2 with point 4. The stretch from 2 to 3 is a run that the search has already walked.
  for (size_t k = 1; k < raw_.size(); ++k) {
    const glm::vec3 p = pointOf(k);
    if (LineWalkable(anchor, p)) continue;
    // The cell before is seen from the corner; a start off a cell's centre may not see
    // the next cell, which then becomes the corner itself.
    anchorAt = k - 1 > anchorAt ? k - 1 : k;
    anchor = pointOf(anchorAt);
    out.push_back(anchor);
  }
  // The goal is added unless the loop has just made it a corner. Start and goal in one cell give a
  // single raw entry, and the second test then still yields two points.
  if (anchorAt + 1 < raw_.size() || raw_.size() == 1) out.push_back(goalPoint);
  return true;
}

}  // namespace fw
