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

// Builds the segment templates. `vehicleTemplate` is what a checkpoint revives. The bonus
// course's middles are built only when asked for: a race of a level set lays none of them.
SegmentTemplates BuildSegmentTemplates(engine::GameObject* vehicleTemplate,
                                       bool withBonusMiddles = true);

// A coin with its pickup, spin, jump and shrink, at a local position.
engine::GameObject* BuildCoin(engine::Transform* parent, const engine::Vec3& localPosition);

}  // namespace content
