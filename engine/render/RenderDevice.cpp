/*
 * Loads pictures and saves screenshots for any backend, using only the virtual CreateTexture,
 * ReadPixels and Name. A failed load is logged and its placeholder goes through the same
 * CreateTexture call, so callers learn of the failure from the log alone.
 */
#include "engine/render/RenderDevice.h"

#include "engine/log/Log.h"

namespace fw {

TextureHandle RenderDevice::LoadTexture(const std::string& path, const TextureOptions& options) {
  Image image;
  std::string error;
  if (!ImageCodec::LoadFile(path, image, error)) {
    Log::Error(error + "; showing a placeholder");
    image = Image::Placeholder();
  }
  return CreateTexture(image, options);
}

TextureHandle RenderDevice::LoadTextureFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                                  const TextureOptions& options, ImageLimits limits) {
  Image image;
  std::string error;
  if (!ImageCodec::Decode(bytes, image, error, limits)) {
    Log::Error("cannot load picture '" + name + "': " + error + "; showing a placeholder");
    image = Image::Placeholder();
  }
  return CreateTexture(image, options);
}

bool RenderDevice::SaveScreenshot(const std::string& path, std::string& error, RenderTargetHandle target) {
  Image image;
  // ReadPixels returns no message of its own, so the error text is made here; after this, WritePng
  // receives `error`.
  if (!ReadPixels(image, target)) {
    error = std::string("cannot save '") + path + "': the " + Name() + " renderer has no pixels to read";
    return false;
  }
  return ImageCodec::WritePng(path, image, error);
}

}  // namespace fw
