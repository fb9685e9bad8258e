/*
 * Plays keyed tracks through Animator states and Animation clips and checks where the moved
 * objects end up. Each test adds tracks of position, rotation or scale keys, starts playback, and
 * steps frames of a chosen length, so the expected values can be worked out by interpolating
 * between the keys.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::MotionChannel;
using engine::Vec3;

class MotionTest : public testsupport::EngineTest {};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(MotionTest, AStateMovesItsTracksBetweenKeysAndHoldsTheLastOne) {
  GameObject* arch = GameObject::Create("arch");
  GameObject* banner = engine::Engine::Get().CreateObject("banner", arch->transform());
  auto* a = arch->AddComponent<Animator>();
  a->AddState("Rest", 0.0f);
  engine::AnimatorState& cheer = a->AddState("Cheer", 1.0f);
  cheer.motion.Track(banner->transform(), MotionChannel::Position)
      .Key(0.0f, {0, 5, 0})
      .Key(0.5f, {0, 7, 0})
      .Key(1.0f, {0, 5, 0});
  // A track with a null target moves the object that carries the animator, here the arch.
  cheer.motion.Track(nullptr, MotionChannel::Scale).Key(0.0f, Vec3(1)).Key(1.0f, Vec3(2));

  Frames(10, 0.05f);  // the default state has no motion: nothing moves
  ExpectNear(banner->transform()->localPosition(), {0, 0, 0});
  a->Play("Cheer");
  struct Case {
    int frames;
    Vec3 banner;
    float scale;
  };
  // After 0.25 s, 0.5 s, 1.0 s and long after the end (0.05 s frames).
  const Case cases[] = {
      {5, {0, 6, 0}, 1.25f}, {5, {0, 7, 0}, 1.5f}, {10, {0, 5, 0}, 2.0f}, {20, {0, 5, 0}, 2.0f}};
  for (const Case& c : cases) {
    Frames(c.frames, 0.05f);
    ExpectNear(banner->transform()->localPosition(), c.banner);
    ExpectNear(arch->transform()->localScale(), Vec3(c.scale));
  }
}

TEST_F(MotionTest, ALoopingSpinTurnsWholeTurnsAndAFadeMixesTheTwoStates) {
  GameObject* flag = GameObject::Create("flag");
  auto* a = flag->AddComponent<Animator>();
  // The keys are angles in degrees, and 0 to 360 must be interpolated as angles: as orientations
  // both ends are equal and nothing would turn. 1.25 s gives 450 degrees, a quarter turn past a
  // full one, which takes +z to +x.
  a->AddState("Spin", 1.0f, 0, true)
      .motion.Track(nullptr, MotionChannel::Rotation)
      .Key(0.0f, {0, 0, 0})
      .Key(1.0f, {0, 360, 0});
  a->AddState("Up", 1.0f).motion.Track(nullptr, MotionChannel::Position).Key(0.0f, {0, 4, 0});
  a->AddState("Down", 1.0f).motion.Track(nullptr, MotionChannel::Position).Key(0.0f, {0, 0, 0});

  a->Play("Spin");
  Frames(5, 0.25f);  // 1.25 s: a quarter turn into the second loop
  const Vec3 forward = flag->transform()->rotation() * Vec3(0, 0, 1);
  ExpectNear(forward, {1, 0, 0});

  a->Play("Up");
  // Lets Up take hold before the fade begins. After 0.5 s of the 1 s fade, y is the even mix of 4
  // and 0.
  Frames(1, 0.1f);
  a->CrossFade("Down", 1.0f);
  Frames(5, 0.1f);  // half-way through the fade
  EXPECT_NEAR(flag->transform()->localPosition().y, 2.0f, 0.05f);
  Frames(10, 0.1f);
  EXPECT_NEAR(flag->transform()->localPosition().y, 0.0f, 1e-3f);
}

TEST_F(MotionTest, ACloneMovesItsOwnPartsAndAClipPlayerMovesToo) {
  GameObject* sign = engine::Engine::Get().CreateTemplate("sign");
  GameObject* board = engine::Engine::Get().CreateObject("board", sign->transform());
  auto* clips = sign->AddComponent<engine::Animation>();
  clips->playAutomatically = false;
  clips->AddClip("Pop", 1.0f)
      .motion.Track(board->transform(), MotionChannel::Position)
      .Key(0.0f, {0, 0, 0})
      .Key(1.0f, {0, 3, 0});
  GameObject* copy = engine::Instantiate(sign);
  // The track was built with the template's board, so the clone must drive its own child instead.
  // Ten frames of 0.05 s are half the clip, which puts y at 1.5.
  copy->GetComponent<engine::Animation>()->Play("Pop");
  Frames(10, 0.05f);
  ExpectNear(copy->transform()->Find("board")->localPosition(), {0, 1.5f, 0});
  // The template's own board stays where it was built.
  ExpectNear(board->transform()->localPosition(), {0, 0, 0});
}

}  // namespace
