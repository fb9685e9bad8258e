/*
 * Sweeps a flat-sided cross-section along a spline and writes inward-facing triangles to a mesh
 * for the renderer on the same object. Update decides when to build, comparing the spline's
 * version with the one last built. Refresh then turns the shape into edges, picks ring positions,
 * emits vertices ring by ring and joins neighbouring rings with triangles. A failed build also
 * counts as initialized and leaves an earlier mesh in place.
 */
#include "engine/spline/SplineMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// One flat side of the cross-section, from corner a to corner b, in (right, up)
// units, with its inward normal.
struct Edge {
  Vec2 a, b, normal;
};

// Each edge starts at the corner where the previous one ended, so the texture coordinate that
// Refresh accumulates around the shape stays continuous. At 20 by 2 without offset, the corners
// lie 10 to either side and 1 above and below.
std::vector<Edge> CrossSectionEdges(SplineMeshGenerator::CrossSection shape, float w, float h,
                                    Vec2 o) {
  float x = w * 0.5f, y = h * 0.5f;
  Edge left{o + Vec2(-x, y), o + Vec2(-x, -y), {1, 0}};
  Edge bottom{o + Vec2(-x, -y), o + Vec2(x, -y), {0, 1}};
  Edge right{o + Vec2(x, -y), o + Vec2(x, y), {-1, 0}};
  Edge top{o + Vec2(x, y), o + Vec2(-x, y), {0, -1}};
  if (shape == SplineMeshGenerator::CrossSection::Channel) return {left, bottom, right};
  if (shape == SplineMeshGenerator::CrossSection::Roof) return {top};
  return {bottom, right, top, left};
}

// Relative positions of the cross-sections along the spline.
std::vector<float> RingPositions(const Spline& s, float ringsPerUnit, bool optimize, float angle) {
  // At least two rings, so both ends exist and the division by count - 1 holds. Length 10 at 1
  // ring per unit gives 11.
  int count =
      std::max(2, static_cast<int>(std::ceil(s.Length() * std::max(ringsPerUnit, 0.0f))) + 1);
  std::vector<float> out;
  float cosLimit = std::cos(glm::radians(std::max(angle, 0.0f)));
  Vec3 keptTangent{0.0f};
  for (int i = 0; i < count; ++i) {
    float f = static_cast<float>(i) / (count - 1);
    Vec3 tangent = s.GetTangent(f);
    bool ends = i == 0 || i == count - 1;
    // Compared with the last kept ring, not the previous sample, so a slow bend adds up: with a
    // limit of 1 degree and 0.4 degrees per sample, the samples at 0.4 and 0.8 drop out and 1.2
    // stays.
    if (optimize && !ends && glm::dot(tangent, keptTangent) > cosLimit) continue;
    keptTangent = tangent;
    out.push_back(f);
  }
  return out;
}

}  // namespace

SplineMeshGenerator::SplineMeshGenerator(const SplineMeshGenerator& other)
    : Behaviour(other),
      spline(other.spline),
      shape(other.shape),
      width(other.width),
      height(other.height),
      offset(other.offset),
      ringsPerUnit(other.ringsPerUnit),
      optimize(other.optimize),
      optimizeAngle(other.optimizeAngle),
      cache(other.cache),
      swapUV(other.swapUV),
      addCollider(other.addCollider),
      autoRefresh(other.autoRefresh) {
  // With caching a clone starts with its original's mesh; it rebuilds only if its
  // spline differs. Without, every copy builds its own.
  if (cache && other.initialized_) {
    mesh = other.mesh;
    builtVersion_ = other.builtVersion_;
    initialized_ = true;
  }
}

engine::Spline* SplineMeshGenerator::Source() const {
  if (engine::Spline* s = spline.get()) return s;
  return GetComponent<engine::Spline>();
}

void SplineMeshGenerator::Update() {
  // One that does not follow its spline has nothing to look at once it is built.
  if (initialized_ && !autoRefresh) return;
  engine::Spline* s = Source();
  if (initialized_ && (!s || s->version() == builtVersion_)) return;
  Refresh();
}

bool SplineMeshGenerator::Refresh() {
  engine::Spline* s = Source();
  std::string name = gameObject() ? gameObject()->name() : std::string("?");
  if (!s || s->SegmentCount() == 0 || s->Length() <= 0.0f) {
    if (!initialized_)
      LogError("SplineMeshGenerator on '" + name +
               "': no spline with two or more control points to extrude");
    initialized_ = true;  // reported once; nothing will come of waiting
    return false;
  }
  // The negated comparison refuses NaN too; width is a divisor below.
  if (!(width > 0.0f) || !(height > 0.0f)) {
    LogError("SplineMeshGenerator on '" + name + "': width and height must be above 0");
    initialized_ = true;
    return false;
  }
  auto edges = CrossSectionEdges(shape, width, height, offset);
  float perimeter = 0.0f;
  for (const Edge& e : edges) perimeter += glm::length(e.b - e.a);

  // A new Mesh instead of an edit of the current one, which clones may share through the copy
  // constructor.
  auto out = std::make_shared<Mesh>();
  std::vector<float> rings = RingPositions(*s, ringsPerUnit, optimize, optimizeAngle);
  Transform* own = transform();
  for (float f : rings) {
    // Spline space to this object's space (the spline may sit on another object).
    Vec3 p = own ? own->InverseTransformPoint(s->InterpolateWorld(f)) : s->Interpolate(f);
    Quat q = s->GetOrientationWorld(f);
    if (own) q = glm::inverse(own->rotation()) * q;
    Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0);
    // One texture repeat per width travelled: distance 40 at width 20 gives v = 2.
    float v = s->RelativeToDistance(f) / width;
    float around = 0.0f;
    for (const Edge& e : edges) {
      Vec3 n = right * e.normal.x + up * e.normal.y;
      for (Vec2 c : {e.a, e.b}) {
        // Neighbouring edges do not share corner vertices, since each side needs its own normal to
        // look flat.
        out->vertices.push_back(p + right * c.x + up * c.y);
        out->normals.push_back(n);
        float u = (c == e.a ? around : around + glm::length(e.b - e.a)) / perimeter;
        out->uvs.push_back(swapUV ? Vec2(v, u) : Vec2(u, v));
      }
      around += glm::length(e.b - e.a);
    }
  }
  auto perRing = static_cast<std::uint32_t>(edges.size() * 2);
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
      // a and b are this edge's corners on ring r, c and d the same corners one ring on. For a
      // Tube (8 vertices per ring), ring 1 and edge 2 give 12, 13, 20 and 21.
      std::uint32_t a = r * perRing + e * 2, b = a + 1, c = a + perRing, d = b + perRing;
      // Counter-clockwise about the inward normal.
      out->indices.insert(out->indices.end(), {a, c, b, b, c, d});
    }
  out->MarkChanged();
  mesh = out;
  builtVersion_ = s->version();
  initialized_ = true;
  if (GameObject* obj = gameObject()) {
    auto* renderer = obj->GetComponent<MeshRenderer>();
    if (!renderer) renderer = obj->AddComponent<MeshRenderer>();
    renderer->shape = PrimitiveShape::Mesh;
    renderer->mesh = mesh;
  }
  return true;
}

}  // namespace engine
