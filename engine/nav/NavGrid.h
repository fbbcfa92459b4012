#pragma once
// NavGrid: the walkable grid agents plan on. Cells of about half a metre over the
// ground's floor plan, each with a height, a walkable flag and a region (cells that
// reach one another share one).
//
// Bake (at scene load, from the static colliders; see NavSurface):
//   1. every shape is sampled along vertical lines on a finer grid (samplesPerCell² lines
//      per cell), giving the solid height intervals at each line;
//   2. at each line, the standing height is the lowest top of a ground shape with
//      `agentHeight` of room above it (so a wall's foot is covered, its top is a ledge);
//      a line with none is blocked;
//   3. lines next to a height jump above `stepHeight` are blocked too (walls, ledges);
//   4. a cell is walkable when its centre line stands at least `agentRadius` from every
//      blocked line, so an agent's centre on a walkable cell keeps its body clear.
//   One storey: where ground shapes stack with room between (a bridge over a floor),
//   the lower one is the grid. Obstacles thinner than a third of a cell may be missed.
//   5. a walkable cell more than stepHeight + cellSize × tan(maxSlope) above a walkable
//      neighbour is taken out, so that between walkable cells walkability alone decides
//      a step.
// Paths (FindPath): A* over jump points on the eight-neighbour grid (diagonal steps only
// where both sides are open; straight runs scanned 64 cells at a time in bit rows and
// columns), then string-pulled to the corners that see each other over walkable cells.
// Paths and lookups allocate nothing once the grid is baked (the output vector keeps
// its capacity between calls).
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavShape.h"

namespace fw {

struct NavGridSettings {
  float cellSize = 0.5f;     // metres
  float agentRadius = 0.4f;  // kept clear of every blocked place
  float agentHeight = 1.8f;  // room needed above a standing place
  float stepHeight = 0.4f;   // the highest jump in height an agent walks over
  float maxSlope = 45.0f;    // degrees, between neighbouring cells
  int samplesPerCell = 3;    // sample lines per cell side (odd: one at the centre)
};

class NavGrid {
 public:
  // Bakes over the floor plan of the ground shapes; replaces any earlier grid. A list
  // without ground gives an empty grid.
  void Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings = {});
  // An empty grid; its memory is freed.
  void Clear();
  // Heap bytes the grid holds: about 42 a cell (the cells, their steps and the path
  // search's arrays), whatever grids were baked before.
  size_t MemoryBytes() const;

  bool empty() const { return width_ == 0 || depth_ == 0; }
  const NavGridSettings& settings() const { return settings_; }
  int width() const { return width_; }  // cells along x
  int depth() const { return depth_; }  // cells along z
  float cellSize() const { return settings_.cellSize; }
  // World x, z of the grid's lower corner.
  float originX() const { return originX_; }
  float originZ() const { return originZ_; }
  int walkableCount() const { return walkableCount_; }

  bool InBounds(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < depth_; }
  bool Walkable(int x, int z) const { return InBounds(x, z) && walkable_[Index(x, z)] != 0; }
  float Height(int x, int z) const { return height_[Index(x, z)]; }
  // -1 for a cell that is not walkable.
  int Region(int x, int z) const { return InBounds(x, z) ? region_[Index(x, z)] : -1; }
  // The cell under a point (false, and the nearest cell of the grid, when outside).
  bool CellAt(const glm::vec3& p, int& x, int& z) const;
  glm::vec3 CellCentre(int x, int z) const;
  // The walkable cell nearest to `p` across the floor plan (in `region`, or any when
  // -1); false when there is none.
  bool NearestWalkable(const glm::vec3& p, int region, int& x, int& z) const;
  // True when a straight walk between the two points stays on walkable cells that
  // step onto one another.
  bool LineWalkable(const glm::vec3& a, const glm::vec3& b) const;
  // The standing point for `p`: on its cell when walkable, else on the nearest walkable
  // cell's centre; false on an empty grid.
  bool Project(const glm::vec3& p, glm::vec3& out) const;

  // A smoothed path from `from` to `to`: its corners, the start first, written to `out`
  // (cleared first). A start off the walkable cells starts from the nearest one; a
  // destination off them (or unreachable, or outside the grid) ends on the reachable
  // cell nearest to it. False, with `out` empty, only when the start has no walkable
  // cell at all.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out);
  // Jump points the last FindPath expanded (for tuning and benchmarks).
  int lastExpanded() const { return lastExpanded_; }

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  bool Connected(int a, int b) const;
  // A step to a neighbour (dx, dz in -1..1): from the links once baked.
  bool Step(int from, int dx, int dz, int& to) const;
  bool StepAllowed(int from, int dx, int dz) const;
  const std::uint64_t* RowBits(int z) const;
  const std::uint64_t* ColumnBits(int x) const;
  static int ScanRun(const std::uint64_t* line, const std::uint64_t* sideA, const std::uint64_t* sideB, int n, int p,
                     int dir, int goal);
  void HeapPush(int cell);
  int HeapPop();
  void HeapUp(int pos);
  void HeapDown(int pos);

  NavGridSettings settings_;
  int width_ = 0, depth_ = 0;
  float originX_ = 0, originZ_ = 0;
  float maxRise_ = 0;  // the most height between neighbours
  int walkableCount_ = 0;
  std::vector<std::uint8_t> walkable_;
  std::vector<float> height_;
  std::vector<int> region_;
  std::vector<std::uint8_t> links_;  // per cell, a bit per allowed step
  std::vector<std::uint64_t> rowBits_, columnBits_, zeroBits_;  // walkability bits
  int rowWords_ = 0, columnWords_ = 0;
  // A* scratch, sized at the bake.
  std::vector<float> g_, f_;
  std::vector<int> parent_, heapPos_, heap_, raw_;
  std::vector<std::uint32_t> seen_, closed_;
  std::uint32_t search_ = 0;
  int lastExpanded_ = 0;
};

}  // namespace fw
