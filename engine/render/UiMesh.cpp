/*
 * Turns rectangles, partial fills, glyph quads and raw triangles into one vertex list plus batches
 * that index runs of it. Each addition first asks BatchFor for a batch, then appends vertices,
 * marks them if untextured and raises the batch's count. That order matters, because a new batch
 * takes the current end of the list as its first vertex. AddQuad also notes opaque full-screen
 * quads, which Visible later uses to cut away hidden vertices.
 */
#include "engine/render/UiMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/TextLayout.h"

namespace fw {
namespace {

// Maps a screen point to the matching point of the uv part, linearly per axis: x 150 in a
// rectangle at 100 with width 200 lies at 0.25. The lower bound on the size prevents a division by
// zero.
glm::vec2 UvAt(const ScreenRect& rect, const UvRect& uv, glm::vec2 p) {
  const glm::vec2 t((p.x - rect.x) / std::max(rect.width, 1e-6f), (p.y - rect.y) / std::max(rect.height, 1e-6f));
  return glm::mix(uv.min, uv.max, t);
}

}  // namespace

void UiMesh::Clear() {
  vertices_.clear();
  batches_.clear();
  clipped_ = false;
  covered_ = false;
  coverStart_ = 0;
}

bool UiMesh::CoversScreen(glm::ivec2 screen) const {
  // The cover was tested against screen_, so it also holds for a smaller target but not for one
  // larger on either axis.
  return covered_ && static_cast<float>(screen.x) <= screen_.x && static_cast<float>(screen.y) <= screen_.y;
}

UiBatch UiMesh::Visible(const UiBatch& batch, glm::ivec2 screen) const {
  UiBatch out = batch;
  const std::uint32_t start = CoverStart(screen);
  const std::uint32_t end = batch.first + batch.count;
  // An untextured cover quad can join the batch before it, so the start may fall inside a batch.
  // With first 0, count 30 and start 12, vertices 12 to 29 remain: first 12, count 18. A batch
  // ending at or before the start is wholly hidden.
  if (end <= start) {
    out.count = 0;
  } else if (batch.first < start) {
    out.first = start;
    out.count = end - start;
  }
  return out;
}

void UiMesh::SetClip(const ScreenRect& clip) {
  clipped_ = true;
  clip_ = clip;
}

void UiMesh::ClearClip() { clipped_ = false; }

UiBatch& UiMesh::BatchFor(TextureHandle texture) {
  if (!batches_.empty()) {
    UiBatch& last = batches_.back();
    // The stored clip is compared only while clipping is on; an old rectangle left in clip_ must
    // not split unclipped batches.
    const bool sameClip = last.clipped == clipped_ && (!clipped_ || last.clip == clip_);
    if (sameClip && (last.texture == texture || !texture)) return last;
    if (last.count == 0) {
      last.texture = texture;
      last.clipped = clipped_;
      last.clip = clip_;
      return last;
    }
  }
  UiBatch batch;
  batch.texture = texture;
  batch.clipped = clipped_;
  batch.clip = clip_;
  // Valid only because callers append their vertices after this call.
  batch.first = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back(batch);
  return batches_.back();
}

void UiMesh::MarkUntextured(TextureHandle texture, std::size_t from) {
  if (texture) return;
  for (std::size_t i = from; i < vertices_.size(); ++i) vertices_[i].uv = {kUiUntexturedU, 0.0f};
}

void UiMesh::Reserve(std::size_t more) {
  const std::size_t needed = vertices_.size() + more;
  // At least doubles: with capacity 64 and 70 needed, room is made for 128.
  if (needed > vertices_.capacity()) vertices_.reserve(std::max(needed, vertices_.capacity() * 2));
}

void UiMesh::PushQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color) {
  const UiVertex tl{p0, uv0, color};
  const UiVertex tr{{p1.x, p0.y}, {uv1.x, uv0.y}, color};
  const UiVertex bl{{p0.x, p1.y}, {uv0.x, uv1.y}, color};
  const UiVertex br{p1, uv1, color};
  vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void UiMesh::AddTriangles(std::span<const UiVertex> vertices, TextureHandle texture) {
  // Drops an incomplete last triangle, so 7 vertices become 6 and batch counts stay multiples of
  // 3.
  const std::size_t n = vertices.size() - vertices.size() % 3;
  if (n == 0) return;
  UiBatch& batch = BatchFor(texture);
  const std::size_t from = vertices_.size();
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + n);
  MarkUntextured(texture, from);
  batch.count += static_cast<std::uint32_t>(n);
}

void UiMesh::AddQuad(const ScreenRect& rect, glm::u8vec4 color, TextureHandle texture, const UvRect& uv) {
  if (rect.width <= 0 || rect.height <= 0) return;
  UiBatch& batch = BatchFor(texture);
  const std::size_t from = vertices_.size();
  PushQuad({rect.x, rect.y}, {rect.Right(), rect.Bottom()}, uv.min, uv.max, color);
  MarkUntextured(texture, from);
  batch.count += 6;
  // The test runs when the quad is added, so SetScreen must come first; a screen size of 0 is
  // excluded since any quad reaching the origin would pass. A later cover replaces an earlier one,
  // hiding more.
  if (!texture && color.a == 255 && !clipped_ && screen_.x > 0 && screen_.y > 0 && rect.x <= 0 && rect.y <= 0 &&
      rect.Right() >= screen_.x && rect.Bottom() >= screen_.y) {
    covered_ = true;
    coverStart_ = static_cast<std::uint32_t>(from);
  }
}

