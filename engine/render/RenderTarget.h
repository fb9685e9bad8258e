#pragma once

namespace engine {

// The offscreen picture the scene is drawn into, so a full-screen pass can read it.
// With samples > 1 the scene is drawn multisampled and resolved into the texture.
// Needs the renderer's GL context to be current for every call.
class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Recreates the buffers when the size or sample count changed; false if the
  // framebuffer is incomplete.
  bool Ensure(int width, int height, int samples);
  void BindForScene() const;
  // Makes the scene readable as colorTexture() (resolves multisampling).
  void Resolve() const;
  // Copies the scene into another framebuffer of the given size, resolving and scaling.
  void BlitTo(unsigned framebuffer, int width, int height) const;
  unsigned colorTexture() const { return colorTexture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  // Forgets the buffers without a GL call (the context is already gone).
  void Abandon();

 private:
  void Release();
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  unsigned resolveFbo_ = 0;
  unsigned colorTexture_ = 0;
  unsigned depthBuffer_ = 0;
  unsigned msaaFbo_ = 0;
  unsigned msaaColor_ = 0;
  unsigned msaaDepth_ = 0;
};

}  // namespace engine
