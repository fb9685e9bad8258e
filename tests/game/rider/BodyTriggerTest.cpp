/*
 * Checks what the rider's body sensor does on contact: which volumes kill, what a death switches
 * off and which sounds play. MakeRig() hangs a vehicle in the air with a sensor and a rider, and
 * Volume() places a box over the body, so the physics step reports the contact by itself. The
 * outcome is read from static flags of PlayerMove and BodyTrigger and from the sensor's audio
 * sources. Tests with several cases call StartOver() before each rig, because those flags belong
 * to no single object.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using game::BodyTrigger;
using game::PlayerMove;

class BodyTriggerTest : public testsupport::EngineTest {
 protected:
  // A vehicle hanging still in the air (no gravity) with its rider's body sensor.
  BodyTrigger* MakeRig(int riderType = 0) {
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 5.0f, 0.0f});
    // Without gravity the rig stays where it is, so the only contacts are with the boxes a test
    // adds.
    v.body->useGravity = false;
    BodyTrigger* sensor = ridertest::MakeSensor(v.root->transform());
    // The vehicle is given its sensor and rider before the first frames run, so that both are
    // there when the components start.
    v.move->bodyTrigger = sensor->gameObject();
    v.move->characterIKSnap = ridertest::MakeRider(v.root->transform(), "Rider", riderType);
    vehicle_ = v;
    Frames(2);
    return sensor;
  }

  // A volume that the rider's body overlaps from the next physics step on.
  GameObject* Volume(const std::string& name, const std::string& tag, int layer, bool trigger,
                     float x = 0.0f) {
    GameObject* g = engine_->CreateObject(name);
    g->SetTag(tag);
    g->SetLayer(layer);
    // One unit above the vehicle's origin, at the height of the rider's body; x only shifts the
    // box sideways.
    g->transform()->SetPosition({x, 6.0f, 0.0f});
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = {0.5f, 0.5f, 0.5f};
    box->isTrigger = trigger;
    return g;
  }

  ridertest::Vehicle vehicle_;
};

// The exemption comes from the tag or the layer, not from being a trigger: the solid water box
// spares the rider, while a plain trigger on the default layer kills.
TEST_F(BodyTriggerTest, MarkerVolumesDoNotKillAnythingElseDoes) {
  struct Case {
    const char* name;
    const char* tag;
    int layer;
    bool trigger;
    bool kills;
  };
  const Case cases[] = {
      {"checkpoint", "Checkpoint", 0, true, false},
      {"water", "Water", engine::LayerMask::Water, false, false},
      {"coin", "Untagged", engine::LayerMask::LevelTriggers, true, false},
      {"stunt box", "Untagged", engine::LayerMask::Stunts, true, false},
      {"wall", "Untagged", 0, false, true},
      {"plain trigger", "Untagged", 0, true, true},
  };
  for (const Case& c : cases) {
    StartOver();
    BodyTrigger* sensor = MakeRig();
    Volume(c.name, c.tag, c.layer, c.trigger);
    Frames(6);
    EXPECT_EQ(PlayerMove::crash, c.kills) << c.name;
    // The log entry ends with the name of the object that was hit, which ties the death to this
    // volume.
    EXPECT_EQ(Logged(std::string("Dead By") + c.name), c.kills) << c.name;
    if (c.kills) {
      EXPECT_EQ(sensor->transform()->parent(), nullptr) << c.name;  // left where it happened
      EXPECT_TRUE(sensor->hitSC->isPlaying()) << c.name;
      EXPECT_TRUE(sensor->bonesCrackSC->isPlaying()) << c.name;
      EXPECT_TRUE(sensor->oohCrowdSC->isPlaying()) << c.name;
    }
  }
}

TEST_F(BodyTriggerTest, TwoDeadlyContactsInOneStepKillOnce) {
  auto haptics = std::make_unique<engine::RecordingHaptics>();
  // Kept to read the pulses later, since ownership moves to Haptics on the next line.
  engine::RecordingHaptics* pulses = haptics.get();
  engine::Haptics::Use(std::move(haptics));
  BodyTrigger* sensor = MakeRig();
  // The boxes are half a unit wide and their centres 0.2 apart, so the body touches both in the
  // same step.
  Volume("WallA", "Untagged", 0, false, -0.1f);
  Volume("WallB", "Untagged", 0, false, 0.1f);
  Frames(6);
  EXPECT_TRUE(PlayerMove::crash);
  EXPECT_EQ(pulses->pulses.size(), 1u);
  // The death switches off the sensor's collider, so no later contact can report another one.
  EXPECT_FALSE(sensor->GetComponent<engine::BoxCollider>()->IsEnabled());
}

// The finish is a marker like the others but also ends control: the finish flag is set and the
// player can no longer steer, without a crash.
TEST_F(BodyTriggerTest, TheFinishStopsTheThrottleWithoutKilling) {
  MakeRig();
  Volume("FinishLine", "Finish", engine::LayerMask::LevelTriggers, true);
  Frames(6);
  EXPECT_TRUE(BodyTrigger::finish);
  EXPECT_FALSE(PlayerMove::isControllable);
  EXPECT_FALSE(PlayerMove::crash);
}

TEST_F(BodyTriggerTest, TheCryFollowsTheRiderType) {
  for (int type : {0, 1, 2}) {
    StartOver();
    BodyTrigger* sensor = MakeRig(type);
    // Called directly, since only the choice of the cry matters and no contact is needed. Exactly
    // one of the three sources may play.
    sensor->DeadPlayer();
    EXPECT_EQ(sensor->hitSC->isPlaying(), type == 0);
    EXPECT_EQ(sensor->hitSC_Girl->isPlaying(), type == 1);
    EXPECT_EQ(sensor->hitSC_Kid->isPlaying(), type == 2);
  }
}

TEST_F(BodyTriggerTest, TheCheerDependsOnTheCharacterNumber) {
  for (int character : {0, 1, 2, 3}) {
    StartOver();
    // The controller exists before the rig is made, so the sensor finds the character number when
    // it picks its clip.
    GameObject* holder = engine_->CreateObject("GameManager");
    auto* gm = holder->AddComponent<game::GameManager>();
    gm->generateTrackAtStart = false;
    gm->currentCharacter = character;
    BodyTrigger* sensor = MakeRig();
    // Even numbers take the second sound and odd ones the first: character 2 gets index 1,
    // character 3 gets index 0.
    EXPECT_EQ(sensor->stuntSoundSC->clip, sensor->CharacterSounds[character % 2 == 0 ? 1 : 0])
        << character;
  }
}

TEST_F(BodyTriggerTest, SoundsByKindPlayOnlyWhenQuiet) {
  BodyTrigger* sensor = MakeRig();
  sensor->PlaySound("Chair");
  ASSERT_TRUE(sensor->miscellaneus_soundSC->isPlaying());
  const float started = sensor->miscellaneus_soundSC->time();
  // A tenth of a second. A restart by the next call would put the position back near zero, below
  // the 0.05 tested further down.
  Frames(12);
  sensor->PlaySound("Table");  // the prop sound is still playing: nothing new
  EXPECT_GT(sensor->miscellaneus_soundSC->time(), started);
  EXPECT_GT(sensor->miscellaneus_soundSC->time(), 0.05f);
  sensor->PlaySound("Girl");
  sensor->PlaySound("watersplash");
  // An unknown kind is ignored and must not fall back to one of the other sounds.
  sensor->PlaySound("nothing we know");
  EXPECT_TRUE(sensor->Female_hitSoundSC->isPlaying());
  EXPECT_TRUE(sensor->waterSplash_SC->isPlaying());
  EXPECT_FALSE(sensor->Male_hitSoundSC->isPlaying());
  sensor->playWohSound();
  EXPECT_TRUE(sensor->stuntSoundSC->isPlaying());
}

}  // namespace