void UiMesh::AddHorizontalFill(const ScreenRect& rect, float amount, bool fromRight, glm::u8vec4 color,
                               TextureHandle texture, const UvRect& uv) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  ScreenRect part = rect;
  part.width = rect.width * amount;
  if (fromRight) part.x = rect.Right() - part.width;
  // Taking uvs at the cut edges keeps the picture's scale. With amount 0.25 from the right of a
  // 200 wide rectangle, the part is 50 wide and shows u 0.75 to 1 of a full picture.
  const UvRect partUv{UvAt(rect, uv, {part.x, part.y}), UvAt(rect, uv, {part.Right(), part.Bottom()})};
  AddQuad(part, color, texture, partUv);
}

void UiMesh::AddVerticalFill(const ScreenRect& rect, float amount, bool fromTop, glm::u8vec4 color,
                             TextureHandle texture, const UvRect& uv) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  ScreenRect part = rect;
  part.height = rect.height * amount;
  if (!fromTop) part.y = rect.Bottom() - part.height;
  const UvRect partUv{UvAt(rect, uv, {part.x, part.y}), UvAt(rect, uv, {part.Right(), part.Bottom()})};
  AddQuad(part, color, texture, partUv);
}

void UiMesh::AddRadialFill(const ScreenRect& rect, float amount, RadialOrigin origin, bool counterClockwise,
                           glm::u8vec4 color, TextureHandle texture, const UvRect& uv) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || rect.width <= 0 || rect.height <= 0) return;
  // A full turn needs two triangles this way instead of up to five, and as a quad it can count as
  // a screen cover.
  if (amount >= 1.0f) {
    AddQuad(rect, color, texture, uv);
    return;
  }
  // Angles in "square space": the rectangle mapped to [-1, 1]², angle 0 pointing up
  // (screen −y), growing clockwise on screen. The boundary point of angle a is the
  // direction (sin a, −cos a) scaled onto the square.
  const glm::vec2 center(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  const glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
  const float kTau = 6.28318530718f;
  float start = 0.0f;
  switch (origin) {
    case RadialOrigin::Top: start = 0.0f; break;
    case RadialOrigin::Right: start = kTau * 0.25f; break;
    case RadialOrigin::Bottom: start = kTau * 0.5f; break;
    case RadialOrigin::Left: start = kTau * 0.75f; break;
  }
  const float sweep = amount * kTau * (counterClockwise ? -1.0f : 1.0f);
  auto boundary = [&](float a) {
    glm::vec2 d(std::sin(a), -std::cos(a));
    // Dividing by the larger component moves the point from the circle to the square: at 45°
    // (0.707, −0.707) becomes (1, −1), the top right corner.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    d /= m;
    return center + d * half;
  };
  // Points along the edge: start, every square corner crossed (at 45° + k·90°), end.
  // A sweep below a full turn crosses at most four corners.
  std::array<float, 6> angles{};
  std::size_t count = 0;
  angles[count++] = start;
  const float quarter = kTau * 0.25f;
  const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  const std::size_t firstCorner = count;
  // The range of k spans every angle reachable from the four starts in either direction. The
  // strict comparison leaves out corners that coincide with an end, which would give empty
  // triangles, and one slot stays free for the end angle.
  for (int k = -8; k <= 8 && count < angles.size() - 1; ++k) {
    const float c = kTau * 0.125f + quarter * k;
    if (c > lo && c < hi) angles[count++] = c;
  }
  // Corners were found in rising order, but a counterclockwise sweep falls: half a turn from the
  // top needs 0, −45, −135, −180 degrees.
  if (sweep < 0) std::reverse(angles.data() + firstCorner, angles.data() + count);
  angles[count++] = start + sweep;

  UiBatch& batch = BatchFor(texture);
  const std::size_t from = vertices_.size();
  const UiVertex c{center, UvAt(rect, uv, center), color};
  Reserve((count - 1) * 3);
  // Each neighbouring pair of edge points forms a triangle with the centre. A clockwise quarter
  // from the top has points at 0, 45 and 90 degrees, hence two triangles.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const glm::vec2 a = boundary(angles[i]);
    const glm::vec2 b = boundary(angles[i + 1]);
    vertices_.push_back(c);
    vertices_.push_back(UiVertex{a, UvAt(rect, uv, a), color});
    vertices_.push_back(UiVertex{b, UvAt(rect, uv, b), color});
    batch.count += 3;
  }
  MarkUntextured(texture, from);
}

void UiMesh::AddText(const TextLayout& layout, TextureHandle atlas, glm::u8vec4 color, glm::vec2 offset) {
  if (layout.Glyphs().empty()) return;
  UiBatch& batch = BatchFor(atlas);
  const std::size_t from = vertices_.size();
  Reserve(layout.Glyphs().size() * 6);
  for (const GlyphQuad& g : layout.Glyphs()) {
    PushQuad(g.min + offset, g.max + offset, g.uvMin, g.uvMax, color);
  }
  MarkUntextured(atlas, from);
  batch.count += static_cast<std::uint32_t>(layout.Glyphs().size() * 6);
}

}  // namespace fw
