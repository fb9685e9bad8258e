/*
 * Gathers a run sample by sample. Begin wipes the previous run and notes the rider's seat, Step
 * adds up frame time and stores a sample when enough has gathered, and End only stamps the result,
 * leaving Step to go on sampling until recording stops.
 */
#include "game/ghost/GhostRecorder.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"

namespace game {

namespace {

// Half a step's slack keeps 120 frames a second sampling every fourth frame.
constexpr float kStep = 1.0f / GhostRun::kSampleRate;

const engine::Transform* RiderOf(const PlayerMove& player) {
  const IK_Snap_new* rider = player.characterIKSnap.get();
  return rider ? rider->transform() : nullptr;
}

}  // namespace

GhostPose GhostRecorder::Sample(const PlayerMove& player, float raceTime,
                                const engine::Animator* camera) {
  GhostPose p;
  p.raceTime = raceTime;
  p.position = player.transform()->position();
  p.rotation = player.transform()->rotation();
  p.flags = 0;
  const engine::Transform* rider = RiderOf(player);
  if (rider && rider->gameObject()->ActiveInHierarchy()) p.flags |= kRiderShown;
  // The name search runs only when the rider differs from the one whose bones are held.
  if (rider != rider_.get()) FindBones(rider);
  for (std::size_t i = 0; i < kGhostBones.size(); ++i) {
    const engine::Transform* bone = bones_[i].get();
    // A bone that was not found is stored as no rotation, so each sample has all its entries.
    p.bones[i] = bone ? bone->localRotation() : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  // Bool i goes to bit kCamThirdCam << i, so the names and the flags must keep the same order: the
  // last, i = 5, gives 64, which is kCamInAir. Without an animator the camera bits stay clear.
  if (camera)
    for (std::size_t i = 0; i < kGhostCameraBools.size(); ++i)
      if (camera->GetBool(kGhostCameraBools[i]))
        p.flags |= static_cast<std::uint8_t>(kCamThirdCam << i);
  return p;
}

void GhostRecorder::FindBones(const engine::Transform* rider) {
  // The held rider serves only for the comparison in Sample, and is not changed through this
  // pointer.
  rider_ = const_cast<engine::Transform*>(rider);
  for (std::size_t i = 0; i < kGhostBones.size(); ++i)
    bones_[i] = rider ? rider->FindDeep(engine::HumanBodyBoneName(kGhostBones[i])) : nullptr;
}

void GhostRecorder::Begin(const GhostCourse& course, const PlayerMove& player, int vehicle,
                          int character) {
  run_ = GhostRun{};
  run_.course = course;
  run_.vehicle = vehicle;
  run_.character = character;
  if (const engine::Transform* rider = RiderOf(player)) {
    const engine::Transform& root = *player.transform();
    run_.seatPosition = root.InverseTransformPoint(rider->position());
    // The rider's turn with the root's taken out, so that root turn times seat turn gives the
    // rider's turn in the world.
    run_.seatRotation = glm::inverse(root.rotation()) * rider->rotation();
  }
  recording_ = true;
  gathered_ = kStep;  // the first sample at once
}

void GhostRecorder::Step(float dt, const PlayerMove& player, float raceTime,
                         const engine::Animator* camera) {
  if (!recording_) return;
  gathered_ += dt;
  // One hundredth of a step is forgiven, so four frames of 1/120 second still count as a full step
  // when rounding leaves their sum a hair short.
  if (gathered_ + kStep * 0.01f < kStep) return;
  // The remainder carries over to keep the average rate. A call stores at most one sample: after a
  // 0.2 second frame the remainder is cut to one step, and the next call samples again at once.
  gathered_ = std::clamp(gathered_ - kStep, 0.0f, kStep);
  run_.poses.push_back(Sample(player, raceTime, camera));
}

void GhostRecorder::End(float raceTime, bool completed) {
  run_.raceTime = raceTime;
  run_.completed = completed;
}

}  // namespace game
