/*
 * Builds meshes around a straight spline and checks their size, facing, rebuilding and sharing
 * between clones. Chute() puts a spline and a generator on one object; the mesh then appears
 * either in the next frame or at once through Refresh(). The expected counts follow from the
 * length of the path, with one cross-section per unit plus one, and from the number of sides of
 * the shape. Mesh pointers are compared to tell a rebuilt mesh from a kept or shared one.
 */
#include "engine/spline/SplineMeshGenerator.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Spline;
using engine::SplineMeshGenerator;
using engine::Vec3;

class SplineMeshGeneratorTest : public testsupport::EngineTest {
 protected:
  // A 10-unit straight chute along +Z with a generator, 20 wide and 2 high.
  SplineMeshGenerator* Chute(SplineMeshGenerator::CrossSection shape) {
    GameObject* obj = GameObject::Create("Generator 0");
    spline = obj->AddComponent<Spline>();
    spline->AddControlPoint({0, 0, 0});
    spline->AddControlPoint({0, 0, 10});
    auto* gen = obj->AddComponent<SplineMeshGenerator>();
    gen->shape = shape;
    gen->width = 20;
    gen->height = 2;
    return gen;
  }
  // Starts from the first vertex, so the mesh must have at least one.
  static void Bounds(const engine::Mesh& m, Vec3& lo, Vec3& hi) {
    lo = hi = m.vertices.front();
    for (Vec3 v : m.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  Spline* spline = nullptr;
};

TEST_F(SplineMeshGeneratorTest, ChannelAndTubeVertexCountsAndBounds) {
  struct Case {
    SplineMeshGenerator::CrossSection shape;
    std::size_t vertices, indices;
  };
  // 11 cross-sections; each side of the rectangle has its own two vertices.
  const Case cases[] = {{SplineMeshGenerator::CrossSection::Tube, 11 * 4 * 2, 10 * 4 * 6},
                        {SplineMeshGenerator::CrossSection::Channel, 11 * 3 * 2, 10 * 3 * 6}};
  // A tube has 11 x 4 x 2 = 88 vertices, and its 10 gaps x 4 sides x 2 triangles x 3 corners make
  // 240 indices. A channel has one side less: 66 vertices and 180 indices.
  for (const Case& c : cases) {
    // Gives each case a fresh engine without the objects of the last one; the fixture's pointer
    // has to follow, since Frames() comes next.
    engine_ = &engine::Engine::Reset();
    SplineMeshGenerator* gen = Chute(c.shape);
    EXPECT_FALSE(gen->IsInitialized());
    Frames(1);
    ASSERT_TRUE(gen->IsInitialized());
    ASSERT_TRUE(gen->mesh);
    const engine::Mesh& m = *gen->mesh;
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.normals.size(), c.vertices);
    EXPECT_EQ(m.uvs.size(), c.vertices);
    EXPECT_EQ(m.indices.size(), c.indices);
    Vec3 lo, hi;
    Bounds(m, lo, hi);
    // A width of 20 and a height of 2 centred on the path give x from -10 to 10 and y from -1 to
    // 1.
    EXPECT_LE(glm::length(lo - Vec3(-10, -1, 0)), 1e-3f);
    EXPECT_LE(glm::length(hi - Vec3(10, 1, 10)), 1e-3f);
    auto* renderer = gen->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, engine::PrimitiveShape::Mesh);
    EXPECT_EQ(renderer->mesh, gen->mesh);
  }
}

TEST_F(SplineMeshGeneratorTest, FacesPointInwardsAndUvsSwapOnRequest) {
  SplineMeshGenerator* gen = Chute(SplineMeshGenerator::CrossSection::Tube);
  gen->Refresh();
  const engine::Mesh& m = *gen->mesh;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
         c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::cross(b - a, c - a);
    // The cross product takes its direction from the order of the corners, so a positive dot
    // product means that winding and stored normal agree.
    EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
    // Inwards: towards the path running along the middle.
    Vec3 centre(0, 0, (a.z + b.z + c.z) / 3.0f);
    EXPECT_GT(glm::dot(m.normals[m.indices[i]], centre - (a + b + c) / 3.0f), 0.0f);
  }
  // Copied by value and later compared through gen->mesh, because a rebuild can put a new mesh in
  // place of the one m refers to.
  engine::Vec2 uv = m.uvs.back();
  gen->swapUV = true;
  gen->Refresh();
  EXPECT_EQ(gen->mesh->uvs.back(), engine::Vec2(uv.y, uv.x));
}

TEST_F(SplineMeshGeneratorTest, RebuildsWhenTheSplineChangesAndOptimisesStraights) {
  SplineMeshGenerator* gen = Chute(SplineMeshGenerator::CrossSection::Channel);
  gen->addCollider = false;
  Frames(1);
  // Keeps hold of the first mesh, so a later one cannot turn up at the same address and pass for
  // it.
  auto first = gen->mesh;
  Frames(1);
  EXPECT_EQ(gen->mesh, first);  // unchanged spline: no rebuild
  spline->SetControlPointPosition(1, {0, 0, 20});
  Frames(1);
  EXPECT_NE(gen->mesh, first);
  // The path is now 20 units long, which gives 21 cross-sections.
  EXPECT_EQ(gen->mesh->vertices.size(), 21u * 3 * 2);
  EXPECT_FALSE(gen->WantsCollider());

  gen->optimize = true;
  gen->Refresh();
  EXPECT_EQ(gen->mesh->vertices.size(), 2u * 3 * 2);  // a straight needs only its ends
}

TEST_F(SplineMeshGeneratorTest, ClonesShareACachedMeshAndMissingSplinesAreReported) {
  SplineMeshGenerator* gen = Chute(SplineMeshGenerator::CrossSection::Tube);
  Frames(1);
  GameObject* copy = engine::Instantiate(gen->gameObject());
  auto* cgen = copy->GetComponent<SplineMeshGenerator>();
  // With the cache on, the clone is ready before any frame has run.
  EXPECT_TRUE(cgen->IsInitialized());
  Frames(1);
  EXPECT_EQ(cgen->mesh, gen->mesh);

  // Set on the source before cloning, so the new clone starts with the cache off and has to build
  // its own mesh in the next frame.
  gen->cache = false;
  GameObject* own = engine::Instantiate(gen->gameObject());
  EXPECT_FALSE(own->GetComponent<SplineMeshGenerator>()->IsInitialized());
  Frames(1);
  EXPECT_NE(own->GetComponent<SplineMeshGenerator>()->mesh, gen->mesh);

  auto* lonely = GameObject::Create("Generator 1")->AddComponent<SplineMeshGenerator>();
  Frames(1);
  // Without a spline the generator still counts as initialised; it reports the error and leaves
  // its mesh null.
  EXPECT_TRUE(lonely->IsInitialized());
  EXPECT_EQ(lonely->mesh, nullptr);
  EXPECT_TRUE(LoggedError("SplineMeshGenerator on 'Generator 1': no spline"));
}

}  // namespace
