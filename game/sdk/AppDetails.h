#pragma once
// AppDetails: one promoted app as the cross-promotion downloader found it: the store
// page to open, its package name and one downloaded picture (an icon, an
// interstitial or a banner, depending on the list).
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderHandles.h"

namespace fw {
class RenderDevice;
}
namespace fw::ui {
class Image;
}

class AppDetails {
 public:
  AppDetails() = default;
  AppDetails(std::string url, std::shared_ptr<const fw::Image> icon, std::string packageName)
      : url(std::move(url)), packageName(std::move(packageName)), icon(std::move(icon)) {}

  std::string url;
  std::string packageName;
  std::shared_ptr<const fw::Image> icon;  // decoded, never null in a downloaded list

  // A texture a display component owns for the picture it shows.
  struct ShownTexture {
    fw::TextureHandle texture;
    const fw::RenderDevice* device = nullptr;  // the device that made it
  };

  // Shows `picture` in `target` through `shown`: a texture made on the UI's render
  // device at the first call (and again after the device changed), given the new
  // pixels at later ones. Without a render device (headless) nothing is uploaded and
  // `target` keeps no texture. Release it with ReleaseTexture.
  static void ShowPicture(fw::ui::Image* target, const fw::Image& picture, ShownTexture& shown);
  static void ReleaseTexture(ShownTexture& shown);
};
