#pragma once
// Screen-space 2D triangles for the UI, grouped into batches that share a texture and
// a clip rectangle. Drawn after all cameras, in the order added, without depth, with
// alpha blending: later geometry covers earlier geometry.
//
// Coordinates are screen pixels (ScreenRect.h: top-left origin, y down). A UiMesh is
// filled every frame (Clear keeps its memory); the helpers below make the quads and
// fills the UI components need, or callers add their own triangles.
//
// Cover: once told the screen size (SetScreen), the mesh notes the last plain opaque
// quad (no texture, alpha 255, not clipped) that covers the whole screen. Nothing
// drawn before it can be seen, so devices skip the cameras drawing to the screen and
// the UI geometry before it (Visible). Full-screen backgrounds of menus thus cost one
// layer, however many screens lie below.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"
#include "engine/render/ScreenRect.h"

namespace fw {

class TextLayout;

struct UiVertex {
  glm::vec2 position{0.0f};  // screen pixels
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255, 255, 255, 255};  // multiplied with the texture
};

// A vertex whose u is below −1 ignores its batch's texture and shows its colour only.
// The helpers give untextured geometry this u so that it can share the batch of the
// textured geometry before it (fewer draw calls, same drawing order).
inline constexpr float kUiUntexturedU = -2.0f;

// One run of triangles: vertices [first, first + count) of UiMesh::Vertices().
struct UiBatch {
  TextureHandle texture;  // none = plain white
  bool clipped = false;   // when true only pixels inside `clip` are drawn
  ScreenRect clip;
  std::uint32_t first = 0;
  std::uint32_t count = 0;  // a multiple of 3
};

// Where a radial fill starts, going round the rectangle's centre.
enum class RadialOrigin { Top, Right, Bottom, Left };

class UiMesh {
 public:
  void Clear();
  // The screen the mesh is drawn on (pixels); kept by Clear. Until set, nothing covers.
  void SetScreen(glm::vec2 size) { screen_ = size; }

  // True when a quad added since Clear covers a whole screen of `screen` pixels.
  bool CoversScreen(glm::ivec2 screen) const;
  // First vertex of the quad covering a screen of `screen` pixels; 0 without one.
  std::uint32_t CoverStart(glm::ivec2 screen) const { return CoversScreen(screen) ? coverStart_ : 0u; }
  // The part of `batch` that can be seen on a screen of `screen` pixels: the vertices
  // from CoverStart on (count 0 when none of them are).
  UiBatch Visible(const UiBatch& batch, glm::ivec2 screen) const;

  // Clip rectangle for everything added until the next SetClip/ClearClip.
  void SetClip(const ScreenRect& clip);
  void ClearClip();

  // Triangles (three vertices each) drawn with `texture`; without one their uvs are
  // replaced by kUiUntexturedU.
  void AddTriangles(std::span<const UiVertex> vertices, TextureHandle texture = {});

  // A rectangle showing the `uv` part of `texture`, tinted by `color`.
  void AddQuad(const ScreenRect& rect, glm::u8vec4 color, TextureHandle texture = {},
               const UvRect& uv = {});
  // The first `amount` (0..1) of the rectangle from its left edge (or right edge when
  // `fromRight`), with the picture cut, not squeezed.
  void AddHorizontalFill(const ScreenRect& rect, float amount, bool fromRight, glm::u8vec4 color,
                         TextureHandle texture = {}, const UvRect& uv = {});
  // Same from the bottom edge (or the top edge when `fromTop`).
  void AddVerticalFill(const ScreenRect& rect, float amount, bool fromTop, glm::u8vec4 color,
                       TextureHandle texture = {}, const UvRect& uv = {});
  // A pie-shaped part of the rectangle: the sector swept from `origin` round the
  // centre through `amount` × 360 degrees, clockwise on screen unless `counterClockwise`.
  // amount 1 covers the whole rectangle, 0 adds nothing.
  void AddRadialFill(const ScreenRect& rect, float amount, RadialOrigin origin, bool counterClockwise,
                     glm::u8vec4 color, TextureHandle texture = {}, const UvRect& uv = {});
  // The glyph quads of a layout, moved by `offset` pixels. `atlas` is the texture from
  // Font::AtlasTexture for the layout's font and size.
  void AddText(const TextLayout& layout, TextureHandle atlas, glm::u8vec4 color,
               glm::vec2 offset = {0.0f, 0.0f});

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }
  bool Empty() const { return vertices_.empty(); }

 private:
  // Makes the last batch fit the current clip and `texture` (an untextured addition
  // fits any batch); returns it.
  UiBatch& BatchFor(TextureHandle texture);
  // Marks vertices [from, end) as untextured when `texture` is none.
  void MarkUntextured(TextureHandle texture, std::size_t from);
  // Room for `more` vertices, growing the list geometrically (an exact reserve per
  // addition would copy the whole list each time).
  void Reserve(std::size_t more);
  void PushQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color);

  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  bool clipped_ = false;
  ScreenRect clip_;
  glm::vec2 screen_{0.0f};
  bool covered_ = false;
  std::uint32_t coverStart_ = 0;
};

}  // namespace fw
