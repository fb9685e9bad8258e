#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

// On the canvas of a full-screen ad: while one shows, the game under it stands
// still (time scale 0) and the keys belong to the ad, whose back key closes it as
// a phone's does. Closing gives the game back the time scale it had.
class FullScreenAdCover final : public engine::Behaviour {
  FLUME_COMPONENT(FullScreenAdCover)
 public:
  // What the back key does: the ad's close or skip.
  std::function<void()> onBack;

  static bool AnyShowing() { return showing_ > 0; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline int showing_ = 0;
  float timeScaleFound_ = 1.0f;
  bool counted_ = false;
};

}  // namespace game
