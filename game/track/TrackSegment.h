#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

// The root component of every segment template: where the next segment starts,
// how far and how high it may be offset, and the optional parts the track
// generator switches on and off.
class TrackSegment final : public engine::Behaviour {
  FLUME_COMPONENT(TrackSegment)
 public:
  int segmentID = 0;
  float segmentLength = 0.0f;
  engine::Ref<engine::Transform> segmentEndPoint;
  engine::Ref<engine::GameObject> checkPointObject;
  engine::Ref<engine::GameObject> FuelContainer;
  engine::Ref<engine::GameObject> coinsContainer;
  engine::Vec2 nextSegmentDistanceMinMax{0.0f, 75.0f};
  engine::Vec2 nextSegmentHeightMinMax{-50.0f, 50.0f};
  engine::Ref<engine::Transform> startSegmentBGHeightReference;
  engine::Ref<engine::Text> startSegLevelNumberTextRef;
  bool resetOnCheckpoint = false;
  engine::Ref<engine::GameObject> instantFuelTank;
  float yOffsetCheckpoint = 5.0f;
  bool isCheckpointEnabled = false;

  // "Set Length": the straight-line distance from the segment to its end point.
  void SetLength();
  // "AddFuelTank": places a fuel tank above the checkpoint object.
  void AddFuel();
};

}  // namespace game
