/*
 * Dresses a minimap icon from its target's configuration each time it is enabled, so configuration
 * changes made while it is enabled wait for the next enable.
 */
#include "game/player/MinimapIcon.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/MinimapObject.h"

FW_COMPONENT(MinimapIcon);

void MinimapIcon::Awake() {
  image = GetComponent<fw::ui::Image>();
  rectTransform = GetComponent<fw::ui::RectTransform>();
  // Remembers the scene's own picture before OnEnable can replace it; a target with no icon name
  // gets it back.
  if (image) templatePicture_ = image->sprite;
}

void MinimapIcon::OnEnable() {
  image = GetComponent<fw::ui::Image>();
  rectTransform = GetComponent<fw::ui::RectTransform>();
  const MinimapObject* t = target.Get();
  if (!image || !t) return;
  const MinimapObject::Config& config = t->m_config;
  const std::string& picture = config.icon.empty() ? templatePicture_ : config.icon;
  if (image->sprite != picture) image->sprite = picture;
  image->color = config.color;
}

void MinimapIcon::Visit(fw::Archive& a) { a("target", target); }
