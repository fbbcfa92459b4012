#include "game/sdk/AppDetails.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiService.h"

namespace {

fw::RenderDevice* Device() {
  fw::ui::UiService* ui = fw::ui::UiService::Find();
  return ui ? ui->Resources().device() : nullptr;
}

}  // namespace

void AppDetails::ShowPicture(fw::ui::Image* target, const fw::Image& picture, fw::TextureHandle& texture) {
  if (!target) return;
  fw::RenderDevice* device = Device();
  if (!device) {
    target->texture = {};
    return;
  }
  if (texture) {
    device->UpdateTexture(texture, picture);
  } else {
    texture = device->CreateTexture(picture);
  }
  target->texture = texture;
}

void AppDetails::ReleaseTexture(fw::TextureHandle& texture) {
  if (!texture) return;
  if (fw::RenderDevice* device = Device()) device->DestroyTexture(texture);
  texture = {};
}
