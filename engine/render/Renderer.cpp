#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {

// What each quality level costs: the offscreen picture's share of the window, edge
// smoothing (multisampling or the screen-pass filter) and the shading detail.
struct QualityProfile {
  float resolutionScale;
  int samples;
  bool smoothing;
  int detail;
};
constexpr QualityProfile kProfiles[] = {
    {0.5f, 1, false, 0},  // Low
    {0.75f, 1, true, 1},  // Medium
    {1.0f, 4, false, 2},  // High
};

const QualityProfile& ProfileFor(int level) {
  const int last = static_cast<int>(std::size(kProfiles)) - 1;
  return kProfiles[std::clamp(level, 0, last)];
}

// Shown when the scene has no Light: high, behind the usual camera's left shoulder.
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(-0.35f, 0.8f, -0.5f));
const Vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};

constexpr int kCapsuleSteps = 16;  // capsule meshes are cached per 1/16 of height/diameter
constexpr std::uint64_t kPruneEveryFrames = 120;

struct SceneUniforms {
  int model, normalMatrix, viewProjection, cameraPosition, ambient, doubleSided;
  int color, water, unlit, textureOffset, textureScale, fog;
};

struct SkyUniforms {
  int zenith, horizon, ground, sunDirection, sunColor;
};

struct DrawItem {
  const GpuMesh* mesh;
  Mat4 model;
  const Material* material;
  float distance;
  bool cull;
};

struct CustomMesh {
  std::weak_ptr<Mesh> owner;
  std::uint64_t version = 0;
  GpuMesh gpu;
};

struct FrameView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0.0f};
  Vec3 horizon{0.53f, 0.78f, 0.95f};
  float farClip = 1000.0f;
};

SkyUniforms SkyUniformsOf(const ShaderProgram& p) {
  return {p.Uniform("uSkyZenith"), p.Uniform("uSkyHorizon"), p.Uniform("uSkyGround"),
          p.Uniform("uSunDirection"), p.Uniform("uSunColor")};
}

void Set(int loc, const Vec2& v) { glUniform2fv(loc, 1, glm::value_ptr(v)); }
void Set(int loc, const Vec3& v) { glUniform3fv(loc, 1, glm::value_ptr(v)); }
void Set(int loc, const Vec4& v) { glUniform4fv(loc, 1, glm::value_ptr(v)); }
void Set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void Set(int loc, const glm::mat3& m) { glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

glm::mat3 NormalMatrix(const Mat4& model) {
  const glm::mat3 m(model);
  // A flattened object (a zero size) has no inverse; its own axes still light it sensibly.
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  return glm::inverseTranspose(m);
}

}  // namespace

struct Renderer::Impl {
  bool initialised = false;
  bool failed = false;
  bool warnedContext = false;
  SDL_GLContext context = nullptr;

  ShaderProgram scene[3];
  SceneUniforms sceneU[3]{};
  SkyUniforms sceneSkyU[3]{};
  ShaderProgram sky;
  SkyUniforms skyU{};
  int skyInverseViewProjection = -1;
  ShaderProgram screen;

  GpuMesh box, sphere, cylinder, plane;
  std::map<int, GpuMesh> capsules;
  std::unordered_map<const Mesh*, CustomMesh> custom;
  unsigned emptyVao = 0;
  RenderTarget target;
  RenderStats stats;
  std::vector<DrawItem> opaque, transparent;

  ~Impl() {
    // The window may have closed its context before the engine dropped its systems;
    // the GL objects went with it, so forget them instead of calling into a dead context.
    if (!initialised || SDL_GL_GetCurrentContext() != context)
      Abandon();
    else if (emptyVao)
      glDeleteVertexArrays(1, &emptyVao);
  }

  void Abandon() {
    for (ShaderProgram& p : scene) p.Abandon();
    sky.Abandon();
    screen.Abandon();
    box.Abandon();
    sphere.Abandon();
    cylinder.Abandon();
    plane.Abandon();
    for (auto& [key, mesh] : capsules) mesh.Abandon();
    for (auto& [key, entry] : custom) entry.gpu.Abandon();
    target.Abandon();
  }

