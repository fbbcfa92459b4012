/*
 * Creates, fills and frees one RGBA8 GL texture. Each create method drops the old texture first;
 * Create then uploads through Update, while the other two allocate storage without pixels.
 * ApplyOptions sets sampling on whatever texture is bound, so it has to follow the bind. The
 * stored size is what UpdateRegion checks its bounds against.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

namespace fw {

Texture::~Texture() { Release(); }

int Texture::MaxSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // 2048 is the least limit OpenGL ES 3.0 allows, used when the query yields nothing.
  return size > 0 ? size : 2048;
}

void Texture::Release() {
  if (id_ != 0) {
    GLuint id = id_;
    glDeleteTextures(1, &id);
    id_ = 0;
  }
  width_ = height_ = 0;
}

void Texture::ApplyOptions() {
  const bool nearest = options_.filter == TextureFilter::Nearest;
  const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  // The minifying filter may use mipmaps only when they exist. GL's default filter does use them,
  // and a texture with level 0 alone would then be incomplete and sample as black.
  GLint min = mag;
  if (options_.mipmaps) min = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
  const GLint wrap = options_.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

bool Texture::Create(const Image& image, const TextureOptions& options) {
  Release();
  options_ = options;
  flipV_ = false;
  GLuint id = 0;
  glGenTextures(1, &id);
  id_ = id;
  return Update(image);
}

bool Texture::Update(const Image& image) {
  if (id_ == 0 || image.Empty()) return false;
  const int max = MaxSize();
  if (image.width > max || image.height > max) return false;
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed; a larger alignment left set elsewhere could make GL skip bytes after
  // rows of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  ApplyOptions();
  width_ = image.width;
  height_ = image.height;
  return true;
}

bool Texture::CreateBlank(int width, int height, const TextureOptions& options) {
  Release();
  const int max = MaxSize();
  if (width < 1 || height < 1 || width > max || height > max) return false;
  options_ = options;
  flipV_ = false;
  GLuint id = 0;
  glGenTextures(1, &id);
  id_ = id;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplyOptions();
  width_ = width;
  height_ = height;
  return glGetError() == GL_NO_ERROR;
}

bool Texture::UpdateRegion(glm::ivec2 origin, const Image& pixels) {
  if (id_ == 0 || pixels.Empty()) return false;
  // A piece 20 pixels wide at x 240 of a 256 wide texture would end at 260, so it is refused.
  if (origin.x < 0 || origin.y < 0 || origin.x + pixels.width > width_ || origin.y + pixels.height > height_) return false;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.pixels.data());
  // Rebuilds the whole chain from level 0, however small the region.
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

bool Texture::CreateStorage(int width, int height) {
  Release();
  options_ = TextureOptions{};
  flipV_ = true;
  GLuint id = 0;
  glGenTextures(1, &id);
  id_ = id;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplyOptions();
  width_ = width;
  height_ = height;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace fw
