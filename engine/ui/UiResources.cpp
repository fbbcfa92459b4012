/*
 * Turns asset paths into textures and fonts and keeps the results in two maps. Texture resolves a
 * path to a file, loads it on the current device and stores the handle; SetDevice and
 * ReleaseTexturesExcept take entries out again. The font map is independent of the device and is
 * left alone by both.
 */
#include "engine/ui/UiResources.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"

namespace fw::ui {

// The old device is not called here, so it may already be gone. Setting the same pointer again
// keeps the cache.
void UiResources::SetDevice(RenderDevice* device) {
  if (device == device_) return;
  device_ = device;
  textures_.clear();
}

std::string UiResources::ResolvePicturePath(const std::string& assetPath) {
  if (assetPath.empty()) return {};
  std::error_code ec;
  const std::string full = Assets::FullPath(assetPath);
  if (std::filesystem::is_regular_file(full, ec)) return full;
  // A missing "icons/a" is tried as .png, .jpg, then .jpeg. A dot in the last name counts as an
  // extension, so "icons/v1.2" is tried only as written.
  if (std::filesystem::path(assetPath).extension().empty()) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
      if (std::filesystem::is_regular_file(full + ext, ec)) return full + ext;
    }
  }
  return {};
}

TextureHandle UiResources::Texture(const std::string& assetPath) {
  if (!device_ || assetPath.empty()) return {};
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  std::string file = ResolvePicturePath(assetPath);
  if (file.empty()) {
    Log::Error("UI picture not found: " + assetPath + " (under " + Assets::Root() + ")");
    file = Assets::FullPath(assetPath);  // the device logs nothing more and gives its placeholder
  }
  const TextureHandle handle = device_->LoadTexture(file);
  // The handle of a missing file is cached too, which is what keeps the error from being logged on
  // each request. A file added later is picked up only once this entry has been dropped.
  textures_.emplace(assetPath, handle);
  return handle;
}

size_t UiResources::ReleaseTexturesExcept(const std::set<std::string>& keep) {
  size_t released = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (keep.count(it->first)) {
      ++it;
      continue;
    }
    if (device_ && it->second) device_->DestroyTexture(it->second);
    // erase returns the following entry, so only the branch for kept paths advances the iterator
    // itself.
    it = textures_.erase(it);
    ++released;
  }
  return released;
}

TextureHandle UiResources::RenderTargetTexture(RenderTargetHandle target) const {
  if (!device_ || !target) return {};
  return device_->RenderTargetTexture(target);
}

glm::ivec2 UiResources::TextureSize(TextureHandle texture) const {
  if (!device_ || !texture) return {0, 0};
  return device_->TextureSize(texture);
}

std::shared_ptr<Font> UiResources::FontFor(const std::string& assetPath, bool bold) {
  // The \x01 prefix keeps the default fonts' keys apart from real paths. The literals are split
  // because "\x01bold" would read the b as a third hex digit. For a named font `bold` plays no
  // part.
  const std::string key = assetPath.empty() ? (bold ? "\x01" "bold" : "\x01" "regular") : assetPath;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::shared_ptr<Font> font = assetPath.empty() ? Font::Default(bold) : Font::Get(Assets::FullPath(assetPath));
  fonts_.emplace(key, font);
  return font;
}

TextureHandle UiResources::FontAtlas(Font& font, int pixelSize) {
  if (!device_) return {};
  return font.AtlasTexture(pixelSize, *device_);
}

}  // namespace fw::ui
