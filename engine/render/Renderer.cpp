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
#include "engine/render/GpuMesh.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualityProfile.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderSettings.h"

namespace engine {

namespace {

// Shown when the scene has no Light: high, behind the usual camera's left shoulder.
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(-0.35f, 0.8f, -0.5f));
const Vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};

constexpr int kCapsuleSteps = 16;  // capsule meshes are cached per 1/16 of height/diameter
constexpr std::uint64_t kPruneEveryFrames = 120;
constexpr int kLevelsOfDetail = 3;
// Round shapes get fewer facets as they shrink on screen: radius in pixels for each level.
constexpr float kDetailRadiusPixels[kLevelsOfDetail - 1] = {90.0f, 25.0f};
struct LatheDetail {
  int slices, stacks;
};
constexpr LatheDetail kSphereDetail[kLevelsOfDetail] = {{28, 14}, {16, 8}, {8, 5}};
constexpr LatheDetail kCapsuleDetail[kLevelsOfDetail] = {{20, 6}, {12, 4}, {8, 2}};
constexpr int kCylinderDetail[kLevelsOfDetail] = {28, 14, 8};

struct SceneUniforms {
  int viewProjection, cameraPosition, ambient, fog;
};

struct SkyUniforms {
  int zenith, horizon, ground, sunDirection, sunColor;
};

