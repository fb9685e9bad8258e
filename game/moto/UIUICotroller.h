#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class GameManager;

// The motorcycle's touch panel: level loads, the hop, the three stunts and the
// fly pose, and the pause toggle. On a desktop the keyboard presses the same buttons.
class UIUICotroller final : public engine::Behaviour {
  FLUME_COMPONENT(UIUICotroller)
 public:
  // Between two hop requests, in game time.
  static constexpr float kHopDelay = 1.5f;

  bool jumpdelay = false;
  std::vector<engine::Ref<engine::GameObject>> pauseObjectsHide;
  engine::Ref<engine::GameObject> LevelCompetePanel;
  engine::Ref<engine::Text> DistanceText;
  engine::Ref<engine::GameObject> wheeleBG;
  bool isPaused = false;
  engine::Ref<GameManager> gm;

  UIUICotroller();
  UIUICotroller(const UIUICotroller&) = default;

  void LoadLevel(int level);
  void BikeBunnyHop(float direction);
  void StuntStart();
  void StuntStart_2();
  void StuntStart_3();
  void FlyStart();
  void OnPause();

  // The keys that hold the panel's named buttons: throttle, brake, reverse, lean.
  static void BindKeys();

  void Awake() override;
  void Update() override;

 private:
  engine::Routine HopDelay();
};

}  // namespace game
