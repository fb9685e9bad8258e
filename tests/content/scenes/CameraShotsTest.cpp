/*
 * Checks how camera shots are bound to places on the course, from both ends. One test moves a
 * tagged rider body through a single shot volume and reads the animator's bools on the way; the
 * other builds the segment templates and reads the trigger events stored on their volumes, without
 * any riding.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/track/CameraShots.h"
#include "content/track/Segments.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race_ui/PlayAnimationByTrigger.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class CameraShotsTest : public testsupport::EngineTest {};

// Riding through a shot volume holds its shot on the race camera's animator; leaving lets it go.
TEST_F(CameraShotsTest, AVolumeHoldsItsShotWhileThePlayerIsInside) {
  GameObject* rig = GameObject::Create("CameraRig");
  auto* anim = rig->AddComponent<engine::Animator>();
  for (const char* p : {"ThirdCam", "farpos", "Water"}) anim->AddBool(p);
  GameObject* course = GameObject::Create("Course");
  content::CameraShotVolume(course->transform(), "farpos", 10.0f, 20.0f, 0.0f);
  GameObject* rider = GameObject::Create("Rider");
  rider->SetTag("Player");
  rider->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
  auto* body = rider->AddComponent<engine::Rigidbody>();
  // With no floor in this scene, gravity would pull the rider down and out of the volume's path.
  body->useGravity = false;
  body->allowSleep = false;
  Frames(2);
  // The ride ends on the first frame at or past z, so the rider may overshoot slightly; the three
  // frames at rest let the trigger's effect reach the animator before it is read.
  auto rideTo = [&](float z) {
    body->SetVelocity({0, 0, 20});
    while (rider->transform()->position().z < z) Frames(1);
    body->SetVelocity({0, 0, 0});
    Frames(3);
  };
  EXPECT_FALSE(anim->GetBool("farpos"));
  rideTo(15.0f);
  EXPECT_TRUE(anim->GetBool("farpos"));
  EXPECT_FALSE(anim->GetBool("ThirdCam"));
  rideTo(25.0f);
  EXPECT_FALSE(anim->GetBool("farpos"));
}

// Each kind of stretch carries the shot it is ridden in.
TEST_F(CameraShotsTest, StraightsDropsAndJetsCarryTheirShots) {
  GameObject* vehicle = engine_->CreateTemplate("Vehicle");
  const content::SegmentTemplates t = content::BuildSegmentTemplates(vehicle);
  struct Case {
    int segment;
    const char* shot;
  };
  const Case cases[] = {{content::kStraight, "ThirdCam"},
                        {content::kDrop, "farpos"},
                        {content::kJetRun, "Water"},
                        {content::kGeyser, "Water"}};
  for (const Case& c : cases) {
    // Segment numbers count from 1 within the middle list, so number 1 is at index 0.
    GameObject* segment = t.middle[static_cast<std::size_t>(c.segment - 1)].get();
    ASSERT_TRUE(segment);
    engine::Transform* volume = segment->transform()->Find(std::string("Shot_") + c.shot);
    ASSERT_TRUE(volume) << segment->name();
    auto* trigger = volume->gameObject()->GetComponent<game::PlayAnimationByTrigger>();
    ASSERT_TRUE(trigger);
    // Exactly one bool may be set on entry, so a volume cannot switch on a second shot; the assert
    // also guards the index below.
    ASSERT_EQ(trigger->triggerEnterEvent.setBool.size(), 1u);
    EXPECT_EQ(trigger->triggerEnterEvent.setBool[0].first, c.shot);
    EXPECT_TRUE(trigger->triggerEnterEvent.setBool[0].second);
    EXPECT_FALSE(trigger->triggerExitEvent.setBool[0].second);
  }
}

}  // namespace
