/*
 * Builds the vertices, normals, UVs and indices of the primitive shapes, and fills in what any
 * other mesh lacks for drawing. Sphere, Capsule and the side of Cylinder are profiles, listed as
 * rings from bottom to top, which AddLathe sweeps around Y; flat parts place their corners
 * themselves. The helpers append to the mesh they are given, so parts can be joined, and the order
 * of corners decides which way a face looks.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

namespace engine::primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds to all three lists together so that one index fits each of them, and returns that index for
// building triangles.
std::uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Two triangles a-b-c and a-c-d; the caller passes the corners in outward winding.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of rings around Y: ring r at height heights[r] with radius radii[r].
// Normals come from the caller so spheres and cylinder sides share the code.
void AddLathe(Mesh& m, int slices, const std::vector<float>& heights,
              const std::vector<float>& radii, const std::vector<Vec2>& normalsRY) {
  // Indices start after what the mesh already holds, so a lathe can follow other parts.
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  // The three profile lists must be equally long and hold at least two rings, as V is divided by
  // rings - 1.
  const int rings = static_cast<int>(heights.size());
  for (int r = 0; r < rings; ++r) {
    // There is one vertex more than slices: the last sits where the first does but has U = 1
    // instead of 0. Sharing the first would squeeze the whole texture backwards into the last
    // slice.
    for (int s = 0; s <= slices; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
      const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const Vec3 p = dir * radii[r] + Vec3(0.0f, heights[r], 0.0f);
      const Vec3 n = glm::normalize(dir * normalsRY[r].x + Vec3(0.0f, normalsRY[r].y, 0.0f));
      // V follows the ring number, not the height. A capsule with 8 stacks has 18 rings, so its
      // straight part gets 1/17 of V however long it is.
      const Vec2 uv(static_cast<float>(s) / static_cast<float>(slices),
                    static_cast<float>(r) / static_cast<float>(rings - 1));
      AddVertex(m, p, n, uv);
    }
  }
  const auto stride = static_cast<std::uint32_t>(slices + 1);
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < slices; ++s) {
      // With 32 slices the stride is 33, so ring 1, slice 2 has lo = first + 35 and hi = first +
      // 68, the vertex straight above it.
      const std::uint32_t lo =
          first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t hi = lo + stride;
      // Rings go upwards and slices turn from +Z towards +X: lo, lo+1, hi+1 faces outwards.
      AddQuad(m, lo, lo + 1, hi + 1, hi);
    }
  }
}

void AddCap(Mesh& m, int slices, float y, bool top) {
  const Vec3 n(0.0f, top ? 1.0f : -1.0f, 0.0f);
  // The cap has its own rim vertices because their normals point along Y; sharing those of the
  // side would shade the edge as if it were round.
  const std::uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  for (int s = 0; s <= slices; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
    AddVertex(m, {0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int s = 0; s < slices; ++s) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    // The rim turns from +Z towards +X, and Z x X is +Y, so centre, a, a + 1 faces up. The bottom
    // swaps the last two to face down.
    if (top)
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    else
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
  }
}

}  // namespace

Mesh Box() {
  Mesh m;
  struct Face {
    Vec3 n, u, v;
  };
  // u x v = n for every face, so corners listed (-u-v, +u-v, +u+v, -u+v) wind outwards.
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  // Faces share no vertices, as each corner needs a different normal per face: 24 vertices and 36
  // indices in all.
  for (const Face& f : faces) {
    const Vec3 c = f.n * 0.5f;
    const std::uint32_t a = AddVertex(m, c - 0.5f * f.u - 0.5f * f.v, f.n, {0, 0});
    const std::uint32_t b = AddVertex(m, c + 0.5f * f.u - 0.5f * f.v, f.n, {1, 0});
    const std::uint32_t cc = AddVertex(m, c + 0.5f * f.u + 0.5f * f.v, f.n, {1, 1});
    const std::uint32_t d = AddVertex(m, c - 0.5f * f.u + 0.5f * f.v, f.n, {0, 1});
    AddQuad(m, a, b, cc, d);
  }
  return m;
}

Mesh Sphere(int slices, int stacks) {
  Mesh m;
  std::vector<float> heights, radii;
  std::vector<Vec2> normals;
  for (int i = 0; i <= stacks; ++i) {
    // The angle runs from -90 to 90 degrees. With 16 stacks, ring 8 is the equator, at height 0
    // and radius 0.5, while the end rings shrink to the poles.
    const float phi = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(stacks);
    heights.push_back(0.5f * std::sin(phi));
    radii.push_back(0.5f * std::cos(phi));
    normals.emplace_back(std::cos(phi), std::sin(phi));
  }
  AddLathe(m, slices, heights, radii, normals);
  return m;
}

Mesh Cylinder(int slices) {
  Mesh m;
  AddLathe(m, slices, {-0.5f, 0.5f}, {0.5f, 0.5f}, {{1.0f, 0.0f}, {1.0f, 0.0f}});
  AddCap(m, slices, 0.5f, true);
  AddCap(m, slices, -0.5f, false);
  return m;
}

Mesh Capsule(float heightOverDiameter, int slices, int stacks) {
  Mesh m;
  // Half the distance between the hemisphere centres. A ratio of 2 gives 0.5, so the ends lie at
  // -1 and 1; ratios below 1 are raised to 1, which gives a sphere.
  const float halfStraight = 0.5f * (std::max(heightOverDiameter, 1.0f) - 1.0f);
  std::vector<float> heights, radii;
  std::vector<Vec2> normals;
  // Lower hemisphere then upper; the two equator rings make the straight part.
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i <= stacks; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(stacks);
      // The lower half climbs from -90 degrees to 0 and the upper from 0 to 90, so both include
      // the equator.
      const float phi = half == 0 ? -0.5f * kPi * (1.0f - t) : 0.5f * kPi * t;
      const float centre = half == 0 ? -halfStraight : halfStraight;
      heights.push_back(centre + 0.5f * std::sin(phi));
      radii.push_back(0.5f * std::cos(phi));
      normals.emplace_back(std::cos(phi), std::sin(phi));
    }
  }
  AddLathe(m, slices, heights, radii, normals);
  return m;
}

Mesh Plane() {
  Mesh m;
  const Vec3 n(0, 1, 0);
  const std::uint32_t a = AddVertex(m, {-0.5f, 0, -0.5f}, n, {0, 0});
  const std::uint32_t b = AddVertex(m, {-0.5f, 0, 0.5f}, n, {0, 1});
  const std::uint32_t c = AddVertex(m, {0.5f, 0, 0.5f}, n, {1, 1});
  const std::uint32_t d = AddVertex(m, {0.5f, 0, -0.5f}, n, {1, 0});
  // From a, b lies along +Z and c along +X and +Z; their cross product is +Y, so the quad faces
  // up.
  AddQuad(m, a, b, c, d);
  return m;
}

void CompleteForDrawing(Mesh& mesh) {
  const std::size_t count = mesh.vertices.size();
  // A UV list of the wrong length is cut or padded with zeros and keeps the entries that fit,
  // whereas normals of the wrong length are all computed anew.
  if (mesh.uvs.size() != count) mesh.uvs.resize(count, Vec2(0.0f));
  if (mesh.normals.size() == count) return;
  mesh.normals.assign(count, Vec3(0.0f));
  // Indices left over after the last whole triangle are ignored: 7 indices make two triangles.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= count || b >= count || c >= count) continue;
    // The cross product is twice the triangle's area long. Adding it unnormalised lets larger
    // faces weigh more: legs of 2 and 2 at a right angle count 4, legs of 1 and 1 count 1.
    const Vec3 n =
        glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    mesh.normals[a] += n;
    mesh.normals[b] += n;
    mesh.normals[c] += n;
  }
  for (Vec3& n : mesh.normals) {
    const float len = glm::length(n);
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise; it
    // gets +Y instead of a division by zero.
    n = len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
  }
}

}  // namespace engine::primitives
