/*
 * Slides a tagged box through two trigger volumes and checks what a checkpoint records, and what a
 * revival makes of it. The record lives in statics of Checkpoint and PlayerMove: the last point,
 * the score held there and whether a counting checkpoint was reached. Reset() then builds a new
 * vehicle from the template at the last point.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Checkpoint;
using game::PlayerMove;

// Two checkpoint volumes on a line and a box the test slides through them.
class CheckpointTest : public testsupport::EngineTest {
 protected:
  // The start line sits at z 10 and the middle checkpoint at z 30. Both are one unit deep, so a
  // ride to 12 meets only the first, and a ride to 32 from the origin meets both.
  void SetUp() override {
    EngineTest::SetUp();
    vehicleTemplate = engine_->CreateTemplate("Vehicle");
    vehicleTemplate->SetTag("Player");
    start = Volume("StartLine", 10.0f, true);
    mid = Volume("Mid", 30.0f, false);
    rider = GameObject::Create("Rider");
    rider->SetTag("Player");
    rider->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    body = rider->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->allowSleep = false;
  }
  GameObject* Volume(const std::string& name, float z, bool startLine) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition({0, 0, z});
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = {4, 4, 1};
    box->isTrigger = true;
    auto* cp = g->AddComponent<Checkpoint>();
    cp->isStartLineCheckpoint = startLine;
    cp->motorcyclePrefab = vehicleTemplate;
    cp->objectToChangeColor = g->AddComponent<engine::MeshRenderer>();
    return g;
  }
  // Moves the rider forward through physics, so that the trigger contacts really happen. The
  // target must lie ahead and the way must be free, since the loop ends only on reaching z. The
  // three frames at rest let late contacts be handled before the test looks.
  void RideTo(float z) {
    body->SetVelocity({0, 0, 20});
    while (rider->transform()->position().z < z) Frames(1);
    body->SetVelocity({0, 0, 0});
    Frames(3);
  }
  GameObject *vehicleTemplate, *start, *mid, *rider;
  engine::Rigidbody* body;
};

TEST_F(CheckpointTest, StartLineDoesNotCountTheMiddleOneDoes) {
  Frames(1);
  RideTo(12.0f);
  EXPECT_EQ(Checkpoint::lastPoint.get(), start);
  EXPECT_FALSE(PlayerMove::hasEnterenCheckpoint);
  PlayerMove::score = 400;
  RideTo(32.0f);
  EXPECT_EQ(Checkpoint::lastPoint.get(), mid);
  EXPECT_TRUE(PlayerMove::hasEnterenCheckpoint);
  EXPECT_EQ(Checkpoint::scoreAtLastPoint, 400);
  EXPECT_EQ(mid->GetComponent<engine::MeshRenderer>()->material.color, engine::Vec4(0, 1, 0, 1));
}

TEST_F(CheckpointTest, TouchingTheSameCheckpointAgainChangesNothing) {
  Frames(1);
  RideTo(32.0f);
  PlayerMove::score = 800;
  // Back through it and forward again.
  rider->transform()->SetPosition({0, 0, 27});
  // At z 27 the box ends at 27.5, clear of the volume that begins at 29.5. The frames there make
  // the next ride a true second entry.
  Frames(2);
  RideTo(32.0f);
  // The score was still 0 at the first touch; a second recording would have stored 800.
  EXPECT_EQ(Checkpoint::scoreAtLastPoint, 0);
}

TEST_F(CheckpointTest, OnlyThePlayerActivatesACheckpoint) {
  rider->SetTag("Untagged");
  Frames(1);
  RideTo(32.0f);
  EXPECT_FALSE(Checkpoint::lastPoint);
}

TEST_F(CheckpointTest, ReviveSpawnsAFreshVehicleUprightAtTheCheckpoint) {
  Frames(1);
  RideTo(32.0f);
  GameObject* spawned = Checkpoint::Reset();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform()->position(), Vec3(0, 0, 30));
  EXPECT_EQ(spawned->transform()->rotation(), engine::Quat(1, 0, 0, 0));
  EXPECT_TRUE(spawned->CompareTag("Player"));
}

TEST_F(CheckpointTest, ACheckpointOfAnUnloadedSceneReadsAsNone) {
  Frames(1);
  RideTo(32.0f);
  engine_->RegisterScene(1, "Other", [] {});
  engine_->LoadScene(1);
  // The static outlives the scene but its object does not, so the reference must read as empty
  // instead of dangling.
  EXPECT_FALSE(Checkpoint::lastPoint);
  EXPECT_EQ(Checkpoint::Reset(), nullptr);
}

}  // namespace
