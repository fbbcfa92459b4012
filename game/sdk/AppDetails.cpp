/*
 * Puts decoded pictures on UI images while reusing one texture per ShownTexture. The device stored
 * beside the handle tells whether that handle still belongs to the current device.
 */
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

void AppDetails::ShowPicture(fw::ui::Image* target, const fw::Image& picture, ShownTexture& shown) {
  if (!target) return;
  fw::RenderDevice* device = Device();
  if (shown.device != device) shown = ShownTexture{};  // made on a device that is gone
  if (!device) {
    target->texture = {};
    return;
  }
  if (shown.texture) {
    device->UpdateTexture(shown.texture, picture);
  } else {
    shown.texture = device->CreateTexture(picture);
    shown.device = device;
  }
  target->texture = shown.texture;
}

void AppDetails::ReleaseTexture(ShownTexture& shown) {
  fw::RenderDevice* device = Device();
  // A handle from another device is only forgotten, as this device did not make it. The reset
  // below makes a second call harmless.
  if (shown.texture && shown.device == device && device) device->DestroyTexture(shown.texture);
  shown = ShownTexture{};
}
