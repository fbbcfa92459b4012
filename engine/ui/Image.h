#pragma once
// Image: a picture (or a plain colour) filling its element's rectangle.
//
// `sprite` is a picture asset path ("WeaponIcons/AK47"; .png or .jpg is found when
// no extension is given); "" draws the plain colour. `texture`, when set by code (a
// downloaded picture), is drawn instead of the sprite.
//
// Fill: with a fillMethod other than None only `fillAmount` (0..1, clamped) of the
// picture shows, cut and not squeezed, starting at `fillOrigin`:
//   Horizontal  0 left, 1 right
//   Vertical    0 bottom, 1 top
//   Radial360   0 bottom, 1 right, 2 top, 3 left; swept clockwise on screen unless
//               fillClockwise is false
// `preserveAspect` fits the picture inside the rectangle at its own aspect ratio
// (needs a render device to know the picture's size).
#include <string>

#include "engine/render/RenderHandles.h"
#include "engine/ui/Graphic.h"

namespace fw::ui {

class Image : public Graphic {
 public:
  enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  TextureHandle texture;  // set by code; not saved

  float fillAmount() const;
  void set_fillAmount(float amount);

  void Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) override;
  void Visit(Archive& a) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace fw::ui
