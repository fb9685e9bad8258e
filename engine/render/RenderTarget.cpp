/*
 * Owns an offscreen framebuffer whose colour is a texture, plus a multisampled one when more than
 * one sample is asked for. Ensure builds them for a size, BindForScene picks the one to draw into,
 * and Resolve or BlitTo carries the picture on; these three expect an Ensure that succeeded. Depth
 * exists just on the framebuffer that the scene is drawn into, and is not copied along.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  // The checks for zero matter after Abandon: the destructor then makes no GL call, for which
  // there would be no context.
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  const GLuint buffers[] = {depthBuffer_, msaaColor_, msaaDepth_};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  // Zeroing the names and the size makes the next Ensure build everything again.
  Abandon();
}

void RenderTarget::Abandon() {
  resolveFbo_ = colorTexture_ = depthBuffer_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  width_ = height_ = samples_ = 0;
}

namespace {
GLuint MakeRenderbuffer(GLenum format, int width, int height, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}
}  // namespace

bool RenderTarget::Ensure(int width, int height, int samples) {
  // Counts below 2 all become 1, so asking for 0 and then 1 does not rebuild anything.
  if (samples < 2) samples = 1;
  if (resolveFbo_ && width == width_ && height == height_ && samples == samples_) return true;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;

  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, while GL's default minifying filter expects mipmaps and would
  // leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, linear filtering at the border would mix in the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  if (samples_ == 1) {
    depthBuffer_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Attachments of one framebuffer must agree in their sample count, so the multisampled one needs
  // its own colour and depth instead of the texture.
  if (samples_ > 1) {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    msaaColor_ = MakeRenderbuffer(GL_RGBA8, width, height, samples_);
    msaaDepth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void RenderTarget::BindForScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msaaFbo_ : resolveFbo_);
  // The viewport is global GL state and this picture may differ in size from the window, so it is
  // set along with the framebuffer.
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
  // With one sample the scene was drawn into the texture directly.
  if (samples_ <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitTo(unsigned framebuffer, int width, int height) const {
  const bool sameSize = width == width_ && height == height_;
  // A multisampled picture can go straight to a target of its own size.
  if (samples_ > 1 && !sameSize) Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 1 && sameSize ? msaaFbo_ : resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // At equal size nearest copies pixel for pixel; otherwise linear smooths the scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  // Leaves the target bound for both reading and drawing, so the caller can go on drawing into it.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine
