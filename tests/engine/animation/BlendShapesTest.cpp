/*
 * Checks that blend shape weights move and scale child parts, using small objects built in each
 * test. A shape is added first and gives an index, targets then tie a part to it with a position
 * and a scale offset, and a weight from 0 to 100 says how much of those offsets is added to the
 * part's rest pose.
 */
#include "engine/animation/BlendShapes.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using engine::BlendShapes;
using engine::Vec3;

class BlendShapesTest : public testsupport::EngineTest {};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(BlendShapesTest, WeightsMoveAndStretchThePartsFromTheirRestPose) {
  engine::GameObject* face = engine_->CreateObject("Face");
  engine::GameObject* lid = engine_->CreateObject("Lid", face->transform());
  // The rest pose is set before the targets are added, since the expected values are offsets from
  // it.
  lid->transform()->SetLocalPosition({0, 1, 0});
  lid->transform()->SetLocalScale({2, 2, 2});
  auto* shapes = face->AddComponent<BlendShapes>();
  const int close = shapes->AddBlendShape("Close");
  const int wide = shapes->AddBlendShape("Wide");
  shapes->AddTarget(close, lid->transform(), {0, -1, 0}, {0, -1.5f, 0});
  shapes->AddTarget(wide, lid->transform(), {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(shapes->blendShapeCount(), 2);
  EXPECT_EQ(shapes->GetBlendShapeIndex("Wide"), 1);
  EXPECT_EQ(shapes->GetBlendShapeIndex("Smile"), -1);

  struct Case {
    float close, wide;
    Vec3 position, scale;
  };
  // At close = 50, y is 1 - 0.5 = 0.5 and scale y is 2 - 0.75 = 1.25; wide = 100 adds 1 to scale
  // x. The last row returns to zero and must give the exact rest pose, so nothing may build up
  // between rows.
  const Case cases[] = {
      {0, 0, {0, 1, 0}, {2, 2, 2}},         {100, 0, {0, 0, 0}, {2, 0.5f, 2}},
      {50, 0, {0, 0.5f, 0}, {2, 1.25f, 2}}, {50, 100, {0, 0.5f, 0}, {3, 1.25f, 2}},
      {250, -20, {0, 0, 0}, {2, 0.5f, 2}},  // clamped to 0..100
      {0, 0, {0, 1, 0}, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    shapes->SetBlendShapeWeight(close, c.close);
    shapes->SetBlendShapeWeight(wide, c.wide);
    ExpectNear(lid->transform()->localPosition(), c.position);
    ExpectNear(lid->transform()->localScale(), c.scale);
  }
  EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(close), 0.0f);
}

TEST_F(BlendShapesTest, ABadIndexLogsAndChangesNothing) {
  auto* shapes = engine_->CreateObject("Face")->AddComponent<BlendShapes>();
  shapes->SetBlendShapeWeight(1, 50.0f);
  EXPECT_TRUE(Logged("has no blend shape 1 on 'Face'"));
  EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(1), 0.0f);
}

TEST_F(BlendShapesTest, AClonedModelMorphsItsOwnParts) {
  engine::GameObject* face = engine_->CreateTemplate("Face");
  engine::GameObject* eye = engine_->CreateObject("Eye", face->transform());
  auto* shapes = face->AddComponent<BlendShapes>();
  shapes->AddTarget(shapes->AddBlendShape("Blink"), eye->transform(), {}, {0, -0.9f, 0});
  engine::GameObject* clone = engine::Instantiate(face);
  // The target was registered with the template's eye, so cloning must redirect it to the clone's.
  // Scale y becomes 1 - 0.9 = 0.1 there and stays 1 on the template.
  clone->GetComponent<BlendShapes>()->SetBlendShapeWeight(0, 100.0f);
  EXPECT_NEAR(clone->transform()->Find("Eye")->localScale().y, 0.1f, 1e-5f);
  EXPECT_NEAR(eye->transform()->localScale().y, 1.0f, 1e-5f);
}

}  // namespace
