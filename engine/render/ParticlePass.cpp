/*
 * Turns particles into quads that face the camera and draws them with one instanced call. Draw has
 * Collect gather the visible ones into sorted_, farthest first, then copies the bare sprites into
 * sprites_ and uploads those; the vertex shader expands each into four corners. Init must have
 * succeeded before, as Draw returns 0 while the program is not valid. Both vectors are cleared
 * rather than freed, so they keep their storage between frames.
 */
#include "engine/render/ParticlePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

namespace {

// No corner data is uploaded: the two low bits of gl_VertexID pick the corner, so vertex 2 becomes
// (-1, 1). The size in w is a diameter and is halved because corners lie one unit either side of
// the centre.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  // Four corners as a strip: (-1,-1), (1,-1), (-1,1), (1,1).
  vec2 c = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vCorner = c;
  vColor = aColor;
  vec3 p = aCentreSize.xyz + (uRight * c.x + uUp * c.y) * (0.5 * aCentreSize.w);
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// length(vCorner) is 0 in the middle and 1 where the disc touches the quad's edges. Alpha is full
// up to 0.55, fades out towards 1, and the quad's corners, at about 1.41, are discarded.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  // A disc with a soft rim: droplets and sparks, not squares.
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
  if (alpha < 0.004) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

ParticlePass::~ParticlePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void ParticlePass::Abandon() {
  program_.Abandon();
  vao_ = buffer_ = 0;
}

bool ParticlePass::Init() {
  // A failed build returns before any buffer is made, leaving both names zero.
  if (!program_.Build("particles", kVertex, kFragment)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  right_ = program_.Uniform("uRight");
  up_ = program_.Uniform("uUp");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Sprite);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // Each sprite advances per instance, so all four corners read the same centre, size and colour.
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Sprite, color)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Collect(const Mat4& view, const Vec3& eye) {
  sorted_.clear();
  // glm indexes columns first, so this is the third row of the view: the world direction in which
  // view-space z grows. The test below needs a view whose z grows in front of the camera.
  const Vec3 ahead(view[0][2], view[1][2], view[2][2]);
  for (ParticleSystem* ps : Engine::Get().FindObjectsOfType<ParticleSystem>()) {
    if (!ps->IsEnabled() || ps->particles().empty()) continue;
    // Local particles are stored relative to their object and need its matrix; the others are used
    // as world positions. Only the position is transformed, p.size is not scaled.
    const bool local = ps->main.simulationSpace == ParticleSimulationSpace::Local;
    const Mat4 toWorld = local ? ps->transform()->localToWorldMatrix() : Mat4(1.0f);
    for (const Particle& p : ps->particles()) {
      if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
      const Vec3 at = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
      // Behind the camera: nothing to draw.
      if (glm::dot(at - eye, ahead) <= 0.0f) continue;
      Sorted s{};
      std::copy_n(glm::value_ptr(at), 3, s.sprite.centreSize);
      s.sprite.centreSize[3] = p.size;
      std::copy_n(glm::value_ptr(p.color), 4, s.sprite.color);
      s.distance = glm::length(at - eye);
      sorted_.push_back(s);
    }
  }
  // Blending lays each sprite over what is already there, so the farthest must come first. The
  // order is by distance from the eye, not by depth along the view.
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
}

int ParticlePass::Draw(const Mat4& view, const Mat4& projection, const Vec3& eye) {
  if (!program_.valid()) return 0;
  Collect(view, eye);
  if (sorted_.empty()) return 0;
  sprites_.clear();
  for (const Sorted& s : sorted_) sprites_.push_back(s.sprite);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A new store each frame spares the driver from waiting for draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(Sprite)),
               sprites_.data(), GL_STREAM_DRAW);
  program_.Use();
  const Mat4 viewProjection = projection * view;
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The camera's right and up in the world: the rows of the view's rotation.
  const Vec3 right(view[0][0], view[1][0], view[2][0]);
  const Vec3 up(view[0][1], view[1][1], view[2][1]);
  glUniform3fv(right_, 1, glm::value_ptr(right));
  glUniform3fv(up_, 1, glm::value_ptr(up));
  glEnable(GL_DEPTH_TEST);
  // Depth is tested but not written: the scene hides sprites, yet the transparent rim of one quad
  // cannot cut away another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return static_cast<int>(sprites_.size());
}

}  // namespace engine
