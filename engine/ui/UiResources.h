#pragma once
// UiResources: the textures and fonts the UI draws with, cached per path.
//
// Textures need a render device (the render service hands the UI its device). Without one (tests,
// headless runs that draw nothing) every texture is none: the geometry is the same,
// drawn plain white. Fonts need only their file, so text layout works headless.
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/RenderHandles.h"

namespace fw {
class Font;
class RenderDevice;
}  // namespace fw

namespace fw::ui {

class UiResources {
 public:
  // Forgets the textures of the previous device (they belong to it).
  void SetDevice(RenderDevice* device);
  RenderDevice* device() const { return device_; }

  // The picture at an asset path ("WeaponIcons/AK47" tries .png and .jpg when the
  // path has no extension). Loaded once per path and device; a missing or broken file
  // logs an error once and draws as the device's placeholder. None for "" or without
  // a device.
  TextureHandle Texture(const std::string& assetPath);
  TextureHandle RenderTargetTexture(RenderTargetHandle target) const;
  // Pictures loaded on the current device.
  size_t TextureCount() const { return textures_.size(); }
  // Destroys the pictures whose paths are not in `keep` (they load again when next
  // asked for); returns how many went. Handles of the dropped ones must not be kept.
  size_t ReleaseTexturesExcept(const std::set<std::string>& keep);
  // Pixel size of a texture; (0, 0) when unknown or without a device.
  glm::ivec2 TextureSize(TextureHandle texture) const;

  // The font file at an asset path, or the engine's default font for "" (its bold
  // face when `bold`). Always returns a font; check Valid().
  std::shared_ptr<Font> FontFor(const std::string& assetPath, bool bold);
  // The atlas of `font` at `pixelSize` as a texture; none without a device.
  TextureHandle FontAtlas(Font& font, int pixelSize);

  // The file an asset path names (with the extension found); "" when none exists.
  static std::string ResolvePicturePath(const std::string& assetPath);

 private:
  RenderDevice* device_ = nullptr;
  std::map<std::string, TextureHandle> textures_;
  std::map<std::string, std::shared_ptr<Font>> fonts_;
};

}  // namespace fw::ui