struct DrawItem {
  const GpuMesh* mesh;
  float distance;
  bool cull;
  bool water;
  InstanceData data;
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

// The six planes of the view volume, pointing inwards (xyz normal, w distance).
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    const Vec4 row0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
    const Vec4 row1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
    const Vec4 row2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
    const Vec4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    const Vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1,
                         row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(Vec3(raw[i]));
  }
  bool Sees(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

SkyUniforms SkyUniformsOf(const ShaderProgram& p) {
  return {p.Uniform("uSkyZenith"), p.Uniform("uSkyHorizon"), p.Uniform("uSkyGround"),
          p.Uniform("uSunDirection"), p.Uniform("uSunColor")};
}

void Set(int loc, const Vec2& v) { glUniform2fv(loc, 1, glm::value_ptr(v)); }
void Set(int loc, const Vec3& v) { glUniform3fv(loc, 1, glm::value_ptr(v)); }
void Set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

glm::mat3 NormalMatrix(const Mat4& model) {
  const glm::mat3 m(model);
  // A flattened object (a zero size) has no inverse; its own axes still light it sensibly.
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  return glm::inverseTranspose(m);
}

float LargestAxis(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

InstanceData MakeInstance(const Mat4& model, const Material& m, bool doubleSided) {
  InstanceData d{};
  std::copy_n(glm::value_ptr(model), 16, d.model);
  const glm::mat3 n = NormalMatrix(model);
  std::copy_n(glm::value_ptr(n), 9, d.normalMatrix);
  std::copy_n(glm::value_ptr(m.color), 4, d.color);
  d.texture[0] = m.textureOffset.x;
  d.texture[1] = m.textureOffset.y;
  d.texture[2] = m.textureScale.x;
  d.texture[3] = m.textureScale.y;
  d.flags[0] = m.water ? 1.0f : 0.0f;
  d.flags[1] = m.unlit ? 1.0f : 0.0f;
  d.flags[2] = doubleSided ? 1.0f : 0.0f;
  return d;
}

}  // namespace

struct Renderer::Impl {
  bool initialised = false;
  bool failed = false;
  bool warnedContext = false;
  SDL_GLContext context = nullptr;

  // By shading detail, then plain (0) or water (1).
  ShaderProgram scene[3][2];
  SceneUniforms sceneU[3][2]{};
  SkyUniforms sceneSkyU[3][2]{};
  ShaderProgram sky;
  SkyUniforms skyU{};
  int skyInverseViewProjection = -1;
  // By the screen effects that are on: smoothing 1, grading 2, rain 4.
  ShaderProgram screens[8];

  GpuMesh box, plane;
  GpuMesh spheres[kLevelsOfDetail], cylinders[kLevelsOfDetail];
  std::map<std::pair<int, int>, GpuMesh> capsules;  // (height steps, detail)
  std::unordered_map<const Mesh*, CustomMesh> custom;
  unsigned emptyVao = 0;
  unsigned instanceBuffer = 0;
  RenderTarget target;
  ParticlePass particles;
  // The camera drawn from this frame; its effect components drive the screen pass.
  Camera* viewCamera = nullptr;
  RenderStats stats;
  std::vector<DrawItem> opaque, transparent, overUi;
  int lastDetail = 0;
  bool drawWhenCovered = false;
  int windowDepthBits = 0;
  bool straight = false;  // this frame is drawn into the window itself
  int frameHeight = 1;
  int windowWidth = 0, windowHeight = 0;
  std::vector<InstanceData> instances;
  // Shapes per pixel of radius on screen, for choosing the level of detail.
  float pixelsPerUnitAtOne = 1.0f;
  int detailBias = 0;

  ~Impl() {
    // The window may have closed its context before the engine dropped its systems;
    // the GL objects went with it, so forget them instead of calling into a dead context.
    if (!initialised || SDL_GL_GetCurrentContext() != context) {
      Abandon();
      return;
    }
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  }

  void Abandon() {
    for (auto& variants : scene)
      for (ShaderProgram& p : variants) p.Abandon();
    sky.Abandon();
    for (ShaderProgram& p : screens) p.Abandon();
    box.Abandon();
    plane.Abandon();
    for (int i = 0; i < kLevelsOfDetail; ++i) {
      spheres[i].Abandon();
      cylinders[i].Abandon();
    }
    for (auto& [key, mesh] : capsules) mesh.Abandon();
    for (auto& [key, entry] : custom) entry.gpu.Abandon();
    target.Abandon();
    particles.Abandon();
  }

  bool Init() {
    context = SDL_GL_GetCurrentContext();
    if (!context) {
      LogError("Renderer: no OpenGL context is current; open the window before rendering");
      return false;
    }
    Log(std::string("Renderer: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
        " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!sky.Build("sky", shaders::SkyVertex(), shaders::SkyFragment())) return false;
    skyU = SkyUniformsOf(sky);
    skyInverseViewProjection = sky.Uniform("uInverseViewProjection");
    box.Upload(primitives::Box());
    plane.Upload(primitives::Plane());
    for (int i = 0; i < kLevelsOfDetail; ++i) {
      spheres[i].Upload(primitives::Sphere(kSphereDetail[i].slices, kSphereDetail[i].stacks));
      cylinders[i].Upload(primitives::Cylinder(kCylinderDetail[i]));
    }
    stats.meshUploads += 2 + 2 * kLevelsOfDetail;
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &windowDepthBits);
    // Without particles the scene is still worth drawing; the build failure was logged.
    particles.Init();
    return true;
  }

  bool EnsureScenePrograms(int detail) {
    for (int water = 0; water < 2; ++water) {
      ShaderProgram& p = scene[detail][water];
      if (p.valid()) continue;
      const std::string name =
          std::string(water ? "water" : "scene") + " detail " + std::to_string(detail);
      if (!p.Build(name, shaders::SceneVertex(detail), shaders::SceneFragment(detail, water == 1)))
        return false;
      sceneU[detail][water] = {p.Uniform("uViewProjection"), p.Uniform("uCameraPosition"),
                               p.Uniform("uAmbient"), p.Uniform("uFog")};
      sceneSkyU[detail][water] = SkyUniformsOf(p);
    }
    return true;
  }

  const ShaderProgram* ScreenProgram(int effects) {
    ShaderProgram& p = screens[effects];
    if (!p.valid() && !p.Build("screen pass " + std::to_string(effects), shaders::ScreenVertex(),
                               shaders::ScreenFragment((effects & 1) != 0, (effects & 2) != 0,
                                                       (effects & 4) != 0)))
      return nullptr;
    return &p;
  }

  const GpuMesh* CapsuleMesh(float heightOverDiameter, int detail) {
    const int steps = std::clamp(static_cast<int>(std::lround(heightOverDiameter * kCapsuleSteps)),
                                 kCapsuleSteps, kCapsuleSteps * 40);
    auto it = capsules.find({steps, detail});
    if (it != capsules.end()) return &it->second;
    GpuMesh& mesh = capsules[{steps, detail}];
    mesh.Upload(primitives::Capsule(static_cast<float>(steps) / kCapsuleSteps,
                                    kCapsuleDetail[detail].slices, kCapsuleDetail[detail].stacks));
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

  // How finely to draw a round shape of this world radius at this distance.
  int DetailFor(float radius, float distance) const {
    const float pixels = radius * pixelsPerUnitAtOne / std::max(distance, 0.1f);
    int level = kLevelsOfDetail - 1;
    for (int i = 0; i < kLevelsOfDetail - 1; ++i)
      if (pixels > kDetailRadiusPixels[i]) {
        level = i;
        break;
      }
    return std::min(level + detailBias, kLevelsOfDetail - 1);
  }

  // The shape's placement inside its object, scaled from the unit mesh.
  static Mat4 LocalShape(const MeshRenderer& r) {
    const Vec3 s = r.size;
    const Mat4 at = glm::translate(Mat4(1.0f), r.offset);
    switch (r.shape) {
      case PrimitiveShape::Box:
        return glm::scale(at, s);
      case PrimitiveShape::Sphere:
      case PrimitiveShape::Capsule:
        return glm::scale(at, Vec3(s.x));
      case PrimitiveShape::Cylinder:
        return glm::scale(at, Vec3(s.x, s.y, s.x));
      case PrimitiveShape::Plane:
        return glm::scale(at, Vec3(s.x, 1.0f, s.z));
      case PrimitiveShape::Mesh:
        return at;
    }
    return at;
  }

  // The mesh for one renderer at the detail its size on screen calls for.
  const GpuMesh* MeshFor(const MeshRenderer& r, int detail) {
    switch (r.shape) {
      case PrimitiveShape::Box:
        return &box;
      case PrimitiveShape::Sphere:
        return &spheres[detail];
      case PrimitiveShape::Cylinder:
        return &cylinders[detail];
      case PrimitiveShape::Capsule:
        return CapsuleMesh(r.size.x > 0.0f ? r.size.y / r.size.x : 1.0f, detail);
      case PrimitiveShape::Plane:
        return &plane;
      case PrimitiveShape::Mesh:
        return CustomMeshFor(r.mesh);
    }
    return nullptr;
  }

  // Bounding sphere of the unit mesh a primitive is drawn from (before its model matrix).
  static float UnitRadius(const MeshRenderer& r) {
    switch (r.shape) {
      case PrimitiveShape::Box:
        return 0.8661f;
      case PrimitiveShape::Sphere:
        return 0.5f;
      case PrimitiveShape::Cylinder:
      case PrimitiveShape::Plane:
        return 0.7072f;
      case PrimitiveShape::Capsule:
        return 0.5f * std::max(1.0f, r.size.x > 0.0f ? r.size.y / r.size.x : 1.0f);
      case PrimitiveShape::Mesh:
        return 0.0f;
    }
    return 0.0f;
  }

  void Collect(const FrameView& v, const Frustum& frustum) {
    opaque.clear();
    transparent.clear();
    overUi.clear();
    stats.objectsCulled = 0;
    for (MeshRenderer* r : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
      if (!r->IsEnabled()) continue;
      const Mat4 model = r->transform()->localToWorldMatrix() * LocalShape(*r);
      const GpuMesh* custom = r->shape == PrimitiveShape::Mesh ? CustomMeshFor(r->mesh) : nullptr;
      if (r->shape == PrimitiveShape::Mesh && !custom) continue;
      const Vec3 localCentre = custom ? custom->boundsCentre() : Vec3(0.0f);
      const Vec3 centre = Vec3(model * Vec4(localCentre, 1.0f));
      const float radius = (custom ? custom->boundsRadius() : UnitRadius(*r)) * LargestAxis(model);
      if (!frustum.Sees(centre, radius)) {
        ++stats.objectsCulled;
        continue;
      }
      const float distance = glm::length(centre - v.eye);
      const GpuMesh* mesh = custom ? custom : MeshFor(*r, DetailFor(radius, distance));
      const bool doubleSided = custom || r->material.doubleSided;
      DrawItem item{mesh, distance, !doubleSided, r->material.water,
                    MakeInstance(model, r->material, doubleSided)};
      (r->overUi ? overUi : r->material.transparent ? transparent : opaque).push_back(item);
    }
    // Opaque objects go by mesh so each mesh is one draw, near to far within it so the
    // depth test skips hidden pixels; blending needs strictly far to near.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.water != b.water) return a.water;
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.cull != b.cull) return a.cull;
      return a.distance < b.distance;
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    // No depth buffer in the window: the far ones first.
    std::sort(overUi.begin(), overUi.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  }

  void UploadInstances() {
    instances.clear();
    for (const DrawItem& d : opaque) instances.push_back(d.data);
    for (const DrawItem& d : transparent) instances.push_back(d.data);
    for (const DrawItem& d : overUi) instances.push_back(d.data);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each frame, so the driver never waits on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.data(), GL_STREAM_DRAW);
  }

  struct Run {
    std::size_t begin, end;
  };

  // Splits items into runs that share a mesh, face culling and program: each run is
  // one instanced draw.
  static std::vector<Run> RunsOf(const std::vector<DrawItem>& items) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < items.size();) {
      std::size_t end = i + 1;
      while (end < items.size() && items[end].mesh == items[i].mesh &&
             items[end].cull == items[i].cull && items[end].water == items[i].water)
        ++end;
      runs.push_back({i, end});
      i = end;
    }
    return runs;
  }

  void DrawRun(const std::vector<DrawItem>& items, const Run& run, std::size_t firstInstance,
               int detail) {
    const DrawItem& first = items[run.begin];
    scene[detail][first.water ? 1 : 0].Use();
    if (first.cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    const int count = static_cast<int>(run.end - run.begin);
    first.mesh->DrawInstances(instanceBuffer, (firstInstance + run.begin) * sizeof(InstanceData),
                              count);
    ++stats.drawCalls;
    stats.triangles += first.mesh->indexCount() / 3 * count;
  }

  void DrawOpaque(int detail) {
    // Runs whose nearest object is nearest go first: the software renderer's cost is
    // mostly shading, and the depth test skips what a nearer run already covered.
    std::vector<Run> runs = RunsOf(opaque);
    std::sort(runs.begin(), runs.end(), [this](const Run& a, const Run& b) {
      return opaque[a.begin].distance < opaque[b.begin].distance;
    });
    for (const Run& run : runs) DrawRun(opaque, run, 0, detail);
  }

  void DrawTransparent(int detail) {
    for (const Run& run : RunsOf(transparent)) DrawRun(transparent, run, opaque.size(), detail);
  }

  // Over the UI, in the window: the scene programs keep this frame's camera and light.
  void DrawOverUi() {
    if (overUi.empty() || windowWidth <= 0 || windowHeight <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const std::size_t first = opaque.size() + transparent.size();
    for (std::size_t i = 0; i < overUi.size(); ++i) DrawRun(overUi, {i, i + 1}, first, lastDetail);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
  }

  FrameView PickView(float aspect) {
    FrameView v;
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
      if (c->IsEnabled() && (!best || c->depth > best->depth)) best = c;
    stats.hadCamera = best != nullptr;
    viewCamera = best;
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

  void SetSceneUniforms(const QualityProfile& q, const FrameView& v, const Mat4& viewProjection,
                        const Vec3& sunDir, const Vec3& sunColor) {
    const RenderSettings& rs = RenderSettings::Current();
    const float fogEnd = std::min(rs.fogEnd, v.farClip);
    for (int water = 0; water < 2; ++water) {
      const SceneUniforms& u = sceneU[q.detail][water];
      scene[q.detail][water].Use();
      Set(u.viewProjection, viewProjection);
      Set(u.cameraPosition, v.eye);
      Set(u.ambient, rs.ambientColor * rs.ambientIntensity);
      Set(u.fog, rs.fog ? Vec2(rs.fogStart, fogEnd) : Vec2(0.0f));
      SetSky(sceneSkyU[q.detail][water], v, sunDir, sunColor);
    }
  }

  // True when the UI will lay an opaque panel over the whole window this frame.
  bool UiCoversWindow(int width, int height) const {
    if (drawWhenCovered) return false;
    const UiRenderer* ui = Engine::Get().FindSystem<UiRenderer>();
    return ui && ui->ready() && CoveringUiItem(CollectUiDrawList(), width, height) >= 0;
  }

  void DrawScene(const QualityProfile& q, const FrameView& v) {
    Vec3 sunDir, sunColor;
    Sun(sunDir, sunColor);
    const Mat4 viewProjection = v.projection * v.view;
    pixelsPerUnitAtOne = v.projection[1][1] * 0.5f * static_cast<float>(frameHeight);
    detailBias = q.detail == 0 ? 1 : 0;
    Collect(v, Frustum(viewProjection));
    UploadInstances();
    stats.objectsDrawn = stats.transparentDrawn = stats.particlesDrawn = 0;
    // The scene programs still get this frame's camera and light for DrawOverUi.
    SetSceneUniforms(q, v, viewProjection, sunDir, sunColor);
    if (stats.coveredByUi) return;

    if (straight) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, windowWidth, windowHeight);
    } else {
      target.BindForScene();
    }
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

    DrawOpaque(q.detail);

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
      DrawTransparent(q.detail);
      glDisable(GL_BLEND);
    }
    // Spray and sparks go over everything, glass included: they are the nearest thing.
    stats.particlesDrawn = particles.Draw(v.view, v.projection, v.eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    stats.objectsDrawn = static_cast<int>(opaque.size() + transparent.size());
    stats.transparentDrawn = static_cast<int>(transparent.size());
  }

  static int ScreenEffectBits(const QualityProfile& q, const ScreenEffects& fx) {
    return (q.smoothing ? 1 : 0) | (fx.colorGrading ? 2 : 0) | (fx.rainFade > 0.0f ? 4 : 0);
  }

  void DrawScreenPass(const QualityProfile& q, int width, int height) {
    const ScreenEffects& fx = ScreenEffects::Current();
    const int effects = ScreenEffectBits(q, fx);
    // Nothing to filter: a copy of the same size is cheapest as a blit, but a scaled one
    // costs the software renderer a third less as a plain pass than as a filtered blit.
    const bool sameSize = target.width() == width && target.height() == height;
    const ShaderProgram* program =
        effects || (!sameSize && target.samples() == 1) ? ScreenProgram(effects) : nullptr;
    if (!program) {
      target.BlitTo(0, width, height);
      return;
    }
    const ShaderProgram& screen = *program;
    target.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    screen.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture());
    glUniform1i(screen.Uniform("uScene"), 0);
    Set(screen.Uniform("uTexel"), Vec2(1.0f / static_cast<float>(target.width()),
                                       1.0f / static_cast<float>(target.height())));
    glUniform1f(screen.Uniform("uSaturation"), fx.saturation);
    glUniform1f(screen.Uniform("uContrast"), fx.contrast);
    Set(screen.Uniform("uTint"), fx.tint);
    glUniform1f(screen.Uniform("uRainFade"), std::clamp(fx.rainFade, 0.0f, 1.0f));
    Set(screen.Uniform("uRainShape"), fx.RainShape());
    glUniform1f(screen.Uniform("uTime"), static_cast<float>(Time::unscaledTime()));
    glUniform1f(screen.Uniform("uAspect"), static_cast<float>(width) / static_cast<float>(height));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // The 3D frame's size: a chosen frame height takes the place of the quality's own scale.
  static std::pair<int, int> FrameSize(const QualityProfile& q, int width, int height) {
    const int chosen = Screen::renderHeight();
    const float scale =
        chosen > 0 ? static_cast<float>(chosen) / static_cast<float>(height) : q.resolutionScale;
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)))};
  }

  bool EnsureTarget(const QualityProfile& q, int w, int h) {
    if (target.Ensure(w, h, q.samples)) return true;
    // Some drivers refuse multisampled targets; a plain one still shows the game.
    if (q.samples > 1 && target.Ensure(w, h, 1)) return true;
    LogError("Renderer: the offscreen framebuffer is incomplete at " + std::to_string(w) + "x" +
             std::to_string(h));
    return false;
  }

  // A frame of the window's own size with nothing for the screen pass to do goes straight
  // into the window (when it has a depth buffer): the copy would cost as much as a layer
  // of shading on the software renderer.
  bool DrawsStraightToWindow(const QualityProfile& q, int w, int h, int width, int height) const {
    return windowDepthBits > 0 && w == width && h == height && q.samples == 1 &&
           ScreenEffectBits(q, ScreenEffects::Current()) == 0;
  }

  void Frame() {
    const int width = Screen::width();
    const int height = Screen::height();
    if (width <= 0 || height <= 0) return;
    const int level = QualitySettings::GetQualityLevel();
    const QualityProfile& q = ProfileFor(level);
    if (!EnsureScenePrograms(q.detail)) return;
    const auto [w, h] = FrameSize(q, width, height);
    const FrameView view = PickView(static_cast<float>(w) / static_cast<float>(h));
    ScreenEffects::Current().FollowCamera(viewCamera ? viewCamera->gameObject() : nullptr);
    straight = DrawsStraightToWindow(q, w, h, width, height);
    if (!straight && !EnsureTarget(q, w, h)) return;
    stats.drawCalls = 0;
    stats.triangles = 0;
    stats.qualityLevel = level;
    stats.targetWidth = w;
    stats.targetHeight = h;
    stats.samples = straight ? 1 : target.samples();
    stats.straightToWindow = straight;
    stats.coveredByUi = UiCoversWindow(width, height);
    frameHeight = h;
    windowWidth = width;
    windowHeight = height;
    DrawScene(q, view);
    lastDetail = q.detail;
    if (!stats.coveredByUi && !straight) DrawScreenPass(q, width, height);
    // Leave a clean state for the passes drawn on top (the UI).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    if (Time::frameCount() % kPruneEveryFrames == 0) PruneCustomMeshes();
    stats.cachedMeshes =
        2 + 2 * kLevelsOfDetail + static_cast<int>(capsules.size() + custom.size());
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

void Renderer::DrawOverUi() {
  Impl& r = *impl_;
  if (r.failed || !r.initialised || SDL_GL_GetCurrentContext() != r.context) return;
  r.DrawOverUi();
}

void OverUiRenderer::OnRender() {
  if (Renderer* r = Engine::Get().FindSystem<Renderer>()) r->DrawOverUi();
}

void Renderer::OnSceneUnloaded() {
  if (impl_->initialised && !impl_->failed && SDL_GL_GetCurrentContext() == impl_->context)
    impl_->PruneCustomMeshes();
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
void Renderer::SetDrawWhenCovered(bool draw) { impl_->drawWhenCovered = draw; }
bool Renderer::ready() const { return impl_->initialised && !impl_->failed; }

}  // namespace engine
