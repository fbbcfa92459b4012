/*
 * Builds an offscreen framebuffer from a colour texture and a depth renderbuffer, and frees the
 * three together. Create starts by releasing what was there, so one object can be remade at
 * another size.
 */
#include "engine/render/RenderTarget.h"

#include <GLES3/gl3.h>

namespace fw {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  // Ids are zeroed once deleted, so Release can run repeatedly or on a half-built target.
  if (framebuffer_) {
    GLuint fb = framebuffer_;
    glDeleteFramebuffers(1, &fb);
    framebuffer_ = 0;
  }
  if (depth_) {
    GLuint rb = depth_;
    glDeleteRenderbuffers(1, &rb);
    depth_ = 0;
  }
  color_.Release();
}

bool RenderTarget::Create(int width, int height, std::string& error) {
  Release();
  if (!color_.CreateStorage(width, height)) {
    error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " colour texture";
    return false;
  }
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  // Stored at once so that the Release on the failure path below finds it.
  depth_ = rb;
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  GLuint fb = 0;
  glGenFramebuffers(1, &fb);
  framebuffer_ = fb;
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Leaves the default framebuffer bound, on success as on failure; a caller drawing into another
  // one must bind it again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "framebuffer incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  return true;
}

}  // namespace fw
