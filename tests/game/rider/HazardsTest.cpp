/*
 * Builds small scenes around the rider's hazards and steps the engine to see what a contact does:
 * a bystander breaks up, a barrel blows, a hunter carries its prey off, a mover drifts. Components
 * and their fields are set first, Frames then runs the simulation, and the checks read bodies,
 * parents, log lines and flags. 120 frames make one second, so Frames(60) is half a second. Some
 * outcomes hang on shared state: the game manager's deatheffect flag decides how a catch ends, and
 * PlayerMove reports a crash through static flags.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/CameraShot.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/Explosion.h"
#include "game/rider/FollowLookAt.h"
#include "game/rider/MoveMe.h"
#include "game/rider/NpcObject.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::PlayerMove;

class HazardsTest : public testsupport::EngineTest {
 protected:
  // A bystander of two pieces whose hit volume the vehicle drives into.
  game::NpcObject* Bystander(const std::string& title, float z) {
    GameObject* root = engine_->CreateObject("Npc");
    root->SetLayer(engine::LayerMask::LevelTriggers);
    root->transform()->SetPosition({0.0f, 0.0f, z});
    // The volume is 1 unit deep, so at z = 3 it spans 2.5 to 3.5 and a vehicle at the origin has
    // to drive to reach it. Its half width of 2 leaves the pieces, at x = ±2.5 with radius 0.3,
    // just outside it.
    auto* volume = root->AddComponent<engine::BoxCollider>();
    volume->size = {4.0f, 2.0f, 1.0f};
    volume->isTrigger = true;
    auto* npc = root->AddComponent<game::NpcObject>();
    npc->Title = title;
    for (float x : {-2.5f, 2.5f}) {
      GameObject* piece = engine_->CreateObject("Piece", root->transform());
      piece->transform()->SetLocalPosition({x, 0.5f, 0.0f});
      auto* body = piece->AddComponent<engine::Rigidbody>();
      // Kinematic bodies hold still until something releases them, so a cleared flag after the run
      // is proof of the hit.
      body->isKinematic = true;
      body->mass = 2.0f;
      piece->AddComponent<engine::SphereCollider>()->radius = 0.3f;
      // Force mode over one 0.02 s step: about (±2.5, 5) units per second for 2 kg.
      npc->ObjImpact.push_back({body, {x, 5.0f, 0.0f}, {0.0f, 0.0f, 0.1f}, 5000.0f});
    }
    return npc;
  }
};

TEST_F(HazardsTest, ABystanderIsHitOnceAndItsPiecesFlyOffThenVanish) {
  engine_->CreateObject("HUD")->AddComponent<game::UIController>();
  ridertest::Water();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, 0.0f});
  game::NpcObject* npc = Bystander("Boy", 3.0f);
  auto* spin = npc->gameObject()->AddComponent<game::MoveMe>();
  // Switched on here so that finding it off later shows the hit stopped the spin.
  spin->rotate = true;
  Frames(3);  // the body is in the world from its first physics step on
  v.body->SetVelocity({0.0f, 0.0f, 10.0f});
  // At 10 units per second, half a second covers about 5 units if nothing slows the hull, enough
  // to get past the volume's far face at 3.5.
  Frames(60);
  int hits = 0;
  // Counting the matching lines, instead of asking whether one exists, is what exposes a second
  // hit while the vehicle is still passing through.
  for (const auto& l : logLines_) hits += l == "PlayerTrig";
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(npc->GetComponent<engine::BoxCollider>()->IsEnabled());
  EXPECT_FALSE(spin->rotate);
  // Guards the loops below, which would pass without checking anything on an empty list. The
  // entries stay in the list after the hit; it is their body references that go empty later.
  ASSERT_EQ(npc->ObjImpact.size(), 2u);
  for (auto& piece : npc->ObjImpact) {
    ASSERT_TRUE(piece.rigidBody);
    EXPECT_FALSE(piece.rigidBody->isKinematic);
    // Thrown up and outwards, away from the vehicle's line.
    const Vec3 p = piece.rigidBody->transform()->position();
    // The pieces start at |x| = 2.5 and y = 0.5, so these limits ask for real movement outwards
    // and upwards, not just a released body.
    EXPECT_GT(std::abs(p.x), 2.6f);
    EXPECT_GT(p.y, 0.5f);
  }
  // Two more seconds are enough for the pieces to be destroyed, after which their references read
  // as false.
  Frames(120 * 2);
  for (auto& piece : npc->ObjImpact) EXPECT_FALSE(piece.rigidBody);
}

TEST_F(HazardsTest, MarkerTitlesOnlyShowTheBanner) {
  auto* ui = engine_->CreateObject("HUD")->AddComponent<game::UIController>();
  ui->npcPanel = engine_->CreateObject("NpcPanel");
  // Hidden beforehand, so that finding it active shows the contact opened it.
  ui->npcPanel->SetActive(false);
  ridertest::Water();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, 0.0f});
  // The vehicle takes the same run as against "Boy"; the title alone selects the banner over the
  // break-up, so the pieces must still be kinematic afterwards.
  game::NpcObject* npc = Bystander("Fuel", 3.0f);
  Frames(3);  // the body is in the world from its first physics step on
  v.body->SetVelocity({0.0f, 0.0f, 10.0f});
  Frames(60);
  EXPECT_TRUE(ui->npcPanel->ActiveSelf());
  EXPECT_FALSE(Logged("PlayerTrig"));
  for (auto& piece : npc->ObjImpact) EXPECT_TRUE(piece.rigidBody->isKinematic);
}

TEST_F(HazardsTest, TheBlastThrowsTheHeavyLayersThirtyTimesHarder) {
  struct Case {
    int layer;
    float force;
    bool detached;
  };
  // The heavy layers get 300 against 10 for the others, the factor of thirty. They also keep their
  // parent, while a body on another layer is cut loose from its holder before it flies.
  for (Case c : {Case{engine::LayerMask::Motorcycle, 300.0f, false},
                 Case{engine::LayerMask::Ragdoll, 300.0f, false}, Case{0, 10.0f, true},
                 Case{engine::LayerMask::LevelTriggers, 10.0f, true}}) {
    StartOver();
    GameObject* barrel = engine_->CreateObject("Barrel");
    auto* boom = barrel->AddComponent<game::Explosion>();
    EXPECT_FLOAT_EQ(boom->ForceFor(c.layer), c.force);
    // A body 2 units off on the layer, under a parent of its own.
    GameObject* holder = engine_->CreateObject("Holder");
    GameObject* thing = engine_->CreateObject("Thing", holder->transform());
    thing->SetLayer(c.layer);
    // With radius 0.5 the body's near edge is at x = 1.5 and the fuse ends at 0.5, so they never
    // touch at rest and the body can only be moved by the blast's reach.
    thing->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    auto* body = thing->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    // Without gravity the body's velocity comes from the blast, and a push away from the barrel
    // shows as a positive x.
    body->useGravity = false;
    thing->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* fuse = barrel->AddComponent<engine::SphereCollider>();
    fuse->radius = 0.5f;
    fuse->isTrigger = true;
    // The barrel and the body get a frame on their own first, so the vehicle's arrival is what
    // sets off the fuse.
    Frames(1);
    // Touched by a player-tagged body.
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.0f, 0.0f});
    v.body->useGravity = false;
    Frames(4);
    EXPECT_FALSE(body->isKinematic) << c.layer;
    EXPECT_EQ(thing->transform()->parent() == nullptr, c.detached) << c.layer;
    EXPECT_GT(body->velocity().x, 0.0f) << c.layer;
  }
}

TEST_F(HazardsTest, TheBarrelKillsTheMainVehiclesRider) {
  GameObject* barrel = engine_->CreateObject("Barrel");
  auto* fuse = barrel->AddComponent<engine::SphereCollider>();
  fuse->radius = 0.8f;
  fuse->isTrigger = true;
  barrel->AddComponent<game::Explosion>();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.0f, 0.0f});
  v.body->useGravity = false;
  // The sensor's object is wired to the vehicle by hand, since this scene has no PlayerScript or
  // rider.
  v.move->bodyTrigger = ridertest::MakeSensor(v.root->transform())->gameObject();
  Frames(4);
  // The two flags are separate stages: crash is the report, and crashed is set once PlayerMove has
  // acted on it.
  EXPECT_TRUE(PlayerMove::crash);
  EXPECT_TRUE(PlayerMove::crashed);
}

TEST_F(HazardsTest, CatchesAlternateBetweenCarriedAwayAndDropped) {
  GameObject* holder = engine_->CreateObject("GameManager");
  auto* gm = holder->AddComponent<game::GameManager>();
  gm->generateTrackAtStart = false;
  ASSERT_TRUE(gm->deatheffect);
  // The rounds share one game manager and are not reset, because the alternation lives in its
  // deatheffect flag. It starts true, so round 0 carries the prey off still kinematic and leaves
  // the flag false; round 1 drops it and sets the flag true; round 2 repeats round 0.
  for (int round = 0; round < 3; ++round) {
    GameObject* prey = engine_->CreateObject("Swimmer");
    prey->transform()->SetPosition({0.0f, 0.0f, 10.0f * float(round)});
    auto* body = prey->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    GameObject* grip = engine_->CreateObject("Grip", prey->transform());
    grip->SetTag("target");
    auto* reach = grip->AddComponent<engine::SphereCollider>();
    reach->radius = 0.5f;
    reach->isTrigger = true;
    GameObject* gull = engine_->CreateObject("Gull");
    // The gull starts 4 units above its prey and the two spheres meet at a distance of 1, so at
    // speed 6 the chase takes about half a second of the two allowed. The rounds lie 10 units
    // apart along z to keep their catches separate.
    gull->transform()->SetPosition({0.0f, 4.0f, 10.0f * float(round)});
    auto* claws = gull->AddComponent<engine::SphereCollider>();
    claws->radius = 0.5f;
    claws->isTrigger = true;
    auto* hunt = gull->AddComponent<game::FollowLookAt>();
    hunt->Target = prey;
    hunt->ismoving = true;
    hunt->speed = 6.0f;
    // Must be read before the frames run, because the catch flips the flag.
    const bool dropped = !gm->deatheffect;
    Frames(120 * 2);
    EXPECT_EQ(prey->transform()->parent(), gull->transform()) << round;
    EXPECT_TRUE(hunt->moveauto) << round;
    EXPECT_EQ(body->isKinematic, !dropped) << round;
    EXPECT_EQ(gm->deatheffect, dropped) << round;
  }
}

TEST_F(HazardsTest, ACatchReleasesTheCameraOnlyWhenItFollowedTheCatch) {
  GameObject* camObj = engine_->CreateObject("Cam");
  auto* cam = camObj->AddComponent<engine::VirtualCamera>();
  GameObject* player = engine_->CreateObject("Player");
  cam->follow = player->transform();
  cam->lookAt = player->transform();
  GameObject* prey = engine_->CreateObject("Swimmer");
  prey->AddComponent<engine::Rigidbody>()->isKinematic = true;
  GameObject* grip = engine_->CreateObject("Grip", prey->transform());
  grip->SetTag("target");
  grip->AddComponent<engine::SphereCollider>()->isTrigger = true;
  GameObject* gull = engine_->CreateObject("Gull");
  gull->AddComponent<engine::SphereCollider>()->isTrigger = true;
  gull->AddComponent<game::FollowLookAt>()->Target = prey;
  // Gull and grip both sit at the origin, so their triggers overlap from the start and no chase is
  // needed.
  Frames(120);
  ASSERT_EQ(prey->transform()->parent(), gull->transform());
  EXPECT_EQ(cam->follow.get(), player->transform());
  // Now the camera watches the prey of a second catch.
  GameObject* prey2 = engine_->CreateObject("Swimmer2");
  prey2->transform()->SetPosition({20.0f, 0.0f, 0.0f});
  prey2->AddComponent<engine::Rigidbody>()->isKinematic = true;
  GameObject* grip2 = engine_->CreateObject("Grip", prey2->transform());
  grip2->SetTag("target");
  grip2->AddComponent<engine::SphereCollider>()->isTrigger = true;
  GameObject* gull2 = engine_->CreateObject("Gull2");
  gull2->transform()->SetPosition({20.0f, 0.0f, 0.0f});
  gull2->AddComponent<engine::SphereCollider>()->isTrigger = true;
  gull2->AddComponent<game::FollowLookAt>()->Target = prey2;
  // Only follow moves to the prey; lookAt still points at the player. Both are expected empty
  // afterwards, so what the camera follows decides for the two together.
  cam->follow = prey2->transform();
  Frames(120);
  EXPECT_FALSE(cam->follow);
  EXPECT_FALSE(cam->lookAt);
}

TEST_F(HazardsTest, MoveMeDriftsAndSpinsInItsOwnSpace) {
  GameObject* ring = engine_->CreateObject("Ring");
  auto* m = ring->AddComponent<game::MoveMe>();
  m->translate = true;
  m->translation = {1.0f, 0.0f, 2.0f};
  m->direction = -1.0f;
  m->rotate = true;
  m->rotation = {0.0f, 90.0f, 0.0f};
  // One second at 90 degrees per second gives a yaw of 90. Direction is -1 here and the yaw is
  // still positive, so direction does not reverse the spin.
  Frames(120);
  const Vec3 p = ring->transform()->position();
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_NEAR(ring->transform()->eulerAngles().y, 90.0f, 0.5f);
  // It turned while it drifted, so the path bends; it went about 2.2 units in all.
  EXPECT_NEAR(glm::length(p), 2.0f, 0.4f);
}

}  // namespace
