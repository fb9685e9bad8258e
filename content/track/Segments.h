#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace content {

// The segment templates of the race scenes, in the order the track orders number them.
struct SegmentTemplates {
  std::vector<engine::Ref<engine::GameObject>> start;
  std::vector<engine::Ref<engine::GameObject>> middle;
  std::vector<engine::Ref<engine::GameObject>> bonusMiddle;
  std::vector<engine::Ref<engine::GameObject>> end;
  std::vector<engine::Ref<engine::GameObject>> background;
};

// The middle templates by number (1-based, as in the track orders).
enum MiddleSegment {
  kStraight = 1,
  kRamp,
  kGapJump,
  kWaves,
  kCoinRun,
  kPlankBridge,
  kBystanders,
  kChute,
  kDrop,
  kTwinSlide,
  kFallSlide,
  kJetRun,
  kGeyser,
  kMiddleCount = kGeyser
};

// Builds every segment template. `vehicleTemplate` is what a checkpoint revives.
SegmentTemplates BuildSegmentTemplates(engine::GameObject* vehicleTemplate);

// A coin with its pickup, spin, jump and shrink, at a local position.
engine::GameObject* BuildCoin(engine::Transform* parent, const engine::Vec3& localPosition);

}  // namespace content
