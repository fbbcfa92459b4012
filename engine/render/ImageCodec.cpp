#include "engine/render/ImageCodec.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

namespace fw {
namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, Image& out, std::string& error,
                        ImageLimits limits) {
  if (bytes.empty()) {
    error = "picture data is empty";
    return false;
  }
  if (!IsPng(bytes) && !IsJpeg(bytes)) {
    error = "picture data is neither PNG nor JPEG";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "picture data is too large";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    error = std::string("picture header is broken (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w <= 0 || h <= 0) {
    error = "picture has no pixels";
    return false;
  }
  if (w > limits.maxWidth || h > limits.maxHeight) {
    error = "picture is " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels, larger than the limit of " + std::to_string(limits.maxWidth) + "x" +
            std::to_string(limits.maxHeight);
    return false;
  }
  int dw = 0, dh = 0, dc = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &dw, &dh, &dc, 4);
  if (!data) {
    error = std::string("picture data is broken (") + stbi_failure_reason() + ")";
    return false;
  }
  if (dw != w || dh != h) {
    stbi_image_free(data);
    error = "picture size changed while decoding";
    return false;
  }
  out.width = dw;
  out.height = dh;
  out.pixels.assign(data, data + static_cast<std::size_t>(dw) * dh * 4);
  stbi_image_free(data);
  return true;
}

bool ImageCodec::LoadFile(const std::string& path, Image& out, std::string& error,
                          ImageLimits limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open picture '" + path + "'";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!Decode(bytes, out, why, limits)) {
    error = "cannot load picture '" + path + "': " + why;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.Empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                         image.width * 4);
  return out;
}

bool ImageCodec::WritePng(const std::string& path, const Image& image, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    error = "cannot write '" + path + "': the image is empty";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write '" + path + "': the file cannot be created";
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write '" + path + "': write failed";
    return false;
  }
  return true;
}

}  // namespace fw