  bool Init() {
    context = SDL_GL_GetCurrentContext();
    if (!context) {
      LogError("Renderer: no OpenGL context is current; open the window before rendering");
      return false;
    }
    Log(std::string("Renderer: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
        " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!sky.Build("sky", shaders::SkyVertex(), shaders::SkyFragment()) ||
        !screen.Build("screen", shaders::ScreenVertex(), shaders::ScreenFragment()))
      return false;
    skyU = SkyUniformsOf(sky);
    skyInverseViewProjection = sky.Uniform("uInverseViewProjection");
    box.Upload(primitives::Box());
    sphere.Upload(primitives::Sphere());
    cylinder.Upload(primitives::Cylinder());
    plane.Upload(primitives::Plane());
    stats.meshUploads += 4;
    glGenVertexArrays(1, &emptyVao);
    return true;
  }

  bool EnsureSceneProgram(int detail) {
    ShaderProgram& p = scene[detail];
    if (p.valid()) return true;
    if (!p.Build("scene detail " + std::to_string(detail), shaders::SceneVertex(detail),
                 shaders::SceneFragment(detail)))
      return false;
    sceneU[detail] = {
        p.Uniform("uModel"),          p.Uniform("uNormalMatrix"), p.Uniform("uViewProjection"),
        p.Uniform("uCameraPosition"), p.Uniform("uAmbient"),      p.Uniform("uDoubleSided"),
        p.Uniform("uColor"),          p.Uniform("uWater"),        p.Uniform("uUnlit"),
        p.Uniform("uTextureOffset"),  p.Uniform("uTextureScale"), p.Uniform("uFog")};
    sceneSkyU[detail] = SkyUniformsOf(p);
    return true;
  }

  const GpuMesh* CapsuleMesh(float heightOverDiameter) {
    const int key = std::clamp(static_cast<int>(std::lround(heightOverDiameter * kCapsuleSteps)),
                               kCapsuleSteps, kCapsuleSteps * 40);
    auto it = capsules.find(key);
    if (it != capsules.end()) return &it->second;
    GpuMesh& mesh = capsules[key];
    mesh.Upload(primitives::Capsule(static_cast<float>(key) / kCapsuleSteps));
    ++stats.meshUploads;
    return &mesh;
  }

  const GpuMesh* CustomMeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
    CustomMesh& entry = custom[mesh.get()];
    // A new mesh may reuse a dead one's address; the weak owner tells them apart.
    if (entry.owner.lock() != mesh || entry.version != mesh->version ||
        entry.gpu.indexCount() == 0) {
      entry.owner = mesh;
      entry.version = mesh->version;
      entry.gpu.Upload(*mesh);
      ++stats.meshUploads;
    }
    return &entry.gpu;
  }

  void PruneCustomMeshes() {
    std::erase_if(custom, [](const auto& kv) { return kv.second.owner.expired(); });
  }

  // The mesh and its placement inside the object for one renderer.
  const GpuMesh* ShapeOf(const MeshRenderer& r, Mat4& local) {
    const Vec3 s = r.size;
    local = glm::translate(Mat4(1.0f), r.offset);
    switch (r.shape) {
      case PrimitiveShape::Box:
        local = glm::scale(local, s);
        return &box;
      case PrimitiveShape::Sphere:
        local = glm::scale(local, Vec3(s.x));
        return &sphere;
      case PrimitiveShape::Cylinder:
        local = glm::scale(local, Vec3(s.x, s.y, s.x));
        return &cylinder;
      case PrimitiveShape::Capsule:
        local = glm::scale(local, Vec3(s.x));
        return CapsuleMesh(s.x > 0.0f ? s.y / s.x : 1.0f);
      case PrimitiveShape::Plane:
        local = glm::scale(local, Vec3(s.x, 1.0f, s.z));
        return &plane;
      case PrimitiveShape::Mesh:
        return CustomMeshFor(r.mesh);
    }
    return nullptr;
  }

