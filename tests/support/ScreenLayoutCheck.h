#pragma once
// ScreenLayoutCheck: what every screen of the game must pass on every screen shape it is
// drawn at: each control a player can reach lies inside the screen and its safe area,
// no two of them overlap, each shown label's text fits its rectangle, and (where asked)
// each control is large enough to hit with a finger.
//
//   for (const ScreenShape& shape : ScreenShapes()) {
//     ApplyShape(shape);
//     ... show the screen, run a frame or two ...
//     ExpectLayoutFits(shape, {.minTouchMm = 9});
//   }
//
// A control is a Selectable (buttons, toggles, sliders, the touch buttons) or a touch
// stick, shown and taking the pointer at the centre of what of it is visible (so not
// covered by a screen or pop-up above it).
#include <vector>

#include "engine/render/ScreenRect.h"

namespace fw {
class GameObject;
}

namespace fw::test {

struct ScreenShape {
  int w, h;
  float left, top, right, bottom;  // safe-area insets, pixels
  const char* name;
  // The physical height of the screen held in landscape, for touch sizes: the phone
  // shapes are phones 64 mm tall (286 dpi at 1280 × 720, 429 dpi at 2400 × 1080), the
  // 4:3 shape a 7.9-inch tablet, 120 mm tall (127 dpi at 800 × 600).
  float heightMm;

  // Screen pixels per millimetre.
  float PixelsPerMm() const { return static_cast<float>(h) / heightMm; }
};

// 4:3, 16:9, 20:9, 21:9 and 20:9 with a display cut-out on the left and a gesture bar.
const std::vector<ScreenShape>& ScreenShapes();

// Sets the UI's screen size and safe area to the shape's.
void ApplyShape(const ScreenShape& shape);

struct ReachableControl {
  GameObject* object;
  ScreenRect visible;  // the rectangle cut by scroll views and masks
};
std::vector<ReachableControl> ReachableControls();

struct LayoutCheck {
  float minTouchMm = 0.0f;  // 0: touch sizes are not checked
};

// Fails the test (naming the element and its rectangle) for every control outside the
// screen or the safe area, every overlapping pair, every label whose text does not fit
// and, with `minTouchMm`, every control whose shorter side is below it. Returns the
// number of labels laid out (so a caller can tell the check saw the screen).
int ExpectLayoutFits(const ScreenShape& shape, const LayoutCheck& check = {});

// True when `r` lies inside `area`, to the layout's rounding.
bool Inside(const ScreenRect& r, const ScreenRect& area);

}  // namespace fw::test
