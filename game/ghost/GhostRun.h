#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Transform.h"

namespace game {

// The course a run was ridden on: the level set ("career", "challenge", "third"),
// the level, its track order and the seed its random gaps and heights came from.
struct GhostCourse {
  std::string set;
  int level = 0;
  std::string order;
  std::uint32_t seed = 0;

  friend bool operator==(const GhostCourse&, const GhostCourse&) = default;
};

// The rider's bones a recording keeps (their local rotations); the hands and feet
// follow from the arms and legs closely enough for a see-through copy.
inline constexpr std::array<engine::HumanBodyBones, 13> kGhostBones = {
    engine::HumanBodyBones::Hips,          engine::HumanBodyBones::Spine,
    engine::HumanBodyBones::Chest,         engine::HumanBodyBones::Neck,
    engine::HumanBodyBones::Head,          engine::HumanBodyBones::LeftUpperArm,
    engine::HumanBodyBones::RightUpperArm, engine::HumanBodyBones::LeftLowerArm,
    engine::HumanBodyBones::RightLowerArm, engine::HumanBodyBones::LeftUpperLeg,
    engine::HumanBodyBones::RightUpperLeg, engine::HumanBodyBones::LeftLowerLeg,
    engine::HumanBodyBones::RightLowerLeg};

// What one sample says beyond the poses: the rider is on the vehicle, and which of
// the race camera's shots were called for (the camera animator's bools).
enum GhostFlag : std::uint8_t {
  kRiderShown = 1 << 0,
  kCamThirdCam = 1 << 1,
  kCamCrash = 1 << 2,
  kCamSplineCam = 1 << 3,
  kCamFarpos = 1 << 4,
  kCamWater = 1 << 5,
  kCamInAir = 1 << 6,
};
// The camera animator's bools in the order of their flags (kCamThirdCam first).
inline constexpr std::array<const char*, 6> kGhostCameraBools = {"ThirdCam", "Crash", "splineCam",
                                                                 "farpos",   "Water", "InAir"};

// One sample of a run, taken 30 times a second of game time.
struct GhostPose {
  float raceTime = 0.0f;  // the race clock when it was taken
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint8_t flags = kRiderShown;
  std::array<engine::Quat, kGhostBones.size()> bones{};
};

// A recorded run: its course, what it rode, its time and its samples.
struct GhostRun {
  static constexpr float kSampleRate = 30.0f;

  GhostCourse course;
  int vehicle = 0;    // index in the economy's vehicles
  int character = 0;  // index in the economy's characters
  // The rider's seat on the vehicle: its place and turn relative to the vehicle's root.
  engine::Vec3 seatPosition{0.0f};
  engine::Quat seatRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float raceTime = 0.0f;  // the finish time; the clock at the end for a run not completed
  bool completed = false;
  std::vector<float> checkpointTimes;  // the race clock at each checkpoint passed
  std::vector<GhostPose> poses;
};

}  // namespace game