  void Collect(const Vec3& eye) {
    opaque.clear();
    transparent.clear();
    for (MeshRenderer* r : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
      if (!r->IsEnabled()) continue;
      Mat4 local;
      const GpuMesh* mesh = ShapeOf(*r, local);
      if (!mesh) continue;
      const Mat4 model = r->transform()->localToWorldMatrix() * local;
      const float distance = glm::length(Vec3(model[3]) - eye);
      const bool cull = r->shape != PrimitiveShape::Mesh && !r->material.doubleSided;
      DrawItem item{mesh, model, &r->material, distance, cull};
      (r->material.transparent ? transparent : opaque).push_back(item);
    }
    // Near to far lets the depth test skip hidden pixels; blending needs far to near.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  }

  FrameView PickView(float aspect) {
    FrameView v;
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
      if (c->IsEnabled() && (!best || c->depth > best->depth)) best = c;
    stats.hadCamera = best != nullptr;
    if (!best) {
      v.view = glm::lookAtLH(Vec3(0.0f), Vec3(0, 0, 1), Vec3(0, 1, 0));
      v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
      return v;
    }
    v.view = best->ViewMatrix();
    v.projection = best->ProjectionMatrix(aspect);
    v.eye = best->transform()->position();
    v.horizon = Vec3(best->backgroundColor);
    v.farClip = best->farClipPlane;
    return v;
  }

  static void Sun(Vec3& direction, Vec3& color) {
    for (Light* l : Engine::Get().FindObjectsOfType<Light>()) {
      if (!l->IsEnabled()) continue;
      direction = -glm::normalize(l->transform()->forward());
      color = l->color * l->intensity;
      return;
    }
    direction = kDefaultSunDirection;
    color = kDefaultSunColor;
  }

  void SetSky(const SkyUniforms& u, const FrameView& v, const Vec3& sunDir, const Vec3& sunColor) {
    const RenderSettings& rs = RenderSettings::Current();
    Set(u.zenith, rs.skyZenith);
    Set(u.horizon, v.horizon);
    Set(u.ground, rs.skyGround);
    Set(u.sunDirection, sunDir);
    Set(u.sunColor, sunColor);
  }

  void DrawItems(const std::vector<DrawItem>& items, const SceneUniforms& u) {
    for (const DrawItem& d : items) {
      if (d.cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      const Material& m = *d.material;
      Set(u.model, d.model);
      Set(u.normalMatrix, NormalMatrix(d.model));
      glUniform1i(u.doubleSided, d.cull ? 0 : 1);
      Set(u.color, m.color);
      glUniform1i(u.water, m.water ? 1 : 0);
      glUniform1i(u.unlit, m.unlit ? 1 : 0);
      Set(u.textureOffset, m.textureOffset);
      Set(u.textureScale, m.textureScale);
      d.mesh->Draw();
      ++stats.drawCalls;
    }
  }

  void DrawScene(const QualityProfile& q, const FrameView& v) {
    Vec3 sunDir, sunColor;
    Sun(sunDir, sunColor);
    const RenderSettings& rs = RenderSettings::Current();
    const Mat4 viewProjection = v.projection * v.view;

    target.BindForScene();
    glDepthMask(GL_TRUE);
    glClearColor(v.horizon.r, v.horizon.g, v.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes wind outwards by the right-hand rule; the left-handed view shows
    // those faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    Collect(v.eye);
    const ShaderProgram& p = scene[q.detail];
    const SceneUniforms& u = sceneU[q.detail];
    p.Use();
    Set(u.viewProjection, viewProjection);
    Set(u.cameraPosition, v.eye);
    Set(u.ambient, rs.ambientColor * rs.ambientIntensity);
    const float fogEnd = std::min(rs.fogEnd, v.farClip);
    Set(u.fog, rs.fog ? Vec2(rs.fogStart, fogEnd) : Vec2(0.0f));
    SetSky(sceneSkyU[q.detail], v, sunDir, sunColor);
    DrawItems(opaque, u);

    // The sky goes behind everything drawn so far, on the far plane.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky.Use();
    Set(skyInverseViewProjection, glm::inverse(viewProjection));
    SetSky(skyU, v, sunDir, sunColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    if (!transparent.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      p.Use();
      DrawItems(transparent, u);
      glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    stats.opaqueDraws = static_cast<int>(opaque.size());
    stats.transparentDraws = static_cast<int>(transparent.size());
  }

  void DrawScreenPass(const QualityProfile& q, int width, int height) {
    target.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const ScreenEffects& fx = ScreenEffects::Current();
    screen.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture());
    glUniform1i(screen.Uniform("uScene"), 0);
    Set(screen.Uniform("uTexel"), Vec2(1.0f / static_cast<float>(target.width()),
                                       1.0f / static_cast<float>(target.height())));
    glUniform1i(screen.Uniform("uSmoothing"), q.smoothing ? 1 : 0);
    glUniform1i(screen.Uniform("uGrading"), fx.colorGrading ? 1 : 0);
    glUniform1f(screen.Uniform("uSaturation"), fx.saturation);
    glUniform1f(screen.Uniform("uContrast"), fx.contrast);
    Set(screen.Uniform("uTint"), fx.tint);
    glUniform1f(screen.Uniform("uRainFade"), std::clamp(fx.rainFade, 0.0f, 1.0f));
    glUniform1f(screen.Uniform("uTime"), static_cast<float>(Time::unscaledTime()));
    glUniform1f(screen.Uniform("uAspect"), static_cast<float>(width) / static_cast<float>(height));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Leave a clean state for the passes drawn on top (the UI).
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }

  bool EnsureTarget(const QualityProfile& q, int width, int height) {
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.resolutionScale)));
    const int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.resolutionScale)));
    if (target.Ensure(w, h, q.samples)) return true;
    // Some drivers refuse multisampled targets; a plain one still shows the game.
    if (q.samples > 1 && target.Ensure(w, h, 1)) return true;
    LogError("Renderer: the offscreen framebuffer is incomplete at " + std::to_string(w) + "x" +
             std::to_string(h));
    return false;
  }

  void Frame() {
    const int width = Screen::width();
    const int height = Screen::height();
    if (width <= 0 || height <= 0) return;
    const int level = QualitySettings::GetQualityLevel();
    const QualityProfile& q = ProfileFor(level);
    if (!EnsureSceneProgram(q.detail) || !EnsureTarget(q, width, height)) return;
    stats.drawCalls = 0;
    stats.qualityLevel = level;
    stats.targetWidth = target.width();
    stats.targetHeight = target.height();
    stats.samples = target.samples();
    const FrameView view =
        PickView(static_cast<float>(target.width()) / static_cast<float>(target.height()));
    DrawScene(q, view);
    DrawScreenPass(q, width, height);
    if (Time::frameCount() % kPruneEveryFrames == 0) PruneCustomMeshes();
    stats.cachedMeshes = 4 + static_cast<int>(capsules.size() + custom.size());
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::OnRender() {
  Impl& r = *impl_;
  if (r.failed) return;
  if (!r.initialised) {
    r.initialised = true;
    if (!r.Init()) {
      r.failed = true;
      LogError("Renderer: OpenGL set-up failed; nothing will be drawn");
      return;
    }
  }
  if (SDL_GL_GetCurrentContext() != r.context) {
    if (!r.warnedContext) LogError("Renderer: its OpenGL context is not current; frame skipped");
    r.warnedContext = true;
    return;
  }
  r.Frame();
}

void Renderer::OnSceneUnloaded() {
  if (impl_->initialised && !impl_->failed && SDL_GL_GetCurrentContext() == impl_->context)
    impl_->PruneCustomMeshes();
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
bool Renderer::ready() const { return impl_->initialised && !impl_->failed; }

}  // namespace engine
