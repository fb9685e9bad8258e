#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Draws the live particles of every enabled particle system as soft round sprites
// that face the camera: all of them in one instanced draw, far to near, blended by
// their alpha over the scene and hidden by what stands in front of them. Needs the
// renderer's GL context for every call but Abandon.
class ParticlePass {
 public:
  ParticlePass() = default;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;
  ~ParticlePass();

  bool Init();
  // Forgets the GL objects without a GL call (the context is already gone).
  void Abandon();
  // Expects the scene's depth buffer bound; returns the particles drawn.
  int Draw(const Mat4& view, const Mat4& projection, const Vec3& eye);

 private:
  struct Sprite {
    float centreSize[4];  // world position, diameter
    float color[4];
  };
  struct Sorted {
    Sprite sprite;
    float distance;
  };
  void Collect(const Mat4& view, const Vec3& eye);

  ShaderProgram program_;
  int viewProjection_ = -1, right_ = -1, up_ = -1;
  unsigned vao_ = 0, buffer_ = 0;
  std::vector<Sorted> sorted_;
  std::vector<Sprite> sprites_;
};

}  // namespace engine
