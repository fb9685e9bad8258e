/*
 * Checks that triangle shapes built ahead of need equal those built directly, and that they are
 * handed out just for the request they were made for. Start takes a mesh and a scale, and Take
 * later gives the shape or an empty optional, which leaves the caller to build its own with
 * BuildTriangleShape. A match needs the same mesh object, unedited since Start, and the same
 * scale.
 */
#include "engine/physics/MeshShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using engine::Mesh;
using engine::Vec3;
using engine::physics_detail::BuildTriangleShape;
using engine::physics_detail::MeshShapesAhead;
using engine::physics_detail::TriangleShape;

// A bumpy strip of quads, as a slide's channel is.
std::shared_ptr<Mesh> Strip(int rows) {
  // There are rows + 1 lines of 4 vertices, so Strip(4) has 20 vertices and 24 triangles.
  auto mesh = std::make_shared<Mesh>();
  for (int z = 0; z <= rows; ++z)
    for (int x = 0; x < 4; ++x)
      mesh->vertices.push_back({static_cast<float>(x), std::sin(0.3f * static_cast<float>(z * x)),
                                0.7f * static_cast<float>(z)});
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(rows); ++z)
    for (std::uint32_t x = 0; x < 3; ++x) {
      // Line z starts at vertex z * 4. For z 1 and x 2 the corners are 6, 7, 10 and 11, giving
      // triangles 6, 10, 7 and 7, 10, 11.
      const std::uint32_t a = z * 4 + x, b = a + 1, c = a + 4, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

// The same tree and bounds, to the bit.
void ExpectSame(const TriangleShape& a, const TriangleShape& b) {
  const auto& na = a.shape->getOptimizedBvh()->getQuantizedNodeArray();
  const auto& nb = b.shape->getOptimizedBvh()->getQuantizedNodeArray();
  // These two must stop the test on failure: the memcmp below reads na.size() nodes from both
  // arrays and takes the address of the first.
  ASSERT_EQ(na.size(), nb.size());
  ASSERT_GT(na.size(), 0);
  EXPECT_EQ(std::memcmp(&na[0], &nb[0], sizeof(na[0]) * static_cast<std::size_t>(na.size())), 0);
  btVector3 loA, hiA, loB, hiB;
  a.shape->getAabb(btTransform::getIdentity(), loA, hiA);
  b.shape->getAabb(btTransform::getIdentity(), loB, hiB);
  EXPECT_EQ(std::memcmp(&loA, &loB, sizeof loA), 0);
  EXPECT_EQ(std::memcmp(&hiA, &hiB, sizeof hiA), 0);
  EXPECT_EQ(a.triangles->getNumTriangles(), b.triangles->getNumTriangles());
}

TEST(MeshShapesAhead, AShapeMadeAheadIsTheOneMadeOnTheSpot) {
  MeshShapesAhead ahead;
  const auto mesh = Strip(300);
  // A different factor on each axis makes a mixed-up or dropped scale show in the bounds.
  const Vec3 scale{1.0f, 1.5f, 0.5f};
  ahead.Start(mesh, scale);
  // Nothing happens between Start and Take, so the shape must be there even when it is asked for
  // at once.
  const std::optional<TriangleShape> made = ahead.Take(*mesh, scale);
  ASSERT_TRUE(made.has_value());
  ExpectSame(*made, BuildTriangleShape(mesh->vertices, mesh->indices, scale));
  EXPECT_FALSE(ahead.Take(*mesh, scale).has_value()) << "each one is taken once";
}

TEST(MeshShapesAhead, OnlyTheSameMeshEditAndScaleTakeIt) {
  const Vec3 scale{1.0f};
  struct Case {
    const char* what;
    bool edit, otherScale, otherMesh, meshGone;
  };
  for (Case c : {Case{"an edit", true, false, false, false},
                 Case{"another scale", false, true, false, false},
                 Case{"another mesh", false, false, true, false},
                 Case{"a mesh gone", false, false, false, true}}) {
    MeshShapesAhead ahead;
    auto mesh = Strip(40);
    ahead.Start(mesh, scale);
    // The vertices stay as they were; the mark alone must make the shape stale.
    if (c.edit) mesh->MarkChanged();
    // Equal contents in another object: the match goes by which mesh it is, not by what it holds.
    auto other = Strip(40);
    const Mesh* asked = c.otherMesh ? other.get() : mesh.get();
    if (c.meshGone) {
      // A copy made after the mesh went is not the mesh the shape was made from.
      *other = *mesh;
      // This drops the test's own hold on the mesh, so the copy above has to come first.
      mesh.reset();
      asked = other.get();
    }
    EXPECT_FALSE(ahead.Take(*asked, c.otherScale ? Vec3(2.0f) : scale).has_value()) << c.what;
  }
}

TEST(MeshShapesAhead, MeshesWithoutWholeTrianglesAreLeftToTheStep) {
  MeshShapesAhead ahead;
  auto bad = Strip(4);
  // One index out of range in the last triangle is enough to refuse the whole mesh.
  bad->indices.back() = 1000;  // past the vertices
  ahead.Start(bad, Vec3(1.0f));
  EXPECT_FALSE(ahead.Take(*bad, Vec3(1.0f)).has_value());
  ahead.Start(nullptr, Vec3(1.0f));  // no mesh at all
}

}  // namespace
