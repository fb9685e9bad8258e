/*
 * Builds an invisible box that switches one animator bool on when an object tagged "Player" enters
 * it and off when that object leaves. The box only reports the crossing; the
 * PlayAnimationByTrigger component on the same object carries the bool's name and value for both
 * events.
 */
#include "content/track/CameraShots.h"

#include <string>

#include "content/track/SegmentKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/race_ui/PlayAnimationByTrigger.h"

namespace content {

engine::GameObject* CameraShotVolume(engine::Transform* parent, const char* shot, float z0,
                                     float z1, float y, float height) {
  // The box reaches one unit below y: with y = 0 and height = 8 its centre is at 3 and it spans -1
  // to 7. z1 must be greater than z0, as their difference is the box's length.
  engine::GameObject* volume = SegmentKit::Empty(
      parent, std::string("Shot_") + shot, {0.0f, y + height * 0.5f - 1.0f, (z0 + z1) * 0.5f});
  // The marker layer: the rider's body sensor takes it for a marker, not an obstacle.
  volume->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->size = {kChannelWidth, height, z1 - z0};
  box->isTrigger = true;
  auto* trigger = volume->AddComponent<game::PlayAnimationByTrigger>();
  for (auto [event, on] : {std::pair{&trigger->triggerEnterEvent, true},
                           std::pair{&trigger->triggerExitEvent, false}}) {
    event->useThisTriggerEvent = true;
    event->activatorTags = {"Player"};
    event->setBool = {{shot, on}};
  }
  return volume;
}

}  // namespace content
