/*
 * Design helpers that derive a segment's length from its end point, which sizes the background
 * strip when the segment is its first template, and hang a fuel tank under its first child.
 */
#include "game/track/TrackSegment.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void TrackSegment::SetLength() {
  if (!segmentEndPoint) {
    engine::LogError("TrackSegment '" + gameObject()->name() + "' has no segmentEndPoint");
    return;
  }
  segmentLength = glm::distance(transform()->position(), segmentEndPoint->position());
}

void TrackSegment::AddFuel() {
  if (!instantFuelTank || transform()->childCount() == 0) {
    engine::LogError("TrackSegment '" + gameObject()->name() +
                     "': AddFuelTank needs instantFuelTank and a first child object");
    return;
  }
  engine::GameObject* tank = engine::Instantiate(instantFuelTank.get(), transform()->GetChild(0));
  // The generator's fuel pass switches whatever FuelContainer refers to, so it now controls this
  // tank.
  FuelContainer = tank;
  tank->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  const float checkpointY =
      checkPointObject ? checkPointObject->transform()->localPosition().y : 0.0f;
  // A checkpoint at local height 2 with the default offset of 5 puts the tank at 7; without one it
  // sits at 5.
  tank->transform()->SetLocalPosition({0.0f, checkpointY + yOffsetCheckpoint, 0.7f});
}

}  // namespace game
