#pragma once
// MinimapIcon: one icon of the minimap, on the icon template that MinimapSystem copies
// for each tracked object. The system sets `target` while the copy is still inactive,
// so the enable step below always sees it.
//
// When enabled it takes its own Image and RectTransform; if the target's
// Config.icon is set that picture replaces the template's, otherwise the template's
// own picture stays (also when the icon is handed to another object later); the
// image is tinted with Config.color.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw::ui {
class Image;
class RectTransform;
}  // namespace fw::ui

class MinimapObject;

class MinimapIcon : public fw::Behaviour {
 public:
  // The tracked object this icon shows.
  fw::Ref<MinimapObject> target;
  // The icon's own UI rectangle (taken when enabled; null before).
  fw::ui::RectTransform* rectTransform = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Visit(fw::Archive& a) override;

  fw::ui::Image* imageComponent() const { return image; }

 private:
  fw::ui::Image* image = nullptr;
  std::string templatePicture_;  // the template's own picture, kept from Awake
};
