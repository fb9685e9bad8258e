/*
 * Builds the primitive meshes and checks them purely by arithmetic on their vertex and index
 * arrays. The closed shapes share one table-driven test of their indices, normals, extent and
 * winding. The plane has no inside to face away from, so its own test checks its upward winding
 * and its uvs. The last test hands incomplete and broken meshes to the step that fills in missing
 * attributes.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Mesh;
using engine::Vec3;

struct Case {
  std::string name;
  std::function<Mesh()> make;
  Vec3 halfExtent;  // the unit shape's half size along each axis
};

// A capsule's argument is its full height, so 2.5 gives a half size of 1.25. A height of 0.5 is
// less than the diameter of 1, and the expected half size then stays at 0.5, as for a sphere.
const Case kCases[] = {
    {"box", [] { return engine::primitives::Box(); }, {0.5f, 0.5f, 0.5f}},
    {"sphere", [] { return engine::primitives::Sphere(); }, {0.5f, 0.5f, 0.5f}},
    {"coarse sphere", [] { return engine::primitives::Sphere(8, 5); }, {0.5f, 0.5f, 0.5f}},
    {"cylinder", [] { return engine::primitives::Cylinder(); }, {0.5f, 0.5f, 0.5f}},
    {"capsule", [] { return engine::primitives::Capsule(2.5f); }, {0.5f, 1.25f, 0.5f}},
    {"short capsule", [] { return engine::primitives::Capsule(0.5f); }, {0.5f, 0.5f, 0.5f}},
};

TEST(PrimitiveMeshesTest, ClosedShapesAreWellFormedAndFaceOutwards) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Mesh m = c.make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_EQ(m.uvs.size(), m.vertices.size());
    // Fatal on purpose: the winding loop below reads vertices through these indices, and one out
    // of range would read past the array.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    // The bounds start inverted, so the first vertex replaces both of them.
    Vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
      // Normals point away from the centre (every shape here is convex).
      EXPECT_GE(glm::dot(m.normals[i], m.vertices[i]), -1e-4f);
      lo = glm::min(lo, m.vertices[i]);
      hi = glm::max(hi, m.vertices[i]);
    }
    // Within the unit size; coarse rings may stop a little short of it.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(hi[axis], c.halfExtent[axis] + 1e-4f);
      // For a half size of 0.5 the furthest vertex must lie between 0.475 and 0.5001.
      EXPECT_GE(hi[axis], 0.95f * c.halfExtent[axis]);
      EXPECT_GE(lo[axis], -c.halfExtent[axis] - 1e-4f);
      EXPECT_LE(lo[axis], -0.95f * c.halfExtent[axis]);
    }
    // The renderer culls by winding: every face must wind outwards.
    int inward = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                 d = m.vertices[m.indices[t + 2]];
      // The cross product's direction follows the winding and its length is twice the triangle's
      // area, so a near-zero length marks a sliver with no usable direction.
      const Vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-8f) continue;  // the poles' degenerate slivers
      // The shapes are convex and centred on the origin, so a face's centroid, taken as a vector,
      // points outwards. A normal that disagrees with it means the winding is reversed.
      if (glm::dot(n, (a + b + d) / 3.0f) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(PrimitiveMeshesTest, PlaneFacesUpWithUvsAcrossIt) {
  const Mesh m = engine::primitives::Plane();
  ASSERT_EQ(m.indices.size(), 6u);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
               c = m.vertices[m.indices[t + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    // Positions from -0.5 to 0.5 map to uvs from 0 to 1.
    EXPECT_FLOAT_EQ(m.uvs[i].x, m.vertices[i].x + 0.5f);
    EXPECT_FLOAT_EQ(m.uvs[i].y, m.vertices[i].z + 0.5f);
  }
}

TEST(PrimitiveMeshesTest, CompleteForDrawingFillsNormalsAndUvs) {
  Mesh m;
  // The edges (0,0,1) and (1,0,0) have the cross product (0,1,0), hence the upward normals
  // expected below.
  m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  m.indices = {0, 1, 2};
  engine::primitives::CompleteForDrawing(m);
  ASSERT_EQ(m.normals.size(), 3u);
  ASSERT_EQ(m.uvs.size(), 3u);
  for (const Vec3& n : m.normals) {
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
  }

  Mesh given = m;
  given.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  engine::primitives::CompleteForDrawing(given);
  EXPECT_EQ(given.normals[0], Vec3(1, 0, 0)) << "normals the mesh brings are kept";

  Mesh broken;
  broken.vertices = {{0, 0, 0}};
  // Index 0 is valid, but 5 and 7 lie past the single vertex.
  broken.indices = {0, 5, 7};
  engine::primitives::CompleteForDrawing(broken);
  EXPECT_EQ(broken.normals.size(), 1u) << "bad indices are skipped, not followed";
}

}  // namespace
