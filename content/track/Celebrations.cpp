#include "content/track/Celebrations.h"

#include <string>

#include "content/track/SegmentKit.h"
#include "engine/animation/Animator.h"

namespace content {

using engine::MotionChannel;
using engine::Transform;
using engine::Vec3;

namespace {

// A flag on a pole with its foot at the holder's origin; the cloth flies towards +X
// (`towards` 1) or -X (-1), square to the camera that follows the vehicle down the course.
Transform* Flag(Transform* parent, const std::string& name, const Vec3& at, float pole,
                const engine::Vec4& cloth, float towards) {
  Transform* holder = SegmentKit::Empty(parent, name, at)->transform();
  SegmentKit::Shape(holder, "Pole", engine::PrimitiveShape::Cylinder, {0.0f, pole * 0.5f, 0.0f},
                    {0.14f, pole, 0.14f}, Palette::Wall);
  const float width = pole * 0.45f;
  SegmentKit::Shape(holder, "Cloth", engine::PrimitiveShape::Box,
                    {towards * width * 0.5f, pole - width * 0.35f, 0.0f},
                    {width, width * 0.65f, 0.05f}, cloth);
  return holder;
}

}  // namespace

engine::Animator* FinishCelebration(Transform* arch, Transform* band, float endWallZ) {
  // Below the deck until the finish: the tops stay under the deck's surface.
  constexpr float kPole = 5.0f;
  const float x = kChannelWidth * 0.5f + 1.2f;
  Transform* left = Flag(arch, "CelebrationFlagLeft", {-x, -kPole - 0.3f, endWallZ + 0.6f}, kPole,
                         Palette::Coin, 1.0f);
  Transform* right = Flag(arch, "CelebrationFlagRight", {x, -kPole - 0.3f, endWallZ + 0.6f}, kPole,
                          Palette::Checkpoint, -1.0f);
  const Vec3 bandRest = band->localPosition();

  auto* a = arch->gameObject()->AddComponent<engine::Animator>();
  a->AddState("Idle", 0.0f);
  engine::AnimatorState& pop = a->AddState(kFinishCelebration, 1.0f);
  pop.motion.Track(band, MotionChannel::Position)
      .Key(0.0f, bandRest)
      .Key(0.25f, bandRest + Vec3(0, 1.4f, 0))
      .Key(0.5f, bandRest)
      .Key(0.7f, bandRest + Vec3(0, 0.5f, 0))
      .Key(0.9f, bandRest);
  pop.motion.Track(band, MotionChannel::Scale)
      .Key(0.0f, Vec3(1.0f))
      .Key(0.25f, Vec3(1.12f, 1.3f, 1.12f))
      .Key(0.5f, Vec3(1.0f));
  for (Transform* flag : {left, right}) {
    const Vec3 down = flag->localPosition();
    const Vec3 up{down.x, 0.0f, down.z};
    pop.motion.Track(flag, MotionChannel::Position)
        .Key(0.0f, down)
        .Key(0.6f, up + Vec3(0, 0.4f, 0))
        .Key(0.8f, up);
  }
  // Then the flags wave and the band bobs for as long as the scene lasts.
  engine::AnimatorState& wave = a->AddState("Wave", 1.2f, 0, true);
  wave.motion.Track(band, MotionChannel::Position)
      .Key(0.0f, bandRest)
      .Key(0.6f, bandRest + Vec3(0, 0.25f, 0))
      .Key(1.2f, bandRest);
  for (Transform* flag : {left, right}) {
    const float side = flag == left ? -1.0f : 1.0f;
    const Vec3 up{flag->localPosition().x, 0.0f, flag->localPosition().z};
    wave.motion.Track(flag, MotionChannel::Position).Key(0.0f, up);
    wave.motion.Track(flag, MotionChannel::Rotation)
        .Key(0.0f, {0, 0, 0})
        .Key(0.3f, {0, 0, side * 14.0f})
        .Key(0.9f, {0, 0, -side * 14.0f})
        .Key(1.2f, {0, 0, 0});
  }
  a->AddTransition(kFinishCelebration, "Wave").ExitTime(1.0f).Fade(0.1f);
  return a;
}

engine::Animator* CheckpointCheer(Transform* arch, Transform* banner, float postX, float postTop) {
  const Vec3 bannerRest = banner->localPosition();
  auto* a = arch->gameObject()->AddComponent<engine::Animator>();
  engine::AnimatorState& cheer = a->AddState("Cheer", 1.0f);
  // A whole turn over its long axis while it leaps, quick enough to catch before the
  // chase camera passes under.
  cheer.motion.Track(banner, MotionChannel::Rotation).Key(0.0f, {0, 0, 0}).Key(0.6f, {360, 0, 0});
  cheer.motion.Track(banner, MotionChannel::Position)
      .Key(0.0f, bannerRest)
      .Key(0.3f, bannerRest + Vec3(0, 1.2f, 0))
      .Key(0.6f, bannerRest);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 rest{side * postX, postTop - 1.2f, 0.0f};
    Transform* pennant =
        Flag(arch, side < 0 ? "PennantLeft" : "PennantRight", rest, 1.2f, Palette::Coin, side);
    cheer.motion.Track(pennant, MotionChannel::Position)
        .Key(0.0f, rest)
        .Key(0.35f, rest + Vec3(0, 1.5f, 0))
        .Key(0.7f, rest + Vec3(0, 1.2f, 0));
    cheer.motion.Track(pennant, MotionChannel::Rotation)
        .Key(0.0f, {0, 0, 0})
        .Key(0.7f, {0, side * 720.0f, 0});
  }
  a->SetEnabled(false);
  return a;
}

}  // namespace content
